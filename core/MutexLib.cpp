#include "core/MutexLib.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>

#include "core/Environment.h"
#include "lang/Translate.h"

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
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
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
    const QByteArray path = QFile::encodeName(QDir(FLockFolder).filePath(fileName + QStringLiteral(".lock")));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // No lock could be made at all: the program still starts.
    if (fd < 0)
        return true;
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
