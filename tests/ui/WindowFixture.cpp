/*
 * Sets up the window tests. Constructing the fixture builds its TProgramServices member, which
 * installs the program's services. SetUp resets the language manager, lets the suite build its
 * club into the working folder and, unless the suite defers, makes and shows the main window.
 * TearDown undoes this in reverse: it flushes deferred deletes, drops the window, resets the
 * language manager and only then removes the folder. The helpers drive the shown window.
 * answerDialog, waitFor and waitForJob run the event loop under timers, so test code can act
 * inside a modal dialog or wait until jobs end.
 */
#include "tests/ui/WindowFixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QToolButton>

#include "exchange/InstallDrawingServices.h"
#include "exchange/InstallExportServices.h"
#include "exchange/InstallImportServices.h"
#include "ui/widgets/LanguageFormTranslator.h"
#include "ui/widgets/SperrLayout.h"
#include "ui/widgets/WidgetPrompter.h"
#include "ui/window/JobControl.h"
#include "ui/window/MenuList.h"

// The scoped members were built before this body runs, so they already hold the earlier services
// to put back; these installers then fill in the program's own.
TProgramServices::TProgramServices() {
    InstallWidgetFormTranslator();
    InstallExportServices();
    InstallDrawingServices();
    InstallImportServices();
}

void WindowFixture::SetUp() {
    TempDirTest::SetUp();
    // Each test starts with the language manager of a new program.
    FreeSprachmanager();
    {
        // The builder lives only in this block, so it is gone before any window opens over the
        // same folder.
        TClubBuilder club;
        MakeClub(club);
    }
    // Suites that return false here make the window in their tests; window then stays null until
    // they do.
    if (!StartsAtSetUp())
        return;
    window = makeWindow();
    showWindow();
    // A failed ASSERT leaves only SetUp, and gtest then skips the test body.
    ASSERT_TRUE(window->IsInit());
}

void WindowFixture::TearDown() {
    // What was closed with deleteLater goes before the window it belongs to.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window must go before TempDirTest::TearDown removes the folder it works in.
    window.reset();
    // The next window must start from German, as a new program does.
    FreeSprachmanager();
    TempDirTest::TearDown();
}

void WindowFixture::SmallClub(TClubBuilder& club) {
    club.Site({.name = QStringLiteral("Berg")});
    club.Pilot({.name = QStringLiteral("Huber"), .firstName = QStringLiteral("Anna")});
}

void WindowFixture::addSiteAndPilot(TVantrelo& vantrelo) {
    TClubBuilder club(vantrelo);
    SmallClub(club);
}

int WindowFixture::addEintrag(TVantrelo& vantrelo, TDateTime start, TDateTime ende) {
    return TClubBuilder(vantrelo).Line({.pilot = QStringLiteral("Huber, Anna"),
                                        .site = QStringLiteral("Berg"),
                                        .start = start,
                                        .end = ende,
                                        .model = QStringLiteral("Segler")});
}

std::unique_ptr<TVantreloMainDlg> WindowFixture::makeWindow(const QStringList& arguments, const QString& baseDir) {
    return std::make_unique<TVantreloMainDlg>(baseDir, arguments);
}

void WindowFixture::showWindow() {
    // 480x800 is an upright phone; the window may still adjust this to its own limits.
    window->resize(480, 800);
    window->show();
    WindowShown();
}

void WindowFixture::restart() {
    // The old window is destroyed before the language manager is freed and a new window is made,
    // so two windows never run over the folder at once.
    window.reset();
    FreeSprachmanager();
    window = makeWindow();
    showWindow();
}

void WindowFixture::click(const char* name) {
    auto* button = control<QAbstractButton>(name);
    // control has already recorded a missing name; the ASSERT only ends this helper, not the test.
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

QWidget* WindowFixture::showPage(const char* name) {
    QWidget* shown = window->PageByName(QLatin1String(name));
    EXPECT_NE(shown, nullptr) << name;
    window->ShowPage(shown);
    return shown;
}

void WindowFixture::clickMenu() {
    // The pointer picks the static click(QWidget*), a tap with no check that the button is
    // enabled.
    click(control<QToolButton>("btMenu"));
}

void WindowFixture::clickMenu(const char* item) {
    clickMenu();
    QPushButton* entry = menuItem(item);
    // The ASSERT ends this helper only; the test goes on after a missing item.
    ASSERT_NE(entry, nullptr) << item;
    click(entry);
}

QPushButton* WindowFixture::menuItem(const char* name) const {
    return window->MenuList()->findChild<QPushButton*>(QLatin1String(name));
}

bool WindowFixture::answerDialog(const std::function<void()>& action,
                                 const std::function<void(QWidget* dialog)>& answer) {
    // The real prompter is in place only for this call; on return the recording one comes back.
    const TScopedService<SetPrompter> dialogs(std::make_shared<TWidgetPrompter>());
    bool answered = false;
    // Fires inside the dialog's own loop; gone with this call when none opened.
    QTimer opened;
    opened.setSingleShot(true);
    QObject::connect(&opened, &QTimer::timeout, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            answered = true;
            answer(dialog);
        }
    });
    // Zero delay fires at the first event-loop pass. If action opens a modal dialog, that pass is
    // inside the dialog's loop. If action never spins the loop, the timer dies unfired at return
    // and answered stays false.
    opened.start(0);
    action();
    return answered;
}

bool WindowFixture::waitFor(const std::function<bool()>& condition, int timeout) {
    // A condition that already holds returns without running the loop at all.
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    // Checks every 5 ms; the single-shot quit ends the loop after timeout ms, and the last check
    // of condition decides the result.
    poll.start(5);
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

bool WindowFixture::waitForJob(int timeout) {
    const QDeadlineTimer deadline(timeout);
    // A missing window counts as no job running, so the wait ends at once.
    const auto running = [this] { return window && window->Jobs().IsRunning(); };
    // The inner loop wakes on each Ended or on the deadline. The outer loop then handles queued
    // events and checks again, so a job started by those events is waited for too.
    do {
        while (running() && !deadline.hasExpired()) {
            QEventLoop loop;
            QObject::connect(&window->Jobs(), &TJobControl::Ended, &loop, &QEventLoop::quit);
            QTimer::singleShot(int(deadline.remainingTime()), &loop, &QEventLoop::quit);
            loop.exec();
        }
        // The notices queued meanwhile, and a job queued to follow this one.
        QCoreApplication::processEvents();
    } while (running() && !deadline.hasExpired());
    return !running();
}

bool WindowFixture::overlayShown() const {
    // Overlay may be null before any job has shown it.
    return window->Jobs().Overlay() && window->Jobs().Overlay()->isVisible();
}
