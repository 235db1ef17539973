// The export of logbook lines that all carry a signature image, to CSV,
// VTD and PDF: lines per second and peak memory of each, and the PDF at
// 1,000 and 10,000 lines, whose per-line cost should stay within 1.5 times
// of each other, in under 300 MB.

#include <benchmark/benchmark.h>

#include <QDate>
#include <QFile>
#include <chrono>
#include <memory>

#include "bench/BenchSupport.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "exchange/VantreloExporter.h"

namespace {

constexpr int kLinesPerDay = 1000;
const QDate kFirstDay(2026, 6, 1);

enum class TFormat { Csv, Vtd, Pdf };

// Ten days of 1,000 lines each, so a period of whole days selects 1,000
// or 10,000 of them.
struct TExportFixture {
    TBenchFolder folder;
    std::unique_ptr<TVantrelo> vantrelo;

    TExportFixture() {
        vantrelo = std::make_unique<TVantrelo>(folder.path());
        if (!vantrelo->HasDBConnection())
            BenchFail(QStringLiteral("no logbook"));
        BulkInsert(vantrelo->DatabaseManager().Connection(),
                   MakeRows(10 * kLinesPerDay, kFirstDay, kLinesPerDay, QStringLiteral("Pilot"), false));
    }
};

TExportFixture& ExportFixture() {
    static TExportFixture fixture;
    fixture.folder.enter();
    return fixture;
}

// The per-line time of the 1,000-line PDF, to compare the 10,000-line one with.
double gPdfSecondsPerLineAt1000 = 0;

void BM_Export(benchmark::State& state, TFormat format) {
    TExportFixture& f = ExportFixture();
    TVantrelo& v = *f.vantrelo;
    const int lines = int(state.range(0));

    TExportEinstRec einst;
    einst.Init();
    einst.vonDatum = EncodeDateTime(kFirstDay);
    einst.bisDatum = EncodeDateTime(kFirstDay.addDays(lines / kLinesPerDay - 1));
    einst.ExCSV = format == TFormat::Csv;
    einst.ExXML = format == TFormat::Vtd;
    einst.ExPDF = format == TFormat::Pdf;

    // After the reset the peak is the resident size the export starts from.
    const bool peakReset = ResetPeakMemory();
    const double startMB = PeakMemoryMB();
    double seconds = 0;
    int iterations = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TVantreloExporter exporter(v.PdfPath(), v.ExportPath());
        const TExportResultRec result = exporter.DoExport(einst, v.DatabaseManager().Connection(), v.AppGuid());
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        seconds += s;
        ++iterations;
        if (result.CreatedFiles.size() != 1)
            BenchFail(QStringLiteral("export wrote no file: ") + result.resultStr);
        state.counters["file_MB"] = QFile(result.CreatedFiles.first()).size() / 1048576.0;
        QFile::remove(result.CreatedFiles.first());
    }
    const double secondsPerLine = seconds / (double(iterations) * lines);
    state.counters["lines/s"] = 1.0 / secondsPerLine;
    state.counters["peak_MB"] = PeakMemoryMB();
    state.counters["start_MB"] = startMB;
    if (format == TFormat::Pdf && lines == 1000)
        gPdfSecondsPerLineAt1000 = secondsPerLine;
    if (format == TFormat::Pdf && lines > 1000 && gPdfSecondsPerLineAt1000 > 0)
        state.counters["per_line_vs_1000"] = secondsPerLine / gPdfSecondsPerLineAt1000;
    if (!peakReset)
        state.SetLabel("peak covers the whole run (VmHWM could not be reset)");
}

}  // namespace

BENCHMARK_CAPTURE(BM_Export, CSV, TFormat::Csv)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, VTD, TFormat::Vtd)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, PDF, TFormat::Pdf)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
