// The cost of a fixed piece of work in logbooks of 1,000, 100,000 and
// 1,000,000 lines, each beside its floor: the sqlite3 C API doing the same
// reads on the same file in the same run. "best_ms" is the best iteration
// (other work on the machine only ever adds time), "vs_raw" the best time
// over the floor's best, "vs_smallest" the best time over that of the same
// work in the smallest logbook of the run.
//
// Targets: start-up, the overview and the export of a fixed period cost at
// 1,000,000 lines at most 1.2 times what they cost at 1,000; the overview
// of a day stays within 3 times its floor at every size; the PDF of a
// 10,000-line month with 12 signatures stays under 1.5 MB, and one signed
// by 64, 65 or 200 pilots holds one image per signature; importing
// 10,000 pilots costs at most 5 times inserting them raw.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/RawSqlite.h"
#include "bench/ScaleFixture.h"
#include "core/ImportRec.h"
#include "core/LogbookExport.h"
#include "core/LogbookImport.h"
#include "core/MasterData.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "exchange/InstallDrawingServices.h"
#include "exchange/InstallExportServices.h"
#include "exchange/InstallImportServices.h"
#include "exchange/VantreloExporter.h"
#include "ui/overview/OverviewListModel.h"

namespace {

// The times of one benchmark's iterations. The machine runs other work as
// well, which only ever adds time, and most of it while our work waits for
// a processor: the ratios compare the best processor times, the cost of the
// work itself.
struct TTimes {
    double total = 0;
    double best = std::numeric_limits<double>::infinity();
    double bestCpu = std::numeric_limits<double>::infinity();
    int count = 0;
    void Add(benchmark::State& state, const TLap& lap) {
        state.SetIterationTime(lap.wall);
        total += lap.wall;
        best = std::min(best, lap.wall);
        bestCpu = std::min(bestCpu, lap.cpu);
        ++count;
    }
};

// The best processor time of each benchmark, by its name without the size,
// and by name and size, for the ratios.
std::map<std::string, double> gSmallest;
std::map<std::string, double> gRaw;

std::string Key(const std::string& name, int lines) {
    return name + "/" + std::to_string(lines);
}

void SetBestCounters(benchmark::State& state, const TTimes& times) {
    state.counters["best_ms"] = times.best * 1000;
    state.counters["best_cpu_ms"] = times.bestCpu * 1000;
}

// Sets the best times and the ratio counters of a program benchmark.
void Finish(benchmark::State& state, const std::string& name, int lines, const TTimes& times) {
    SetBestCounters(state, times);
    const auto raw = gRaw.find(Key(name, lines));
    if (raw != gRaw.end())
        state.counters["vs_raw"] = times.bestCpu / raw->second;
    const auto smallest = gSmallest.find(name);
    if (smallest == gSmallest.end() || lines == BenchLineCounts().value(0))
        gSmallest[name] = times.bestCpu;
    else
        state.counters["vs_smallest"] = times.bestCpu / smallest->second;
}

void FinishRaw(benchmark::State& state, const std::string& name, int lines, const TTimes& times) {
    SetBestCounters(state, times);
    gRaw[Key(name, lines)] = times.bestCpu;
}

QString LogbookPath(const TScaleFixture& f) {
    return QDir(f.Path()).filePath(QStringLiteral("Vantrelo.db"));
}

// The central object of a fixture kept open for the overview and export runs.
TVantrelo& OpenVantrelo(const TScaleFixture& f) {
    static std::map<QString, std::unique_ptr<TVantrelo>> open;
    auto& v = open[f.Path()];
    if (!v) {
        v = std::make_unique<TVantrelo>(f.Path());
        if (!v->HasDBConnection())
            BenchFail(QStringLiteral("no logbook"));
    }
    return *v;
}

TOverviewStatement OverviewOf(const QDate& von, const QDate& bis) {
    TOverviewListFilter filter;
    filter.von = EncodeDateTime(von);
    filter.bis = bis.isValid() ? EncodeDateTime(bis) : 0;
    return BuildOverviewStatement(filter);
}

// The exchange layer's services, as the program installs them at start.
void EnsureServices() {
    static const bool installed = [] {
        InstallExportServices();
        InstallDrawingServices();
        InstallImportServices();
        return true;
    }();
    (void)installed;
}

// What start-up reads before the window appears: the logbook, the master
// data and today's overview (the settings database waits until an account
// is needed).
void RawStartUp(const TScaleFixture& f) {
    TRawSqlite logbook(LogbookPath(f));
    for (const char* table : {"tbSteuerer", "tbOrte", "tbFlugmodelle"})
        logbook.ReadAll(QStringLiteral("select * from %1").arg(QLatin1String(table)));
    const TOverviewStatement today = OverviewOf(QDate::currentDate(), {});
    const TSqlCondition ids = OverviewIdsStatement(today);
    logbook.ReadAll(ids.text, ids.values);
}

const QString kExportOrder = QStringLiteral(" order by Aufstiegsort, Start, PilotenName");

QVariantList PeriodValues(const QDate& von, const QDate& bis) {
    return {DateToDbText(von), DateToDbText(bis.addDays(1))};
}

// ---- start-up and the batch run of an empty day ----

void BM_StartUp(benchmark::State& state, int lines) {
    TScaleFixture& f = ScaleFixture(lines);
    TTimes times;
    for (auto _ : state) {
        const TStopwatch watch;
        auto v = std::make_unique<TVantrelo>(f.Path());
        TOverviewListModel model;
        const bool ok =
            v->HasDBConnection() && model.Open(v->DatabaseManager().Connection(), OverviewOf(QDate::currentDate(), {}));
        const TLap lap = watch.Lap();
        if (!ok)
            BenchFail(QStringLiteral("start-up failed"));
        times.Add(state, lap);
    }
    state.counters["file_MB"] = f.FileMB();
    Finish(state, "StartUp", lines, times);
}

void BM_StartUpRaw(benchmark::State& state, int lines) {
    TScaleFixture& f = ScaleFixture(lines);
    TTimes times;
    for (auto _ : state) {
        const TStopwatch watch;
        RawStartUp(f);
        const TLap lap = watch.Lap();
        times.Add(state, lap);
    }
    FinishRaw(state, "StartUp", lines, times);
}

void BM_BatchEmptyDay(benchmark::State& state, int lines) {
    EnsureServices();
    TScaleFixture& f = ScaleFixture(lines);
    TExportEinstRec einst;
    einst.Init();
    einst.vonDatum = EncodeDateTime(kEmptyDay);
    einst.bisDatum = einst.vonDatum;
    einst.ExCSV = true;
    TTimes times;
    for (auto _ : state) {
        const TStopwatch watch;
        auto v = std::make_unique<TVantrelo>(f.Path());
        TExportResultRec result;
        v->Export().DoExport(einst, result);
        const TLap lap = watch.Lap();
        if (!result.CreatedFiles.isEmpty())
            BenchFail(QStringLiteral("the empty day exported lines"));
        times.Add(state, lap);
    }
    Finish(state, "BatchEmptyDay", lines, times);
}

void BM_BatchEmptyDayRaw(benchmark::State& state, int lines) {
    TScaleFixture& f = ScaleFixture(lines);
    TTimes times;
    for (auto _ : state) {
        const TStopwatch watch;
        TRawSqlite logbook(LogbookPath(f));
        for (const char* table : {"tbSteuerer", "tbOrte", "tbFlugmodelle"})
            logbook.ReadAll(QStringLiteral("select * from %1").arg(QLatin1String(table)));
        logbook.ReadAll(QStringLiteral("select * from tbVantrelo where (Start >= ?) and (Start < ?)") + kExportOrder,
                        PeriodValues(kEmptyDay, kEmptyDay));
        const TLap lap = watch.Lap();
        times.Add(state, lap);
    }
    FinishRaw(state, "BatchEmptyDay", lines, times);
}

// ---- the overview query ----

struct TPeriod {
    const char* name;
    QDate von;
    QDate bis;
};
const TPeriod kDay{"Day", kMeasuredDay, kMeasuredDay};
const TPeriod kMonth{"Month", kMeasuredMonthFirst, kMeasuredMonthLast};
const TPeriod kYear{"Year", kMeasuredYearFirst, kMeasuredYearLast};

void BM_Overview(benchmark::State& state, TPeriod period, int lines) {
    TScaleFixture& f = ScaleFixture(lines);
    TVantrelo& v = OpenVantrelo(f);
    const TOverviewStatement statement = OverviewOf(period.von, period.von == period.bis ? QDate() : period.bis);
    TOverviewListModel model;
    TTimes times;
    for (auto _ : state) {
        const TStopwatch watch;
        const bool ok = model.Open(v.DatabaseManager().Connection(), statement);
        const TLap lap = watch.Lap();
        if (!ok || model.RecordCount() == 0)
            BenchFail(QStringLiteral("overview listed nothing: ") + model.LastError());
        times.Add(state, lap);
    }
    state.counters["lines"] = model.RecordCount();
    Finish(state, std::string("Overview") + period.name, lines, times);
}

void BM_OverviewRaw(benchmark::State& state, TPeriod period, int lines) {
    TScaleFixture& f = ScaleFixture(lines);
    TRawSqlite logbook(LogbookPath(f));
    const TOverviewStatement statement = OverviewOf(period.von, period.von == period.bis ? QDate() : period.bis);
    TTimes times;
    for (auto _ : state) {
        const TStopwatch watch;
        const TSqlCondition ids = OverviewIdsStatement(statement);
        logbook.ReadAll(ids.text, ids.values);
        const TLap lap = watch.Lap();
        times.Add(state, lap);
    }
    FinishRaw(state, std::string("Overview") + period.name, lines, times);
}

// ---- exports of a fixed period ----

enum class TFormat { Csv, Vtd, Pdf };
const char* FormatName(TFormat format) {
    return format == TFormat::Csv ? "CSV" : format == TFormat::Vtd ? "VTD" : "PDF";
}

TExportEinstRec ExportOf(TFormat format, const QDate& von, const QDate& bis) {
    TExportEinstRec einst;
    einst.Init();
    einst.vonDatum = EncodeDateTime(von);
    einst.bisDatum = EncodeDateTime(bis);
    einst.ExCSV = format == TFormat::Csv;
    einst.ExXML = format == TFormat::Vtd;
    einst.ExPDF = format == TFormat::Pdf;
    return einst;
}

// Image objects of a PDF file; the writer keeps object dictionaries uncompressed.
int PdfImageObjects(const QString& path) {
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly))
        BenchFail(QStringLiteral("PDF not readable: ") + path);
    const QByteArray bytes = pdf.readAll();
    return int(bytes.count("/Subtype /Image"));
}

// One export; its file's size in MB (and its images when asked), the file removed again.
double RunExport(TVantrelo& v, const TExportEinstRec& einst, int* images = nullptr) {
    TVantreloExporter exporter(v.PdfPath(), v.ExportPath());
    const TExportResultRec result = exporter.DoExport(einst, v.DatabaseManager().Connection(), v.AppGuid());
    if (result.CreatedFiles.size() != 1)
        BenchFail(QStringLiteral("export wrote no file: ") + result.resultStr);
    const double mb = QFileInfo(result.CreatedFiles.first()).size() / 1048576.0;
    if (images)
        *images = PdfImageObjects(result.CreatedFiles.first());
    QFile::remove(result.CreatedFiles.first());
    return mb;
}

void BM_Export(benchmark::State& state, TFormat format, TPeriod period, int lines) {
    TScaleFixture& f = ScaleFixture(lines);
    TVantrelo& v = OpenVantrelo(f);
    const TExportEinstRec einst = ExportOf(format, period.von, period.bis);
    TTimes times;
    double mb = 0;
    for (auto _ : state) {
        const TStopwatch watch;
        mb = RunExport(v, einst);
        const TLap lap = watch.Lap();
        times.Add(state, lap);
    }
    state.counters["file_MB"] = mb;
    Finish(state, std::string("Export") + FormatName(format) + period.name, lines, times);
}

// The floor of every format: reading the period's rows with all their columns.
void BM_ExportRaw(benchmark::State& state, TPeriod period, int lines) {
    TScaleFixture& f = ScaleFixture(lines);
    TRawSqlite logbook(LogbookPath(f));
    TTimes times;
    int rows = 0;
    for (auto _ : state) {
        const TStopwatch watch;
        rows = logbook.ReadAll(
            QStringLiteral("select * from tbVantrelo where (Start >= ?) and (Start < ?)") + kExportOrder,
            PeriodValues(period.von, period.bis));
        const TLap lap = watch.Lap();
        times.Add(state, lap);
    }
    state.counters["lines"] = rows;
    for (TFormat format : {TFormat::Csv, TFormat::Vtd, TFormat::Pdf})
        FinishRaw(state, std::string("Export") + FormatName(format) + period.name, lines, times);
}

// ---- the PDF of a busy month, and the master-data import ----

// The PDF of a month signed by pilots pilots at sites sites: its size and
// its images should grow with the distinct signatures, not with the lines.
void BM_PdfMonthSignatures(benchmark::State& state, int lines, int pilots, int sites) {
    TMonthFixture& f = MonthFixture(lines, pilots, sites);
    TVantrelo v(f.Path());
    const TExportEinstRec einst = ExportOf(TFormat::Pdf, QDate(2024, 3, 1), QDate(2024, 3, 31));
    TTimes times;
    double mb = 0;
    int images = 0;
    for (auto _ : state) {
        const TStopwatch watch;
        mb = RunExport(v, einst, &images);
        const TLap lap = watch.Lap();
        times.Add(state, lap);
    }
    SetBestCounters(state, times);
    state.counters["file_MB"] = mb;
    state.counters["images"] = images;
    state.counters["lines/s"] = lines * double(times.count) / times.total;
}

// A logbook as a club's has it (300 pilots, 40 sites, 800 models) in a new folder below base.
std::unique_ptr<TVantrelo> ClubLogbook(const QString& base, int run) {
    const QString folder = QDir(base).filePath(QStringLiteral("Verein%1").arg(run));
    QDir().mkpath(folder);
    auto v = std::make_unique<TVantrelo>(folder);
    if (!v->HasDBConnection())
        BenchFail(QStringLiteral("no logbook"));
    InsertMasterData(v->DatabaseManager().Connection());
    v->MasterData().LoadStammdaten();
    return v;
}

void BM_ImportPilots(benchmark::State& state, int pilots) {
    EnsureServices();
    static TBenchFolder folder;
    folder.enter();
    static const TPilotFile file = MakePilotFile(folder.path(), pilots);
    TTimes importTimes;
    TTimes rawTimes;
    int run = 0;
    for (auto _ : state) {
        // The floor: the file's values inserted with one prepared statement in one transaction.
        {
            std::unique_ptr<TVantrelo> club = ClubLogbook(folder.path(), ++run);
            const QString path = QDir(club->AppPath()).filePath(QStringLiteral("Vantrelo.db"));
            club.reset();
            TRawSqlite raw(path);
            const TStopwatch watch;
            raw.Exec(QStringLiteral("BEGIN"));
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(raw.Handle(),
                               "insert into tbSteuerer (Name, VorName, hatSchulungsnachweis) values (?, ?, ?)", -1,
                               &insert, nullptr);
            for (const auto& row : file.rows) {
                const QByteArray name = row[0].toString().toUtf8();
                const QByteArray vorname = row[1].toString().toUtf8();
                sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 2, vorname.constData(), int(vorname.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int(insert, 3, row[2].toInt());
                if (sqlite3_step(insert) != SQLITE_DONE)
                    BenchFail(QStringLiteral("raw insert failed"));
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            raw.Exec(QStringLiteral("COMMIT"));
            const TLap lap = watch.Lap();
            rawTimes.total += lap.wall;
            rawTimes.bestCpu = std::min(rawTimes.bestCpu, lap.cpu);
        }
        std::unique_ptr<TVantrelo> club = ClubLogbook(folder.path(), ++run);
        const QString waiting = QDir(club->ImportPath()).filePath(QFileInfo(file.vtsPath).fileName());
        if (!QFile::copy(file.vtsPath, waiting))
            BenchFail(QStringLiteral("pilot file not copied"));
        TImportRec outcome;
        const TStopwatch watch;
        club->Import().DoImport([&outcome](const TImportRec& rec) { outcome = rec; }, QString());
        const TLap lap = watch.Lap();
        if (outcome.AnzahlPiloten != pilots)
            BenchFail(QStringLiteral("%1 of %2 pilots imported:\n%3")
                          .arg(outcome.AnzahlPiloten)
                          .arg(pilots)
                          .arg(outcome.Protokoll));
        importTimes.Add(state, lap);
    }
    SetBestCounters(state, importTimes);
    state.counters["raw_ms"] = rawTimes.total * 1000 / double(state.iterations());
    state.counters["vs_raw"] = importTimes.bestCpu / rawTimes.bestCpu;
}

// ---- registration ----

// Registers a benchmark named by its parts joined with "/".
template <typename Function, typename... Args>
void Register(const QStringList& name, int iterations, Function function, Args... args) {
    benchmark::RegisterBenchmark(name.join(QLatin1Char('/')).toStdString().c_str(),
                                 [=](benchmark::State& state) { function(state, args...); })
        ->UseManualTime()
        ->Iterations(BenchQuick() ? 1 : iterations)
        ->Unit(benchmark::kMillisecond);
}

const bool gRegistered = [] {
    const QList<int> sizes = BenchLineCounts();
    for (int lines : sizes) {
        const QString n = QString::number(lines);
        Register({"Logbook/StartUp/raw", n}, 10, BM_StartUpRaw, lines);
        Register({"Logbook/StartUp", n}, 10, BM_StartUp, lines);
    }
    for (int lines : sizes) {
        const QString n = QString::number(lines);
        Register({"Logbook/BatchEmptyDay/raw", n}, 10, BM_BatchEmptyDayRaw, lines);
        Register({"Logbook/BatchEmptyDay", n}, 10, BM_BatchEmptyDay, lines);
    }
    for (const TPeriod& period : {kDay, kMonth}) {
        for (int lines : sizes) {
            const QString n = QString::number(lines);
            Register({"Logbook/Overview/raw", period.name, n}, 40, BM_OverviewRaw, period, lines);
            Register({"Logbook/Overview", period.name, n}, 40, BM_Overview, period, lines);
        }
    }
    for (const TPeriod& period : {kDay, kMonth, kYear}) {
        const int iterations = period.von == period.bis ? 10 : period.von.month() == period.bis.month() ? 8 : 5;
        for (int lines : sizes) {
            const QString n = QString::number(lines);
            Register({"Logbook/Export/raw", period.name, n}, 10, BM_ExportRaw, period, lines);
            for (TFormat format : {TFormat::Csv, TFormat::Vtd, TFormat::Pdf})
                Register({"Logbook/Export", FormatName(format), period.name, n}, iterations, BM_Export, format, period,
                         lines);
        }
    }
    Register({"Logbook/PdfMonth12Signatures", QString::number(BenchMonthLines())}, 3, BM_PdfMonthSignatures,
             BenchMonthLines(), 12, 40);
    // One site's month, signed by as many pilots as a bounded cache of 64
    // images held, one more, and 200.
    for (const int pilots : {64, 65, 200})
        Register(
            {QStringLiteral("Logbook/PdfMonth%1SignaturesOneSite").arg(pilots), QString::number(BenchMonthLines())}, 3,
            BM_PdfMonthSignatures, BenchMonthLines(), pilots, 1);
    Register({"Logbook/ImportPilots", QString::number(BenchPilotCount())}, 5, BM_ImportPilots, BenchPilotCount());
    return true;
}();

}  // namespace
