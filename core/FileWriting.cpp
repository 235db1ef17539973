#include "FileWriting.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>

namespace {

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

bool CommitSaveFile(QSaveFile& file, QString* error) {
    if (!file.isOpen())
        return failed(file, file.errorString(), error);
    if (file.error() != QFileDevice::NoError || !file.flush())
        return failed(file, file.errorString(), error);
    // A disk that takes data into its cache may refuse it only when it is
    // written out; commit() would not tell.
    if (file.handle() >= 0 && ::fsync(file.handle()) != 0)
        return failed(file, QString::fromLocal8Bit(std::strerror(errno)), error);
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
    if (file.write(bytes) != bytes.size())
        return failed(file, file.errorString(), error);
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
        return failed(file, QString::fromLocal8Bit(std::strerror(errno)), error);
    if (file.write(bytes) != bytes.size())
        return failed(file, file.errorString(), error);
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

bool IsFolderWritable(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("Vantrelo-XXXXXX.tmp")));
    return probe.open();
}
