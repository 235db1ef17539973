// Timed entries: start and stop, the running state that only Stop and a
// check-out end, and the recovery of a running entry after the program
// went down without its normal end.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <ctime>

#include "core/EntryStore.h"
#include "core/MasterData.h"
#include "core/Settings.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "tests/ui/EntryWindowFixture.h"
#include "tests/ui/PageOf.h"
#include "ui/entry/EintragPage.h"
#include "ui/entry/TimerTab.h"
#include "ui/overview/AuswahlStrip.h"
#include "ui/overview/CheckInActions.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/OverviewPage.h"
#include "ui/overview/PeriodStrip.h"

class TimerTest : public EntryWindowTest {
protected:
    void MakeClub(TClubBuilder& club) override {
        EntryWindowTest::MakeClub(club);
        club.Vantrelo().Settings().setValue(TIniKey::ShowTimerMode, true);
    }
    void WindowShown() override {
        EntryWindowTest::WindowShown();
        timer = page->CheckIn()->tabModeTimer();
        page->CheckIn()->tabControlEingabeMode()->setCurrentWidget(timer);
    }
    void TearDown() override {
        if (window)
            window->tabModeTimer()->Timer1()->stop();
        EntryWindowTest::TearDown();
    }
    QString lastStart() const { return window->Vantrelo()->JsonFileName(); }
    // The state the buttons, tabs and period edits show.
    void expectRunning(bool running) const {
        EXPECT_EQ(timer->btTimeStop()->isEnabled(), running);
        EXPECT_EQ(timer->btTimeStart()->isChecked(), running);
        EXPECT_EQ(page->CheckIn()->tabControlEingabeMode()->isTabEnabled(0), !running);
        EXPECT_EQ(page->CheckIn()->tabControlEingabeMode()->isTabEnabled(1), !running);
        EXPECT_EQ(page->PeriodStrip()->deVonDatum()->isEnabled(), !running);
        EXPECT_EQ(timer->cbTimerFlugleiter()->isEnabled(), !running);
    }

    TTimerTab* timer = nullptr;
};

TEST_F(TimerTest, StartStoresAndRecordsTheEntryAndStopEndsIt) {
    expectRunning(false);
    EXPECT_TRUE(timer->btTimeStart()->isEnabled());
    click("btTimeStart");
    ASSERT_EQ(lineCount(), 1);
    const int id = lastId();
    TVantreloEintragPtr running = window->tabModeTimer()->RunningEntry();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->ID(), id);
    EXPECT_EQ(PageOf<TEintragPage>(*window)->Eintrag(), nullptr);
    EXPECT_EQ(column(id, "Notizen").toString(), QStringLiteral("Modell-Registrier-Nr.: D-MXYZ"));
    EXPECT_TRUE(window->IsTimerRunning());
    expectRunning(true);
    EXPECT_EQ(timer->lbStartTime()->text(), running->StartAsString(true));
    EXPECT_EQ(timer->lbRunning()->text(), QStringLiteral("dauer: 00:00:00"));
    EXPECT_TRUE(timer->lbEndTime()->text().isEmpty());
    // The recovery file names the entry.
    TVantreloEintrag recovered;
    ASSERT_TRUE(recovered.FromJson(QString::fromUtf8(readFile(lastStart()))));
    EXPECT_EQ(recovered.ID(), id);
    EXPECT_EQ(recovered.Start, running->Start);
    // While it runs, choosing another input mode returns to the timer.
    page->CheckIn()->tabControlEingabeMode()->setCurrentIndex(0);
    EXPECT_EQ(page->CheckIn()->tabControlEingabeMode()->currentWidget(), timer);
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Timer ist noch aktiv!")});

    click("btTimeStop");
    EXPECT_FALSE(window->IsTimerRunning());
    expectRunning(false);
    EXPECT_FALSE(QFile::exists(lastStart()));
    const TDateTime ende = stored(id, "Ende");
    EXPECT_NE(ende, 0);
    EXPECT_EQ(DateOf(ende), DateOf(running->Start));
    EXPECT_EQ(ende, running->Ende);
    EXPECT_EQ(timer->lbEndTime()->text(), running->EndeAsString(true));
    EXPECT_EQ(window->tabModeTimer()->RunningEntry(), running);  // the stopped entry stays shown
}

// By keys: the button pressed hands the focus to the other one, so Stop
// is where Start was pressed and the other way round.
TEST_F(TimerTest, StartAndStopByKeysHandTheFocusToEachOther) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    timer->btTimeStart()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(timer->btTimeStart(), Qt::Key_Space);
    ASSERT_TRUE(window->IsTimerRunning());
    EXPECT_EQ(QApplication::focusWidget(), timer->btTimeStop());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(window->IsTimerRunning());
    EXPECT_EQ(QApplication::focusWidget(), timer->btTimeStart());
}

// "bin Flugleiter" ticked: the timed line is a flight director's, stored so
// at the start and still so after Stop; the tick clears for the next one.
TEST_F(TimerTest, ATickedFlightDirectorIsStoredWithTheTimedLine) {
    timer->cbTimerFlugleiter()->setChecked(true);
    click("btTimeStart");
    ASSERT_EQ(lineCount(), 1);
    const int id = lastId();
    EXPECT_TRUE(VariantToBool(column(id, "istFlugleiter")));
    EXPECT_EQ(column(id, "Modellbezeichnung").toString(), QStringLiteral("Flugleiter"));
    EXPECT_EQ(column(id, "ModellID").toInt(), -1);
    click("btTimeStop");
    EXPECT_TRUE(VariantToBool(column(id, "istFlugleiter")));
    EXPECT_NE(stored(id, "Ende"), 0);
    EXPECT_FALSE(timer->cbTimerFlugleiter()->isChecked());

    click("btTimeStart");
    EXPECT_FALSE(VariantToBool(column(lastId(), "istFlugleiter")));
    EXPECT_EQ(column(lastId(), "ModellID").toInt(), piperId);
}

TEST_F(TimerTest, AStartWithoutPilotStartsNothing) {
    page->AuswahlStrip()->cbPilot()->setCurrentIndex(-1);
    click("btTimeStart");
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Sie müssen zuerst einen Piloten anlegen!")});
    EXPECT_EQ(prompter().warnings(), prompter().messages());
    EXPECT_EQ(lineCount(), 0);
    EXPECT_FALSE(QFile::exists(lastStart()));
    EXPECT_FALSE(window->IsTimerRunning());
    expectRunning(false);
    EXPECT_EQ(window->tabModeTimer()->RunningEntry(), nullptr);
}

// An entry made elsewhere (as a scanned timer code makes it) runs the same
// way; one that cannot be stored leaves everything idle.
TEST_F(TimerTest, AnEntryMadeElsewhereRunsAndOneThatCannotBeStoredDoesNot) {
    TVantreloEintragPtr eintrag = window->CreateNewEintrag(false);
    ASSERT_NE(eintrag, nullptr);
    eintrag->Kanal = QStringLiteral("12");
    refuseWrites(QStringLiteral("tbVantrelo"));
    EXPECT_FALSE(window->tabModeTimer()->StartTimedEntry(eintrag));
    expectRunning(false);
    EXPECT_FALSE(QFile::exists(lastStart()));
    EXPECT_EQ(window->tabModeTimer()->RunningEntry(), nullptr);

    TSqlQuery(window->Vantrelo()->DatabaseManager().Connection(),
              QStringLiteral("drop trigger refuse_tbVantrelo_insert"))
        .exec();
    EXPECT_TRUE(window->tabModeTimer()->StartTimedEntry(eintrag));
    expectRunning(true);
    EXPECT_EQ(column(lastId(), "Kanal").toString(), QStringLiteral("12"));
    EXPECT_TRUE(QFile::exists(lastStart()));
}

// A change of the period never drops the running state; Stop stays usable
// whatever day is shown, Start only while today is.
TEST_F(TimerTest, PeriodChangesKeepTheRunningStateAndStopUsable) {
    click("btTimeStart");
    const int id = lastId();
    window->ShowUebersicht();
    page->PeriodStrip()->deVonDatum()->setDate(QDate::currentDate().addDays(-3));
    expectRunning(true);
    window->SetTimerButtons(TTimerButton::btTimeStart);
    expectRunning(true);
    click("btTimeStop");
    EXPECT_NE(stored(id, "Ende"), 0);
    expectRunning(false);
    EXPECT_FALSE(timer->btTimeStart()->isEnabled());  // another day shown
    QTest::mouseClick(page->PeriodStrip()->btHeute(), Qt::LeftButton);
    EXPECT_TRUE(timer->btTimeStart()->isEnabled());
}

// The running time is the wall-clock span from the start, also across the
// night that summer time begins; a start in the skipped hour shows as stored.
TEST_F(TimerTest, TheDurationCountsFromTheStartInWallClockTime) {
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const auto restore = qScopeGuard([&] {
        if (oldTz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldTz);
        tzset();
    });
    auto entry = std::make_shared<TVantreloEintrag>();
    entry->Start = EncodeDateTime(QDate(2025, 3, 30), QTime(2, 30, 0));
    timer->SetRunningEntry(entry);
    EXPECT_EQ(timer->DauerText(EncodeDateTime(QDate(2025, 3, 30), QTime(4, 45, 10))),
              QStringLiteral("dauer: 02:15:10"));
    EXPECT_EQ(timer->DauerText(EncodeDateTime(QDate(2025, 3, 30), QTime(2, 29, 0))), QStringLiteral("dauer: 00:01:00"));
    EXPECT_EQ(timer->DauerText(EncodeDateTime(QDate(2025, 3, 31), QTime(3, 30, 0))), QStringLiteral("dauer: 01:00:00"));
    timer->ShowTimerStart();
    EXPECT_EQ(timer->lbStartTime()->text(), QStringLiteral("30.03.2025 02:30:00"));
}

// The cache emptied by an import: Stop still ends and stores the entry it started.
TEST_F(TimerTest, StopAfterTheCacheWasEmptiedStoresTheStartedEntry) {
    click("btTimeStart");
    const int id = lastId();
    window->Vantrelo()->Entries().Eintraege().Clear();
    click("btTimeStop");
    EXPECT_NE(stored(id, "Ende"), 0);
    EXPECT_EQ(lineCount(), 1);
}

// A stop that cannot be stored keeps the entry running, with its file.
TEST_F(TimerTest, AStopThatCannotBeStoredKeepsRunning) {
    click("btTimeStart");
    const int id = lastId();
    refuseWrites(QStringLiteral("tbVantrelo"));
    click("btTimeStop");
    EXPECT_EQ(prompter().messages().size(), 1);
    expectRunning(true);
    EXPECT_TRUE(window->IsTimerRunning());
    EXPECT_TRUE(QFile::exists(lastStart()));
    EXPECT_EQ(window->tabModeTimer()->RunningEntry()->Ende, 0);
    EXPECT_EQ(stored(id, "Ende"), 0);
}

// A check-out stops the tick and removes the file before it asks. After
// No the entry still runs and Stop ends it; after Yes everything is idle.
TEST_F(TimerTest, CheckOutStopsTheTickFirst) {
    click("btTimeStart");
    const int id = lastId();
    prompter().queueAnswer(false);
    window->OverviewPage()->EintraegeAbmelden(annaId, false);
    EXPECT_FALSE(QFile::exists(lastStart()));
    EXPECT_FALSE(window->IsTimerRunning());
    expectRunning(true);
    click("btTimeStop");
    EXPECT_NE(stored(id, "Ende"), 0);

    click("btTimeStart");
    const int second = lastId();
    prompter().queueAnswer(true);
    window->OverviewPage()->EintraegeAbmelden(annaId, false);
    expectRunning(false);
    EXPECT_NE(stored(second, "Ende"), 0);
}

// The program goes down while an entry runs (no Stop, no normal end); the
// next start of the same day offers to resume it and counts from its first
// start; Stop then ends that entry.
TEST_F(TimerTest, ARunningEntryIsResumedAfterTheProgramWentDown) {
    click("btTimeStart");
    const int id = lastId();
    const TDateTime start = window->tabModeTimer()->RunningEntry()->Start;
    window.reset();
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("LastStart.txt"))));
    // Meanwhile another pilot, who has signed, is selected: the entry
    // stays Anna's, unsigned as she is.
    {
        TVantrelo v;
        TPilot* bernd = v.MasterData().GetPilotById(berndId);
        bernd->Unterschrift = QByteArray("PNG-Bernd");
        ASSERT_TRUE(v.MasterData().SavePilot(*bernd));
        v.Settings().setValue(TIniKey::LastPilot, berndId);
    }

    prompter().clear();
    prompter().queueAnswer(true);
    window = makeWindow();
    window->show();
    QTRY_COMPARE(prompter().questions().size(), 1);
    const QString shown =
        DateOf(start).toString(QStringLiteral("dd.MM.yy ")) + TimeOf(start).toString(QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(prompter().questions().at(0), QStringLiteral("Letzte Erfassung fortsetzen? (%1)").arg(shown));
    EXPECT_EQ(prompter().warnings(), prompter().questions());
    page = window->OverviewPage();
    timer = page->CheckIn()->tabModeTimer();
    ASSERT_NE(window->tabModeTimer()->RunningEntry(), nullptr);
    EXPECT_EQ(window->tabModeTimer()->RunningEntry()->ID(), id);
    EXPECT_EQ(window->GetSelectedPilot()->SteuererID(), berndId);
    EXPECT_FALSE(window->tabModeTimer()->RunningEntry()->Unterschrift.has_value());
    EXPECT_TRUE(window->IsTimerRunning());
    expectRunning(true);
    EXPECT_EQ(page->CheckIn()->tabControlEingabeMode()->currentWidget(), timer);
    EXPECT_EQ(timer->lbStartTime()->text(), FormatDateTime(start));
    EXPECT_EQ(timer->DauerText(start + 65.0 / 86400), QStringLiteral("dauer: 00:01:05"));
    QTRY_VERIFY(timer->lbRunning()->text() != QStringLiteral("dauer: 00:00:00"));

    click("btTimeStop");
    EXPECT_EQ(lineCount(), 1);
    EXPECT_NE(stored(id, "Ende"), 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("LastStart.txt"))));
}

// Other lines opened from the list while an entry runs (the list's own
// menu and gestures do not ask about the timer) never replace it; notes
// given to the running line itself, also after an import emptied the
// cache, stay when Stop ends it.
TEST_F(TimerTest, EditingLinesFromTheListLeavesTheRunningEntryToStop) {
    click("btTimeStart");
    const int running = lastId();
    const int other = AddEntry(*window->Vantrelo(), {QStringLiteral("Huber, Bernd"), QString(), TodayAt(9), 0});
    window->RefreshListDataset();
    ASSERT_TRUE(selectLine(other));
    page->lvVantrelo()->mnuEintragEditieren()->trigger();
    ASSERT_EQ(pageName(), QStringLiteral("tabEintrag"));
    EXPECT_EQ(PageOf<TEintragPage>(*window)->Eintrag()->ID(), other);
    control<QPlainTextEdit>("memEintragNotiz")->setPlainText(QStringLiteral("anderer Eintrag"));
    click("btEintragSpeichern");
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    EXPECT_EQ(page->CheckIn()->tabControlEingabeMode()->currentWidget(), timer);
    expectRunning(true);
    ASSERT_EQ(window->tabModeTimer()->RunningEntry()->ID(), running);

    window->Vantrelo()->Entries().Eintraege().Clear();
    ASSERT_TRUE(selectLine(running));
    prompter().queueInput(QStringLiteral("Platzrunde"));
    page->lvVantrelo()->mnuNotizErfassen()->trigger();
    EXPECT_EQ(column(running, "Notizen").toString(), QStringLiteral("Platzrunde"));
    click("btTimeStop");
    EXPECT_NE(stored(running, "Ende"), 0);
    EXPECT_EQ(column(running, "Notizen").toString(), QStringLiteral("Platzrunde"));
    EXPECT_EQ(stored(other, "Ende"), 0);
    EXPECT_EQ(column(other, "Notizen").toString(), QStringLiteral("anderer Eintrag"));
    EXPECT_EQ(lineCount(), 2);
}

// The running line deleted from the entry page: Stop does not bring it
// back, and the timer is idle again.
TEST_F(TimerTest, ALineDeletedWhileItRunsStaysDeleted) {
    click("btTimeStart");
    const int id = lastId();
    ASSERT_TRUE(selectLine(id));
    page->lvVantrelo()->mnuEintragEditieren()->trigger();
    prompter().queueAnswer(true);
    click("btDeleteEintrag");
    ASSERT_EQ(lineCount(), 0);
    click("btTimeStop");
    EXPECT_EQ(lineCount(), 0);
    expectRunning(false);
    EXPECT_FALSE(window->IsTimerRunning());
    EXPECT_FALSE(QFile::exists(lastStart()));
}

// The club of TimerTest; the program runs first in a process of its own.
class TimerAfterAKillTest : public TimerTest {
protected:
    bool StartsAtSetUp() const override { return false; }
};

// The program killed while an entry runs, in a process of its own: no
// destructor, no Stop, nothing written at the end. The next start of the
// same day offers to resume it and counts from its first start.
TEST_F(TimerAfterAKillTest, ARunningEntryIsResumedAfterTheProgramWasKilled) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTRELO_KILLED_TIMER_DIR"), dir());
    // A lock of its own: this process holds the program's lock.
    QTemporaryDir locks;
    env.insert(QStringLiteral("VANTRELO_LOCK_DIR"), locks.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KilledTimerProcess.StartsATimedEntryAndIsKilled")});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("LastStart.txt"))));
    int id = -1;
    TDateTime start = 0;
    {
        TVantrelo v;
        TSqlQuery q(v.DatabaseManager().Connection(), QStringLiteral("select ID, Start, Ende from tbVantrelo"));
        ASSERT_TRUE(q.next());
        id = q.value(0).toInt();
        start = VariantToDateTime(q.value(1));
        EXPECT_EQ(VariantToDateTime(q.value(2)), 0);
        EXPECT_FALSE(q.next());
    }

    prompter().queueAnswer(true);
    window = makeWindow();
    window->show();
    QTRY_COMPARE(prompter().questions().size(), 1);
    EXPECT_TRUE(prompter().questions().at(0).startsWith(QStringLiteral("Letzte Erfassung fortsetzen? (")));
    page = window->OverviewPage();
    timer = page->CheckIn()->tabModeTimer();
    ASSERT_NE(window->tabModeTimer()->RunningEntry(), nullptr);
    EXPECT_EQ(window->tabModeTimer()->RunningEntry()->ID(), id);
    EXPECT_EQ(window->tabModeTimer()->RunningEntry()->Start, start);
    expectRunning(true);
    EXPECT_EQ(page->CheckIn()->tabControlEingabeMode()->currentWidget(), timer);
    EXPECT_EQ(timer->DauerText(start + 65.0 / 86400), QStringLiteral("dauer: 00:01:05"));
    QTRY_VERIFY(timer->lbRunning()->text() != QStringLiteral("dauer: 00:00:00"));
    click("btTimeStop");
    EXPECT_NE(stored(id, "Ende"), 0);
    EXPECT_EQ(lineCount(), 1);
}

// The child of the test above: starts a timed entry in the logbook it is
// given and ends by a kill. Skipped in every other run.
TEST(KilledTimerProcess, StartsATimedEntryAndIsKilled) {
    const QString folder = qEnvironmentVariable("VANTRELO_KILLED_TIMER_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of ARunningEntryIsResumedAfterTheProgramWasKilled";
    ASSERT_TRUE(QDir::setCurrent(folder));
    auto* window = new TVantreloMainDlg();
    window->show();
    auto* overview = window->OverviewPage();
    overview->CheckIn()->tabControlEingabeMode()->setCurrentWidget(overview->CheckIn()->tabModeTimer());
    QTest::mouseClick(overview->CheckIn()->tabModeTimer()->btTimeStart(), Qt::LeftButton);
    ASSERT_TRUE(window->IsTimerRunning());
    QTest::qWait(600);
    ::raise(SIGKILL);
}
