// The file import of one VTD of 10,000 lines into a logbook that already
// holds 100,000 rows, duplicate detection on, measured in the same run as
// the bulk insert of the same rows with one prepared statement in one
// transaction. The import should reach at least a quarter of the bulk
// insert's throughput. The bulk insert goes into the same table of a
// logbook the program made, so it keeps the same indexes up to date,
// the duplicate check's among them.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <memory>

#include "bench/BenchSupport.h"
#include "core/FieldManager.h"
#include "core/ImportRec.h"
#include "core/VantreloObjects.h"
#include "exchange/InstallImportServices.h"
#include "exchange/VtdFile.h"

namespace {

constexpr int kBestand = 100000;
constexpr int kImportLines = 10000;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The logbook with its 100,000 rows and the VTD file another installation
// wrote with the same 10,000 rows that the bulk insert stores.
struct TImportFixture {
    TBenchFolder folder;
    std::unique_ptr<TVantrelo> vantrelo;
    qint64 lastBestandId = 0;
    std::vector<TBenchRow> importRows;
    QString vtdVorlage;
    QString vtdOhneUnterschrift;

    TImportFixture() {
        InstallImportServices();
        vantrelo = std::make_unique<TVantrelo>(folder.path());
        if (!vantrelo->HasDBConnection())
            BenchFail(QStringLiteral("no logbook"));
        TSqlDatabase& db = vantrelo->DatabaseManager().Connection();
        // Older flights of other pilots: the duplicate search finds nothing
        // for the new lines, as after a normal day of flying elsewhere.
        BulkInsert(db, MakeRows(kBestand, QDate(2025, 3, 1), 500, QStringLiteral("Vereinspilot"), false));
        lastBestandId = MaxRowId(db);

        importRows = MakeRows(kImportLines, QDate(2026, 5, 1), 1000, QStringLiteral("Gastpilot"), true);
        vtdVorlage = WriteVtd(QStringLiteral("Vorlage"), true);
        vtdOhneUnterschrift = WriteVtd(QStringLiteral("OhneUnterschrift"), false);
    }

    // The exchange file comes from the real writer, out of a logbook of its own.
    QString WriteVtd(const QString& name, bool signed_) const {
        const QString quellOrdner = QDir(folder.path()).filePath(name);
        QDir().mkpath(quellOrdner);
        TVantrelo quelle(quellOrdner);
        BulkInsert(quelle.DatabaseManager().Connection(),
                   MakeRows(kImportLines, QDate(2026, 5, 1), 1000, QStringLiteral("Gastpilot"), false, signed_));
        TFieldManager cursor(quelle.DatabaseManager().Connection(), QStringLiteral("tbVantrelo"));
        const QString vtd = QDir(folder.path()).filePath(name + QStringLiteral(".vtd"));
        if (!ExportAsXML(cursor, vtd, false))
            BenchFail(QStringLiteral("VTD not written"));
        return vtd;
    }
};

TImportFixture& ImportFixture() {
    static TImportFixture fixture;
    fixture.folder.enter();
    return fixture;
}

void BM_ImportVtdAgainstBulkInsert(benchmark::State& state) {
    TImportFixture& f = ImportFixture();
    TVantrelo& v = *f.vantrelo;
    TSqlDatabase& db = v.DatabaseManager().Connection();
    const QString vtd = QDir(v.ImportPath()).filePath(QStringLiteral("Flugbuch.vtd"));
    double bulkSeconds = 0;
    double importSeconds = 0;
    int iterations = 0;
    const bool peakReset = ResetPeakMemory();

    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        BulkInsert(db, f.importRows);
        bulkSeconds += SecondsSince(start);
        if (RowCount(db) != kBestand + kImportLines)
            BenchFail(QStringLiteral("bulk insert stored a wrong number of rows"));
        DeleteRowsAbove(db, f.lastBestandId);

        QFile::remove(vtd);
        if (!QFile::copy(f.vtdVorlage, vtd))
            BenchFail(QStringLiteral("VTD not copied into the import folder"));
        TImportRec outcome;
        start = Clock::now();
        v.DoImport(
            [&outcome](const TImportRec& rec) {
                // Called after every stored line: keep only what the check needs.
                outcome.AnzahlEintraege = rec.AnzahlEintraege;
                outcome.AnzahlDuplikate = rec.AnzahlDuplikate;
                if (rec.Fertig || !rec.Protokoll.isEmpty())
                    outcome.Protokoll = rec.Protokoll;
                outcome.Fertig = rec.Fertig;
            },
            vtd);
        const double seconds = SecondsSince(start);
        importSeconds += seconds;
        state.SetIterationTime(seconds);

        if (!outcome.Fertig || outcome.AnzahlEintraege != kImportLines || outcome.AnzahlDuplikate != 0 ||
            RowCount(db) != kBestand + kImportLines)
            BenchFail(QStringLiteral("import did not store every line:\n") + outcome.Protokoll);
        DeleteRowsAbove(db, f.lastBestandId);
        QDir(v.BackupPath()).removeRecursively();
        ++iterations;
    }

    const double importRate = kImportLines * iterations / importSeconds;
    const double bulkRate = kImportLines * iterations / bulkSeconds;
    state.counters["import_rows/s"] = importRate;
    state.counters["bulk_rows/s"] = bulkRate;
    state.counters["import/bulk"] = importRate / bulkRate;
    state.counters["peak_MB"] = PeakMemoryMB();
    if (!peakReset)
        state.SetLabel("peak covers the whole run (VmHWM could not be reset)");
}

// Reading alone, the first half of the import: where its time goes when
// the lines carry signatures and when they do not.
void BM_ReadVtd(benchmark::State& state, bool signed_) {
    TImportFixture& f = ImportFixture();
    const QString vtd = signed_ ? f.vtdVorlage : f.vtdOhneUnterschrift;
    for (auto _ : state) {
        QStringList protocol;
        const TListOfEintraege eintraege = ReadVtdFile(vtd, protocol);
        if (eintraege.Count() != kImportLines)
            BenchFail(QStringLiteral("VTD read wrongly: ") + protocol.join(QLatin1Char('\n')));
    }
    state.counters["rows/s"] = benchmark::Counter(double(kImportLines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = QFileInfo(vtd).size() / 1048576.0;
}

}  // namespace

BENCHMARK(BM_ImportVtdAgainstBulkInsert)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
// Wall-clock time: the XML is parsed on a thread of the reader's own.
BENCHMARK_CAPTURE(BM_ReadVtd, signed, true)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadVtd, unsigned, false)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
