#include "exchange/ZipExtract.h"

#include <limits.h>
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>

#include "core/FileWriting.h"
#include "core/ProtocolCap.h"
#include "lang/Translate.h"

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

quint64 LittleEndian(const QByteArray& bytes, qsizetype at, int size) {
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// The most members that an end record of the archive declares, read
// without libzip: libzip builds the whole directory of an archive (some
// 330 bytes a member) before it can tell how many members there are. It
// tries every end record it finds in the archive's last 64 KB (a comment
// may hold one more), so every record found counts here. A count of
// 0xFFFF says that the ZIP64 end record, found through the locator right
// before the record, holds the 64-bit count. A record whose counts for
// this disk and for all disks differ is of no single-disk archive, and
// libzip refuses it unread. None when the archive's end cannot be read:
// libzip then says why.
std::optional<quint64> DeclaredMembers(const QString& zipFile) {
    constexpr qint64 kEndRecord = 22;
    constexpr qint64 kMaxComment = 65535;
    constexpr qint64 kLocator = 20;
    constexpr qint64 kZip64EndRecord = 56;
    QFile file(zipFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    const qint64 tailStart = std::max<qint64>(0, size - (kEndRecord + kMaxComment + kLocator));
    if (!file.seek(tailStart))
        return std::nullopt;
    const QByteArray tail = file.read(size - tailStart);
    if (tail.size() != size - tailStart)
        return std::nullopt;

    // The 64-bit count of the ZIP64 end record named by the locator at.
    const auto zip64Count = [&](qsizetype at) -> std::optional<quint64> {
        if (at < 0 || !tail.mid(at, 4).startsWith("PK\x06\x07"))
            return std::nullopt;
        const quint64 recordAt = LittleEndian(tail, at + 8, 8);
        if (size < kZip64EndRecord || recordAt > quint64(size - kZip64EndRecord) || !file.seek(qint64(recordAt)))
            return std::nullopt;
        const QByteArray record = file.read(kZip64EndRecord);
        if (record.size() != kZip64EndRecord || !record.startsWith("PK\x06\x06"))
            return std::nullopt;
        const quint64 onDisk = LittleEndian(record, 24, 8);
        const quint64 total = LittleEndian(record, 32, 8);
        if (onDisk != total)
            return std::nullopt;
        return total;
    };

    quint64 most = 0;
    for (qsizetype at = tail.indexOf("PK\x05\x06"); at >= 0 && at + kEndRecord <= tail.size();
         at = tail.indexOf("PK\x05\x06", at + 1)) {
        const quint64 onDisk = LittleEndian(tail, at + 8, 2);
        const quint64 total = LittleEndian(tail, at + 10, 2);
        if (onDisk != total)
            continue;
        const std::optional<quint64> zip64 = zip64Count(at - kLocator);
        if (zip64 && total == 0xFFFF)
            most = std::max(most, *zip64);
        else
            most = std::max({most, total, zip64.value_or(0)});
    }
    return most;
}

// The disk would not give the archive's bytes (a read error), or the
// archive could not be opened though it is there: the machine's fault.
// Everything else libzip reports (no ZIP, inconsistent, a wrong checksum,
// no memory for what the archive declares) lies in the archive.
bool IsMachineError(int zipErrorCode) {
    return zipErrorCode == ZIP_ER_READ || zipErrorCode == ZIP_ER_OPEN;
}

// Whether a name of the archive itself keeps a folder or file from being
// made below root: a file where a folder of a longer name goes, a folder
// where a file goes, a name too long for the file system. Any other
// failure to make one lies in the machine (a full disk, a failing disk).
bool NameInTheWay(const QString& root, const QString& path, bool isFolder) {
    if (QFile::encodeName(path).size() >= PATH_MAX)
        return true;
    const QStringList parts = path.mid(root.size() + 1).split(u'/', Qt::SkipEmptyParts);
    QString walked = root;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (QFile::encodeName(parts[i]).size() > NAME_MAX)
            return true;
        walked += u'/' + parts[i];
        const QFileInfo info(walked);
        const bool wantFolder = isFolder || i + 1 < parts.size();
        if (info.isSymLink() || (info.exists() && info.isDir() != wantFolder))
            return true;
    }
    return false;
}

// One archive being unpacked, with what its members have unpacked to so far.
class TEntpacker {
public:
    TEntpacker(const QString& zipFile, const TZipLimits& limits, bool* writeFailed)
        : fZipFile(zipFile), fLimits(limits), fWriteFailed(writeFailed) {
        if (fWriteFailed)
            *fWriteFailed = false;
    }
    // The archive once libzip has opened it.
    void SetArchive(zip_t* archive) { fArchive = archive; }

    // The member's data into target below root. The limits are checked on
    // the bytes actually unpacked, not on the sizes the archive claims.
    bool WriteEntry(zip_uint64_t index, const QString& name, const QString& root, const QString& target,
                    QString* error) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(fArchive, index, 0, &stat) < 0)
            return FailArchive(error);
        const qint64 gepackt =
            (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(std::min<zip_uint64_t>(stat.comp_size, 1ULL << 40)) : 0;
        const qint64 byRatio = std::max<qint64>(gepackt, 1) * fLimits.MaxRatio;

        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(zip_fopen_index(fArchive, index, 0), &zip_fclose);
        if (!entry)
            return FailArchive(error);
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const QString reason = QDir::toNativeSeparators(target) + QStringLiteral(": ") + out.errorString();
            return NameInTheWay(root, target, false) ? Fail(error, reason) : FailMachine(error, reason);
        }
        char buffer[65536];
        zip_int64_t n = 0;
        qint64 geschrieben = 0;
        while ((n = zip_fread(entry.get(), buffer, sizeof buffer)) > 0) {
            geschrieben += n;
            fTotal += n;
            if (geschrieben > fLimits.MaxMember)
                return Fail(error, TranslateText(QStringLiteral("Eintrag %1 ist größer als %2 MB"))
                                       .arg(name, Megabytes(fLimits.MaxMember)));
            if (geschrieben > byRatio)
                return Fail(error, TranslateText(QStringLiteral("Eintrag %1 ist stärker als %2:1 gepackt"))
                                       .arg(name)
                                       .arg(fLimits.MaxRatio));
            if (fTotal > fLimits.MaxTotal)
                return Fail(error, TranslateText(QStringLiteral("Archiv entpackt sich auf mehr als %1 MB"))
                                       .arg(Megabytes(fLimits.MaxTotal)));
            // The limits are checked above, so nothing of the archive
            // makes a write fail.
            if (QString reason; !WriteAll(out, buffer, n, &reason))
                return FailMachine(error, QDir::toNativeSeparators(target) + QStringLiteral(": ") + reason);
        }
        // A damaged entry shows only when its data are read (checksum, inflate).
        if (n < 0) {
            const QString reason = QString::fromLocal8Bit(zip_file_strerror(entry.get()));
            return IsMachineError(zip_error_code_zip(zip_file_get_error(entry.get()))) ? FailMachine(error, reason)
                                                                                       : Fail(error, reason);
        }
        if (QString reason; !FlushFile(out, &reason))
            return FailMachine(error, QDir::toNativeSeparators(target) + QStringLiteral(": ") + reason);
        return true;
    }

    bool Fail(QString* error, const QString& reason) const {
        if (error)
            *error = QFileInfo(fZipFile).fileName() + QStringLiteral(": ") + reason;
        return false;
    }
    bool FailMachine(QString* error, const QString& reason) const {
        if (fWriteFailed)
            *fWriteFailed = true;
        return Fail(error, reason);
    }
    // What libzip last reported for the archive.
    bool FailArchive(QString* error) const {
        const QString reason = QString::fromLocal8Bit(zip_strerror(fArchive));
        return IsMachineError(zip_error_code_zip(zip_get_error(fArchive))) ? FailMachine(error, reason)
                                                                           : Fail(error, reason);
    }

private:
    QString fZipFile;
    zip_t* fArchive = nullptr;
    TZipLimits fLimits;
    bool* fWriteFailed;
    qint64 fTotal = 0;
};

}  // namespace

bool ExtractZip(const QString& zipFile, const QString& targetDir, QStringList& protocol, QString* error,
                const TZipLimits& limits, bool* writeFailed) {
    TEntpacker entpacker(zipFile, limits, writeFailed);
    const std::optional<quint64> members = DeclaredMembers(zipFile);
    if (members && *members > quint64(std::max<qint64>(limits.MaxMembers, 0)))
        return entpacker.Fail(error,
                              TranslateText(QStringLiteral("Archiv hat mehr als %1 Einträge")).arg(limits.MaxMembers));
    int code = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code), &zip_discard);
    // The strict checks refuse an archive that names a member twice as a
    // whole; every member is read all the same, the first of a name kept.
    if (!archive && code == ZIP_ER_EXISTS)
        archive.reset(zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &code));
    if (!archive)
        return IsMachineError(code) ? entpacker.FailMachine(error, ZipErrorText(code))
                                    : entpacker.Fail(error, ZipErrorText(code));
    entpacker.SetArchive(archive.get());

    const QString root = QDir(targetDir).absolutePath();
    // An archive of a million refused names gives the first lines and their count.
    TProtocolCap cap(protocol);
    const QString refused = QFileInfo(zipFile).fileName() + QStringLiteral(": ") +
                            TranslateText(QStringLiteral("Unzulässige Einträge im ZIP-Archiv nicht entpackt"));
    const QString twice = QFileInfo(zipFile).fileName() + QStringLiteral(": ") +
                          TranslateText(QStringLiteral("Einträge, die ein Name schon vor ihnen trägt"));
    // The files written, so a second member of a name never replaces the first.
    QSet<QString> written;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!rawName)
            return entpacker.FailArchive(error);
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
        if (!QDir().mkpath(folder)) {
            const QString reason =
                folder + QStringLiteral(": ") + TranslateText(QStringLiteral("Ordner nicht anlegbar"));
            return NameInTheWay(root, folder, true) ? entpacker.Fail(error, reason)
                                                    : entpacker.FailMachine(error, reason);
        }
        if (relative.endsWith(u'/'))
            continue;
        if (written.contains(target)) {
            if (cap.Take(twice))
                protocol << QFileInfo(zipFile).fileName() + QStringLiteral(": ") +
                                TranslateText(QStringLiteral("%1 steht mehrmals im Archiv; nur der erste Eintrag "
                                                             "dieses Namens wurde entpackt."))
                                    .arg(name);
            continue;
        }
        written.insert(target);
        if (!entpacker.WriteEntry(index, name, root, target, error))
            return false;
    }
    return true;
}
