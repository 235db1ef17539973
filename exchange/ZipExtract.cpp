#include "ZipExtract.h"

#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "ProtocolCap.h"
#include "SprachenLib.h"

namespace {

QString ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Symbolic links are marked in the Unix mode that the packer keeps in the
// upper half of the external attributes.
bool IsLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) < 0)
        return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// An entry name stays inside the target folder: not absolute, no drive
// letter, no ".." component.
bool IsSafeZipEntryName(const QString& name) {
    const QString unified = QString(name).replace(u'\\', u'/');
    if (unified.isEmpty() || unified.startsWith(u'/'))
        return false;
    if (unified.size() >= 2 && unified[1] == u':' && unified[0].isLetter())
        return false;
    for (const QString& part : unified.split(u'/'))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

QString RefusedLine(const QString& name) {
    return TranslateText(QStringLiteral("Unzulässiger Eintrag im ZIP-Archiv nicht entpackt:")) + QLatin1Char(' ') +
           name;
}

QString Megabytes(qint64 bytes) {
    return QString::number(bytes / (1024 * 1024));
}

// One archive being unpacked, with what its members have unpacked to so far.
class TEntpacker {
public:
    TEntpacker(const QString& zipFile, zip_t* archive, const TZipGrenzen& grenzen)
        : fZipFile(zipFile), fArchive(archive), fGrenzen(grenzen) {}

    // The member's data into target. The limits are checked on the bytes
    // actually unpacked, not on the sizes the archive claims.
    bool WriteEntry(zip_uint64_t index, const QString& name, const QString& target, QString* error) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(fArchive, index, 0, &stat) < 0)
            return Fail(error, QString::fromLocal8Bit(zip_strerror(fArchive)));
        const qint64 gepackt =
            (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(std::min<zip_uint64_t>(stat.comp_size, 1ULL << 40)) : 0;
        const qint64 nachVerhaeltnis = std::max<qint64>(gepackt, 1) * fGrenzen.MaxVerhaeltnis;

        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(zip_fopen_index(fArchive, index, 0), &zip_fclose);
        if (!entry)
            return Fail(error, QString::fromLocal8Bit(zip_strerror(fArchive)));
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return Fail(error, target + QStringLiteral(": ") + out.errorString());
        char buffer[65536];
        zip_int64_t n = 0;
        qint64 geschrieben = 0;
        while ((n = zip_fread(entry.get(), buffer, sizeof buffer)) > 0) {
            geschrieben += n;
            fGesamt += n;
            if (geschrieben > fGrenzen.MaxMember)
                return Fail(error, TranslateText(QStringLiteral("Eintrag %1 ist größer als %2 MB"))
                                       .arg(name, Megabytes(fGrenzen.MaxMember)));
            if (geschrieben > nachVerhaeltnis)
                return Fail(error, TranslateText(QStringLiteral("Eintrag %1 ist stärker als %2:1 gepackt"))
                                       .arg(name)
                                       .arg(fGrenzen.MaxVerhaeltnis));
            if (fGesamt > fGrenzen.MaxGesamt)
                return Fail(error, TranslateText(QStringLiteral("Archiv entpackt sich auf mehr als %1 MB"))
                                       .arg(Megabytes(fGrenzen.MaxGesamt)));
            if (out.write(buffer, n) != n)
                return Fail(error, target + QStringLiteral(": ") + out.errorString());
        }
        // A damaged entry shows only when its data are read (checksum, inflate).
        if (n < 0)
            return Fail(error, QString::fromLocal8Bit(zip_file_strerror(entry.get())));
        if (!out.flush())
            return Fail(error, target + QStringLiteral(": ") + out.errorString());
        return true;
    }

    bool Fail(QString* error, const QString& reason) const {
        if (error)
            *error = QFileInfo(fZipFile).fileName() + QStringLiteral(": ") + reason;
        return false;
    }

private:
    QString fZipFile;
    zip_t* fArchive;
    TZipGrenzen fGrenzen;
    qint64 fGesamt = 0;
};

}  // namespace

bool ExtractZip(const QString& zipFile, const QString& targetDir, QStringList& protocol, QString* error,
                const TZipGrenzen& grenzen) {
    int code = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code), &zip_discard);
    TEntpacker entpacker(zipFile, archive.get(), grenzen);
    if (!archive)
        return entpacker.Fail(error, ZipErrorText(code));

    const QString root = QDir(targetDir).absolutePath();
    // An archive of a million refused names gives the first lines and their count.
    TProtocolCap cap(protocol);
    const QString refused = QFileInfo(zipFile).fileName() + QStringLiteral(": ") +
                            TranslateText(QStringLiteral("Unzulässige Einträge im ZIP-Archiv nicht entpackt"));
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!rawName)
            return entpacker.Fail(error, QString::fromLocal8Bit(zip_strerror(archive.get())));
        const QString name = QString::fromUtf8(rawName);
        if (!IsSafeZipEntryName(name) || IsLink(archive.get(), index)) {
            if (cap.Take(refused))
                protocol << RefusedLine(name);
            continue;
        }
        const QString relative = QString(name).replace(u'\\', u'/');
        const QString target = QDir::cleanPath(root + u'/' + relative);
        // A name of dots or slashes alone names the folder itself.
        if (!target.startsWith(root + u'/'))
            continue;
        const QString folder = relative.endsWith(u'/') ? target : QFileInfo(target).path();
        if (!QDir().mkpath(folder))
            return entpacker.Fail(
                error, folder + QStringLiteral(": ") + TranslateText(QStringLiteral("Ordner nicht anlegbar")));
        if (!relative.endsWith(u'/') && !entpacker.WriteEntry(index, name, target, error))
            return false;
    }
    return true;
}
