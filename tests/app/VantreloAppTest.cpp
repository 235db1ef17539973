#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QUuid>
#include <cstdio>
#include <cstdlib>

#include "app/DataFolder.h"
#include "app/ProgramStart.h"
#include "app/VantreloApp.h"
#include "core/ExportServices.h"
#include "core/ImportServices.h"
#include "core/MutexLib.h"
#include "exchange/MailHandOff.h"
#include "exchange/VantreloExporter.h"
#include "lang/SprachenLib.h"
#include "tests/common/TestSupport.h"
#include "ui/widgets/WidgetPrompter.h"
#include "ui/window/VantreloMain.h"

namespace {
QWidget* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("VantreloMainDlg") && w->isVisible())
            return w;
    return nullptr;
}

// Runs the program's window with action done once it is up; a window that
// never closes ends the loop with code 99 instead of hanging the test (in a
// minute: a start and an end under the sanitizers on a busy machine, which
// waits for the settings database's opening, take their time).
int runWindowWith(const std::function<void(QWidget*)>& action) {
    QTimer::singleShot(0, [action] {
        if (QWidget* w = mainWindow())
            action(w);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(60000);
    return RunMainWindow();
}
}  // namespace

class VantreloAppTest : public TempDirTest {};

TEST_F(VantreloAppTest, CloseButtonOfTheNoDatabasePanelEndsTheProgram) {
    writeFile(path(QStringLiteral("Vantrelo.db")), "kein SQLite");
    const int rc = runWindowWith([](QWidget* w) {
        auto* button = w->findChild<QPushButton*>(QStringLiteral("btCloseNoDatabaseApp"));
        if (button)
            button->click();
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(QDir(dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Vantrelo.db")});
}

TEST_F(VantreloAppTest, ProgramEndReleasesTheSingleInstanceLock) {
    const QString guid = QString::fromLatin1(kVantreloMutexGuid);
    const int rc = runWindowWith([](QWidget* w) { w->close(); });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Vantrelo.db"))).isFile());
    TMutexClass next;
    EXPECT_TRUE(next.InitMutex(guid));
    EXPECT_TRUE(next.OwnsLock());
}

TEST_F(VantreloAppTest, ASecondInstanceEndsWithoutAWindow) {
    TMutexClass other;
    ASSERT_TRUE(other.InitMutex(QString::fromLatin1(kVantreloMutexGuid)));
    const int rc = runWindowWith([](QWidget* w) { w->close(); });
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Das Programm ist bereits gestartet.")});
}

TEST_F(VantreloAppTest, BatchSwitchesAreRecognisedInAnyCase) {
    const struct {
        QStringList args;
        bool batch;
    } cases[] = {
        {{"vantrelo"}, false},
        {{"vantrelo", "-pdf"}, true},
        {{"vantrelo", "-PDF", "-monat"}, true},
        {{"vantrelo", "-Csv"}, true},
        {{"vantrelo", "-vtd", "15.06.2025", "01.06.2025"}, true},
        {{"vantrelo", "-FtpImport"}, true},
        {{"vantrelo", "-xml"}, false},
        {{"vantrelo", "pdf"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(IsBatchRun(c.args), c.batch);
    }
}

TEST_F(VantreloAppTest, InteractiveRunsGetDialogsAndBatchRunsTheConsole) {
    InstallPrompter({QStringLiteral("vantrelo")});
    EXPECT_NE(dynamic_cast<TWidgetPrompter*>(Prompter().get()), nullptr);
    InstallPrompter({QStringLiteral("vantrelo"), QStringLiteral("-csv")});
    EXPECT_NE(dynamic_cast<TConsolePrompter*>(Prompter().get()), nullptr);
}

// Each service read back through its own scope, which also puts the test's
// services back.
TEST_F(VantreloAppTest, StartUpInstallsEveryService) {
    const TScopedService<SetExportServices> exports(nullptr);
    const TScopedService<SetImportServices> imports(nullptr);
    const TScopedService<SetMailHandOff> mail(nullptr);
    const TScopedService<SetLanguageMessageHandler> messages(nullptr);
    const TScopedService<SetFormItemTranslator> items(nullptr);
    InstallServices({QStringLiteral("vantrelo")});
    const TScopedService<SetPrompter> prompter(nullptr);
    EXPECT_NE(dynamic_cast<TWidgetPrompter*>(prompter.Previous().get()), nullptr);
    EXPECT_NE(ExportServices(), nullptr);
    EXPECT_NE(ImportServices(), nullptr);
    const TScopedService<SetMailHandOff> installedMail(nullptr);
    EXPECT_NE(dynamic_cast<TMailHandOff*>(installedMail.Previous().get()), nullptr);
    const TScopedService<SetLanguageMessageHandler> installedMessages(nullptr);
    EXPECT_TRUE(installedMessages.Previous());
    const TScopedService<SetFormItemTranslator> installedItems(nullptr);
    EXPECT_TRUE(installedItems.Previous());
    const TScopedService<SetExportServerClientFactory> installedServer(nullptr);
    EXPECT_TRUE(installedServer.Previous());
}

namespace {
// Runs the program's entry as "vantrelo --version" and tells whether the
// process is private afterwards.
bool privateAfterTheProgramsStart() {
    char name[] = "vantrelo";
    char version[] = "--version";
    char* argv[] = {name, version, nullptr};
    std::freopen("/dev/null", "w", stdout);
    const int exitCode = RunVantrelo(2, argv);
    rlimit core{};
    ::getrlimit(RLIMIT_CORE, &core);
    const mode_t mask = ::umask(0);
    return exitCode == 0 && ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0 && core.rlim_cur == 0 && core.rlim_max == 0 &&
           mask == 077;
}
}  // namespace

// The whole program's entry, in a child of its own (it changes the
// process for good): afterwards no core file is written, no other process
// of the user may attach, and new files are the owner's alone. The child
// ends without the leak check, which would lift the flag for its time.
TEST_F(VantreloAppTest, TheProgramWritesNoCoreAndLetsNoOtherProcessAttach) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(privateAfterTheProgramsStart() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// A data folder that cannot be made (a file stands where its parent
// should be): the reason names the folder, and the start stays where it was.
TEST_F(VantreloAppTest, ADataFolderThatCannotBeMadeIsNamedWithTheReason) {
    writeFile(path(QStringLiteral("data")), "kein Ordner");
    const QString folder = path(QStringLiteral("data/Vantrelo"));
    QString why;
    EXPECT_FALSE(EnterDataFolder(folder, &why));
    EXPECT_TRUE(why.startsWith(folder + QStringLiteral(": "))) << why.toStdString();
    EXPECT_GT(why.size(), folder.size() + 2);
    EXPECT_EQ(QDir::currentPath(), QDir(dir()).canonicalPath());

    EXPECT_TRUE(EnterDataFolder(path(QStringLiteral("other/Vantrelo")), &why));
    EXPECT_EQ(QDir::currentPath(), QDir(path(QStringLiteral("other/Vantrelo"))).canonicalPath());
}
