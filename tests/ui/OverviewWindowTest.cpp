/*
 * Drives the main window's overview page with simulated taps, keys and drags and checks the rows,
 * the selection and the pages these reach. The club in OverviewWindowTest is the shared state:
 * today Berg holds Anna's open line at 10:00 and Bernd's open line at 9:00, Tal holds Anna's
 * closed line at 8:00, and one line lies a day earlier. The list shows these as five rows: a
 * header for Berg, Anna, Bernd, a header for Tal, Anna. Each test starts from that window once
 * WindowShown has taken the page and its list view.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/EntryStore.h"
#include "core/Settings.h"
#include "tests/ui/OverviewFixture.h"
#include "tests/ui/PageOf.h"
#include "tests/ui/WindowFixture.h"
#include "ui/entry/EintragPage.h"
#include "ui/overview/AuswahlStrip.h"
#include "ui/overview/CheckInActions.h"
#include "ui/overview/OverviewItemDelegate.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/OverviewListModel.h"
#include "ui/overview/OverviewPage.h"
#include "ui/overview/PeriodStrip.h"
#include "ui/overview/TimerTab.h"
#include "ui/widgets/Expander.h"
#include "ui/widgets/FilterPicker.h"
#include "ui/widgets/SubAuswahlManager.h"
#include "ui/window/MenuList.h"
#include "ui/window/Selection.h"
#include "ui/window/VantreloMain.h"

namespace {
// Builds the header text as OverviewRows gives it without its "H:" mark, e.g. "05.03.2025 Berg,
// Musterstadt" for berg.
QString TodayHeader(const QString& site) {
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" ") + site;
}
}  // namespace

// Two sites, two pilots, two models and some of today's lines; the last
// selection is Berg, Anna Meier and the Piper.
class OverviewWindowTest : public WindowFixture {
protected:
    void MakeClub(TClubBuilder& club) override {
        bergId = club.Site({.name = QStringLiteral("Berg"), .town = QStringLiteral("Musterstadt")});
        talId = club.Site({.name = QStringLiteral("Tal"), .town = QStringLiteral("Musterstadt")});
        annaId = club.Pilot({.name = QStringLiteral("Meier"), .firstName = QStringLiteral("Anna")});
        club.Pilot({.name = QStringLiteral("Huber"), .firstName = QStringLiteral("Bernd")});
        club.Model({.designation = QStringLiteral("Ka 8")});
        piperId = club.Model({.designation = QStringLiteral("Piper")});
        club.Select(bergId, annaId, piperId);
        // The fields are the pilot text, the site text, the start and an end; an end of 0 keeps
        // the line open, which the open-lines filter and the running timer test rely on.
        annaBergId = club.Line({QStringLiteral("Meier, Anna"), berg, TodayAt(10), 0});
        // The set fifth field makes this the line drawn with red text, row 2 in the list.
        club.Line({QStringLiteral("Huber, Bernd"), berg, TodayAt(9), 0, true});
        club.Line({QStringLiteral("Meier, Anna"), tal, TodayAt(8), TodayAt(8, 30)});
        // One day before today at noon, so it appears only once the period reaches back a day.
        club.Line({QStringLiteral("Gestern"), berg, TodayAt(12) - 1});
    }
    void WindowShown() override {
        page = window->OverviewPage();
        list = page->lvVantrelo();
    }

    QStringList Lines() const { return OverviewRows(*page->lvVantrelo()->ListModel()); }
    // visualRect is in viewport coordinates, so the centre can be passed straight to mouse events
    // on the viewport.
    QPoint RowCenter(int row) const { return list->visualRect(page->lvVantrelo()->ListModel()->index(row)).center(); }

    // Opens the filter pick list with a tap and taps one of its items.
    void TapFilter(int item) {
        // Each tap on the picker opens the pick list afresh; tapping an item toggles that filter,
        // as the test of the picker traces: item 0 the site, 1 the pilot, 2 open lines only.
        QTest::mouseClick(page->AuswahlStrip()->AuswahlFilterArt(), Qt::LeftButton);
        QListWidget* kinds = window->AuswahlManager()->ListBox();
        ASSERT_NE(kinds, nullptr);
        ASSERT_TRUE(kinds->isVisible());
        QTest::mouseClick(kinds->viewport(), Qt::LeftButton, {}, kinds->visualItemRect(kinds->item(item)).center());
    }

    // Sites show as name and town, the text of both the combo box and the headers.
    const QString berg = QStringLiteral("Berg, Musterstadt");
    const QString tal = QStringLiteral("Tal, Musterstadt");
    int bergId = -1, talId = -1, annaId = -1, piperId = -1, annaBergId = -1;
    TOverviewPage* page = nullptr;
    QListView* list = nullptr;
};

TEST_F(OverviewWindowTest, StartShowsTodayUnderHeadersWithTheLastSelection) {
    // Rows under a header come latest start first, so Anna at 10:00 stands above Bernd at 9:00.
    EXPECT_EQ(Lines(), QStringList({"H:" + TodayHeader(berg), "Meier, Anna", "Huber, Bernd", "H:" + TodayHeader(tal),
                                    "Meier, Anna"}));
    EXPECT_EQ(page->PeriodStrip()->deVonDatum()->date(), QDate::currentDate());
    EXPECT_EQ(page->PeriodStrip()->deBisDatum()->date(), QDate::currentDate());
    EXPECT_FALSE(page->PeriodStrip()->btHeute()->isVisible());

    EXPECT_EQ(page->AuswahlStrip()->cbGelaende()->currentText(), berg);
    EXPECT_EQ(window->GetSelectedOrtId(), bergId);
    ASSERT_NE(window->GetSelectedOrt(), nullptr);
    EXPECT_EQ(window->GetSelectedOrt()->OrtsName(), QStringLiteral("Berg"));
    ASSERT_NE(window->GetSelectedPilot(), nullptr);
    EXPECT_EQ(window->GetSelectedPilot()->SteuererID(), annaId);
    // The label carries the selected pilot's id, not the name.
    EXPECT_EQ(page->AuswahlStrip()->lbBezPilot()->text(), QStringLiteral("Pilot (%1):").arg(annaId));
    ASSERT_NE(window->GetSelectedModell(), nullptr);
    EXPECT_EQ(window->GetSelectedModell()->ID(), piperId);

    // The strip's controls stand in the window's selection expander.
    EXPECT_NE(window->AuswahlExpander()->findChild<QComboBox*>(QStringLiteral("cbGelaende")), nullptr);
    auto* guid = control<QLabel>("lbGeraeteGuid");
    ASSERT_NE(guid, nullptr);
    EXPECT_EQ(guid->text(), QStringLiteral("Export ID: ") + window->Vantrelo()->AppGuid());

    // Row 0 is the Berg header and row 5 lies past the five rows, so both give -1 like a negative
    // row.
    EXPECT_EQ(window->GetListItemId(1), annaBergId);
    EXPECT_EQ(window->GetListItemId(0), -1);
    EXPECT_EQ(window->GetListItemId(5), -1);
    EXPECT_EQ(window->GetListItemId(-1), -1);
    EXPECT_EQ(window->OverviewPage()->lvVantrelo()->GetListItemByIndex(5), nullptr);
    // ListItemIndexAt takes list coordinates, so the viewport point is mapped into the list first;
    // a point near the list's bottom edge is below every row and gives -1.
    EXPECT_EQ(window->OverviewPage()->lvVantrelo()->ListItemIndexAt(list->viewport()->mapTo(list, RowCenter(2))), 2);
    EXPECT_EQ(window->OverviewPage()->lvVantrelo()->ListItemIndexAt(QPoint(10, list->height() - 5)), -1);
}

TEST_F(OverviewWindowTest, FilterPickerSetsFiltersColourAndMark) {
    // The picker sits in the expander and can only be tapped while it is open and laid out.
    window->AuswahlExpander()->SetExpanded(true);
    QApplication::processEvents();
    TFilterPicker* picker = page->AuswahlStrip()->AuswahlFilterArt();
    ASSERT_TRUE(picker->isVisible());
    TapFilter(0);
    EXPECT_FALSE(window->AuswahlManager()->BackgroundLayout()->isVisible());
    EXPECT_TRUE(page->Filter().Ort);
    EXPECT_EQ(picker->FillColor(), QColor(0xFFB0E0E6));
    EXPECT_TRUE(picker->FilterMark()->isVisible());
    // With only the site filter on, Tal's line and its header drop out.
    EXPECT_EQ(Lines(), QStringList({"H:" + TodayHeader(berg), "Meier, Anna", "Huber, Bernd"}));

    // With the site filter on, choosing another site lists that site and is stored.
    page->AuswahlStrip()->cbGelaende()->setFocus();
    // Down moves from Berg to the next site, Tal; the change both selects it and writes it to the
    // settings.
    QTest::keyClick(page->AuswahlStrip()->cbGelaende(), Qt::Key_Down);
    EXPECT_EQ(window->GetSelectedOrtId(), talId);
    EXPECT_EQ(window->Vantrelo()->Settings().Integer(TIniKey::LastOrt), talId);
    EXPECT_EQ(Lines(), QStringList({"H:" + TodayHeader(tal), "Meier, Anna"}));

    TapFilter(0);
    // The first tap turns the site filter off and item 2 leaves only open lines, which are Berg's
    // two; Tal's closed line stays out though Tal is now selected.
    TapFilter(2);
    EXPECT_EQ(Lines(), QStringList({"H:" + TodayHeader(berg), "Meier, Anna", "Huber, Bernd"}));
    TapFilter(1);
    // Adding the pilot filter keeps Anna's open line only.
    EXPECT_EQ(Lines(), QStringList({"H:" + TodayHeader(berg), "Meier, Anna"}));
    TapFilter(1);
    // Both taps turn their filters off, so with no filter left the fill returns to the other
    // colour, the mark hides and all five rows come back.
    TapFilter(2);
    EXPECT_FALSE(page->Filter().hasFilter());
    EXPECT_EQ(picker->FillColor(), QColor(0xFFF0F8FF));
    EXPECT_FALSE(picker->FilterMark()->isVisible());
    EXPECT_EQ(Lines().size(), 5);
}

// A date is read once it is typed to its end (Enter, Tab, or the focus
// gone): the year 2024 typed key by key passes 2, 20 and 202 on the way,
// each before the start, and must not pull the end up to it meanwhile. A
// date is typed as people type it, with or without its dots.
TEST_F(OverviewWindowTest, APeriodTypedKeyByKeyActsWhenTheDateIsFinished) {
    QDateEdit* von = page->PeriodStrip()->deVonDatum();
    QDateEdit* bis = page->PeriodStrip()->deBisDatum();
    const struct {
        const char* what;
        QDateEdit* edit;
        const char* typed;
        Qt::Key finish;
        QDate von;
        QDate bis;
        // Tapped into its year, not reached by Tab.
        bool tap = false;
        // All of its text selected (Ctrl+A) before the date is typed.
        bool selectAll = false;
    } cases[] = {
        {"the end, Enter", bis, "31.12.2024", Qt::Key_Return, QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {"the end, Tab", bis, "30.06.2024", Qt::Key_Tab, QDate(2024, 1, 1), QDate(2024, 6, 30)},
        {"the start, Enter", von, "15.03.2024", Qt::Key_Return, QDate(2024, 3, 15), QDate(2024, 6, 30)},
        // A start after the end still pulls the end up, once it is typed.
        {"the start after the end", von, "01.02.2025", Qt::Key_Return, QDate(2025, 2, 1), QDate(2025, 2, 1)},
        {"a year of two digits", bis, "31.12.26", Qt::Key_Return, QDate(2024, 1, 1), QDate(2026, 12, 31)},
        {"a day and a month of one digit", bis, "3.2.2024", Qt::Key_Return, QDate(2024, 1, 1), QDate(2024, 2, 3)},
        {"digits alone", bis, "31122024", Qt::Key_Return, QDate(2024, 1, 1), QDate(2024, 12, 31)},
        // A tap anywhere into the edit starts the typing at the day.
        {"a tap into the year, then the date", bis, "30.09.2024", Qt::Key_Return, QDate(2024, 1, 1), QDate(2024, 9, 30),
         true},
        // Typing over the whole date begins with its day.
        {"all selected, then the date", bis, "01.08.2024", Qt::Key_Tab, QDate(2024, 1, 1), QDate(2024, 8, 1), false,
         true},
        {"a tap, all selected, then digits alone", bis, "02092024", Qt::Key_Return, QDate(2024, 1, 1),
         QDate(2024, 9, 2), true, true},
    };
    // The period starts as all of 2024; cases that type the start keep the end left by the case
    // before them, so the order of the cases matters.
    window->Selection().SetZeitraum(EncodeDateTime(QDate(2024, 1, 1)), EncodeDateTime(QDate(2024, 12, 31)));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.edit == bis)
            window->Selection().SetZeitraum(EncodeDateTime(QDate(2024, 1, 1)), EncodeDateTime(QDate(2024, 1, 1)));
        QList<QPair<QDate, QDate>> periods;
        // Records every period the selection sends until the finish key, so a change sent
        // mid-typing shows up as a non-empty list.
        const QMetaObject::Connection watch = QObject::connect(&window->Selection(), &TSelection::ZeitraumChanged, [&] {
            periods.append({DateOf(window->Selection().VonDatum()), DateOf(window->Selection().BisDatum())});
        });
        if (c.tap) {
            // Focus starts in the start edit so that the tap is what brings focus into the edit
            // under test, and lands two thirds in, within the year.
            von->setFocus(Qt::TabFocusReason);
            auto* text = c.edit->findChild<QLineEdit*>();
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() * 2 / 3, text->height() / 2));
            QApplication::processEvents();
            ASSERT_TRUE(c.edit->hasFocus());
        } else {
            // As Tab leaves it: the day chosen, to be typed over.
            c.edit->setFocus(Qt::TabFocusReason);
            // Tab focus alone may not choose the day section, so it is chosen as Tab would leave
            // it.
            c.edit->setSelectedSection(QDateTimeEdit::DaySection);
        }
        if (c.selectAll) {
            QTest::keyClick(c.edit, Qt::Key_A, Qt::ControlModifier);
            // The selection must cover the whole text, or typing over it would not start at the
            // day.
            ASSERT_EQ(c.edit->findChild<QLineEdit*>()->selectedText(), c.edit->text());
        }
        for (const char* key = c.typed; *key; ++key) QTest::keyClick(c.edit, *key);
        // Every key before the finish key must leave the period alone; for 2024 the partial years
        // would each lie before the start and pull the end.
        EXPECT_TRUE(periods.isEmpty()) << "read while typed: " << periods.size();
        QTest::keyClick(c.edit, c.finish);
        QObject::disconnect(watch);
        // The finish key must send the period at least once; only the last one counts.
        ASSERT_FALSE(periods.isEmpty());
        EXPECT_EQ(periods.last(), qMakePair(c.von, c.bis));
        EXPECT_EQ(von->date(), c.von);
        EXPECT_EQ(bis->date(), c.bis);
    }
}

TEST_F(OverviewWindowTest, PeriodEditsPullTheToDateAndShowTheTodayButton) {
    const QDate today = QDate::currentDate();
    QDateEdit* von = page->PeriodStrip()->deVonDatum();
    von->setFocus();
    // Down on the day section steps the start back by one day.
    von->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(von, Qt::Key_Down);
    EXPECT_EQ(von->date(), today.addDays(-1));
    EXPECT_TRUE(page->PeriodStrip()->btHeute()->isVisible());
    // Five rows of today plus a header and the line of the day before.
    EXPECT_EQ(Lines().size(), 7);  // yesterday's line under its own header

    QTest::keyClick(von, Qt::Key_Up);
    QTest::keyClick(von, Qt::Key_Up);
    // Two steps up put the start on tomorrow, after the end, so the end is pulled up with it and
    // no line falls in the period.
    EXPECT_EQ(page->PeriodStrip()->deBisDatum()->date(), today.addDays(1));
    EXPECT_TRUE(Lines().isEmpty());

    QTest::mouseClick(page->PeriodStrip()->btHeute(), Qt::LeftButton);
    EXPECT_EQ(von->date(), today);
    EXPECT_EQ(page->PeriodStrip()->deBisDatum()->date(), today);
    EXPECT_FALSE(page->PeriodStrip()->btHeute()->isVisible());
    EXPECT_EQ(Lines().size(), 5);

    // Away from the overview the edits leave the list alone.
    window->Pages()->setCurrentIndex(1);
    von->setDate(today.addDays(-1));
    EXPECT_EQ(Lines().size(), 5);
}

TEST_F(OverviewWindowTest, LongTapEditsTheLineAndDoubleTapOpensTheReducedMenu) {
    QSignalSpy longTaps(page, &TOverviewPage::lvVantreloLongTap);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowCenter(1));
    // Held until the hold fires, however long a loaded machine takes to get there.
    longTaps.wait(QApplication::styleHints()->mousePressAndHoldInterval() + 30000);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, RowCenter(1));
    EXPECT_EQ(longTaps.count(), 1);
    // The held row becomes current before its line opens for editing.
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_EQ(window->Pages()->currentWidget()->objectName(), QStringLiteral("tabEintrag"));
    ASSERT_NE(PageOf<TEintragPage>(*window)->Eintrag(), nullptr);
    EXPECT_EQ(PageOf<TEintragPage>(*window)->Eintrag()->ID(), annaBergId);

    window->ShowUebersicht();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCenter(2));
    EXPECT_EQ(longTaps.count(), 1);  // a short tap only selects
    QWidget* menu = window->findChild<QWidget*>(QStringLiteral("lbMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isVisible());
    // Both clicks must land on the same row to count as a double tap.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCenter(2));
    EXPECT_TRUE(menu->isVisible());
}

// Editing another entry while a timed entry runs, by whichever way, opens
// that entry and leaves the running one as it was.
TEST_F(OverviewWindowTest, EditingFromTheListNeverReplacesTheRunningEntry) {
    TVantreloEintragPtr running = window->Vantrelo()->Entries().GetEintrag(annaBergId);
    // The running entry is written to the recovery file and the queued yes answers the prompt on
    // FormShow, which starts the timer with that entry again.
    writeFile(window->Vantrelo()->JsonFileName(), running->AsJson().toUtf8());
    prompter().queueAnswer(true);
    window->FormShow();
    ASSERT_TRUE(window->IsTimerRunning());
    ASSERT_EQ(window->tabModeTimer()->RunningEntry(), running);
    TTimerTab* timer = page->CheckIn()->tabModeTimer();
    const QString startShown = timer->lbStartTime()->text();
    EXPECT_EQ(startShown, running->StartAsString(true));

    // Row 2 is Bernd's line, another entry than the running one.
    const int other = window->GetListItemId(2);
    ASSERT_NE(other, annaBergId);
    const struct {
        const char* way;
        std::function<void()> edit;
    } ways[] = {
        {"long tap",
         [&] {
             QSignalSpy held(page, &TOverviewPage::lvVantreloLongTap);
             QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowCenter(2));
             held.wait(QApplication::styleHints()->mousePressAndHoldInterval() + 30000);
             QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, RowCenter(2));
         }},
        {"reduced menu",
         [&] {
             // The menu and the context action act on the current row, so it is set first.
             list->setCurrentIndex(page->lvVantrelo()->ListModel()->index(2));
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCenter(2));
             QTest::mouseClick(window->MenuList()->findChild<QPushButton*>(QStringLiteral("lbMenuEintragEdit")),
                               Qt::LeftButton);
         }},
        {"context menu",
         [&] {
             list->setCurrentIndex(page->lvVantrelo()->ListModel()->index(2));
             page->lvVantrelo()->mnuEintragEditieren()->trigger();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        way.edit();
        EXPECT_EQ(window->Pages()->currentWidget()->objectName(), QStringLiteral("tabEintrag"));
        ASSERT_NE(PageOf<TEintragPage>(*window)->Eintrag(), nullptr);
        EXPECT_EQ(PageOf<TEintragPage>(*window)->Eintrag()->ID(), other);
        EXPECT_EQ(window->tabModeTimer()->RunningEntry(), running);
        EXPECT_TRUE(window->IsTimerRunning());

        // Going back must show the timer tab again with the same start time, so the edit left the
        // running entry untouched.
        window->btZurueckClick();
        EXPECT_EQ(page->CheckIn()->tabControlEingabeMode()->currentWidget(), timer);
        EXPECT_EQ(timer->lbStartTime()->text(), startShown);
    }
    // The running entry's own row and its recovery file stay as they were.
    EXPECT_EQ(window->Vantrelo()->Entries().GetEintrag(annaBergId)->Ende, 0);
    EXPECT_TRUE(QFile::exists(window->Vantrelo()->JsonFileName()));
    // Stops the timer the test started so it does not run on past the test.
    window->tabModeTimer()->Timer1()->stop();
}

TEST_F(OverviewWindowTest, RightButtonOpensTheEntryMenuOnALineOnly) {
    QMenu* popup = page->lvVantrelo()->MousePopUp();
    // Row 4 is Anna's line at Tal; the right press makes it current as well.
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, RowCenter(4));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(page->lvVantrelo()->mnuEintragEditieren()->isVisible());
    EXPECT_TRUE(page->lvVantrelo()->mnuNotizErfassen()->isVisible());
    EXPECT_FALSE(page->lvVantrelo()->mnuFtpDownload()->isVisible());  // no server account
    EXPECT_EQ(list->currentIndex().row(), 4);
    popup->hide();

    // Below the lines, without a server account, nothing opens.
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, QPoint(20, list->viewport()->height() - 5));
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(OverviewWindowTest, PullAtTheTopStartsTheRefreshUntilItIsStopped) {
    auto pull = [this] {
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
        QTest::mouseMove(list->viewport(), QPoint(40, 40));
        // Moves past the pull distance from the press point, far enough to count as a pull.
        QTest::mouseMove(list->viewport(), QPoint(40, 10 + TOverviewList::kPullDistance + 10));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(40, 10 + TOverviewList::kPullDistance + 10));
    };
    // Without an account the import page stops the indicator at once.
    pull();
    EXPECT_FALSE(page->lvVantrelo()->IsPullRefreshing());
    // Nobody takes the work: the indicator does not keep running either.
    QObject::disconnect(page, &TOverviewPage::lvVantreloPullRefresh, nullptr, nullptr);
    pull();
    EXPECT_FALSE(page->lvVantrelo()->IsPullRefreshing());

    // The gesture alone, with a listener that lets the indicator run.
    QSignalSpy pulls(page, &TOverviewPage::lvVantreloPullRefresh);
    pull();
    EXPECT_EQ(pulls.count(), 1);
    EXPECT_TRUE(page->lvVantrelo()->PullRefreshIndicator()->isVisible());
    // A pull while the indicator runs sends no further signal.
    pull();  // no second start while one runs
    EXPECT_EQ(pulls.count(), 1);
    page->StopPullRefresh();
    EXPECT_FALSE(page->lvVantrelo()->IsPullRefreshing());

    // A short drag is a tap, not a pull.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    // Moved 20 pixels, which the list must treat as a tap.
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(pulls.count(), 1);
}

TEST_F(OverviewWindowTest, FlightDirectorLinesShowTheirTextInRed) {
    const QImage image = list->viewport()->grab().toImage();
    auto redIn = [&](int row) {
        const QRect r = list->visualRect(page->lvVantrelo()->ListModel()->index(row));
        // The lower half of the row from the delegate's text start over its text width.
        const QRect modell(r.left() + TOverviewItemDelegate::kTextX, r.top() + r.height() / 2,
                           TOverviewItemDelegate::TextWidth(r.width()), r.height() / 2);
        int red = 0;
        for (int y = modell.top(); y <= modell.bottom(); ++y)
            for (int x = modell.left(); x <= modell.right(); ++x) {
                // Image pixels are scaled by the device pixel ratio, so logical points are
                // multiplied before reading.
                const QColor c = image.pixelColor(x * image.devicePixelRatio(), y * image.devicePixelRatio());
                // Counts clearly red pixels; anti-aliased edges of dark text stay below the red
                // bound.
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        return red;
    };
    // Row 2 is the line with the fifth field set; Anna's row 1 must show none.
    EXPECT_GT(redIn(2), 0);
    EXPECT_EQ(redIn(1), 0);
}

TEST_F(OverviewWindowTest, SavesRefreshTheListAndRefillsAskForANewModelList) {
    // The line is current where the keyboard is: in the list.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentIndex(page->lvVantrelo()->ListModel()->index(2));
    const int selected = window->GetListItemId(2);
    AddEntry(*window->Vantrelo(), {QStringLiteral("Neu"), berg, TodayAt(11)});
    window->RefreshListDataset();
    // The new line at 11:00 is the latest at Berg and takes row 1.
    EXPECT_EQ(Lines().at(1), QStringLiteral("Neu"));
    // The current row follows the entry's id, not its row number: the selected line moved from row
    // 2 to row 3.
    EXPECT_EQ(window->GetListItemId(list->currentIndex().row()), selected);

    // Cleared first, so only the refill can set it again.
    window->AuswahlManager()->setMustReinitModelle(false);
    const int zlinId = AddModell(*window->Vantrelo(), QStringLiteral("Zlin"));
    window->FillAuswahlCombos();
    EXPECT_TRUE(window->AuswahlManager()->MustReinitModelle());
    // Ka 8, Piper and the new Zlin plus one more item.
    EXPECT_EQ(page->AuswahlStrip()->cbModell()->count(), 4);
    // Saving a model makes it the last used one.
    ASSERT_NE(window->GetSelectedModell(), nullptr);
    EXPECT_EQ(window->GetSelectedModell()->ID(), zlinId);
}
