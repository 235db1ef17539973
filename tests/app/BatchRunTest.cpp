// The built program run as a batch exporter or importer: it must end by
// itself with its exit status and never show a window or wait for a person.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "DamagedLogbook.h"
#include "MutexLib.h"
#include "TestSupport.h"
#include "VantreloMain.h"
#include "VantreloObjects.h"

namespace {
QString programPath() {
    const QString configured = qEnvironmentVariable("VANTRELO_BINARY");
    if (!configured.isEmpty())
        return configured;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../vantrelo"));
}

TDateTime day(int y, int m, int d, double time = 0) {
    return EncodeDateTime(QDate(y, m, d)) + time;
}

struct TRun {
    bool finished = false;
    int exitCode = -1;
    QString errors;
};
}  // namespace

class BatchRunTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        if (!QFileInfo(programPath()).isExecutable())
            GTEST_SKIP() << "program not built: " << programPath().toStdString();
        QDir().mkpath(path(QStringLiteral("locks")));
    }
    // Entries of pilot "Huber, Anna" in May 2026.
    void addMayEntries() {
        TVantrelo vantrelo;
        for (int d : {3, 17}) {
            TVantreloEintrag eintrag;
            eintrag.Pilot = QStringLiteral("Huber, Anna");
            eintrag.Aufstiegsort = QStringLiteral("Berg");
            eintrag.setModellbezeichnung(QStringLiteral("Segler"));
            eintrag.Start = day(2026, 5, d, 0.4);
            eintrag.Ende = day(2026, 5, d, 0.5);
            ASSERT_TRUE(vantrelo.SaveEintrag(eintrag, false));
        }
    }
    TRun run(const QStringList& arguments, int timeoutMs = 30000) {
        QProcess process;
        process.setWorkingDirectory(dir());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VANTRELO_LOCK_DIR"), path(QStringLiteral("locks")));
        process.setProcessEnvironment(env);
        process.start(programPath(), arguments);
        TRun result;
        result.finished = process.waitForFinished(timeoutMs);
        if (!result.finished) {
            process.kill();
            process.waitForFinished();
        }
        result.exitCode = process.exitCode();
        result.errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    QStringList exported() const { return QDir(path(QStringLiteral("Export"))).entryList(QDir::Files); }
};

TEST_F(BatchRunTest, CsvExportOfAPeriodWritesTheFileAndEndsWithZero) {
    addMayEntries();
    const TRun r = run({"-csv", "01.05.2026", "31.05.2026"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QString guid = TVantrelo().AppGuid().remove(QLatin1Char('-'));
    const QString name = QStringLiteral("Vantrelo_010526_310526_%1.CSV").arg(guid);
    ASSERT_EQ(exported(), QStringList{name});
    EXPECT_EQ(readFile(QDir(path(QStringLiteral("Export"))).filePath(name)).count("Huber"), 2);
}

TEST_F(BatchRunTest, SwappedDatesGiveTheSamePeriod) {
    addMayEntries();
    const TRun r = run({"-CSV", "31.05.26", "01.05.2026"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    ASSERT_EQ(exported().size(), 1);
    EXPECT_TRUE(exported().at(0).startsWith(QStringLiteral("Vantrelo_010526_310526_")));
}

TEST_F(BatchRunTest, RunsThatDoNothingEndWithOne) {
    addMayEntries();
    // An unreadable date means today, which has no entries; so has April.
    for (const QStringList& arguments :
         {QStringList{"-pdf", "99.99.2026"}, QStringList{"-vtd", "01.04.2026", "30.04.2026"},
          QStringList{"-ftpimport", "-monat"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const TRun r = run(arguments);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1) << r.errors.toStdString();
    }
    EXPECT_TRUE(exported().isEmpty());
}

TEST_F(BatchRunTest, RefusedRunsEndWithTwoAndSayWhy) {
    addMayEntries();
    {
        TMutexClass other(path(QStringLiteral("locks")));
        ASSERT_TRUE(other.InitMutex(QString::fromLatin1(kVantreloMutexGuid)));
        const TRun r = run({"-csv", "-monat"});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.errors.contains(QStringLiteral("Das Programm ist bereits gestartet."))) << r.errors.toStdString();
    }
    QFile::remove(path(QStringLiteral("Vantrelo.db")));
    writeFile(path(QStringLiteral("Vantrelo.db")), QByteArray(4096, 'x'));
    const TRun r = run({"-pdf"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Beenden Sie bitte nun die App!"))) << r.errors.toStdString();

    // A site table damaged behind its first rows: no export from a half-read logbook.
    QFile::remove(path(QStringLiteral("Vantrelo.db")));
    QString why;
    ASSERT_TRUE(MakeLogbookWithDamagedTable(dir(), QStringLiteral("tbOrte"), &why)) << why.toStdString();
    const TRun damaged = run({"-csv", "-monat"});
    ASSERT_TRUE(damaged.finished);
    EXPECT_EQ(damaged.exitCode, 2) << damaged.errors.toStdString();
    EXPECT_TRUE(exported().isEmpty());
}

TEST_F(BatchRunTest, AnUnknownSwitchStartsTheWindow) {
    const TRun r = run({"-xml", "01.05.2026"}, 3000);
    EXPECT_FALSE(r.finished);
    EXPECT_TRUE(exported().isEmpty());
}
