#include "app/ReportProgram.h"

#include <QGuiApplication>

#include "app/ProgramStart.h"
#include "core/CommandLine.h"
#include "core/Environment.h"
#include "core/PrivateProcess.h"
#include "exchange/InstallDrawingServices.h"

int RunReportProgram(int argc, char** argv) {
    // A program started in the command's place is no longer private: its
    // start makes it so again, before any thread, file or password exists.
    MakeProcessPrivate();
    const QStringList raw = ArgumentsOf(argc, argv);
    if (RunNeedsOf(raw) != TRunNeeds::Gui)
        return RunVantrelo(argc, argv);
    // A PDF (the logbook's or the statistics report) is drawn, with fonts,
    // which need the GUI application but no screen to show anything on.
    if (!Environment::QtPlatformChosen())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallBatchServices();
    InstallDrawingServices();
    return RunWithApplication(raw, [](const QStringList& arguments) { return RunBatch(arguments); });
}
