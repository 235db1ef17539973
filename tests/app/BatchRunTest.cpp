// The built program run as a batch exporter or importer: it must end by
// itself with its exit status and never show a window or wait for a person.
// It runs without a widget application, so a widget made on the way would
// abort it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>

#include "core/FileWriting.h"
#include "core/MutexLib.h"
#include "core/VantreloObjects.h"
#include "exchange/InstallExportServices.h"
#include "exchange/VantreloExporter.h"
#include "tests/common/DamagedLogbook.h"
#include "tests/common/ScopedTimeZone.h"
#include "tests/common/SmallFilesystem.h"
#include "tests/common/StatisticsLogbook.h"
#include "tests/common/TestSupport.h"
#include "tests/exchange/ExportFixture.h"
#include "tests/servers/TestServers.h"
#include "ui/VantreloMain.h"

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
    TRun run(const QStringList& arguments, int timeoutMs = 30000, const QString& workingDir = QString()) {
        return runIn(workingDir.isEmpty() ? dir() : workingDir, arguments, timeoutMs);
    }
    TRun runIn(const QString& folder, const QStringList& arguments, int timeoutMs = 30000) {
        QProcess process;
        process.setWorkingDirectory(folder);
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

// "-ftpimport" with the standard account of a server that does not answer:
// the download fails (its protocol goes to standard error) and the files
// waiting in the import folder are imported. The run ends with 0 only when
// something was stored.
class BatchFtpImportTest : public BatchRunTest {
protected:
    void SetUp() override {
        BatchRunTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(other.isValid());
        InstallExportServices();
    }
    // The installation in folder gets a standard account on a closed port.
    static void addDeadServerAccount(const QString& folder) {
        TVantrelo vantrelo(folder);
        TFTPRec account;
        account.HostName = QStringLiteral("127.0.0.1");
        account.UserName = QStringLiteral("verein");
        account.Password = QStringLiteral("geheim");
        account.Port = QStringLiteral("1");
        account.OrtId = -1;
        ASSERT_TRUE(vantrelo.SaveFtpDaten(account));
    }
    // A file another installation exported: two lines of "Meier, Bea" in
    // May 2026 (VTD), or its pilots (VTS); its path.
    QString otherInstallationsFile(bool stammdaten) {
        TVantrelo vantrelo(other.path());
        if (vantrelo.ListPiloten().Count() == 0) {
            auto* pilot = new TPilot;
            pilot->Name = QStringLiteral("Meier");
            pilot->VorName = QStringLiteral("Bea");
            EXPECT_TRUE(vantrelo.SavePilot(std::unique_ptr<TPilot>(pilot)));
            for (int d : {5, 6}) {
                TVantreloEintrag eintrag;
                eintrag.Pilot = QStringLiteral("Meier, Bea");
                eintrag.Aufstiegsort = QStringLiteral("Tal");
                eintrag.setModellbezeichnung(QStringLiteral("Motorsegler"));
                eintrag.Start = day(2026, 5, d, 0.4);
                eintrag.Ende = day(2026, 5, d, 0.5);
                EXPECT_TRUE(vantrelo.SaveEintrag(eintrag, false));
            }
        }
        TExportEinstRec einst;
        einst.Init();
        einst.vonDatum = day(2026, 5, 1);
        einst.bisDatum = day(2026, 5, 31);
        einst.ExXML = !stammdaten;
        if (stammdaten)
            einst.ExStamm = TStammArten{sa_Pilot};
        TExportResultRec result;
        vantrelo.DoExport(einst, result);
        EXPECT_EQ(result.CreatedFiles.size(), 1) << result.resultStr.toStdString();
        return result.CreatedFiles.value(0);
    }
    // Copies the file into the import folder of the installation in folder.
    static void waitingInImport(const QString& file, const QString& folder) {
        const QString importDir = QDir(folder).filePath(QStringLiteral("Import"));
        QDir().mkpath(importDir);
        ASSERT_TRUE(QFile::copy(file, QDir(importDir).filePath(QFileInfo(file).fileName())));
    }
    static int linesOfBea(const QString& folder) {
        TVantrelo vantrelo(folder);
        int lines = 0;
        TDbTable* table = vantrelo.tbVantrelo();
        for (bool more = table->first(); more; more = table->next())
            lines += table->value(QStringLiteral("PilotenName")).toString() == QStringLiteral("Meier, Bea");
        return lines;
    }

    QTemporaryDir other;
};

TEST_F(BatchFtpImportTest, StoredLinesEndWithZeroAndDuplicatesWithOneAndTheProtocol) {
    addDeadServerAccount(dir());
    const QString vtd = otherInstallationsFile(false);
    waitingInImport(vtd, dir());
    TRun r = run({"-ftpimport", "-monat"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(linesOfBea(dir()), 2);

    // The same lines again are duplicates: nothing stored, the protocol says why.
    waitingInImport(vtd, dir());
    r = run({"-ftpimport", "-monat"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Duplikate waren vorhanden und wurden nicht importiert!")))
        << r.errors.toStdString();
    EXPECT_EQ(linesOfBea(dir()), 2);
}

TEST_F(BatchFtpImportTest, NewMasterDataAloneIsWorkDone) {
    addDeadServerAccount(dir());
    waitingInImport(otherInstallationsFile(true), dir());
    const TRun r = run({"-ftpimport"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(TVantrelo(dir()).ListPiloten().Count(), 1);
}

TEST_F(BatchFtpImportTest, AFileThatCannotBeMovedIsNothingDone) {
    addDeadServerAccount(dir());
    waitingInImport(otherInstallationsFile(false), dir());
    // A file where the backup folder should be: nothing can move into it.
    QDir(path(QStringLiteral("Import/Backup"))).removeRecursively();
    writeFile(path(QStringLiteral("Import/Backup")), "kein Ordner");
    const TRun r = run({"-ftpimport", "-monat"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Fehler beim Datei verschieben: "))) << r.errors.toStdString();
    EXPECT_EQ(linesOfBea(dir()), 0);
}

// A full disk still takes an empty file, but no byte of content: the
// working folder takes no new files, so the run is refused with 2 and
// names the folder and the system's reason. Nothing is stored or written.
TEST_F(BatchFtpImportTest, AFullDiskIsRefusedWithTwoAndTheReason) {
    TSmallFilesystem disk;
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(disk, 4 * 1024 * 1024);
    addDeadServerAccount(disk.Path());
    waitingInImport(otherInstallationsFile(false), disk.Path());
    disk.FillUp();
    for (const QStringList& arguments : {QStringList{"-ftpimport", "-monat"}, QStringList{"-csv", "-monat"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const TRun r = runIn(disk.Path(), arguments);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 2) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(disk.Path() + QStringLiteral(": ") + SystemErrorText(ENOSPC)))
            << r.errors.toStdString();
    }
    EXPECT_TRUE(QDir(disk.FilePath(QStringLiteral("Export"))).isEmpty());
    QFile::remove(disk.FilePath(QStringLiteral("filler")));
    EXPECT_EQ(linesOfBea(disk.Path()), 0);
}

// The same with a real SFTP server on loopback: a file fetched from the
// day folder is work done even when all its lines are already stored.
class BatchFtpImportServerTest : public BatchFtpImportTest {
protected:
    static void TearDownTestSuite() { TTestServer::StopShared(); }
    void SetUp() override {
        BatchFtpImportTest::SetUp();
        if (IsSkipped())
            return;
        QString why;
        bool skip = false;
        server = TTestServer::Shared(TTestServer::Sftp, why, skip);
        if (skip)
            GTEST_SKIP() << why.toStdString();
        ASSERT_NE(server, nullptr) << why.toStdString();
        TVantrelo vantrelo(dir());
        TFTPRec account;
        account.Init();
        account.HostName = TTestServer::Host();
        account.UserName = server->Account().User;
        account.Password = server->Account().Password;
        account.Port = QString::number(server->Port());
        account.Dir = server->Root();
        account.OrtId = -1;
        ASSERT_TRUE(vantrelo.SaveFtpDaten(account));
    }
    // Puts a copy of file into today's day folder on the server.
    void onServerToday(const QString& file, const QString& name) {
        const QString folder = server->Root() + QLatin1Char('/') + DateToDDMMYYYY(Now());
        QDir().mkpath(folder);
        server->GiveToAccount(folder);
        const QString target = folder + QLatin1Char('/') + name;
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(file, target));
        server->GiveToAccount(target);
    }
    TTestServer* server = nullptr;
};

TEST_F(BatchFtpImportServerTest, AFetchedFileIsWorkDoneAlsoWhenItsLinesWereStoredBefore) {
    const QString vtd = otherInstallationsFile(false);
    onServerToday(vtd, QStringLiteral("andere_1.vtd"));
    TRun r = run({"-ftpimport", "-monat"}, 120000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(linesOfBea(dir()), 2);

    // A second file with the same lines: fetched, nothing new stored.
    onServerToday(vtd, QStringLiteral("andere_2.vtd"));
    r = run({"-ftpimport", "-monat"}, 120000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(linesOfBea(dir()), 2);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Import/Backup/andere_2.vtd"))));

    // Nothing left to fetch and nothing stored: 1.
    r = run({"-ftpimport", "-monat"}, 120000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1) << r.errors.toStdString();
}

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

// The statistics of the period: the report into Pdf/, the per-pilot table
// into Export/, under the export's names; a period without a line writes
// nothing and ends with 1.
TEST_F(BatchRunTest, StatisticsWriteTheReportAndThePilotTableOfThePeriod) {
    TScopedTimeZone zone(kStatisticsZone);
    StoreStatisticsLines();
    const TRun r = run({"-Statistik", "31.12.2026", "01.01.2026"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QString name = QStringLiteral("Vantrelo_Statistik_010126_311226_") + TVantrelo().AppGuid().remove('-');
    ASSERT_EQ(exported(), QStringList{name + ".CSV"});
    // One row per pilot, most flight time first; Anna's two flights of 90
    // seconds make 3 of her 228 minutes.
    EXPECT_EQ(readFile(path("Export/" + name + ".CSV")),
              QByteArray("Pilot;Fl\xfcge;Minuten;Flugleiterdienste;Flugleiterminuten\r\n"
                         "\"Berg, Anna\";4;228;0;0\r\n"
                         "\"Ott, Bernd\";2;130;1;240\r\n"
                         "\"Dorn, \"\"Charly\"\"; Carl\";1;60;1;600\r\n"));
    const QString report = pdfText(path("Pdf/" + name + ".PDF"));
    if (report.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = report.simplified();
    for (const char* figures : {"Flüge: 7, Flugzeit: 6:58", "Flugleiterdienste: 2, Flugleiterzeit: 14:00",
                                "Berg, Anna 4 3:48 0 0:00", "Dorn, \"Charly\"; Carl 1 1:00 1 10:00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(figures))) << figures << "\n" << report.toStdString();

    const TRun empty = run({"-statistik", "01.01.2020"});
    ASSERT_TRUE(empty.finished);
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.errors.contains(QStringLiteral("Keine Daten zum exportieren vorhanden!")))
        << empty.errors.toStdString();
    EXPECT_EQ(exported().size(), 1);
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

// A working folder whose database opens but which takes no new file (mode
// 555 with files of mode 666) is refused like a database that cannot be
// opened.
TEST_F(BatchRunTest, AWorkingFolderThatTakesNoNewFilesEndsWithTwo) {
    TSmallFilesystem fs;
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 1024 * 1024);
    {
        TVantrelo vantrelo(fs.Path());
        ASSERT_TRUE(vantrelo.HasDBConnection());
    }
    QString why;
    if (!fs.FreezeFolderKeepingFiles(&why))
        GTEST_SKIP() << why.toStdString();
    const TRun r = run({"-csv", "-monat"}, 30000, fs.Path());
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Lese- und Schreibrechte"))) << r.errors.toStdString();
}

TEST_F(BatchRunTest, AnUnknownSwitchStartsTheWindow) {
    const TRun r = run({"-xml", "01.05.2026"}, 3000);
    EXPECT_FALSE(r.finished);
    EXPECT_TRUE(exported().isEmpty());
}
