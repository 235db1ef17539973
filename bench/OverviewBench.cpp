// The overview of a long period in the window's list, as a user sees it:
// the period opened and painted, then scrolled down page by page, then
// back to today. Every step is one stretch of main-thread work (the
// model's reads, the list's layout and paint, and the handling of what
// the list's reading thread delivers); "stall_ms" is the longest of them,
// the time the window cannot answer, "page_ms" the longest page scrolled,
// "open_ms" the longest stretch of an opening, "first_rows_ms" the longest
// time from an opening until its first rows were painted, "whole_ms" until
// the whole list was read.
//
//   Overview/LongPeriod/<lines>  the period from 01.01.2025 to today (about
//                                100,000 lines at 1,000,000), 40 pages scrolled
//   Overview/EndAndHome/<lines>  the whole logbook listed (from 01.01.2007):
//                                its first rows ("open_ms"), End and Home
//                                ("end_ms", "home_ms"), and the memory the
//                                list took on the way, 40 pages scrolled
//                                after End included ("memory_mb")
//
// Targets: no stall over 50 ms at any size, the first rows within 100 ms;
// back to today within 1.2 times its figure at 1,000 lines; End and Home
// on their line within 100 ms at any size; the whole logbook's first rows
// within 100 ms and its memory under 100 MB.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <algorithm>
#include <map>
#include <memory>

#include "bench/ScaleFixture.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "ui/overview/OverviewItemDelegate.h"
#include "ui/overview/OverviewListModel.h"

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

// An opening as the window goes through it: the stretches of work on the
// window's thread until the list is read whole, and when its first rows
// were painted.
struct TOpening {
    double stall = 0;
    double firstRows = -1;
    double whole = 0;
};

TOpening OpenAndRead(TOverviewList& list, TSqlDatabase& db, const TOverviewStatement& statement) {
    TOpening o;
    QElapsedTimer since;
    since.start();
    o.stall = Timed([&] {
        if (!list.model.Open(db, statement))
            BenchFail(list.model.LastError());
        list.view.scrollToTop();
    });
    const auto shown = [&] {
        if (o.firstRows < 0 && list.model.rowCount() > 0)
            o.firstRows = double(since.nsecsElapsed()) / 1e6;
    };
    shown();
    o.whole = double(since.nsecsElapsed()) / 1e6;
    return o;
}

std::map<int, double> gBackToToday;

// The logbook of that many lines and the long period's list statement.
struct TLongPeriodLogbook {
    explicit TLongPeriodLogbook(int lines) : v(ScaleFixture(lines).Path()) {
        if (!v.HasDBConnection())
            BenchFail(QStringLiteral("no logbook"));
    }
    TVantrelo v;
    const TOverviewStatement period = PeriodOf(QDate(2025, 1, 1), QDate::currentDate());
};

void BM_LongPeriod(benchmark::State& state, int lines) {
    TLongPeriodLogbook logbook(lines);
    TSqlDatabase& db = logbook.v.DatabaseManager().Connection();
    const TOverviewStatement& period = logbook.period;
    const TOverviewStatement today = PeriodOf(QDate::currentDate(), {});
    // Typing the from-date "01.01.2025" passes "01.01.20" and "01.01.202":
    // long periods that the next key replaces at once.
    const TOverviewStatement typed = PeriodOf(QDate(2020, 1, 1), QDate::currentDate());
    TOverviewList list;
    // The first rows painted in the process load the fonts; the window
    // has done that long before anyone opens a long period.
    if (!list.model.Open(db, PeriodOf(kMeasuredDay, {})))
        BenchFail(list.model.LastError());
    QApplication::processEvents();
    double stall = 0;
    double pageStall = 0;
    double open = 0;
    double firstRows = 0;
    double whole = 0;
    double back = 1e9;
    int shown = 0;
    for (auto _ : state) {
        stall = std::max(stall, Timed([&] {
                             if (!list.model.Open(db, typed))
                                 BenchFail(list.model.LastError());
                         }));
        const TOpening opened = OpenAndRead(list, db, period);
        state.SetIterationTime(opened.whole / 1000);
        open = std::max(open, opened.stall);
        stall = std::max(stall, opened.stall);
        firstRows = std::max(firstRows, opened.firstRows);
        whole = std::max(whole, opened.whole);
        shown = list.model.RecordCount();
        for (int page = 0; page < 40; ++page) {
            const double scrolled = Timed([&] {
                QScrollBar* bar = list.view.verticalScrollBar();
                bar->setValue(bar->value() + list.view.viewport()->height());
            });
            pageStall = std::max(pageStall, scrolled);
            stall = std::max(stall, scrolled);
        }
        const double backed = OpenAndRead(list, db, today).stall;
        stall = std::max(stall, backed);
        back = std::min(back, backed);
    }
    state.counters["lines_shown"] = shown;
    state.counters["open_ms"] = open;
    state.counters["first_rows_ms"] = firstRows;
    state.counters["whole_ms"] = whole;
    state.counters["stall_ms"] = stall;
    state.counters["page_ms"] = pageStall;
    state.counters["back_to_today_ms"] = back;
    if (gBackToToday.empty())
        gBackToToday[lines] = back;
    else
        state.counters["back_vs_smallest"] = back / gBackToToday.begin()->second;
}

// End and Home in the list of the long period, as the list does them:
// End reads the period's last lines in place of those held, makes the last
// one current and shows it; Home reads the first ones again and makes the
// first one current. Each stretch with the events it leaves.
// The process's resident memory in MB.
double ResidentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096 / (1024 * 1024) : 0;
}

void BM_EndAndHome(benchmark::State& state, int lines) {
    TLongPeriodLogbook logbook(lines);
    TSqlDatabase& db = logbook.v.DatabaseManager().Connection();
    const TOverviewStatement whole = PeriodOf(QDate(2007, 1, 1), QDate::currentDate());
    TOverviewList list;
    double open = 0;
    double end = 0;
    double home = 0;
    const double before = ResidentMb();
    double memory = 0;
    for (auto _ : state) {
        open = std::max(open, OpenAndRead(list, db, whole).stall);
        const double ended = Timed([&] {
            list.model.GoToLast();
            const QModelIndex last = list.model.index(list.model.rowCount() - 1);
            list.view.setCurrentIndex(last);
            list.view.scrollTo(last);
        });
        for (int page = 0; page < 40; ++page) {
            QScrollBar* bar = list.view.verticalScrollBar();
            bar->setValue(bar->value() - list.view.viewport()->height());
            QApplication::processEvents();
        }
        memory = std::max(memory, ResidentMb() - before);
        const double homed = Timed([&] {
            list.model.GoToFirst();
            list.view.setCurrentIndex(list.model.index(1));
            list.view.scrollToTop();
        });
        state.SetIterationTime(ended / 1000);
        end = std::max(end, ended);
        home = std::max(home, homed);
    }
    state.counters["open_ms"] = open;
    state.counters["end_ms"] = end;
    state.counters["home_ms"] = home;
    state.counters["memory_mb"] = memory;
}

const bool gRegistered = [] {
    for (int lines : BenchLineCounts())
        benchmark::RegisterBenchmark(QStringLiteral("Overview/LongPeriod/%1").arg(lines).toStdString().c_str(),
                                     [lines](benchmark::State& state) { BM_LongPeriod(state, lines); })
            ->UseManualTime()
            ->Iterations(BenchQuick() ? 1 : 5)
            ->Unit(benchmark::kMillisecond);
    for (int lines : BenchLineCounts())
        benchmark::RegisterBenchmark(QStringLiteral("Overview/EndAndHome/%1").arg(lines).toStdString().c_str(),
                                     [lines](benchmark::State& state) { BM_EndAndHome(state, lines); })
            ->UseManualTime()
            ->Iterations(BenchQuick() ? 1 : 3)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
