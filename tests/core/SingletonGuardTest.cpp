#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <cstdio>

#include "core/MutexLib.h"
#include "core/SingletonLib.h"
#include "tests/common/ChildEnvironment.h"
#include "tests/common/TestSupport.h"

namespace {
const QString kGuid = QStringLiteral("{3AA7D430-A778-4D7D-A653-802D9A4694B6}");
const char* const kChildEnv = "VANTRELO_LOCK_CHILD_DIR";

QString uniqueGuid() {
    return QUuid::createUuid().toString();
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

// Another process holds the lock; once it is killed, the next start gets it.
TEST_F(MutexTest, KilledHolderInAnotherProcessDoesNotBlock) {
    QProcess child;
    QProcessEnvironment env = TestChildEnvironment();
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

// Test programs run side by side (ctest -j) with VANTRELO_LOCK_DIR set in
// the shell: each takes a lock folder of its own all the same, or their
// windows would refuse each other ("Das Programm ist bereits gestartet.").
TEST(TestLockFolderTest, ATestProgramTakesAFolderOfItsOwnWhateverIsSet) {
    QTemporaryDir shared;
    QProcess child;
    QProcessEnvironment env = TestChildEnvironment();
    env.insert(QStringLiteral("VANTRELO_LOCK_DIR"), shared.path());
    env.insert(QStringLiteral("VANTRELO_LOCK_FOLDER_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TestLockFolderChild.TellsItsFolder")});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const qsizetype at = out.indexOf(QStringLiteral("LOCKDIR:"));
    ASSERT_GE(at, 0) << out.toStdString();
    const QString folder = out.mid(at + 8).section(u'\n', 0, 0);
    EXPECT_NE(folder, shared.path());
    EXPECT_NE(folder, qEnvironmentVariable("VANTRELO_LOCK_DIR")) << "not this program's either";
    EXPECT_FALSE(QFileInfo::exists(folder)) << "gone with its program";
}

// Runs only as the child of the test above.
TEST(TestLockFolderChild, TellsItsFolder) {
    if (!qEnvironmentVariableIsSet("VANTRELO_LOCK_FOLDER_CHILD"))
        GTEST_SKIP() << "helper for ATestProgramTakesAFolderOfItsOwnWhateverIsSet";
    std::printf("LOCKDIR:%s\n", qgetenv("VANTRELO_LOCK_DIR").constData());
    std::fflush(stdout);
    EXPECT_TRUE(QFileInfo(qEnvironmentVariable("VANTRELO_LOCK_DIR")).isDir());
}
