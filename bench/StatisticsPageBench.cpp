// The statistics page shown for a year, as a chairman opens it: the page
// entered, its figures read on the worker, then the tables and charts
// filled, laid out and painted on the window's thread. "stall_ms" is the
// longest stretch the window's thread could not answer (the longest gap
// between the ticks of a 1 ms timer, from the page's entry until its
// figures are painted), "ready_ms" the time until they are painted,
// "show_ms" the filling, layout and paint alone (several turns of the
// event loop: the charts are made one per turn after the tables).
//
//   Statistics/PageStall/<year>/<lines>  the year 2025 (99,900 lines at
//                                        1,000,000) or 2024 (1,000 lines)
//
// Target: no stall over 50 ms at any size.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "bench/ScaleFixture.h"
#include "core/Prompter.h"
#include "core/VantreloObjects.h"
#include "ui/statistics/StatisticsPage.h"
#include "ui/window/JobControl.h"
#include "ui/window/PageHost.h"
#include "ui/window/Selection.h"

namespace {

// The little of the window the statistics page asks for: the central
// object, the selection and the jobs. Nothing else is reached.
class TBenchHost : public IPageHost {
public:
    TBenchHost(TVantrelo& vantrelo, QWidget& window) : fVantrelo(vantrelo), fJobs(window) {
        fSelection.SetVantrelo(&vantrelo);
    }
    void SetPage(TPage* page) { fPage = page; }

    TVantrelo* Vantrelo() const override { return &fVantrelo; }
    bool IsInit() const override { return true; }
    TSelection& Selection() const override { return fSelection; }
    std::shared_ptr<TPrompter> Prompter() const override { return ::Prompter(); }
    void ShowPage(QWidget*) override {}
    void ShowUebersicht() override {}
    TPage* ActivePage() const override { return fPage; }
    TJobControl& Jobs() const override { return fJobs; }
    void SetFrameEnabled(bool) override {}
    TSubAuswahlManager* AuswahlManager() const override { return nullptr; }
    bool HandleScanResult(const QString&) override { return false; }
    TOverviewListModel* myVantrelo() const override { return nullptr; }
    TTimerTab* tabModeTimer() const override { return nullptr; }
    TExpander* AuswahlExpander() const override { return nullptr; }
    TUnterschrift* Unterschrift() const override { return nullptr; }
    void SetUnterschrift(TUnterschrift*) override {}
    void FreeUnterschrift() override {}
    int SelectedFtpOrt() const override { return -1; }
    void SetSelectedFtpOrt(int) override {}
    void RefreshEintragListe(TDateTime, TDateTime) override {}
    void RefreshListDataset() override {}
    void FillAuswahlCombos() override {}
    TVantreloEintragPtr CreateNewEintrag(bool) override { return {}; }
    void CopyPilotUnterschrift(TVantreloEintrag&, TPilot*) override {}
    void ShowModellDetails() override {}
    void DeleteLastStartFile() override {}
    bool AutoFtpUploadApplies(int) const override { return false; }
    void UpdateScanButton() override {}
    void UpdateNeueImportDaten() override {}
    void ApplyLanguage(TAppLanguage) override {}
    void RestoreKeyboardPosition() override {}

private:
    TVantrelo& fVantrelo;
    mutable TSelection fSelection;
    mutable TJobControl fJobs;
    TPage* fPage = nullptr;
};

void BM_PageStall(benchmark::State& state, int year, int lines) {
    TScaleFixture& f = ScaleFixture(lines);
    TVantrelo v(f.Path());
    if (!v.HasDBConnection())
        BenchFail(QStringLiteral("no logbook"));
    // As in the window: the page in a scroll area of a window a phone's size.
    QScrollArea window;
    window.setWidgetResizable(true);
    window.resize(480, 800);
    TBenchHost host(v, window);
    host.Selection().SetZeitraum(EncodeDateTime(QDate(year, 1, 1)), EncodeDateTime(QDate(year, 12, 31)));
    auto* page = new TStatisticsPage(host);
    host.SetPage(page);
    window.setWidget(page);
    window.show();
    QApplication::processEvents();

    double stall = 0;
    double ready = 0;
    double show = 0;
    int flights = 0;
    for (auto _ : state) {
        // The longest gap between the ticks of a timer that wants to run every millisecond.
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - lastTick);
            lastTick = now;
        });
        clock.start();
        ticker.start();
        QApplication::processEvents();
        lastTick = clock.nsecsElapsed();
        const qint64 entered = lastTick;
        page->PageEntered();
        while (host.Jobs().IsRunning()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The tables, then each chart in a turn of its own, then their paint.
        for (int turn = 0; turn < 10; ++turn) QApplication::processEvents();
        const qint64 painted = clock.nsecsElapsed();
        longest = std::max(longest, painted - lastTick);
        ticker.stop();
        const double readyMs = double(painted - entered) / 1e6;
        state.SetIterationTime(readyMs / 1000);
        ready = std::max(ready, readyMs);
        stall = std::max(stall, double(longest) / 1e6);
        flights = page->Statistics().Total.Flights;

        QElapsedTimer alone;
        alone.start();
        page->ShowStatistics(page->Statistics());
        for (int turn = 0; turn < 10; ++turn) QApplication::processEvents();
        show = std::max(show, double(alone.nsecsElapsed()) / 1e6);
    }
    state.counters["flights"] = flights;
    state.counters["stall_ms"] = stall;
    state.counters["ready_ms"] = ready;
    state.counters["show_ms"] = show;
    host.Jobs().Shutdown();
}

const bool gRegistered = [] {
    for (int year : {2024, 2025})
        for (int lines : BenchLineCounts())
            benchmark::RegisterBenchmark(
                QStringLiteral("Statistics/PageStall/%1/%2").arg(year).arg(lines).toStdString().c_str(),
                [year, lines](benchmark::State& state) { BM_PageStall(state, year, lines); })
                ->UseManualTime()
                ->Iterations(BenchQuick() ? 1 : 5)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
