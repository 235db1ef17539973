// The statistics of a year in logbooks of 1,000, 100,000 and 1,000,000
// lines, beside their floor: the sqlite3 C API reading the same columns of
// the same lines (the raw reading of every line, before any figure is
// reckoned). The measured year 2024 holds 1,000 lines in every logbook; the
// busy year 2025 a tenth of the lines beyond those (99,900 at 1,000,000).
// "best_ms" is the best iteration's wall-clock time, "best_cpu_ms" its
// processor time, "vs_raw" the best processor time over the floor's.
//
// "whole" is the whole logbook, from 01.01.2007 to today.
//
// Targets: the figures of a year at 1,000,000 lines are ready within 200 ms;
// those of the whole logbook at 5,000,000 lines within a second.

#include <benchmark/benchmark.h>

#include <QDir>
#include <limits>
#include <map>
#include <memory>

#include "bench/BenchSupport.h"
#include "bench/RawSqlite.h"
#include "bench/ScaleFixture.h"
#include "core/LogbookFilter.h"
#include "core/LogbookStatistics.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"

namespace {

QString LogbookOf(const TScaleFixture& f) {
    return QDir(f.Path()).filePath(QString::fromLatin1(TVantreloDBManager::kDatabaseFileName));
}

// The best processor time of each floor, by year and size.
std::map<std::pair<int, int>, double> gRawCpu;

struct TBest {
    double wall = std::numeric_limits<double>::infinity();
    double cpu = std::numeric_limits<double>::infinity();
    void Add(benchmark::State& state, const TLap& lap) {
        state.SetIterationTime(lap.wall);
        wall = std::min(wall, lap.wall);
        cpu = std::min(cpu, lap.cpu);
    }
    void Counters(benchmark::State& state) const {
        state.counters["best_ms"] = wall * 1000;
        state.counters["best_cpu_ms"] = cpu * 1000;
    }
};

// A year; year 0: the whole logbook, from 01.01.2007 to today.
TStatisticsRequest YearOf(int year) {
    TStatisticsRequest request;
    request.Von = year ? QDate(year, 1, 1) : QDate(2007, 1, 1);
    request.Bis = year ? QDate(year, 12, 31) : QDate::currentDate();
    return request;
}

void BM_Statistics(benchmark::State& state, int year, int lines) {
    TScaleFixture& f = ScaleFixture(lines);
    TSqlDatabase db;
    if (!db.open(LogbookOf(f), {}, false))
        BenchFail(db.errorText());
    TBest best;
    int counted = 0;
    for (auto _ : state) {
        const TStopwatch watch;
        TLogbookStatistics statistics;
        QString error;
        if (!ComputeLogbookStatistics(db, YearOf(year), statistics, &error))
            BenchFail(error);
        const TLap lap = watch.Lap();
        counted = statistics.Total.Flights + statistics.Total.Duties + statistics.OpenLines;
        best.Add(state, lap);
    }
    best.Counters(state);
    state.counters["year_lines"] = counted;
    const auto raw = gRawCpu.find({year, lines});
    if (raw != gRawCpu.end())
        state.counters["vs_raw"] = best.cpu / raw->second;
}

void BM_StatisticsRaw(benchmark::State& state, int year, int lines) {
    TScaleFixture& f = ScaleFixture(lines);
    TRawSqlite raw(LogbookOf(f));
    const TStatisticsRequest request = YearOf(year);
    TLogbookFilter filter;
    filter.vonTag = request.Von;
    filter.bisTag = request.Bis;
    const TSqlCondition where = LogbookWhere(filter);
    const QString sql = QStringLiteral(
                            "select Start, Ende, istFlugleiter, PilotenName, Modellbezeichnung, ModellTypCodes, "
                            "Aufstiegsort from tbVantrelo ") +
                        where.text;
    TBest best;
    for (auto _ : state) {
        const TStopwatch watch;
        raw.ReadAll(sql, where.values);
        best.Add(state, watch.Lap());
    }
    best.Counters(state);
    gRawCpu[{year, lines}] = best.cpu;
}

template <typename Function>
void Register(const QString& name, Function function, int year, int lines) {
    benchmark::RegisterBenchmark(name.toStdString().c_str(),
                                 [=](benchmark::State& state) { function(state, year, lines); })
        ->UseManualTime()
        ->Iterations(BenchQuick() ? 1 : 10)
        ->Unit(benchmark::kMillisecond);
}

const bool gRegistered = [] {
    for (int year : {2024, 2025, 0})
        for (int lines : BenchLineCounts()) {
            const QString suffix =
                QStringLiteral("/%1/%2").arg(year ? QString::number(year) : QStringLiteral("whole")).arg(lines);
            Register(QStringLiteral("Logbook/Statistics/raw") + suffix, BM_StatisticsRaw, year, lines);
            Register(QStringLiteral("Logbook/Statistics") + suffix, BM_Statistics, year, lines);
        }
    return true;
}();

}  // namespace
