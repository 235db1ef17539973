// The overview of a long period in the window's list, as a user sees it:
// the period opened and painted, then scrolled down page by page, then
// back to today. Every step is one stretch of main-thread work (the
// model's reads, the list's layout and paint); "stall_ms" is the longest
// of them, the time the window cannot answer, "page_ms" the longest page
// scrolled, "open_ms" the longest opening.
//
//   Overview/LongPeriod/<lines>  the period from 01.01.2025 to today (about
//                                100,000 lines at 1,000,000), 40 pages scrolled
//
// Targets: no stall over 100 ms at any size; back to today within 1.2
// times its figure at 1,000 lines.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <algorithm>
#include <map>
#include <memory>

#include "bench/ScaleFixture.h"
#include "core/VantreloObjects.h"
#include "ui/OverviewItemDelegate.h"
#include "ui/OverviewListModel.h"

namespace {

// The list as the overview page sets it up.
struct TOverviewList {
    TOverviewListModel model;
    QListView view;
    TOverviewList() {
        view.setModel(&model);
        view.setItemDelegate(new TOverviewItemDelegate(&view));
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.resize(480, 600);
        view.show();
        QApplication::processEvents();
    }
};

TOverviewStatement PeriodOf(const QDate& von, const QDate& bis) {
    TOverviewListFilter filter;
    filter.von = EncodeDateTime(von);
    filter.bis = bis.isValid() ? EncodeDateTime(bis) : 0;
    return BuildOverviewStatement(filter);
}

// Milliseconds of one step: the work itself and the events it leaves.
template <typename Step>
double Timed(Step step) {
    QElapsedTimer timer;
    timer.start();
    step();
    QApplication::processEvents();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

std::map<int, double> gBackToToday;

void BM_LongPeriod(benchmark::State& state, int lines) {
    TScaleFixture& f = ScaleFixture(lines);
    TVantrelo v(f.Path());
    if (!v.HasDBConnection())
        BenchFail(QStringLiteral("no logbook"));
    TSqlDatabase& db = v.DatabaseManager().Connection();
    const TOverviewStatement period = PeriodOf(QDate(2025, 1, 1), QDate::currentDate());
    const TOverviewStatement today = PeriodOf(QDate::currentDate(), {});
    TOverviewList list;
    // The first rows painted in the process load the fonts; the window
    // has done that long before anyone opens a long period.
    if (!list.model.Open(db, PeriodOf(kMeasuredDay, {})))
        BenchFail(list.model.LastError());
    QApplication::processEvents();
    double stall = 0;
    double pageStall = 0;
    double open = 0;
    double back = 1e9;
    int shown = 0;
    for (auto _ : state) {
        const double opened = Timed([&] {
            if (!list.model.Open(db, period))
                BenchFail(list.model.LastError());
            list.view.scrollToTop();
        });
        state.SetIterationTime(opened / 1000);
        open = std::max(open, opened);
        stall = std::max(stall, opened);
        shown = list.model.RecordCount();
        for (int page = 0; page < 40; ++page) {
            const double scrolled = Timed([&] {
                QScrollBar* bar = list.view.verticalScrollBar();
                bar->setValue(bar->value() + list.view.viewport()->height());
            });
            pageStall = std::max(pageStall, scrolled);
            stall = std::max(stall, scrolled);
        }
        const double backed = Timed([&] {
            if (!list.model.Open(db, today))
                BenchFail(list.model.LastError());
        });
        stall = std::max(stall, backed);
        back = std::min(back, backed);
    }
    state.counters["lines_shown"] = shown;
    state.counters["open_ms"] = open;
    state.counters["stall_ms"] = stall;
    state.counters["page_ms"] = pageStall;
    state.counters["back_to_today_ms"] = back;
    if (gBackToToday.empty())
        gBackToToday[lines] = back;
    else
        state.counters["back_vs_smallest"] = back / gBackToToday.begin()->second;
}

const bool gRegistered = [] {
    for (int lines : BenchLineCounts())
        benchmark::RegisterBenchmark(QStringLiteral("Overview/LongPeriod/%1").arg(lines).toStdString().c_str(),
                                     [lines](benchmark::State& state) { BM_LongPeriod(state, lines); })
            ->UseManualTime()
            ->Iterations(BenchQuick() ? 1 : 5)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
