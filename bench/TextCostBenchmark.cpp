// Work that grows with one outside text rather than with the logbook: the
// PDF wrap of a long note and the reading of an ini file of many sections.
// Both were quadratic once (a 100 KB note took 13 s, 40,000 sections
// 7.5 s); the figures at two sizes show whether the cost stays linear.

#include <benchmark/benchmark.h>

#include <QString>

#include "core/IniFile.h"
#include "exchange/PDFCreator.h"

namespace {

// A note of words and blanks, the way a pilot types one, kb kilobytes long.
QString LongNote(int kb) {
    QString note;
    note.reserve(kb * 1024);
    for (int i = 0; note.size() < kb * 1024; ++i) note += QStringLiteral("Landung%1 ").arg(i % 97);
    return note;
}

void BM_PdfWrapOfANote(benchmark::State& state) {
    const QString note = LongNote(int(state.range(0)));
    for (auto _ : state) {
        TPDFHelper pdf;
        pdf.CreateNewDocument();
        pdf.AddText(note, true);
        benchmark::DoNotOptimize(pdf.PageCount());
    }
    state.SetBytesProcessed(state.iterations() * note.size() * 2);
}
BENCHMARK(BM_PdfWrapOfANote)->Arg(10)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_IniOfManySections(benchmark::State& state) {
    QByteArray bytes;
    for (int i = 0; i < state.range(0); ++i)
        bytes += "[Abschnitt" + QByteArray::number(i) + "]\nSchluessel=Wert" + QByteArray::number(i) + "\n";
    for (auto _ : state) {
        TIniFile ini(QStringLiteral("unused.ini"));
        ini.LoadFromBytes(bytes);
        benchmark::DoNotOptimize(ini.ReadString(QStringLiteral("Abschnitt7"), QStringLiteral("Schluessel"), {}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IniOfManySections)->Arg(4000)->Arg(40000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
