// The one busy state of the central object: a job at a time, workers that
// never let an exception out, input held off under the overlay, a window
// that neither closes nor is destroyed under a running worker, and a job
// that ends whatever way its workers and their handlers end.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <atomic>
#include <stdexcept>

#include "core/MainThread.h"
#include "tests/ui/ExchangePagesFixture.h"
#include "ui/overview/PeriodStrip.h"
#include "ui/window/WorkerThread.h"

namespace {
// A worker runs only as a step of a job.
template <typename Control>
constexpr bool kRunsAWorkerWithoutAJob = requires(Control& c) {
    c.RunWorker([] {}, TJobEndHandler());
};
}  // namespace

class JobControlTest : public ExchangePagesFixture {
protected:
    TJobControl& jobs() { return window->Jobs(); }

    // Runs body as the one worker of a job and gives the error its end handler got.
    QString runWorker(std::function<void()> body) {
        TJobRef job = jobs().NewJob();
        EXPECT_TRUE(job);
        QString error = QStringLiteral("<not ended>");
        job->RunWorker(std::move(body), [&](const QString& e) { error = e; });
        job.reset();
        EXPECT_TRUE(waitForJob());
        return error;
    }
};

TEST_F(JobControlTest, OneJobAtATime) {
    static_assert(!kRunsAWorkerWithoutAJob<TJobControl>, "a worker belongs to a job");
    TJobRef job = jobs().NewJob();
    ASSERT_TRUE(job);
    EXPECT_TRUE(window->IsJobRunning());
    EXPECT_FALSE(jobs().NewJob());
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(jobs().Overlay()->geometry(), window->rect());
    QSignalSpy ended(&jobs(), &TJobControl::Ended);
    job.reset();
    EXPECT_FALSE(window->IsJobRunning());
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(jobs().NewJob());
}

TEST_F(JobControlTest, AWorkerNeverLetsAnExceptionOut) {
    EXPECT_EQ(runWorker([] {}), QString());
    EXPECT_EQ(runWorker([] { throw std::runtime_error("kaputt"); }), QStringLiteral("kaputt"));
    EXPECT_EQ(runWorker([] { throw 42; }), QStringLiteral("Unbekannter Fehler"));
    EXPECT_EQ(runWorker([] { throw std::runtime_error(""); }), QStringLiteral("Unbekannter Fehler"));
}

// The overlay lets nothing through to the window, and its own dialogs are
// windows of their own.
TEST_F(JobControlTest, InputIsHeldOffWhileAJobRuns) {
    window->ShowPage(window->PageByName("tabLizenzInfo"));
    auto* button = control<QPushButton>("btLinkDatenschutz");
    TJobRef job = jobs().NewJob();
    ASSERT_TRUE(job);
    click(button);
    QTest::keyClick(window.get(), Qt::Key_Back);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    click(control<QToolButton>("btZurueck"));
    EXPECT_TRUE(prompter().openedUrls().isEmpty());
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabLizenzInfo"));
    // A page change of the program itself does not hide a job's overlay.
    window->ShowUebersicht();
    EXPECT_TRUE(overlayShown());
    window->ShowPage(window->PageByName("tabLizenzInfo"));
    job.reset();

    click(button);
    EXPECT_EQ(prompter().openedUrls().size(), 1);
    QTest::keyClick(window.get(), Qt::Key_Back);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
}

// The overlay without a job (the upload's short wait) goes with a page change.
TEST_F(JobControlTest, OverlayWithoutAJob) {
    EXPECT_EQ(jobs().Overlay(), nullptr);
    window->HideSperrLayout();
    window->ShowSperrLayout();
    ASSERT_TRUE(overlayShown());
    EXPECT_EQ(jobs().Overlay()->SperrLabel()->text(), QStringLiteral("Bitte warten ..."));
    EXPECT_TRUE(jobs().Overlay()->AniIndicator()->isEnabled());
    window->resize(400, 700);
    EXPECT_EQ(jobs().Overlay()->geometry(), window->rect());
    window->ShowExportPage();
    window->ShowUebersicht();
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(jobs().Overlay()->AniIndicator()->isEnabled());
}

TEST_F(JobControlTest, AskedToCloseDuringAJobTheWindowClosesAfterIt) {
    TJobRef job = jobs().NewJob();
    ASSERT_TRUE(job);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    job.reset();
    EXPECT_FALSE(window->isVisible());
}

// A worker waiting for the main thread when the window goes: the window
// waits for it and the worker's report still runs; nothing is left over.
TEST_F(JobControlTest, DestroyingTheWindowWaitsForItsWorker) {
    std::atomic<bool> reported = false;
    std::atomic<bool> started = false;
    TJobRef job = jobs().NewJob();
    ASSERT_TRUE(job);
    job->RunWorker(
        [&] {
            started = true;
            QThread::msleep(50);
            RunOnMainThread([&] { reported = true; });
        },
        [](const QString&) { ADD_FAILURE() << "no end handler once the window goes"; });
    ASSERT_TRUE(waitFor([&] { return started.load(); }));
    window.reset();
    EXPECT_TRUE(reported);
}

// However the steps of a job end, the job ends with them: no job is left
// running and the window takes input again. A job whose worker has ended
// has ended when the worker's end handler runs, unless the handler holds
// it to go on (a chain of workers).
TEST_F(JobControlTest, EveryWayAJobEndsLeavesTheWindowUsable) {
    window->ShowPage(window->PageByName("tabLizenzInfo"));
    auto* button = control<QPushButton>("btLinkDatenschutz");
    QStringList log;
    const auto state = [this] { return jobs().IsRunning() ? QStringLiteral("running") : QStringLiteral("ended"); };
    const auto logEnd = [&](const QString& error) { log << state() + u' ' + error; };
    const struct {
        const char* name;
        std::function<void(TJobRef job)> run;
        QStringList expected;
    } cases[] = {
        {"a worker that throws",
         [&](TJobRef job) { job->RunWorker([] { throw std::runtime_error("kaputt"); }, logEnd); },
         {"ended kaputt"}},
        {"a thread that does not start",
         [&](TJobRef job) {
             TScopedService<SetThreadStarter> noThreads([](QThread&) {});
             job->RunWorker([&log] { log << "ran"; }, logEnd);
         },
         {"ended Unbekannter Fehler"}},
        {"a start that throws before its worker", [&](TJobRef) { throw std::runtime_error("vor dem Start"); }, {}},
        {"an end handler that throws",
         [&](TJobRef job) {
             job->RunWorker([] {},
                            [&, job](const QString& error) {
                                logEnd(error);
                                throw std::runtime_error("im Handler");
                            });
         },
         {"running "}},
        {"an end handler that returns before it goes on",
         [&](TJobRef job) {
             job->RunWorker([] {},
                            [&, job](const QString& error) {
                                logEnd(error);
                                if (error.isEmpty())
                                    return;
                                job->RunWorker([] {}, logEnd);
                            });
         },
         {"running "}},
        {"a chain of workers: the download, then the import",
         [&](TJobRef job) {
             job->RunWorker([] {},
                            [&, job](const QString& error) {
                                logEnd(error);
                                job->RunWorker([] {}, logEnd);
                            });
         },
         {"running ", "ended "}},
        {"a second worker while the first runs",
         [&](TJobRef job) {
             auto release = std::make_shared<std::atomic<bool>>(false);
             job->RunWorker(
                 [release] {
                     while (!*release) QThread::msleep(1);
                 },
                 logEnd);
             job->RunWorker([&log] { log << "ran"; },
                            [&, release](const QString& error) {
                                logEnd(error);
                                *release = true;
                            });
         },
         {"running Unbekannter Fehler", "ended "}},
    };
    int clicks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        try {
            c.run(jobs().NewJob());
        } catch (const std::exception&) {
        }
        ASSERT_TRUE(waitForJob());
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(overlayShown());
        EXPECT_FALSE(jobs().IsWorkerRunning());
        click(button);
        EXPECT_EQ(prompter().openedUrls().size(), ++clicks);
        EXPECT_TRUE(jobs().NewJob());
    }
}

// The export's worker that cannot start ends the export's job as a worker
// that failed does: the reason is shown and the window is usable again.
TEST_F(JobControlTest, AnExportWhoseWorkerCannotStartEndsItsJob) {
    auto services = std::make_shared<ScriptedExportServices>();
    TScopedService<SetExportServices> scope(services);
    TScopedService<SetThreadStarter> noThreads([](QThread&) {});
    window->ShowExportPage();
    exportPage()->cbExportCSV()->setChecked(true);
    click(exportPage()->btEmailExport());
    ASSERT_TRUE(waitForJob());
    EXPECT_TRUE(services->Exports().empty());
    EXPECT_EQ(prompter().messages(), QStringList{"Fehler beim Export: Unbekannter Fehler"});
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(window->ScrollBox()->isEnabled());
    EXPECT_TRUE(window->ToolBar()->isEnabled());
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
    click(window->OverviewPage()->PeriodStrip()->btExportAuswahl());
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabExport"));
}
