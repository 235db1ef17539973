#include "app/VantreloApp.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>

#include "app/CommandLineHelp.h"
#include "app/DataFolder.h"
#include "core/CommandLine.h"
#include "core/Environment.h"
#include "core/PrivateProcess.h"
#include "core/Prompter.h"
#include "core/SingletonLib.h"
#include "exchange/InstallExportServices.h"
#include "exchange/InstallImportServices.h"
#include "exchange/VantreloExporter.h"
#include "lang/SprachenLib.h"
#include "ui/widgets/LanguageFormTranslator.h"
#include "ui/widgets/TouchStyle.h"
#include "ui/widgets/WidgetPrompter.h"
#include "ui/window/CommandLineRun.h"
#include "ui/window/DatabaseErrorPanel.h"
#include "ui/window/VantreloMain.h"

bool IsBatchRun(const QStringList& arguments) {
    return BatchArtOf(arguments) != TBatchArt::None;
}

void InstallPrompter(const QStringList& arguments) {
    if (IsBatchRun(arguments))
        SetPrompter(std::make_shared<TConsolePrompter>());
    else
        SetPrompter(std::make_shared<TWidgetPrompter>());
}

void InstallServices(const QStringList& arguments) {
    InstallPrompter(arguments);
    InstallWidgetFormTranslator();
    // The exporter, the server upload and the mail hand-off; a mail the
    // hand-off could not pass on after its export had ended is told here.
    InstallExportServices([](const QString& notice) { ShowMessageToast(notice); });
    InstallImportServices();
    // An empty factory is the program's own server client.
    SetExportServerClientFactory({});
}

namespace {
// The start-up benchmark's end point (VANTRELO_QUIT_WHEN_IDLE set): the
// window shown, its show handler run, and the event loop about to wait
// for the first time with nothing left to do.
void QuitWhenIdleIfAsked() {
    if (!Environment::QuitWhenIdle())
        return;
    // Queued after the show handler's zero timer.
    QTimer::singleShot(0, qApp, [] {
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, qApp,
                         &QCoreApplication::quit);
    });
}
}  // namespace

int RunMainWindow(const QStringList& arguments) {
    int exitCode = 0;
    // A restore ends the window, and the start of a new one puts the copy in
    // place: the same process, so the single-instance lock is kept.
    for (bool start = true; start;) {
        start = false;
        {
            TVantreloMainDlg window(QString(), arguments);
            if (window.TerminationRequested()) {
                exitCode = window.ExitCode();
            } else {
                window.show();
                QuitWhenIdleIfAsked();
                exitCode = QApplication::exec();
                start = window.RestartRequested();
            }
        }
        // The new window's language comes from its own start.
        if (start)
            FreeSprachmanager();
    }
    FreeSingletons();
    return exitCode;
}

int RunBatch(const QStringList& arguments, const QString& baseDir) {
    const int exitCode = TCommandLineRun(arguments).RunBatch(baseDir);
    FreeSingletons();
    return exitCode;
}

namespace {
QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// A start from the menu works in the user's data folder; one that cannot
// make or enter it says why and ends, rather than fill the folder it was
// started in.
bool enterDataFolder(const QStringList& arguments) {
    if (!WantsUserDataFolder(arguments))
        return true;
    QString why;
    if (EnterDataFolder(UserDataFolder(), &why))
        return true;
    Prompter()->message(TDatabaseErrorPanel::MessageText() + QStringLiteral("\r\n") + why);
    return false;
}

// Everything after the application object: services, the run, and the end.
int runWithApplication(const QStringList& arguments, bool batch) {
    QCoreApplication::setApplicationName(QStringLiteral("Vantrelo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTRELO_VERSION));
    InstallServices(arguments);
    int exitCode = kExitRefused;
    if (enterDataFolder(arguments))
        exitCode = batch ? RunBatch(arguments) : RunMainWindow(arguments);
    FreeSprachmanager();
    // No dialog may outlive the application object.
    SetPrompter(std::make_shared<TConsolePrompter>());
    return exitCode;
}

// The folder whose settings say the help's language: the user's data
// folder for "--user-data", which is only read, never made.
QString helpFolder(const QStringList& arguments) {
    if (!WantsUserDataFolder(arguments))
        return QDir::currentPath();
    QCoreApplication::setApplicationName(QStringLiteral("Vantrelo"));
    return UserDataFolder();
}
}  // namespace

int RunVantrelo(int argc, char** argv) {
    // Before any thread, file or password exists.
    MakeProcessPrivate();
    const QStringList raw = argumentsOf(argc, argv);
    // Each switch of the table says which application object its run needs.
    switch (RunNeedsOf(raw)) {
        case TRunNeeds::Nothing:
            return PrintHelp(raw, helpFolder(raw));
        case TRunNeeds::Core: {
            QCoreApplication app(argc, argv);
            return runWithApplication(raw, true);
        }
        case TRunNeeds::Gui: {
            // A PDF (the logbook's or the statistics report) is drawn, with
            // fonts, which need the GUI application but no screen to show
            // anything on.
            if (!Environment::QtPlatformChosen())
                qputenv("QT_QPA_PLATFORM", "offscreen");
            QGuiApplication app(argc, argv);
            return runWithApplication(raw, true);
        }
        case TRunNeeds::Window:
            break;
    }
    QApplication app(argc, argv);
    // Ties the window to its menu entry and icon where the desktop asks.
    QGuiApplication::setDesktopFileName(QStringLiteral(VANTRELO_APP_ID));
    InstallTouchStyle();
    // Widgets follow the screen in all four orientations by themselves.
    // Qt's own options (-platform, -style, ...) are gone from these, so a
    // batch switch may also stand behind them.
    const QStringList arguments = QApplication::arguments();
    return runWithApplication(arguments, IsBatchRun(arguments));
}
