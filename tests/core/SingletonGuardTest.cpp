#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <cstdio>

#include "core/MutexLib.h"
#include "core/SingletonLib.h"
#include "tests/common/TestSupport.h"

namespace {
const QString kGuid = QStringLiteral("{3AA7D430-A778-4D7D-A653-802D9A4694B6}");
const char* const kChildEnv = "VANTRELO_LOCK_CHILD_DIR";

QString uniqueGuid() {
    return QUuid::createUuid().toString();
}

// Sets an environment variable (or unsets it, for a null value) while it lives.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const QByteArray& value)
        : fName(name), fOld(qgetenv(name)), fWasSet(qEnvironmentVariableIsSet(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~TScopedEnv() {
        if (fWasSet)
            qputenv(fName, fOld);
        else
            qunsetenv(fName);
    }

private:
    const char* fName;
    QByteArray fOld;
    bool fWasSet;
};

int modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}
}  // namespace

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { FreeSingletons(); }
    void TearDown() override { FreeSingletons(); }
};

TEST_F(SingletonTest, CurrentGivesOneInstanceThatTheRegisterHolds) {
    TMutexClass& first = TMutexClass::Current();
    EXPECT_EQ(&first, &TMutexClass::Current());
    EXPECT_EQ(TSingletonRegister::Current().Count(), 1);
    EXPECT_TRUE(TSingletonRegister::Current().Holds(&first));
}

TEST_F(SingletonTest, RegisterCreatedFirstDoesNotHoldItself) {
    TSingletonRegister& reg = TSingletonRegister::Current();
    EXPECT_EQ(&reg, &TSingletonRegister::Current());
    EXPECT_EQ(reg.Count(), 0);
    EXPECT_FALSE(reg.Holds(&reg));
}

TEST_F(SingletonTest, FreeingTheRegisterReleasesTheLock) {
    const QString guid = uniqueGuid();
    ASSERT_TRUE(TMutexClass::Current().InitMutex(guid));
    TMutexClass other;
    EXPECT_FALSE(other.InitMutex(guid));
    other.FreeMutex();

    FreeSingletons();
    TMutexClass next;
    EXPECT_TRUE(next.InitMutex(guid));
    // A fresh instance after the clean-up holds nothing.
    EXPECT_FALSE(TMutexClass::Current().OwnsLock());
}

class MutexTest : public TempDirTest {};

TEST_F(MutexTest, FirstHolderWinsUntilItReleases) {
    TMutexClass first(dir());
    TMutexClass second(dir());
    EXPECT_TRUE(first.InitMutex(kGuid));
    EXPECT_TRUE(first.OwnsLock());
    EXPECT_FALSE(second.InitMutex(kGuid));
    EXPECT_FALSE(second.OwnsLock());
    EXPECT_TRUE(prompter().messages().isEmpty());  // the caller shows its own notice

    first.FreeMutex();
    TMutexClass third(dir());
    EXPECT_TRUE(third.InitMutex(kGuid));
    // Another name is another lock.
    TMutexClass fourth(dir());
    EXPECT_TRUE(fourth.InitMutex(uniqueGuid()));
}

TEST_F(MutexTest, SecondInitInOneObjectIsRefusedWithTheFirstGuid) {
    TMutexClass mutex(dir());
    ASSERT_TRUE(mutex.InitMutex(kGuid));
    QString error;
    EXPECT_FALSE(mutex.InitMutex(QStringLiteral("{other}"), &error));
    EXPECT_EQ(error, QStringLiteral("Es ist bereits ein Mutex gesetzt! \r\nGUID: ") + kGuid);
    EXPECT_TRUE(prompter().messages().isEmpty()) << "the caller tells the user";
    EXPECT_TRUE(mutex.OwnsLock());
    EXPECT_EQ(mutex.Guid(), kGuid);
}

TEST_F(MutexTest, LockThatCannotBeMadeStillLetsTheProgramStart) {
    TMutexClass mutex(path(QStringLiteral("missing/folder")));
    EXPECT_TRUE(mutex.InitMutex(kGuid));
    EXPECT_FALSE(mutex.OwnsLock());
}

TEST_F(MutexTest, GuidWithSlashesStaysInsideTheLockFolder) {
    TMutexClass mutex(dir());
    ASSERT_TRUE(mutex.InitMutex(QStringLiteral("../escape/name")));
    EXPECT_EQ(QDir(dir()).entryList(QStringList{QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden).size(), 1);
}

// A lock folder others may write into, or a link where the folder or the
// file should be, is not used: another user could hold the lock there first
// or lead the program's file anywhere. The program then starts without the
// lock and creates nothing. A lock file of the user's that others may read
// (so open and lock) is made the user's alone.
TEST_F(MutexTest, OnlyAFolderAndFileOfTheUsersAloneHoldTheLock) {
    const QString target = path(QStringLiteral("ziel"));
    QDir().mkpath(path(QStringLiteral("privat")));
    QDir().mkpath(path(QStringLiteral("offen")));
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("offen")), QFileDevice::Permissions(0x7777)));
    ASSERT_EQ(::symlink(QFile::encodeName(path(QStringLiteral("privat"))).constData(),
                        QFile::encodeName(path(QStringLiteral("verweis"))).constData()),
              0);
    QDir().mkpath(path(QStringLiteral("mitlink")));
    ASSERT_EQ(
        ::symlink(QFile::encodeName(target).constData(),
                  QFile::encodeName(path(QStringLiteral("mitlink/")) + kGuid + QStringLiteral(".lock")).constData()),
        0);
    for (const char* folder : {"offen", "verweis", "mitlink"}) {
        SCOPED_TRACE(folder);
        TMutexClass mutex(path(QString::fromLatin1(folder)));
        EXPECT_TRUE(mutex.InitMutex(kGuid));
        EXPECT_FALSE(mutex.OwnsLock());
    }
    EXPECT_TRUE(QDir(path(QStringLiteral("offen"))).isEmpty());
    EXPECT_TRUE(QDir(path(QStringLiteral("privat"))).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));

    const QString lesbar = path(QStringLiteral("privat/")) + kGuid + QStringLiteral(".lock");
    writeFile(lesbar, {});
    ASSERT_EQ(::chmod(QFile::encodeName(lesbar).constData(), 0644), 0);
    TMutexClass mutex(path(QStringLiteral("privat")));
    EXPECT_TRUE(mutex.InitMutex(kGuid));
    EXPECT_TRUE(mutex.OwnsLock());
    EXPECT_EQ(modeOf(lesbar), 0600);
}

// Without a lock folder of its own (su, cron, ssh: no XDG_RUNTIME_DIR) the
// lock goes into a folder of the user's alone in the temporary folder, not
// into the temporary folder itself; a runtime folder others may write is
// passed over.
TEST_F(MutexTest, WithoutARuntimeFolderTheLockGoesIntoAFolderOfTheUsersOwn) {
    const TScopedEnv noTestFolder("VANTRELO_LOCK_DIR", QByteArray());
    const TScopedEnv temp("TMPDIR", QFile::encodeName(dir()));
    const QString own = path(QStringLiteral("vantrelo-%1").arg(::geteuid()));
    {
        const TScopedEnv noRuntime("XDG_RUNTIME_DIR", QByteArray());
        EXPECT_EQ(TMutexClass::DefaultLockFolder(), own);
        EXPECT_EQ(modeOf(own), 0700);
    }
    QDir().mkpath(path(QStringLiteral("run")));
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("run")), QFileDevice::Permissions(0x7777)));
    {
        const TScopedEnv offen("XDG_RUNTIME_DIR", QFile::encodeName(path(QStringLiteral("run"))));
        EXPECT_EQ(TMutexClass::DefaultLockFolder(), own);
    }
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("run")), QFileDevice::Permissions(0x7700)));
    const TScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(path(QStringLiteral("run"))));
    EXPECT_EQ(TMutexClass::DefaultLockFolder(), path(QStringLiteral("run")));
    TMutexClass first;
    TMutexClass second;
    EXPECT_TRUE(first.InitMutex(kGuid));
    EXPECT_TRUE(first.OwnsLock());
    EXPECT_FALSE(second.InitMutex(kGuid));
}

// Another process holds the lock; once it is killed, the next start gets it.
TEST_F(MutexTest, KilledHolderInAnotherProcessDoesNotBlock) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildEnv), dir());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=MutexChildProcess.HoldLockUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("LOCKED") && child.waitForReadyRead(20000)) out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("LOCKED:1")) << out.constData();

    TMutexClass second(dir());
    EXPECT_FALSE(second.InitMutex(kGuid));
    second.FreeMutex();

    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    TMutexClass next(dir());
    EXPECT_TRUE(next.InitMutex(kGuid));
}

// Runs only as the child of the test above.
TEST(MutexChildProcess, HoldLockUntilKilled) {
    const QString folder = qEnvironmentVariable(kChildEnv);
    if (folder.isEmpty())
        GTEST_SKIP() << "helper for KilledHolderInAnotherProcessDoesNotBlock";
    TMutexClass mutex(folder);
    std::printf("LOCKED:%d\n", mutex.InitMutex(kGuid) ? 1 : 0);
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}
