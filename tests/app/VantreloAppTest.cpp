#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QUuid>

#include "app/VantreloApp.h"
#include "core/ExportServices.h"
#include "core/ImportServices.h"
#include "core/MutexLib.h"
#include "exchange/MailHandOff.h"
#include "exchange/VantreloExporter.h"
#include "lang/SprachenLib.h"
#include "tests/common/TestSupport.h"
#include "ui/VantreloMain.h"
#include "ui/WidgetPrompter.h"

namespace {
QWidget* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("VantreloMainDlg") && w->isVisible())
            return w;
    return nullptr;
}

// Runs the program's window with action done once it is up; a window that
// never closes ends the loop with code 99 instead of hanging the test.
int runWindowWith(const std::function<void(QWidget*)>& action) {
    QTimer::singleShot(0, [action] {
        if (QWidget* w = mainWindow())
            action(w);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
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
