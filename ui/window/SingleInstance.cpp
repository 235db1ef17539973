/*
 * Takes the program's named lock, or reports that another process holds it.
 */
#include "ui/window/SingleInstance.h"

#include "core/MutexLib.h"
#include "core/Prompter.h"
#include "lang/Translate.h"

bool TakeSingleInstanceLock() {
    TMutexClass& mutex = TMutexClass::Current();
    const QString guid = QString::fromLatin1(kVantreloMutexGuid);
    // Holding the lock under this name already counts as success, so a second window in this
    // process passes.
    if (mutex.OwnsLock() && mutex.Guid() == guid)
        return true;
    // The handle of an earlier refused attempt in this process.
    mutex.FreeMutex();
    return mutex.InitMutex(guid);
}

bool CheckSingleInstance() {
    if (TakeSingleInstanceLock())
        return true;
    Prompter()->message(TranslateText(QStringLiteral("Das Programm ist bereits gestartet.")));
    return false;
}
