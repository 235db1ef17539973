#include "VantreloApp.h"

#include <QApplication>

#include "InstallExportServices.h"
#include "InstallImportServices.h"
#include "LanguageFormTranslator.h"
#include "Prompter.h"
#include "SingletonLib.h"
#include "SprachenLib.h"
#include "VantreloCommandLine.h"
#include "VantreloMain.h"
#include "WidgetPrompter.h"

bool IsBatchRun(const QStringList& arguments) {
    return BatchArtOf(arguments) != TBatchArt::None;
}

void InstallPrompter(const QStringList& arguments) {
    if (IsBatchRun(arguments))
        SetPrompter(std::make_shared<TConsolePrompter>());
    else
        SetPrompter(std::make_shared<TWidgetPrompter>());
}

void InstallServices() {
    InstallWidgetFormTranslator();
    // Installs the mail hand-off beside the exporter and the upload.
    InstallExportServices();
    InstallImportServices();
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
    // Widgets follow the screen in all four orientations by themselves.
    const QStringList arguments = QApplication::arguments();
    InstallPrompter(arguments);
    InstallServices();
    const int exitCode = RunMainWindow(arguments);
    FreeSprachmanager();
    // No dialog may outlive the application object.
    SetPrompter(std::make_shared<TConsolePrompter>());
    return exitCode;
}
