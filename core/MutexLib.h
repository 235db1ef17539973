#pragma once
// The system-wide lock that keeps a second copy of the program from
// running. It is a lock file named after a GUID: the file's owner pid lets
// a later start see that a killed holder is gone, while a running holder is
// never taken for dead however long it runs.

#include <QString>
#include <memory>

#include "core/SingletonLib.h"

class QLockFile;

class TMutexClass : public TSingletonClass<TMutexClass> {
public:
    static std::unique_ptr<TMutexClass> CreateSingleton();

    // lockFolder holds the lock files; empty means the folder named by the
    // environment variable VANTRELO_LOCK_DIR, else the user's runtime
    // folder, or the temporary folder where there is none.
    explicit TMutexClass(const QString& lockFolder = QString());
    ~TMutexClass() override;

    // Takes the lock named guid; true when this process is its first holder.
    // False when another process holds it, and, with the reason in *error,
    // when this object has taken a lock already. A lock that cannot be made
    // at all (folder not writable) gives true, with no lock held.
    bool InitMutex(const QString& guid, QString* error = nullptr);
    void FreeMutex();

    QString Guid() const { return FGuid; }
    QString LockFolder() const { return FLockFolder; }
    // True while this process owns the lock.
    bool OwnsLock() const;

    static QString DefaultLockFolder();

private:
    QString FLockFolder;
    // Kept after a refused attempt too, like a handle to a mutex that
    // existed already; a second InitMutex is then refused.
    std::unique_ptr<QLockFile> FMutexHandle;
    QString FGuid;
};
