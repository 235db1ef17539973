#include "core/MutexLib.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include "core/Environment.h"
#include "lang/SprachenLib.h"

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
    if (FMutexHandle) {
        if (error)
            *error = TranslateText(QStringLiteral("Es ist bereits ein Mutex gesetzt!")) +
                     QStringLiteral(" \r\nGUID: ") + FGuid;
        return false;
    }
    FGuid = guid;
    // The name stays one file inside the lock folder whatever the text holds.
    QString fileName = guid;
    fileName.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    auto lock = std::make_unique<QLockFile>(QDir(FLockFolder).filePath(fileName + QStringLiteral(".lock")));
    // Never stale by age: only a holder that no longer runs gives the lock up.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        FMutexHandle = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        FMutexHandle = std::move(lock);
        return false;
    }
    // No lock could be made at all: the program still starts.
    return true;
}

void TMutexClass::FreeMutex() {
    if (!FMutexHandle)
        return;
    FMutexHandle->unlock();
    FMutexHandle.reset();
}

bool TMutexClass::OwnsLock() const {
    return FMutexHandle && FMutexHandle->isLocked();
}
