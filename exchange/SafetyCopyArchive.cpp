#include "exchange/SafetyCopyArchive.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include "core/SafetyCopy.h"
#include "exchange/ZipExtract.h"
#include "lang/Translate.h"

namespace {

const QLatin1String kFormat("Vantrelo-Sicherung");
constexpr int kVersion = 1;
// A description lists a few names; anything larger is no description.
constexpr qint64 kMaxDescriptionBytes = 64 * 1024;

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

bool refuseForeign(QString* error, bool* foreign) {
    if (foreign)
        *foreign = true;
    return fail(error, NoSafetyCopyText());
}

QByteArray describe(const TSafetyCopyDescription& description) {
    QJsonObject object;
    object.insert(QStringLiteral("Format"), QString(kFormat));
    object.insert(QStringLiteral("Version"), kVersion);
    object.insert(QStringLiteral("Erstellt"), description.Erstellt.toString(Qt::ISODate));
    object.insert(QStringLiteral("Programm"), description.ProgramVersion);
    object.insert(QStringLiteral("Dateien"), QJsonArray::fromStringList(description.Files));
    return QJsonDocument(object).toJson();
}

// Whether the file begins as a ZIP archive does (a member, or the end of
// an empty one): an archive cut off or damaged is a damaged copy, any
// other file none at all.
bool looksLikeZip(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;  // the unpacking tells why it cannot be read
    const QByteArray start = file.read(4);
    return start == QByteArrayLiteral("PK\x03\x04") || start == QByteArrayLiteral("PK\x05\x06");
}

}  // namespace

bool TSafetyCopyArchive::WriteSafetyCopy(const QString& archive, const TSafetyCopyDescription& description,
                                         const QStringList& files, QString* error) {
    const QString shown = QDir::toNativeSeparators(archive);
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!zip) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        const QString reason = QString::fromLocal8Bit(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        return fail(error, shown + QStringLiteral(": ") + reason);
    }
    // libzip reads the buffer only when it closes the archive.
    const QByteArray text = describe(description);
    const auto failed = [&](const QString& name) {
        const QString reason =
            QDir::toNativeSeparators(name) + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(zip));
        zip_discard(zip);
        QFile::remove(archive);
        return fail(error, reason);
    };
    zip_source_t* source = zip_source_buffer(zip, text.constData(), zip_uint64_t(text.size()), 0);
    if (!source || zip_file_add(zip, kSafetyCopyDescriptionName, source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        return failed(archive);
    }
    for (const QString& name : files) {
        source = zip_source_file(zip, QFile::encodeName(name).constData(), 0, -1);
        const QByteArray entryName = QFileInfo(name).fileName().toUtf8();
        const zip_int64_t index = source ? zip_file_add(zip, entryName.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            return failed(name);
        }
        if (zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0)
            return failed(name);
    }
    // The members are read and packed only here; a full disk shows here.
    if (zip_close(zip) < 0)
        return failed(archive);
    return true;
}

bool TSafetyCopyArchive::ReadSafetyCopy(const QString& archive, const QString& targetDir, qint64 maxBytes,
                                        TSafetyCopyDescription& description, QString* error, bool* foreign) {
    if (foreign)
        *foreign = false;
    if (!looksLikeZip(archive))
        return refuseForeign(error, foreign);
    const QStringList allowed = SafetyCopyFileNames();
    // Our own archive, but it may be anyone's file: no more members than a
    // copy has, nothing beyond the room the disk has, and only the packing
    // of deflate itself (an empty database packs tighter than an archive
    // bomb's usual limit allows).
    TZipLimits limits;
    limits.MaxMembers = allowed.size() + 1;
    limits.MaxMember = limits.MaxTotal = maxBytes;
    limits.MaxRatio = qint64(1) << 20;
    QStringList protocol;
    QString reason;
    if (!ExtractZip(archive, targetDir, protocol, &reason, limits))
        return fail(error, DamagedSafetyCopyText(reason));
    // A member with a name no copy has (a path, a link) was not unpacked.
    if (!protocol.isEmpty())
        return refuseForeign(error, foreign);

    const QDir target(targetDir);
    const QString descriptionPath = target.filePath(QString::fromLatin1(kSafetyCopyDescriptionName));
    QFile file(descriptionPath);
    if (!QFileInfo(descriptionPath).isFile() || file.size() > kMaxDescriptionBytes || !file.open(QIODevice::ReadOnly))
        return refuseForeign(error, foreign);
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QFile::remove(descriptionPath);
    if (object.value(QStringLiteral("Format")).toString() != kFormat)
        return refuseForeign(error, foreign);
    if (object.value(QStringLiteral("Version")).toInt() > kVersion)
        return fail(error, TranslateText(QStringLiteral("Die Sicherung stammt von einer neueren Programmversion.")));
    description.Erstellt = QDateTime::fromString(object.value(QStringLiteral("Erstellt")).toString(), Qt::ISODate);
    description.ProgramVersion = object.value(QStringLiteral("Programm")).toString();
    description.Files.clear();
    for (const QJsonValue& value : object.value(QStringLiteral("Dateien")).toArray()) {
        const QString name = value.toString();
        if (!allowed.contains(name) || description.Files.contains(name))
            return refuseForeign(error, foreign);
        description.Files << name;
    }
    if (!description.Erstellt.isValid())
        return refuseForeign(error, foreign);
    // What it holds is what it says it holds.
    const QStringList present = target.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : present)
        if (!description.Files.contains(name))
            return refuseForeign(error, foreign);
    for (const QString& name : std::as_const(description.Files))
        if (!present.contains(name))
            return fail(error, DamagedSafetyCopyText(name + QStringLiteral(": ") +
                                                     TranslateText(QStringLiteral("Datei nicht gefunden"))));
    return true;
}
