// The built program as it starts: its lock, its working folder, its switches
// answered without a window, and the files a first start makes, which are
// their owner's alone.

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
