#include "app/ProgramStart.h"

#include <QCoreApplication>
#include <QDir>

#include "app/CommandLineHelp.h"
#include "app/DataFolder.h"
#include "app/launch/ProgramStarter.h"
#include "core/CommandLine.h"
#include "core/PrivateProcess.h"
#include "core/Prompter.h"
#include "core/SingletonLib.h"
#include "exchange/InstallExportServices.h"
#include "exchange/InstallImportServices.h"
#include "exchange/VantreloExporter.h"
#include "lang/SprachenLib.h"
#include "ui/window/CommandLineRun.h"
#include "ui/window/DatabaseErrorText.h"

bool IsBatchRun(const QStringList& arguments) {
    return BatchArtOf(arguments) != TBatchArt::None;
}

void InstallBatchServices() {
    SetPrompter(std::make_shared<TConsolePrompter>());
    SetLanguageMessageHandler([](const QString& text) { Prompter()->message(text); });
    InstallExportServices([](const QString& notice) { ShowMessageToast(notice); });
    InstallImportServices();
    // An empty factory is the program's own server client.
    SetExportServerClientFactory({});
}

int RunBatch(const QStringList& arguments, const QString& baseDir) {
    const int exitCode = TCommandLineRun(arguments).RunBatch(baseDir);
    FreeSingletons();
    return exitCode;
}

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

namespace {
// A start from the menu works in the user's data folder; one that cannot
// make or enter it says why and ends, rather than fill the folder it was
// started in.
bool enterDataFolder(const QStringList& arguments) {
    if (!WantsUserDataFolder(arguments))
        return true;
    QString why;
    if (EnterDataFolder(UserDataFolder(), &why))
        return true;
    Prompter()->message(DatabaseErrorText() + QStringLiteral("\r\n") + why);
    return false;
}
}  // namespace

int RunWithApplication(const QStringList& arguments, const std::function<int(const QStringList&)>& run) {
    QCoreApplication::setApplicationName(QStringLiteral("Vantrelo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTRELO_VERSION));
    int exitCode = kExitRefused;
    if (enterDataFolder(arguments))
        exitCode = run(arguments);
    FreeSprachmanager();
    // No dialog may outlive the application object.
    SetPrompter(std::make_shared<TConsolePrompter>());
    return exitCode;
}

QString HelpFolder(const QStringList& arguments) {
    if (!WantsUserDataFolder(arguments))
        return QDir::currentPath();
    QCoreApplication::setApplicationName(QStringLiteral("Vantrelo"));
    return UserDataFolder();
}

int RunVantrelo(int argc, char** argv) {
    // Before any thread, file or password exists.
    MakeProcessPrivate();
    const QStringList raw = ArgumentsOf(argc, argv);
    // Each switch of the table says which application object its run needs.
    const TRunNeeds needs = RunNeedsOf(raw);
    switch (needs) {
        case TRunNeeds::Nothing:
            return PrintHelp(raw, HelpFolder(raw));
        case TRunNeeds::Core: {
            QCoreApplication app(argc, argv);
            InstallBatchServices();
            return RunWithApplication(raw, [](const QStringList& arguments) { return RunBatch(arguments); });
        }
        case TRunNeeds::Gui:
        case TRunNeeds::Window:
            break;
    }
    return StartProgram(needs == TRunNeeds::Window ? TProgram::Window : TProgram::Report, argv);
}
