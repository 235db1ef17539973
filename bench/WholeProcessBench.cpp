// What a user waits for, as whole processes: the program started, doing its
// work and gone, beside floors doing the same on the same files. Runs are
// paired: each iteration starts the program and each floor once, one right
// after the other, so a busy moment of the machine touches all of them;
// the figures are the medians of the iterations' wall-clock times.
//
//   Process/BatchCsvDay      "vantrelo -csv <day>" (100 lines), against
//                            SQLite alone and a Qt core application doing
//                            the same reads and writing the lines.
//   Process/WindowStartIdle  "vantrelo" under the offscreen platform until
//                            its window is shown and the event loop first
//                            idles, against a bare Qt Widgets window and
//                            the same window after the raw start-up reads.
//
// Targets: the batch run within 2 times SQLite alone; the window start
// within 1.3 times the bare Qt window.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/ScaleFixture.h"
#include "core/DateTimeLib.h"
#include "core/VantreloDB_Lib.h"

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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// VANTRELO_BENCH_PROGRAM: another build of the program, for a figure before a change.
std::string Program() {
    const QString other = qEnvironmentVariable("VANTRELO_BENCH_PROGRAM");
    return other.isEmpty() ? std::string(VANTRELO_PROGRAM) : other.toStdString();
}

std::string KeyHex() {
    return TVantreloDBManager::SettingsKey().toHex().toStdString();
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

struct TPairedRuns {
    std::vector<double> program;
    std::vector<double> raw;
    std::vector<double> qt;
    void Report(benchmark::State& state, const char* rawName, const char* qtName) const {
        const double p = Median(program);
        state.counters["median_ms"] = p * 1000;
        state.counters[std::string(rawName) + "_ms"] = Median(raw) * 1000;
        state.counters[std::string(qtName) + "_ms"] = Median(qt) * 1000;
        state.counters[std::string("vs_") + rawName] = p / Median(raw);
        state.counters[std::string("vs_") + qtName] = p / Median(qt);
    }
};

void BM_BatchCsvDay(benchmark::State& state) {
    TScaleFixture& f = ScaleFixture(BenchLineCounts().value(0));
    const QString day = kMeasuredDay.toString(QStringLiteral("dd.MM.yyyy"));
    const std::string dbDay = DateToDbText(kMeasuredDay).toStdString();
    const std::string folder = f.Path().toStdString();
    TPairedRuns runs;
    for (auto _ : state) {
        const double p = RunProcess({Program(), "-csv", day.toStdString()}, f.Path(), ProgramEnv(false));
        state.SetIterationTime(p);
        runs.program.push_back(p);
        runs.raw.push_back(RunProcess({VANTRELO_FLOOR_SQLITE, folder, KeyHex(), dbDay}, f.Path(), {}));
        runs.qt.push_back(RunProcess({VANTRELO_FLOOR_QT, "batch", folder, KeyHex(), dbDay}, f.Path(), {}));
        state.PauseTiming();
        QDir(QDir(f.Path()).filePath(QStringLiteral("Export"))).removeRecursively();
        state.ResumeTiming();
    }
    runs.Report(state, "sqlite", "qt_core");
}

void BM_WindowStartIdle(benchmark::State& state) {
    TScaleFixture& f = ScaleFixture(BenchLineCounts().value(0));
    const std::string folder = f.Path().toStdString();
    const std::string today = DateToDbText(QDate::currentDate()).toStdString();
    TPairedRuns runs;
    for (auto _ : state) {
        const double p = RunProcess({Program()}, f.Path(), ProgramEnv(true));
        state.SetIterationTime(p);
        runs.program.push_back(p);
        runs.qt.push_back(RunProcess({VANTRELO_FLOOR_QT, "window"}, f.Path(), ProgramEnv(false)));
        runs.raw.push_back(
            RunProcess({VANTRELO_FLOOR_QT, "window", folder, KeyHex(), today}, f.Path(), ProgramEnv(false)));
    }
    runs.Report(state, "qt_window_sqlite", "qt_window");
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
    return true;
}();

}  // namespace
