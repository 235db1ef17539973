// What a screen reader hears as the focus moves: every control the focus
// reaches is told to AT-SPI at once, with what the accessibility interface
// says of it. A control hidden or drawn nowhere, or a line made current
// while the focus is elsewhere, is heard all the same; none may be.

#include <QAccessible>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <utility>

#include "tests/ui/EntryWindowFixture.h"
#include "ui/overview/CheckInActions.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/OverviewPage.h"

namespace {

class FocusHeardTest : public EntryWindowTest {
protected:
    void WindowShown() override {
        EntryWindowTest::WindowShown();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QObject::connect(qApp, &QApplication::focusChanged, window.get(), [this](QWidget*, QWidget* now) {
            if (now)
                fFocused << now;
        });
    }

    // The controls the focus went to since the last call, by name, as a
    // screen reader finds them when it asks: one no longer shown on the
    // screen (hidden, or of no size) is marked so.
    QStringList heard() {
        QCoreApplication::processEvents();
        QStringList names;
        for (const QPointer<QWidget>& w : std::as_const(fFocused)) {
            if (!w)
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            const bool shown = iface && !iface->state().invisible && !iface->rect().isEmpty();
            names << w->objectName() + (shown ? QString() : QStringLiteral(" (not shown)"));
        }
        fFocused.clear();
        return names;
    }

    QList<QPointer<QWidget>> fFocused;
};

}  // namespace

// Space on "Menü" puts the focus on the first item the menu shows; the
// reduced menu of a double-tapped line on its first one. No hidden item is
// passed on the way.
TEST_F(FocusHeardTest, TheMenuOpensOnTheFirstItemItShows) {
    QWidget* menu = control("btMenu");
    menu->setFocus(Qt::TabFocusReason);
    heard();
    QTest::keyClick(menu, Qt::Key_Space);
    EXPECT_EQ(heard(), QStringList{QStringLiteral("lbMenuGelaende")});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(heard(), QStringList{QStringLiteral("btMenu")});

    // The first tap of a double tap puts the focus into the list.
    page->lvVantrelo()->setFocus(Qt::MouseFocusReason);
    heard();
    QWidget* list = page->lvVantrelo()->viewport();
    QTest::mouseDClick(list, Qt::LeftButton, {}, list->rect().center());
    EXPECT_EQ(heard(), QStringList{QStringLiteral("lbMenuEintragEdit")});
}

// A line chosen in the list, then "Abmelden": the list is read anew while
// the focus is on the button, so no line is current and none reads as
// focused. Once the focus comes into the list, the line chosen before is
// the current one again.
TEST_F(FocusHeardTest, ALineIsCurrentOnlyWhereTheFocusIsInTheList) {
    const int chosen = AddEntry(*window->Vantrelo(), {QStringLiteral("Huber, Bernd"), QString(), TodayAt(8), 0});
    AddEntry(*window->Vantrelo(), {QStringLiteral("Huber, Bernd"), QString(), TodayAt(7), TodayAt(7, 30)});
    window->RefreshEintragListe(Today(), 0);
    TOverviewList* list = page->lvVantrelo();
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(selectLine(chosen));
    // The lines that read as focused. Without a screen reader no event of
    // the list's reading tells its interface to forget its lines: it is
    // made anew, as the bridge would have it.
    const auto focusedLines = [list] {
        QStringList lines;
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(list)));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
        for (int i = 0; i < iface->childCount(); ++i)
            if (QAccessibleInterface* cell = iface->child(i); cell && cell->state().focused)
                lines << cell->text(QAccessible::Name);
        return lines;
    };
    ASSERT_EQ(focusedLines().size(), 1);

    prompter().queueAnswer(true);
    click("btPilotAbmelden");
    ASSERT_EQ(prompter().messages().size(), 1);
    ASSERT_FALSE(list->hasFocus());
    EXPECT_FALSE(list->currentIndex().isValid());
    EXPECT_EQ(focusedLines(), QStringList());

    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(window->GetListItemId(list->currentIndex().row()), chosen);
    EXPECT_EQ(focusedLines().size(), 1);
}

// Each way back lands on one control, the one a member acts on next, and
// passes none on its way: the overview left from a check-out button or a
// control no longer shown gives the focus to its list; back from the pad,
// the pilot's "Speichern".
TEST_F(FocusHeardTest, TheFocusLandsOnTheControlAMemberActsOnNext) {
    auto* modes = page->CheckIn()->tabControlEingabeMode();
    // The flight director's end, hidden once the timer mode has been switched.
    modes->setCurrentWidget(page->CheckIn()->tabModeFlugleiter());
    control("imgFlugleiterEnde")->setFocus(Qt::TabFocusReason);
    clickMenu("lbMenuAppEinstellungen");
    QWidget* timerMode = control("SwitchTimermodus");
    timerMode->setFocus(Qt::TabFocusReason);
    QTest::keyClick(timerMode, Qt::Key_Space);
    heard();
    QTest::keyClick(timerMode, Qt::Key_Escape);
    EXPECT_EQ(heard(), QStringList{QStringLiteral("lvVantrelo")});

    // A model saved, then Escape, after the menu was opened from "Abmelden".
    control("btPilotAbmelden")->setFocus(Qt::TabFocusReason);
    clickMenu("lbMenuModell");
    auto* kanal = control<QLineEdit>("edKanal");
    kanal->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(kanal, QStringLiteral("1"));
    click("btModellSpeichern");
    heard();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(heard(), QStringList{QStringLiteral("lvVantrelo")});

    // Back from the pad.
    clickMenu("lbMenuPiloten");
    click("btUnterschrift");
    QWidget* zurueck = control("btUnterschriftZurueck");
    zurueck->setFocus(Qt::TabFocusReason);
    heard();
    QTest::keyClick(zurueck, Qt::Key_Space);
    EXPECT_EQ(heard(), QStringList{QStringLiteral("btPilotSpeichern")});
}

// The first Down in a list that has just got the focus goes to its first
// line, never to the day's header above it, where Enter would do nothing;
// Down and Up pass the headers by, and Up from the first line stays there.
TEST_F(FocusHeardTest, TheCursorOfTheListStopsOnLinesOnly) {
    const TDateTime yesterday = Today() - 1;
    for (const int hour : {8, 9})
        AddEntry(*window->Vantrelo(), {QStringLiteral("Huber, Bernd"), QString(), TodayAt(hour), 0});
    AddEntry(*window->Vantrelo(), {QStringLiteral("Huber, Bernd"), QString(), yesterday + 10.0 / 24, 0});
    window->RefreshEintragListe(yesterday, Today());
    TOverviewList* list = page->lvVantrelo();
    ASSERT_EQ(list->model()->rowCount(), 5);  // two days, each under its header
    const auto current = [list] { return list->currentIndex().row(); };
    list->setFocus(Qt::TabFocusReason);
    for (const auto& [key, row] : {std::pair{Qt::Key_Down, 1},
                                   {Qt::Key_Down, 2},
                                   {Qt::Key_Down, 4},
                                   {Qt::Key_Up, 2},
                                   {Qt::Key_Up, 1},
                                   {Qt::Key_Up, 1}}) {
        QTest::keyClick(list, key);
        EXPECT_EQ(current(), row);
    }
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(pageName(), QStringLiteral("tabEintrag"));
}

// Alt+Down and F4 on the entry's day open its calendar, as on a picker,
// and leave the day as it was; Escape closes the calendar only.
TEST_F(FocusHeardTest, TheDayOpensItsCalendarFromTheKeyboard) {
    click("btAnmelden");
    auto* day = control<QDateEdit>("deEintragDatum");
    const QDate shown = day->date();
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Down, Qt::AltModifier}, {Qt::Key_F4, Qt::NoModifier}}) {
        SCOPED_TRACE(key);
        day->setFocus(Qt::TabFocusReason);
        QTest::keyClick(day, key, modifiers);
        QWidget* calendar = QApplication::activePopupWidget();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(day->date(), shown);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : calendar, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(pageName(), QStringLiteral("tabEintrag"));
    }
}
