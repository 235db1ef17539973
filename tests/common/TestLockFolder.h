#pragma once
// Gives this run of a test program a single-instance lock folder of its
// own (VANTRELO_LOCK_DIR), so parallel runs and a running program never
// meet: always, also when the variable is set already (by a shell, or by a
// script for the program), as test programs run side by side under
// "ctest -j" would otherwise share it and refuse each other's windows. The
// program a test starts inherits the folder unless given another; a test
// program started as a child makes its own. Every test program calls it
// first thing in its main().

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>

inline bool UseOwnTestLockFolder() {
    static const QString folder =
        QDir::temp().filePath(QStringLiteral("vantrelo-test-locks-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(folder);
    qputenv("VANTRELO_LOCK_DIR", QFile::encodeName(folder));
    // Registered before any lock is taken, so it runs after they are freed.
    std::atexit([] { QDir(folder).removeRecursively(); });
    return true;
}
