#include "core/FileWriting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// strerror_r comes in two forms: the GNU one may hand back a text of its
// own instead of filling the buffer, the POSIX one answers 0 when it did.
[[maybe_unused]] const char* strerrorText(const char* text, const char*) {
    return text;
}
[[maybe_unused]] const char* strerrorText(int result, const char* buffer) {
    return result == 0 ? buffer : nullptr;
}

// What stopped a write or flush of file that has just failed. Qt writes
// with the system's write() and drops its errno when the write was cut
// short, so errno, read right after the call (and cleared before it), is
// the cause; without one, Qt's own text.
QString reasonOf(const QFileDevice& file, int cause) {
    return cause != 0 ? SystemErrorText(cause) : file.errorString();
}

bool failed(QSaveFile& file, const QString& reason, QString* error) {
    if (error)
        *error = reason.isEmpty() ? file.errorString() : reason;
    if (file.isOpen()) {
        // Discards the temporary file at once; the target is not touched.
        file.cancelWriting();
        file.commit();
    }
    return false;
}

}  // namespace

QString SystemErrorText(int errnoValue) {
    char buffer[256] = {};
    const char* text = strerrorText(strerror_r(errnoValue, buffer, sizeof buffer), buffer);
    return text ? QString::fromLocal8Bit(text).trimmed() : QStringLiteral("errno %1").arg(errnoValue);
}

bool WriteAll(QFileDevice& file, const char* data, qint64 size, QString* error) {
    // A write cut short is tried again with the rest, which either goes on
    // or meets what stopped the first one.
    for (qint64 done = 0; done < size;) {
        errno = 0;
        const qint64 written = file.write(data + done, size - done);
        const int cause = errno;
        if (written <= 0) {
            if (error)
                *error = reasonOf(file, cause);
            return false;
        }
        done += written;
    }
    return true;
}

bool FlushFile(QFileDevice& file, QString* error) {
    errno = 0;
    if (file.flush())
        return true;
    const int cause = errno;
    if (error)
        *error = reasonOf(file, cause);
    return false;
}

bool CommitSaveFile(QSaveFile& file, QString* error) {
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        return failed(file, file.errorString(), error);
    if (QString reason; !FlushFile(file, &reason))
        return failed(file, reason, error);
    // A disk that takes data into its cache may refuse it only when it is
    // written out; commit() would not tell.
    if (file.handle() >= 0 && ::fsync(file.handle()) != 0)
        return failed(file, SystemErrorText(errno), error);
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool SaveWholeFile(const QString& fileName, const QByteArray& bytes, QString* error) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file, file.errorString(), error);
    if (QString reason; !WriteAll(file, bytes.constData(), bytes.size(), &reason))
        return failed(file, reason, error);
    return CommitSaveFile(file, error);
}

namespace {

bool saveOwnerOnly(const QString& fileName, const QByteArray& bytes, QString* error) {
    // QSaveFile would write through a link to wherever it points.
    if (QFileInfo(fileName).isSymLink() && !QFile::remove(fileName)) {
        if (error)
            *error = QStringLiteral("cannot replace the link");
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file, file.errorString(), error);
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0)
        return failed(file, SystemErrorText(errno), error);
    if (QString reason; !WriteAll(file, bytes.constData(), bytes.size(), &reason))
        return failed(file, reason, error);
    return CommitSaveFile(file, error);
}

}  // namespace

bool SaveOwnerOnlyFile(const QString& fileName, const QByteArray& bytes, QString* error) {
    QString reason;
    if (saveOwnerOnly(fileName, bytes, &reason))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), reason);
    return false;
}

bool IsFolderWritable(const QString& folder, QString* reason, int* causeOut) {
    const QByteArray path = QFile::encodeName(folder);
    int cause = 0;
    struct statvfs volume {};
    // access() answers for the caller's rights and for a volume mounted
    // read-only alike; root passes wherever it may write.
    if (::access(path.constData(), W_OK | X_OK) != 0 || ::statvfs(path.constData(), &volume) != 0) {
        cause = errno;
    } else {
        // Root may write into the blocks and file slots kept back for it.
        const bool root = ::geteuid() == 0;
        const auto blocks = root ? volume.f_bfree : volume.f_bavail;
        const auto files = root ? volume.f_ffree : volume.f_favail;
        // A volume that counts no file slots (f_files 0) has no such limit.
        if (blocks == 0 || (volume.f_files > 0 && files == 0))
            cause = ENOSPC;
    }
    if (cause != 0 && reason)
        *reason = QDir::toNativeSeparators(folder) + QStringLiteral(": ") + SystemErrorText(cause);
    if (causeOut)
        *causeOut = cause;
    return cause == 0;
}

namespace {

bool syncPath(const QString& path, int flags, QString* error) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    int cause = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::fsync(fd) != 0)
            cause = errno;
        ::close(fd);
    }
    if (cause != 0 && error)
        *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + SystemErrorText(cause);
    return cause == 0;
}

}  // namespace

bool SyncFile(const QString& path, QString* error) {
    return syncPath(path, O_RDONLY, error);
}

bool SyncFolder(const QString& folder, QString* error) {
    return syncPath(folder, O_RDONLY | O_DIRECTORY, error);
}

bool PrintToStandardOutput(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
        std::fflush(stdout) == 0)
        return true;
    std::fprintf(stderr, "vantrelo: %s\n", SystemErrorText(errno).toLocal8Bit().constData());
    return false;
}
