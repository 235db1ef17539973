#pragma once
// Gives this run of a test program a single-instance lock folder of its
// own (VANTRELO_LOCK_DIR), so parallel runs and a running program never
// meet. Every test program calls it first thing in its main().

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>

inline bool UseOwnTestLockFolder() {
    if (qEnvironmentVariableIsSet("VANTRELO_LOCK_DIR"))
        return true;
    const QString folder =
        QDir::temp().filePath(QStringLiteral("vantrelo-test-locks-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(folder);
    qputenv("VANTRELO_LOCK_DIR", QFile::encodeName(folder));
    // Registered before any lock is taken, so it runs after they are freed.
    std::atexit([] { QDir(qEnvironmentVariable("VANTRELO_LOCK_DIR")).removeRecursively(); });
    return true;
}
