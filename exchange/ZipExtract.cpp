#include "ZipExtract.h"

#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "ExchangeFormat.h"
#include "SprachenLib.h"

namespace {

[[noreturn]] void Fail(const QString& zipFile, const QString& reason) {
    throw EVantreloImportError(QFileInfo(zipFile).fileName() + QStringLiteral(": ") + reason);
}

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

void WriteEntry(zip_t* archive, zip_uint64_t index, const QString& zipFile, const QString& target) {
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(zip_fopen_index(archive, index, 0), &zip_fclose);
    if (!entry)
        Fail(zipFile, QString::fromLocal8Bit(zip_strerror(archive)));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail(zipFile, target + QStringLiteral(": ") + out.errorString());
    char buffer[65536];
    zip_int64_t n = 0;
    while ((n = zip_fread(entry.get(), buffer, sizeof buffer)) > 0)
        if (out.write(buffer, n) != n)
            Fail(zipFile, target + QStringLiteral(": ") + out.errorString());
    // A damaged entry shows only when its data are read (checksum, inflate).
    if (n < 0)
        Fail(zipFile, QString::fromLocal8Bit(zip_file_strerror(entry.get())));
    if (!out.flush())
        Fail(zipFile, target + QStringLiteral(": ") + out.errorString());
}
}  // namespace

QStringList ExtractZip(const QString& zipFile, const QString& targetDir) {
    int code = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code), &zip_discard);
    if (!archive)
        Fail(zipFile, ZipErrorText(code));

    const QString root = QDir(targetDir).absolutePath();
    QStringList refused;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!rawName)
            Fail(zipFile, QString::fromLocal8Bit(zip_strerror(archive.get())));
        const QString name = QString::fromUtf8(rawName);
        if (!IsSafeZipEntryName(name) || IsLink(archive.get(), index)) {
            refused << RefusedLine(name);
            continue;
        }
        const QString relative = QString(name).replace(u'\\', u'/');
        const QString target = QDir::cleanPath(root + u'/' + relative);
        // A name of dots or slashes alone names the folder itself.
        if (!target.startsWith(root + u'/'))
            continue;
        if (relative.endsWith(u'/')) {
            if (!QDir().mkpath(target))
                Fail(zipFile, target + QStringLiteral(": ") + TranslateText(QStringLiteral("Ordner nicht anlegbar")));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(target).path()))
            Fail(zipFile, target + QStringLiteral(": ") + TranslateText(QStringLiteral("Ordner nicht anlegbar")));
        WriteEntry(archive.get(), index, zipFile, target);
    }
    return refused;
}
