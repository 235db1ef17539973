// The file import of one VTD of 10,000 lines into a logbook that already
// holds 100,000 rows, duplicate detection on, against its floor: the raw
// insert of the same rows through the sqlite3 C API, one prepared
// statement in one transaction, on the same connection. Both keep the same
// indexes up to date, the duplicate check's among them. The goal: the
// import within 1.5 times the raw insert. Reading the VTD alone is timed
// as well, with and without signatures.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "core/FieldManager.h"
#include "core/ImportRec.h"
#include "core/LogbookImport.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "exchange/InstallImportServices.h"
#include "exchange/VtdFile.h"

namespace {

constexpr int kBestand = 100000;
constexpr int kImportLines = 10000;

// The best wall-clock and the best processor time of a run's laps.
struct TBest {
    double wall = std::numeric_limits<double>::infinity();
    double cpu = std::numeric_limits<double>::infinity();
    void Add(const TLap& lap) {
        wall = std::min(wall, lap.wall);
        cpu = std::min(cpu, lap.cpu);
    }
};

const char* const kInsertStatement =
    "insert into tbVantrelo (SteuererID, ModellID, OrtID, PilotenName, Start, Ende, Modellbezeichnung, "
    "ModellTypCodes, MotorTypCodes, Gewichtsklassen, Aufstiegsort, FrequenzCodes, Kanal, Notizen, "
    "istFlugleiter, hatSchulungsnachweis, wurdeImportiert, istGueltig, Unterschrift) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The logbook with its 100,000 rows and the VTD file another installation
// wrote with the same 10,000 rows that the bulk insert stores.
struct TImportFixture {
    TBenchFolder folder;
    std::unique_ptr<TVantrelo> vantrelo;
    qint64 lastBestandId = 0;
    std::vector<TBenchRow> importRows;
    std::vector<TBenchRow> importRowsOhneUnterschrift;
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
        importRowsOhneUnterschrift =
            MakeRows(kImportLines, QDate(2026, 5, 1), 1000, QStringLiteral("Gastpilot"), true, false);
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

// The floor: the same rows inserted through the sqlite3 C API on the
// program's own connection, one prepared statement in one transaction, the
// values bound as they stand (texts as UTF-8 made beforehand).
class TRawInsert {
public:
    explicit TRawInsert(const std::vector<TBenchRow>& rows) {
        for (const TBenchRow& row : rows) {
            std::vector<TRawValue> values;
            for (const QVariant& v : row) {
                TRawValue value;
                if (v.isNull())
                    value.kind = TRawValue::Null;
                else if (v.typeId() == QMetaType::QByteArray)
                    value = {TRawValue::Blob, v.toByteArray(), 0};
                else if (v.typeId() == QMetaType::QString)
                    value = {TRawValue::Text, v.toString().toUtf8(), 0};
                else
                    value = {TRawValue::Integer, {}, v.toLongLong()};
                values.push_back(value);
            }
            fRows.push_back(std::move(values));
        }
    }

    // withDuplicateLookup: each row is first looked up as the import's
    // duplicate check looks it up, the same statement text read to its end,
    // so the floor does every statement the import does.
    void Run(TSqlDatabase& db, bool withDuplicateLookup = false) const {
        std::lock_guard lock(db.mutex());
        sqlite3* handle = db.handle();
        const auto check = [handle](int rc, int expected) {
            if (rc != expected)
                BenchFail(QStringLiteral("raw insert: ") + QString::fromUtf8(sqlite3_errmsg(handle)));
        };
        check(sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* insert = nullptr;
        check(sqlite3_prepare_v2(handle, kInsertStatement, -1, &insert, nullptr), SQLITE_OK);
        sqlite3_stmt* lookup[2] = {nullptr, nullptr};
        for (int flugleiter = 0; flugleiter < 2 && withDuplicateLookup; ++flugleiter)
            check(sqlite3_prepare_v2(handle, DuplicateLookup(flugleiter).constData(), -1, &lookup[flugleiter], nullptr),
                  SQLITE_OK);
        for (const std::vector<TRawValue>& row : fRows) {
            if (withDuplicateLookup) {
                const bool flugleiter = row[kFlugleiter].number != 0;
                sqlite3_stmt* q = lookup[flugleiter];
                // Column of the row for each named value of the statement.
                static const std::pair<const char*, std::size_t> kNamen[] = {{":Start", 4},
                                                                             {":PilotenName", 3},
                                                                             {":Modellbezeichnung", 6},
                                                                             {":Gewichtsklassen", 9},
                                                                             {":AufstiegsOrt", 10},
                                                                             {":FrequenzCodes", 11},
                                                                             {":Kanal", 12},
                                                                             {":istFlugleiter", kFlugleiter},
                                                                             {":hatSchulungsnachweis", 15}};
                for (const auto& [name, column] : kNamen)
                    if (const int at = sqlite3_bind_parameter_index(q, name); at > 0)
                        Bind(q, at, row[column]);
                int rc;
                while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
                    benchmark::DoNotOptimize(sqlite3_column_int(q, 0));
                    benchmark::DoNotOptimize(sqlite3_column_text(q, 1));
                    benchmark::DoNotOptimize(sqlite3_column_text(q, 2));
                }
                check(rc, SQLITE_DONE);
                sqlite3_reset(q);
            }
            for (int c = 0; c < int(row.size()); ++c) Bind(insert, c + 1, row[std::size_t(c)]);
            check(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_finalize(lookup[0]);
        sqlite3_finalize(lookup[1]);
        check(sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    }

private:
    struct TRawValue {
        enum { Null, Integer, Text, Blob } kind = Null;
        QByteArray bytes;
        qint64 number = 0;
    };
    static constexpr std::size_t kFlugleiter = 14;

    static void Bind(sqlite3_stmt* q, int at, const TRawValue& v) {
        switch (v.kind) {
            case TRawValue::Null:
                sqlite3_bind_null(q, at);
                break;
            case TRawValue::Integer:
                sqlite3_bind_int64(q, at, v.number);
                break;
            case TRawValue::Text:
                sqlite3_bind_text(q, at, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
                break;
            case TRawValue::Blob:
                sqlite3_bind_blob(q, at, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
                break;
        }
    }

    // The statement text of the import's duplicate check.
    static QByteArray DuplicateLookup(bool flugleiter) {
        const auto boolColumn = [](const char* column) {
            return QStringLiteral("(case lower(%1) when 'true' then 1 when 'false' then 0 else %1 end)")
                .arg(QLatin1String(column));
        };
        QString teil = QStringLiteral(
            "Select id, Start, Ende from tbVantrelo where (Start = :Start) and (PilotenName = :PilotenName) ");
        if (!flugleiter)
            teil += QStringLiteral("and (Modellbezeichnung = :Modellbezeichnung) ");
        teil += QStringLiteral(
                    "and (GewichtsKlassen = :Gewichtsklassen) and (AufstiegsOrt = :AufstiegsOrt) "
                    "and (FrequenzCodes = :FrequenzCodes) and (Kanal = :Kanal) and (%1 = :istFlugleiter) "
                    "and (%2 = :hatSchulungsnachweis) ")
                    .arg(boolColumn("istFlugleiter"), boolColumn("hatSchulungsnachweis"));
        return (teil + QStringLiteral("and (istFlugleiter = :istFlugleiter) union all ") + teil +
                QStringLiteral("and (istFlugleiter >= '')"))
            .toUtf8();
    }

    std::vector<std::vector<TRawValue>> fRows;
};

// The file import of the VTD against the raw insert of its rows, in
// pairs whose order alternates: the median of the pairs' ratios, which
// holds under load and on another machine (both halves of a pair meet the
// same moment of the machine), and the best wall-clock and processor time
// of each (the machine's other work only ever adds time). The goal: the
// import within 1.5 times the raw insert ("import/raw").
void BM_ImportVtdAgainstRawInsert(benchmark::State& state, bool signed_) {
    TImportFixture& f = ImportFixture();
    TVantrelo& v = *f.vantrelo;
    TSqlDatabase& db = v.DatabaseManager().Connection();
    const TRawInsert raw(signed_ ? f.importRows : f.importRowsOhneUnterschrift);
    const QString vorlage = signed_ ? f.vtdVorlage : f.vtdOhneUnterschrift;
    const QString vtd = QDir(v.ImportPath()).filePath(QStringLiteral("Flugbuch.vtd"));
    TBest rawTimes;
    TBest rawLookupTimes;
    TBest importTimes;
    std::vector<double> ratios;
    std::vector<double> cpuRatios;
    std::vector<double> lookupRatios;
    const double loadBefore = LoadAverage();
    const bool peakReset = ResetPeakMemory();

    for (auto _ : state) {
        const auto runRaw = [&](bool withLookup, TBest& best) {
            const TStopwatch watch;
            raw.Run(db, withLookup);
            const TLap lap = watch.Lap();
            best.Add(lap);
            if (RowCount(db) != kBestand + kImportLines)
                BenchFail(QStringLiteral("raw insert stored a wrong number of rows"));
            DeleteRowsAbove(db, f.lastBestandId);
            return lap;
        };
        const bool importFirst = ratios.size() % 2 == 1;
        TLap rawLap;
        TLap lookupLap;
        if (!importFirst) {
            rawLap = runRaw(false, rawTimes);
            lookupLap = runRaw(true, rawLookupTimes);
        }

        QFile::remove(vtd);
        if (!QFile::copy(vorlage, vtd))
            BenchFail(QStringLiteral("VTD not copied into the import folder"));
        TImportRec outcome;
        const TStopwatch watch;
        v.Import().DoImport(
            [&outcome](const TImportRec& rec) {
                // Called after every stored line: keep only what the check needs.
                outcome.AnzahlEintraege = rec.AnzahlEintraege;
                outcome.AnzahlDuplikate = rec.AnzahlDuplikate;
                if (rec.Fertig || !rec.Protokoll.isEmpty())
                    outcome.Protokoll = rec.Protokoll;
                outcome.Fertig = rec.Fertig;
            },
            vtd);
        const TLap lap = watch.Lap();
        importTimes.Add(lap);
        state.SetIterationTime(lap.wall);

        if (!outcome.Fertig || outcome.AnzahlEintraege != kImportLines || outcome.AnzahlDuplikate != 0 ||
            RowCount(db) != kBestand + kImportLines)
            BenchFail(QStringLiteral("import did not store every line:\n") + outcome.Protokoll);
        DeleteRowsAbove(db, f.lastBestandId);
        QDir(v.BackupPath()).removeRecursively();
        if (importFirst) {
            rawLap = runRaw(false, rawTimes);
            lookupLap = runRaw(true, rawLookupTimes);
        }
        ratios.push_back(lap.wall / rawLap.wall);
        cpuRatios.push_back(lap.cpu / rawLap.cpu);
        lookupRatios.push_back(lap.wall / lookupLap.wall);
    }

    state.counters["import_ms"] = importTimes.wall * 1000;
    state.counters["import_cpu_ms"] = importTimes.cpu * 1000;
    state.counters["raw_ms"] = rawTimes.wall * 1000;
    state.counters["raw_cpu_ms"] = rawTimes.cpu * 1000;
    state.counters["import/raw"] = Median(ratios);
    state.counters["import/raw_cpu"] = Median(cpuRatios);
    state.counters["raw_lookup_ms"] = rawLookupTimes.wall * 1000;
    state.counters["raw_lookup_cpu_ms"] = rawLookupTimes.cpu * 1000;
    state.counters["import/raw_lookup"] = Median(lookupRatios);
    state.counters["load"] = (loadBefore + LoadAverage()) / 2;
    state.counters["file_MB"] = QFileInfo(vorlage).size() / 1048576.0;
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

BENCHMARK_CAPTURE(BM_ImportVtdAgainstRawInsert, unsigned, false)
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportVtdAgainstRawInsert, signed, true)
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);
// Wall-clock time: the XML is parsed on a thread of the reader's own.
BENCHMARK_CAPTURE(BM_ReadVtd, signed, true)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadVtd, unsigned, false)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
