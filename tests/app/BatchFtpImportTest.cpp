// The built program run as "-ftpimport": it fetches and imports by itself
// and ends with its exit status, never showing a window.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>

#include "core/EntryStore.h"
#include "core/FileWriting.h"
#include "core/FtpAccounts.h"
#include "core/LogbookExport.h"
#include "core/MasterData.h"
#include "core/MutexLib.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "exchange/InstallDrawingServices.h"
#include "exchange/InstallExportServices.h"
#include "exchange/VantreloExporter.h"
#include "tests/app/BatchRunFixture.h"
#include "tests/common/DamagedLogbook.h"
#include "tests/common/ScopedTimeZone.h"
#include "tests/common/SmallFilesystem.h"
#include "tests/common/StatisticsLogbook.h"
#include "tests/common/TestSupport.h"
#include "tests/exchange/ExportFixture.h"
#include "tests/servers/TestServers.h"
#include "ui/window/VantreloMain.h"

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
        InstallDrawingServices();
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
        ASSERT_TRUE(vantrelo.FtpAccounts().SaveFtpDaten(account));
    }
    // A file another installation exported: two lines of "Meier, Bea" in
    // May 2026 (VTD), or its pilots (VTS); its path.
    QString otherInstallationsFile(bool stammdaten) {
        TVantrelo vantrelo(other.path());
        if (vantrelo.MasterData().ListPiloten().Count() == 0) {
            auto* pilot = new TPilot;
            pilot->Name = QStringLiteral("Meier");
            pilot->VorName = QStringLiteral("Bea");
            EXPECT_TRUE(vantrelo.MasterData().SavePilot(std::unique_ptr<TPilot>(pilot)));
            for (int d : {5, 6}) {
                TVantreloEintrag eintrag;
                eintrag.Pilot = QStringLiteral("Meier, Bea");
                eintrag.Aufstiegsort = QStringLiteral("Tal");
                eintrag.setModellbezeichnung(QStringLiteral("Motorsegler"));
                eintrag.Start = day(2026, 5, d, 0.4);
                eintrag.Ende = day(2026, 5, d, 0.5);
                EXPECT_TRUE(vantrelo.Entries().SaveEintrag(eintrag, false));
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
        vantrelo.Export().DoExport(einst, result);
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
    EXPECT_EQ(TVantrelo(dir()).MasterData().ListPiloten().Count(), 1);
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

// The run's status is the import's own: a file the import refuses (one
// larger than it reads) beside a good one stores the good one, ends with 0
// and tells the refusal all the same (before, the protocol came only when
// nothing was stored); an import stopped by a failure (here the database
// refuses a line of the second file) has not done its work, though it
// stored the first file's lines: 2 and the reason (before, 0).
TEST_F(BatchFtpImportTest, TheImportsOwnResultGivesTheStatusAndItsRefusalsAreTold) {
    const struct {
        const char* was;
        std::function<void()> besides;
        int exitCode;
        const char* says;
    } cases[] = {
        {"a file refused",
         [this] {
             QFile gross(path(QStringLiteral("Import/gross.vtd")));
             ASSERT_TRUE(gross.open(QIODevice::WriteOnly));
             ASSERT_TRUE(gross.resize(300LL * 1024 * 1024));  // sparse: nothing of it is written
         },
         0, "gross.vtd ist keine lesbare Vantrelodatei: "},
        {"an import stopped",
         [this] {
             TVantrelo vantrelo(dir());
             ASSERT_TRUE(vantrelo.DatabaseManager().Connection().exec(
                 QStringLiteral("CREATE TRIGGER nein BEFORE INSERT ON tbVantrelo WHEN NEW.PilotenName = 'Kaputt' "
                                "BEGIN SELECT RAISE(ABORT, 'Zeile abgelehnt'); END")));
             writeFile(path(QStringLiteral("Import/z.vtd")),
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Vantrelo><Eintrag><PilotenName>Kaputt"
                       "</PilotenName><Start>05.05.2026 10:00:00</Start></Eintrag></Vantrelo>\n");
         },
         2, "Fehler beim Import: z.vtd: Zeile abgelehnt"},
    };
    addDeadServerAccount(dir());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.was);
        waitingInImport(otherInstallationsFile(false), dir());
        ASSERT_NO_FATAL_FAILURE(c.besides());
        const TRun r = run({"-ftpimport", "-monat"});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QString::fromUtf8(c.says))) << r.errors.toStdString();
        EXPECT_EQ(linesOfBea(dir()), 2);
    }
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
        // A full disk is no matter of rights.
        EXPECT_FALSE(r.errors.contains(QStringLiteral("Lese- und Schreibrechte"))) << r.errors.toStdString();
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
        ASSERT_TRUE(vantrelo.FtpAccounts().SaveFtpDaten(account));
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
    // The server's key, as the fetched files, is the owner's alone.
    EXPECT_TRUE(isPrivate(QFileInfo(path(QStringLiteral("known_hosts")))));
    EXPECT_TRUE(isPrivate(QFileInfo(path(QStringLiteral("Import/Backup/andere_2.vtd")))));

    // Nothing left to fetch and nothing stored: 1.
    r = run({"-ftpimport", "-monat"}, 120000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1) << r.errors.toStdString();
}
