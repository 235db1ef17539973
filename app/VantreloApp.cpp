#include "VantreloApp.h"

#include <QApplication>

#include "Prompter.h"
#include "SingletonLib.h"
#include "SprachenLib.h"
#include "VantreloMain.h"
#include "WidgetPrompter.h"

bool IsBatchRun(const QStringList& arguments) {
    if (arguments.size() < 2)
        return false;
    const QString& first = arguments.at(1);
    for (const char* sw : {"-pdf", "-csv", "-vtd", "-ftpimport"})
        if (first.compare(QLatin1String(sw), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void InstallPrompter(const QStringList& arguments) {
    if (IsBatchRun(arguments))
        SetPrompter(std::make_shared<TConsolePrompter>());
    else
        SetPrompter(std::make_shared<TWidgetPrompter>());
}

int RunMainWindow() {
    int exitCode = 0;
    {
        TVantreloMainDlg window;
        window.show();
        exitCode = QApplication::exec();
    }
    FreeSingletons();
    return exitCode;
}

int RunVantrelo(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrelo"));
    QApplication::setApplicationVersion(QStringLiteral(VANTRELO_VERSION));
    InstallPrompter(QApplication::arguments());
    const int exitCode = RunMainWindow();
    FreeSprachmanager();
    // No dialog may outlive the application object.
    SetPrompter(std::make_shared<TConsolePrompter>());
    return exitCode;
}
