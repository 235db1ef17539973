// The benchmark program: a widget application object without a screen (the
// PDF writer lays out text with the platform's fonts) and a prompter that
// never waits for a person.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "core/Prompter.h"
#include "exchange/InstallDrawingServices.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetPrompter(std::make_shared<TRecordingPrompter>());
    InstallDrawingServices();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
