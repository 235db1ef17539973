// The one busy state of the central object: a job at a time, workers that
// never let an exception out, input held off under the overlay, and a
// window that neither closes nor is destroyed under a running worker.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <stdexcept>

#include "core/MainThread.h"
#include "tests/ui/ExchangePagesFixture.h"

class JobControlTest : public ExchangePagesFixture {
protected:
    TJobControl& jobs() { return window->Jobs(); }

    // Runs body as the one worker of a job and gives the error its end handler got.
    QString runWorker(std::function<void()> body) {
        EXPECT_TRUE(jobs().Begin());
        QString error = QStringLiteral("<not ended>");
        EXPECT_TRUE(jobs().RunWorker(std::move(body), [&](const QString& e) {
            error = e;
            jobs().End();
        }));
        EXPECT_TRUE(waitForJob());
        return error;
    }
};

TEST_F(JobControlTest, OneJobAtATime) {
    EXPECT_FALSE(jobs().RunWorker([] {}, {})) << "a worker belongs to a job";
    ASSERT_TRUE(jobs().Begin());
    EXPECT_TRUE(window->IsJobRunning());
    EXPECT_FALSE(jobs().Begin());
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(jobs().Overlay()->geometry(), window->rect());
    QSignalSpy ended(&jobs(), &TJobControl::Ended);
    jobs().End();
    EXPECT_FALSE(window->IsJobRunning());
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(jobs().Begin());
    jobs().End();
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
    ASSERT_TRUE(jobs().Begin());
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
    jobs().End();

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
    ASSERT_TRUE(jobs().Begin());
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    jobs().End();
    EXPECT_FALSE(window->isVisible());
}

// A worker waiting for the main thread when the window goes: the window
// waits for it and the worker's report still runs; nothing is left over.
TEST_F(JobControlTest, DestroyingTheWindowWaitsForItsWorker) {
    std::atomic<bool> reported = false;
    std::atomic<bool> started = false;
    ASSERT_TRUE(jobs().Begin());
    ASSERT_TRUE(jobs().RunWorker(
        [&] {
            started = true;
            QThread::msleep(50);
            RunOnMainThread([&] { reported = true; });
        },
        [](const QString&) { ADD_FAILURE() << "no end handler once the window goes"; }));
    ASSERT_TRUE(waitFor([&] { return started.load(); }));
    window.reset();
    EXPECT_TRUE(reported);
}
