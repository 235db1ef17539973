// The built program run as a batch exporter or importer: it must end by
// itself with its exit status and never show a window or wait for a person.
// It runs without a widget application, so a widget made on the way would
// abort it.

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

// A batch run changes nothing but its export: no other file in the working
// or the lock folder is written, put in place anew or synced (the settings
// file, a probe of the folder, the single-instance lock), so a run costs
// the disk its one file. The events are those of the program's own calls,
// recorded by the stopper library.
TEST_F(BatchRunTest, ACsvRunWritesAndSyncsNothingButItsExport) {
    addMayEntries();
    const QString ini = path(QStringLiteral("Vantrelo.ini"));
    const auto inode = [&ini] {
        struct stat st {};
        return ::stat(QFile::encodeName(ini).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    const QByteArray settings = readFile(ini);
    const QString log = path(QStringLiteral("events.log"));
    QProcessEnvironment watch;
    watch.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VANTRELO_STOPPER_LIBRARY));
    // A sanitized program wants its runtime first among the libraries; the
    // stopper only passes each call on.
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    watch.insert(QStringLiteral("ASAN_OPTIONS"),
                 (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("verify_asan_link_order=0"));
    watch.insert(QStringLiteral("VANTRELO_STOPPER_WATCH"), dir() + u'/');
    watch.insert(QStringLiteral("VANTRELO_STOPPER_LOG"), log);

    const TRun r = runIn(dir(), {"-csv", "01.05.2026", "31.05.2026"}, 30000, watch);
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    ASSERT_EQ(exported().size(), 1);
    const QString exportFolder = path(QStringLiteral("Export")) + u'/';
    QStringList written;
    QStringList elsewhere;
    for (const QString& event : QString::fromUtf8(readFile(log)).split(u'\n', Qt::SkipEmptyParts)) {
        const QString kind = event.section(u' ', 0, 0);
        if (kind == QStringLiteral("read"))
            continue;
        (event.section(u' ', 1).startsWith(exportFolder) ? written : elsewhere) << event;
    }
    EXPECT_TRUE(elsewhere.isEmpty()) << elsewhere.join(u'\n').toStdString();
    EXPECT_TRUE(written.join(u'\n').contains(QStringLiteral("sync "))) << "the export reaches the disk";
    EXPECT_EQ(inode(), before) << "the settings file was put in place anew";
    EXPECT_EQ(readFile(ini), settings);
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
    // seconds make 3 of her 228 minutes. UTF-8 behind its mark, always.
    EXPECT_EQ(readFile(path("Export/" + name + ".CSV")),
              QByteArray("\xEF\xBB\xBFPilot;Fl\xC3\xBCge;Minuten;Flugleiterdienste;Flugleiterminuten\r\n"
                         "\"Berg, Anna\";4;228;0;0\r\n"
                         "\"Dorn, \"\"Charly\"\"; Carl\";2;180;1;600\r\n"
                         "\"Ott, Bernd\";2;130;1;240\r\n"));
    const QString report = pdfText(path("Pdf/" + name + ".PDF"));
    if (report.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = report.simplified();
    for (const char* figures : {"Flüge: 8, Flugzeit: 8:58", "Flugleiterdienste: 2, Flugleiterzeit: 14:00",
                                "Berg, Anna 4 3:48 0 0:00", "Dorn, \"Charly\"; Carl 2 3:00 1 10:00"})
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
        // Without a server account the import says why nothing ran.
        if (arguments.first() == QLatin1String("-ftpimport")) {
            EXPECT_EQ(r.errors.trimmed(), QStringLiteral("Keine FTP-Zugangsdaten hinterlegt!"));
        }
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

namespace {

// What another local user does to the shared temporary folder before the
// run: each path made as a folder of theirs open to all (and a lock file
// in it that they hold), or as their link to a target.
struct TSquat {
    QByteArray path;
    QByteArray linkTo;  // empty: a folder, or (ending in ".lock") a file they hold
};

// Runs as that user (uid, gid) in a child until killed; its pid, once all
// is made. Only system calls after the fork: the test process has threads.
pid_t squatAs(uid_t uid, gid_t gid, const std::vector<TSquat>& squats) {
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        if (::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(1);
        ::umask(0);
        for (const TSquat& s : squats) {
            if (!s.linkTo.isEmpty()) {
                if (::symlink(s.linkTo.constData(), s.path.constData()) != 0)
                    ::_exit(2);
            } else if (s.path.endsWith(".lock")) {
                const int fd = ::open(s.path.constData(), O_RDWR | O_CREAT, 0666);
                if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                    ::_exit(3);
            } else if (::mkdir(s.path.constData(), 0777) != 0) {
                ::_exit(4);
            }
        }
        (void)!::write(ready[1], "x", 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    const bool made = child > 0 && ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    if (child > 0 && !made) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

}  // namespace

// Without a runtime folder (su, cron, ssh) another local user could take
// the lock before the program (before: "Das Programm ist bereits
// gestartet.", exit 2) or put a link where it goes and make the program
// create a file in the first user's folder (before: the link's target was
// made). The second user here is the server tests' system account; the
// first, the one the tests run as. Whatever the other user makes in the
// shared temporary folder, the run does its work and creates nothing
// there or where a link leads.
TEST_F(BatchRunTest, AnotherUsersLockNeitherStopsNorSteersTheRun) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to act as a second local user";
    TTestAccount other;
    QString why;
    ASSERT_TRUE(TakeTestAccount(other, why)) << why.toStdString();
    const passwd* pw = ::getpwnam(other.User.toLocal8Bit().constData());
    ASSERT_NE(pw, nullptr);
    const uid_t uid = pw->pw_uid;
    const gid_t gid = pw->pw_gid;
    const passwd* me = ::getpwuid(::geteuid());
    ASSERT_NE(me, nullptr);
    addMayEntries();
    const QByteArray home = QFile::encodeName(path(QStringLiteral("home")));
    QDir().mkpath(path(QStringLiteral("home")));
    const QByteArray lockName = QByteArray(kVantreloMutexGuid) + ".lock";
    const QByteArray qtRuntime = QByteArray("runtime-") + me->pw_name;
    const QByteArray own = "vantrelo-" + QByteArray::number(::geteuid());
    const struct {
        const char* was;
        std::vector<QByteArray> folders;  // below the temporary folder
        std::vector<QByteArray> held;     // lock files held, below the temporary folder
        std::vector<std::pair<QByteArray, QByteArray>> links;
    } cases[] = {
        {"the old place's lock held, the runtime folder Qt falls back on taken", {qtRuntime}, {lockName}, {}},
        {"a link at the old place into the user's folder", {qtRuntime}, {}, {{lockName, home + "/gemacht"}}},
        {"the user's own lock folder made by the other, a lock held in it", {own}, {own + "/" + lockName}, {}},
        {"the user's own lock folder a link into the user's folder", {}, {}, {{own, home}}},
    };
    // The shared temporary folders lie where the other user may reach them.
    QTemporaryDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0755), 0);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.was);
        const QString temp = shared.filePath(QStringLiteral("tmp%1").arg(++n));
        QDir().mkpath(temp);
        ASSERT_EQ(::chmod(QFile::encodeName(temp).constData(), 01777), 0);
        const QByteArray t = QFile::encodeName(temp) + "/";
        std::vector<TSquat> squats;
        for (const QByteArray& f : c.folders) squats.push_back({t + f, {}});
        for (const QByteArray& h : c.held) squats.push_back({t + h, {}});
        for (const auto& [name, target] : c.links) squats.push_back({t + name, target});
        const pid_t squatter = squatAs(uid, gid, squats);
        ASSERT_GT(squatter, 0) << "the other user could not make their files";

        QProcessEnvironment env = environment();
        env.remove(QStringLiteral("VANTRELO_LOCK_DIR"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TMPDIR"), temp);
        const TRun r = runWith(env, dir(), {"-csv", "01.05.2026", "31.05.2026"});
        ::kill(squatter, SIGKILL);
        ::waitpid(squatter, nullptr, 0);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
        EXPECT_FALSE(r.errors.contains(QStringLiteral("bereits gestartet"))) << r.errors.toStdString();
        EXPECT_TRUE(QDir(path(QStringLiteral("home"))).isEmpty()) << "a file made where a link leads";
        for (const QString& made : QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            QFileInfo info(QDir(temp).filePath(made));
            if (!info.isSymLink() && info.ownerId() == ::geteuid()) {
                // The run's own lock folder, and nothing else.
                EXPECT_EQ(made, QString::fromLatin1(own)) << made.toStdString();
                EXPECT_EQ(int(info.permissions() & 0x0077), 0) << "a lock folder others may enter";
            }
        }
        for (const QByteArray& f : c.folders)
            EXPECT_EQ(QDir(QFile::decodeName(t + f)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
                      int(std::count_if(c.held.begin(), c.held.end(),
                                        [&](const QByteArray& h) { return h.startsWith(f + "/"); })))
                << "a file made in the other user's folder";
        QFile::remove(path(QStringLiteral("Export/") + exported().value(0)));
    }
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

// What a person at a shell asks first. No application object is made, so
// without a display or QT_QPA_PLATFORM a window would end the run at once.
TEST_F(BatchRunTest, HelpAndVersionAnswerAndCreateNothing) {
    QProcessEnvironment env = environment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QString::fromLatin1(name));
    const QString empty = path(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    const struct {
        const char* argument;
        const char* shows;
    } cases[] = {{"--help", "-ftpimport"},
                 {"-h", "-ftpimport"},
                 {"--HELP", "Aufruf: vantrelo"},
                 {"--version", VANTRELO_VERSION}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const TRun r = runWith(env, empty, {QString::fromLatin1(c.argument)});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
        EXPECT_TRUE(r.output.contains(QString::fromLatin1(c.shows))) << r.output.toStdString();
        EXPECT_TRUE(QDir(empty).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    // The window's language, stored in the settings, is read and left as it was.
    const QByteArray english = "[Global]\r\nSprache=1\r\n";
    writeFile(QDir(empty).filePath(QStringLiteral("Vantrelo.ini")), english);
    const TRun r = runWith(env, empty, {QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("Usage: vantrelo"))) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("exports the period's lines as a CSV table into Export/")))
        << r.output.toStdString();
    EXPECT_EQ(QDir(empty).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Vantrelo.ini")});
    EXPECT_EQ(readFile(QDir(empty).filePath(QStringLiteral("Vantrelo.ini"))), english);
}

// Members' names and signatures are for the club's eyes, not for every
// user of a shared computer: whatever the program creates is its owner's.
TEST_F(BatchRunTest, EverythingAFirstStartAndItsBatchRunsCreateIsTheOwnersAlone) {
    const QString club = path(QStringLiteral("club"));
    ASSERT_TRUE(QDir().mkpath(club));
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("VANTRELO_QUIT_WHEN_IDLE"), QStringLiteral("1"));
    const TRun first = runWith(env, club, {});
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    ASSERT_TRUE(QFileInfo::exists(QDir(club).filePath(QStringLiteral("Vantrelo.db"))));
    EXPECT_EQ(notPrivate(club), QStringList());

    {
        TVantrelo vantrelo(club);
        TVantreloEintrag eintrag;
        eintrag.Pilot = QStringLiteral("Huber, Anna");
        eintrag.setModellbezeichnung(QStringLiteral("Segler"));
        eintrag.Start = day(2026, 5, 3, 0.4);
        eintrag.Ende = day(2026, 5, 3, 0.5);
        ASSERT_TRUE(vantrelo.Entries().SaveEintrag(eintrag, false));
    }
    for (const char* kind : {"-csv", "-vtd", "-pdf"}) {
        SCOPED_TRACE(kind);
        const TRun r =
            runIn(club, {QString::fromLatin1(kind), QStringLiteral("01.05.2026"), QStringLiteral("31.05.2026")});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    }
    EXPECT_EQ(QDir(QDir(club).filePath(QStringLiteral("Export"))).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(QDir(QDir(club).filePath(QStringLiteral("Pdf"))).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(notPrivate(club), QStringList());
}

// Every start from the menu makes the settings database as the first start
// always did: created in an empty folder, and an older installation's file
// (unencrypted, readable by others) encrypted with its accounts kept; the
// owner's alone either way. It happens once the window is up, so the
// program, quitting when first idle, has done it when it ends.
TEST_F(BatchRunTest, EveryStartMakesTheSettingsDatabaseEncryptedAndTheOwnersAlone) {
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "an older installation's file" : "an empty folder");
        const QString club = path(older ? QStringLiteral("older") : QStringLiteral("new"));
        ASSERT_TRUE(QDir().mkpath(club));
        const QString settings = QDir(club).filePath(QString::fromLatin1(TVantreloDBManager::kSettingsFileName));
        if (older) {
            TSqlDatabase plain;
            ASSERT_TRUE(plain.open(settings));
            ASSERT_TRUE(
                plain.exec(QStringLiteral("CREATE TABLE tbEinstellungen (ID INTEGER default 1, FTPServer Text, "
                                          "FTPBenutzer Text, FTPPasswort Text, FTPPort Text, "
                                          "FTPVerzeichnis Text, Gueltig Timestamp)")));
            ASSERT_TRUE(
                plain.exec(QStringLiteral("INSERT INTO tbEinstellungen (FTPServer, FTPBenutzer, FTPPasswort) "
                                          "VALUES ('ftp.example.org', 'verein', 'geheim')")));
            plain.close();
            ASSERT_TRUE(QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                            QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther));
            ASSERT_TRUE(TSqlDatabase::isPlainSqliteFile(settings));
        }
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("VANTRELO_QUIT_WHEN_IDLE"), QStringLiteral("1"));
        // A window's start under the sanitizers on a busy machine takes its time.
        const TRun r = runWith(env, club, {}, 120000);
        ASSERT_TRUE(r.finished);
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        ASSERT_TRUE(QFileInfo::exists(settings));
        EXPECT_FALSE(TSqlDatabase::isPlainSqliteFile(settings));
        EXPECT_TRUE(isPrivate(QFileInfo(settings)));
        TSqlDatabase keyed;
        ASSERT_TRUE(keyed.open(settings, TVantreloDBManager::SettingsKey(), false)) << keyed.errorText().toStdString();
        TSqlQuery q(keyed, QStringLiteral("select FTPServer, OrtID from tbEinstellungen"));
        QStringList rows;
        while (q.next()) rows << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        EXPECT_TRUE(q.ok()) << q.errorText().toStdString();
        EXPECT_EQ(rows, older ? QStringList{QStringLiteral("ftp.example.org:-1")} : QStringList());
    }
}

// A logbook an older version left readable is not tightened behind the
// club's back (another user may read it on purpose), and it still works.
TEST_F(BatchRunTest, AnExistingReadableLogbookStaysReadableAndWorks) {
    addMayEntries();
    const QString db = path(QStringLiteral("Vantrelo.db"));
    const QFile::Permissions readable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(db, readable));
    const TRun r = run({"-csv", "01.05.2026", "31.05.2026"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(QFileInfo(db).permissions(), readable);
    EXPECT_EQ(notPrivate(path(QStringLiteral("Export"))), QStringList());
    ASSERT_EQ(exported().size(), 1);
}

// Started from the menu: the files go into the user's data folder, made
// owner-only, and the folder the desktop started it in stays untouched.
TEST_F(BatchRunTest, AMenuStartKeepsItsFilesInTheUsersDataFolder) {
    const QString home = path(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("VANTRELO_QUIT_WHEN_IDLE"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    const TRun r = runWith(env, home, {QStringLiteral("--user-data")});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_TRUE(QDir(home).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("data/Vantrelo/Vantrelo.db"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("data/Vantrelo/Export"))));
    EXPECT_EQ(notPrivate(path(QStringLiteral("data"))), QStringList());
    EXPECT_TRUE(isPrivate(QFileInfo(path(QStringLiteral("data")))));
}
