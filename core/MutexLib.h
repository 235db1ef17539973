#pragma once
// The system-wide lock that keeps a second copy of the program from
// running. It is an advisory lock (flock) on a file named after a GUID:
// the system releases it when its holder ends, also when it is killed, and
// never takes a running holder for dead however long it runs. Nothing is
// written into the file, so a start costs the disk no write and no sync;
// the file stays when the lock is given up, since a file removed while
// another start is about to lock it would let two holders in.
//
// The file lies in a folder only the user can write, and is the user's
// own: in a folder others may write (the shared temporary folder) another
// user could hold the lock first and keep the program from starting, or
// put a link there and make the program create a file wherever it leads.
// A folder or file that is not the user's alone is not used; the program
// then starts without the lock.

#include <QString>
#include <memory>

#include "core/SingletonLib.h"

class TMutexClass : public TSingletonClass<TMutexClass> {
public:
    static std::unique_ptr<TMutexClass> CreateSingleton();

    // lockFolder holds the lock files; empty means DefaultLockFolder.
    explicit TMutexClass(const QString& lockFolder = QString());
    ~TMutexClass() override;
    TMutexClass(const TMutexClass&) = delete;
    TMutexClass& operator=(const TMutexClass&) = delete;

    // Takes the lock named guid; true when this process is its first holder.
    // False when another process holds it, and, with the reason in *error,
    // when this object has taken a lock already. A lock that cannot be made
    // at all (folder not writable, or not the user's alone) gives true, with
    // no lock held.
    bool InitMutex(const QString& guid, QString* error = nullptr);
    void FreeMutex();

    QString Guid() const { return FGuid; }
    QString LockFolder() const { return FLockFolder; }
    // True while this process owns the lock.
    bool OwnsLock() const;

    // The folder named by VANTRELO_LOCK_DIR, else the user's runtime folder
    // (XDG_RUNTIME_DIR) when it is the user's alone, else the folder
    // "vantrelo-<user id>" in the temporary folder, made for the user alone
    // when it is not there (su, cron and ssh sessions have no runtime folder).
    static QString DefaultLockFolder();

private:
    QString FLockFolder;
    // The lock file's descriptor, kept after a refused attempt too, like a
    // handle to a mutex that existed already; a second InitMutex is then
    // refused. -1 while none is held.
    int FMutexHandle = -1;
    bool FOwnsLock = false;
    QString FGuid;
};
