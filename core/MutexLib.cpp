#include "core/MutexLib.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>

#include "core/Environment.h"
#include "lang/Translate.h"

namespace {

// A folder or file of this user that no one else may write.
bool IsUsersAlone(const struct stat& info) {
    return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Whether path is a folder (not a link to one) of this user that no one
// else may write into.
bool IsPrivateFolder(const QString& path) {
    struct stat info {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           IsUsersAlone(info);
}

}  // namespace

std::unique_ptr<TMutexClass> TMutexClass::CreateSingleton() {
    return std::make_unique<TMutexClass>();
}

TMutexClass::TMutexClass(const QString& lockFolder)
    : FLockFolder(lockFolder.isEmpty() ? DefaultLockFolder() : lockFolder) {}

TMutexClass::~TMutexClass() {
    FreeMutex();
}

QString TMutexClass::DefaultLockFolder() {
    // Test runs give each run a folder of its own.
    const QString configured = Environment::LockFolder();
    if (!configured.isEmpty())
        return configured;
    const QString runtime = Environment::RuntimeFolder();
    if (IsPrivateFolder(runtime))
        return runtime;
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("vantrelo-%1").arg(::geteuid()));
    // Made for the user alone; one made by someone else before is checked
    // when the lock is taken, and not used.
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return own;
}

bool TMutexClass::InitMutex(const QString& guid, QString* error) {
    if (FMutexHandle >= 0) {
        if (error)
            *error = TranslateText(QStringLiteral("Es ist bereits ein Mutex gesetzt!")) +
                     QStringLiteral(" \r\nGUID: ") + FGuid;
        return false;
    }
    FGuid = guid;
    // The name stays one file inside the lock folder whatever the text holds.
    QString fileName = guid;
    fileName.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    // The folder is opened once and checked as opened, so nothing can
    // change it between the check and the making of the file; neither the
    // folder nor the file may be a link. No lock could be made at all, or
    // none that is the user's alone: the program still starts.
    const int folder =
        ::open(QFile::encodeName(FLockFolder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return true;
    struct stat info {};
    if (::fstat(folder, &info) != 0 || !IsUsersAlone(info)) {
        ::close(folder);
        return true;
    }
    const int fd = ::openat(folder, QFile::encodeName(fileName + QStringLiteral(".lock")).constData(),
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(folder);
    if (fd < 0)
        return true;
    // Whoever may open the file may hold the lock: it is read by no one else.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        ((info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)) {
        ::close(fd);
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        FMutexHandle = fd;
        FOwnsLock = true;
        return true;
    }
    if (errno == EWOULDBLOCK) {
        FMutexHandle = fd;
        return false;
    }
    ::close(fd);
    return true;
}

void TMutexClass::FreeMutex() {
    if (FMutexHandle < 0)
        return;
    ::close(FMutexHandle);
    FMutexHandle = -1;
    FOwnsLock = false;
}

bool TMutexClass::OwnsLock() const {
    return FOwnsLock;
}
