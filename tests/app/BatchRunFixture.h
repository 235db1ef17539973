/*
 * Helpers and a fixture that run the built program as a child process in the test's temporary
 * folder. SetUp skips the test when the binary is missing, or fails it under CI, and makes the
 * locks folder. run, runIn and runWith add the working folder, then the environment, then start
 * the child; each returns a TRun with the exit status and both captured streams. The free helpers
 * give the binary's path, build dates and find entries open to group or others.
 */
#pragma once
// The built program run as a batch exporter or importer, in a working
// folder of the test's own: its exit status, standard error and output.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include "core/EntryStore.h"
#include "core/VantreloObjects.h"
#include "tests/common/ChildEnvironment.h"
#include "tests/common/TestSupport.h"

inline QString programPath() {
    // An environment variable overrides the path compiled in as VANTRELO_PROGRAM, so the tests can
    // run against another binary.
    const QString configured = qEnvironmentVariable("VANTRELO_BINARY");
    if (!configured.isEmpty())
        return configured;
    return QStringLiteral(VANTRELO_PROGRAM);
}

inline TDateTime day(int y, int m, int d, double time = 0) {
    return EncodeDateTime(QDate(y, m, d)) + time;
}

// Whether no user but the owner may read, write or enter it.
inline bool isPrivate(const QFileInfo& info) {
    return (info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                  QFile::WriteOther | QFile::ExeOther)) == 0;
}

// The entries below folder that are not private, with their modes.
inline QStringList notPrivate(const QString& folder) {
    QStringList open;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        // The mode is written in hexadecimal Qt permission flags, so a failure message shows which
        // bits are open.
        if (!isPrivate(info))
            open << QStringLiteral("%1 %2")
                        .arg(QDir(folder).relativeFilePath(info.filePath()))
                        .arg(int(info.permissions()), 0, 16);
    }
    return open;
}

struct TRun {
    bool finished = false;
    int exitCode = -1;
    QString errors;
    QString output;
};

class BatchRunTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // The program is built with the tests; under CI its absence is a fault.
        if (!QFileInfo(programPath()).isExecutable()) {
            if (qEnvironmentVariableIsSet("CI"))
                GTEST_FAIL() << "program not built: " << programPath().toStdString();
            GTEST_SKIP() << "program not built: " << programPath().toStdString();
        }
        // The locks folder must exist before any run, because environment() points
        // VANTRELO_LOCK_DIR at it.
        QDir().mkpath(path(QStringLiteral("locks")));
    }
    // Entries of pilot "Huber, Anna" in May 2026, in folder (the current
    // one when empty).
    static void addMayEntries(const QString& folder = QString()) {
        TVantrelo vantrelo(folder);
        for (int d : {3, 17}) {
            TVantreloEintrag eintrag;
            eintrag.Pilot = QStringLiteral("Huber, Anna");
            eintrag.Aufstiegsort = QStringLiteral("Berg");
            eintrag.setModellbezeichnung(QStringLiteral("Segler"));
            eintrag.Start = day(2026, 5, d, 0.4);
            eintrag.Ende = day(2026, 5, d, 0.5);
            ASSERT_TRUE(vantrelo.Entries().SaveEintrag(eintrag, false));
        }
    }
    TRun run(const QStringList& arguments, int timeoutMs = 30000, const QString& workingDir = QString()) {
        // An empty workingDir means the test's own folder.
        return runIn(workingDir.isEmpty() ? dir() : workingDir, arguments, timeoutMs);
    }
    TRun runIn(const QString& folder, const QStringList& arguments, int timeoutMs = 30000,
               const QProcessEnvironment& extra = {}) {
        QProcessEnvironment env = environment();
        // The extra variables are inserted last, so they override those of environment(), such as
        // LD_PRELOAD added for a single run.
        env.insert(extra);
        return runWith(env, folder, arguments, timeoutMs);
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = TestChildEnvironment();
        // The offscreen platform lets the child start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VANTRELO_LOCK_DIR"), path(QStringLiteral("locks")));
        return env;
    }
    TRun runWith(const QProcessEnvironment& env, const QString& folder, const QStringList& arguments,
                 int timeoutMs = 30000) {
        QProcess process;
        process.setWorkingDirectory(folder);
        process.setProcessEnvironment(env);
        process.start(programPath(), arguments);
        TRun result;
        result.finished = process.waitForFinished(timeoutMs);
        // A run past the timeout is killed and waited for, so finished is false and the exit code
        // that follows says nothing of a normal end.
        if (!result.finished) {
            process.kill();
            process.waitForFinished();
        }
        result.exitCode = process.exitCode();
        // Both streams are read only after the child has ended, and are decoded as UTF-8.
        result.errors = QString::fromUtf8(process.readAllStandardError());
        result.output = QString::fromUtf8(process.readAllStandardOutput());
        return result;
    }
    // Only plain files in Export count; subfolders are not listed.
    QStringList exported() const { return QDir(path(QStringLiteral("Export"))).entryList(QDir::Files); }
};
