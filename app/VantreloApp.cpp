#include "app/VantreloApp.h"

#include <QApplication>

#include "core/Prompter.h"
#include "core/SingletonLib.h"
#include "exchange/InstallExportServices.h"
#include "exchange/InstallImportServices.h"
#include "exchange/VantreloExporter.h"
#include "lang/SprachenLib.h"
#include "ui/LanguageFormTranslator.h"
#include "ui/TouchStyle.h"
#include "ui/VantreloCommandLine.h"
#include "ui/VantreloMain.h"
#include "ui/WidgetPrompter.h"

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

int RunMainWindow(const QStringList& arguments) {
    int exitCode = 0;
    {
        TVantreloMainDlg window(QString(), arguments);
        if (window.TerminationRequested()) {
            exitCode = window.ExitCode();
        } else {
            window.show();
            exitCode = QApplication::exec();
        }
    }
    FreeSingletons();
    return exitCode;
}

int RunVantrelo(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrelo"));
    QApplication::setApplicationVersion(QStringLiteral(VANTRELO_VERSION));
    InstallTouchStyle();
    // Widgets follow the screen in all four orientations by themselves.
    const QStringList arguments = QApplication::arguments();
    InstallServices(arguments);
    const int exitCode = RunMainWindow(arguments);
    FreeSprachmanager();
    // No dialog may outlive the application object.
    SetPrompter(std::make_shared<TConsolePrompter>());
    return exitCode;
}
