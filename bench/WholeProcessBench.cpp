// What a user waits for, as whole processes: the program started, doing its
// work and gone, beside floors doing the same on the same files, each a
// whole process of its own. Each iteration is a pair of runs, the program
// and each floor one right after the other, the program first in every
// other pair, so that a busy moment of the machine touches both alike; each
// ratio is the median of the pairs' ratios, which holds on a loaded or
// another machine where a ratio of two medians does not. "load" is the
// machine's load average over the run.
//
//   Process/BatchCsvDay      "vantrelo -csv <day>" (100 lines), against
//                            SQLite alone and a Qt core application doing
//                            the same reads and writing the lines.
//   Process/WindowStartIdle  "vantrelo" under the offscreen platform until
//                            its window is shown and the event loop first
//                            idles, against a bare Qt Widgets window and
//                            the same window after the raw start-up reads.
//   Process/BatchPdfMonth    "vantrelo -pdf <month>" (300 lines), against a
//                            bare Qt GUI application reading the same lines
//                            and drawing them as the report's table.
//
// Goals: the window start within 1.2 times the window after the same reads
// and 2.5 times the bare window; the PDF run within 1.5 times its floor.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/ScaleFixture.h"
#include "core/DateTimeLib.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Runs the program with arguments in folder with extra environment
// settings; its wall-clock seconds. Aborts the run when it fails.
double RunProcess(const std::vector<std::string>& command, const QString& folder,
                  const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args(command);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(folder);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data());
    int status = 0;
    if (spawned == 0)
        waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    QDir::setCurrent(oldDir);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        BenchFail(QStringLiteral("%1 failed (status %2)").arg(QString::fromStdString(command.at(0))).arg(status));
    return seconds;
}

// VANTRELO_BENCH_PROGRAM: another build of the program, for a figure before a change.
std::string Program() {
    const QString other = qEnvironmentVariable("VANTRELO_BENCH_PROGRAM");
    return other.isEmpty() ? std::string(VANTRELO_PROGRAM) : other.toStdString();
}

// A lock folder of the run's own, so another instance elsewhere never refuses the program.
const QTemporaryDir& LockDir() {
    static QTemporaryDir dir;
    return dir;
}

std::vector<std::string> ProgramEnv(bool quitWhenIdle) {
    std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen", "VANTRELO_LOCK_DIR=" + LockDir().path().toStdString()};
    if (quitWhenIdle)
        env.emplace_back("VANTRELO_QUIT_WHEN_IDLE=1");
    return env;
}

// The pairs of one benchmark: the program's times and each floor's, by
// iteration.
class TPairedRuns {
public:
    TPairedRuns() : fLoadBefore(LoadAverage()) {}

    // One pair: the program and then the floors, or the floors first in
    // every other pair. The program's time is the iteration's.
    void Run(benchmark::State& state, const std::function<double()>& program,
             const std::vector<std::pair<std::string, std::function<double()>>>& floors) {
        const bool programFirst = fProgram.size() % 2 == 0;
        double p = programFirst ? program() : 0;
        for (const auto& [name, floor] : floors) fFloors[name].push_back(floor());
        if (!programFirst)
            p = program();
        fProgram.push_back(p);
        state.SetIterationTime(p);
    }

    void Report(benchmark::State& state) const {
        state.counters["median_ms"] = Median(fProgram) * 1000;
        for (const auto& [name, times] : fFloors) {
            std::vector<double> ratios;
            for (std::size_t i = 0; i < times.size(); ++i) ratios.push_back(fProgram[i] / times[i]);
            state.counters[name + "_ms"] = Median(times) * 1000;
            state.counters["vs_" + name] = Median(ratios);
        }
        state.counters["load"] = (fLoadBefore + LoadAverage()) / 2;
    }

private:
    double fLoadBefore;
    std::vector<double> fProgram;
    std::map<std::string, std::vector<double>> fFloors;
};

void BM_BatchCsvDay(benchmark::State& state) {
    TScaleFixture& f = ScaleFixture(BenchLineCounts().value(0));
    const QString day = kMeasuredDay.toString(QStringLiteral("dd.MM.yyyy"));
    const std::string dbDay = DateToDbText(kMeasuredDay).toStdString();
    const std::string folder = f.Path().toStdString();
    const QString exportFolder = QDir(f.Path()).filePath(QStringLiteral("Export"));
    TPairedRuns runs;
    for (auto _ : state) {
        runs.Run(state,
                 [&] {
                     return RunProcess({Program(), "-csv", day.toStdString()}, f.Path(), ProgramEnv(false));
                 },
                 {{"sqlite",
                   [&] {
                       return RunProcess({VANTRELO_FLOOR_SQLITE, folder, dbDay}, f.Path(), {});
                   }},
                  {"qt_core", [&] {
                       return RunProcess({VANTRELO_FLOOR_QT, "batch", folder, dbDay}, f.Path(), {});
                   }}});
        QDir(exportFolder).removeRecursively();
    }
    runs.Report(state);
}

void BM_WindowStartIdle(benchmark::State& state) {
    TScaleFixture& f = ScaleFixture(BenchLineCounts().value(0));
    const std::string folder = f.Path().toStdString();
    const std::string today = DateToDbText(QDate::currentDate()).toStdString();
    TPairedRuns runs;
    for (auto _ : state)
        runs.Run(state, [&] { return RunProcess({Program()}, f.Path(), ProgramEnv(true)); },
                 {{"qt_window",
                   [&] {
                       return RunProcess({VANTRELO_FLOOR_QT, "window"}, f.Path(), ProgramEnv(false));
                   }},
                  {"qt_window_sqlite", [&] {
                       return RunProcess({VANTRELO_FLOOR_QT, "window", folder, today}, f.Path(), ProgramEnv(false));
                   }}});
    runs.Report(state);
}

void BM_BatchPdfMonth(benchmark::State& state) {
    TScaleFixture& f = ScaleFixture(BenchLineCounts().value(0));
    const QString von = kMeasuredMonthFirst.toString(QStringLiteral("dd.MM.yyyy"));
    const QString bis = kMeasuredMonthLast.toString(QStringLiteral("dd.MM.yyyy"));
    const std::string folder = f.Path().toStdString();
    const std::string dbVon = DateToDbText(kMeasuredMonthFirst).toStdString();
    const std::string dbBis = DateToDbText(kMeasuredMonthLast).toStdString();
    const QString pdfFolder = QDir(f.Path()).filePath(QStringLiteral("Pdf"));
    // The program's run chooses its platform itself, as a batch run started from a cron job does.
    std::vector<std::string> env{"VANTRELO_LOCK_DIR=" + LockDir().path().toStdString()};
    TPairedRuns runs;
    for (auto _ : state) {
        runs.Run(state,
                 [&] {
                     return RunProcess({Program(), "-pdf", von.toStdString(), bis.toStdString()}, f.Path(), env);
                 },
                 {{"qt_gui", [&] {
                       return RunProcess({VANTRELO_FLOOR_PDF, folder, dbVon, dbBis}, f.Path(), {});
                   }}});
        QDir(pdfFolder).removeRecursively();
    }
    runs.Report(state);
}

const bool gRegistered = [] {
    const int iterations = BenchQuick() ? 1 : 11;
    benchmark::RegisterBenchmark("Process/BatchCsvDay", BM_BatchCsvDay)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Process/WindowStartIdle", BM_WindowStartIdle)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Process/BatchPdfMonth", BM_BatchPdfMonth)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
