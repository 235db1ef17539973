#include "app/VantreloApp.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include "app/CommandLineHelp.h"
#include "app/ProgramStart.h"
#include "core/CommandLine.h"
#include "core/Environment.h"
#include "core/PrivateProcess.h"
#include "core/Prompter.h"
#include "core/SingletonLib.h"
#include "exchange/InstallDrawingServices.h"
#include "exchange/InstallExportServices.h"
#include "exchange/InstallImportServices.h"
#include "exchange/VantreloExporter.h"
#include "ui/widgets/LanguageFormTranslator.h"
#include "ui/widgets/TouchStyle.h"
#include "ui/widgets/WidgetPrompter.h"
#include "ui/window/VantreloMain.h"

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
    InstallDrawingServices();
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

int runWindowOrBatch(const QStringList& arguments) {
    return IsBatchRun(arguments) ? RunBatch(arguments) : RunMainWindow(arguments);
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

int RunWindowProgram(int argc, char** argv) {
    // A program started in the command's place is no longer private: its
    // start makes it so again, before any thread, file or password exists.
    MakeProcessPrivate();
    const QStringList raw = ArgumentsOf(argc, argv);
    switch (RunNeedsOf(raw)) {
        case TRunNeeds::Nothing:
            return PrintHelp(raw, HelpFolder(raw));
        case TRunNeeds::Core: {
            QCoreApplication app(argc, argv);
            InstallServices(raw);
            return RunWithApplication(raw, runWindowOrBatch);
        }
        case TRunNeeds::Gui: {
            // A PDF (the logbook's or the statistics report) is drawn, with
            // fonts, which need the GUI application but no screen to show
            // anything on.
            if (!Environment::QtPlatformChosen())
                qputenv("QT_QPA_PLATFORM", "offscreen");
            QGuiApplication app(argc, argv);
            InstallServices(raw);
            return RunWithApplication(raw, runWindowOrBatch);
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
    InstallServices(arguments);
    return RunWithApplication(arguments, runWindowOrBatch);
}
