// What a screen reader hears as the focus moves: every control the focus
// reaches is told to AT-SPI at once, with what the accessibility interface
// says of it. A control hidden or drawn nowhere, or a line made current
// while the focus is elsewhere, is heard all the same; none may be.

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTest>

#include "tests/ui/EntryWindowFixture.h"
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

// A line chosen in the list, then a check-in by "Anmelden" and its save:
// back on the overview the focus is not in the list, so no line is current
// and none reads as focused. Once the focus comes into the list, the line
// chosen before is the current one again.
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

    control("btAnmelden")->setFocus(Qt::TabFocusReason);
    click("btAnmelden");
    click("btEintragSpeichern");
    ASSERT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    ASSERT_FALSE(list->hasFocus());
    EXPECT_FALSE(list->currentIndex().isValid());
    EXPECT_EQ(focusedLines(), QStringList());

    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(window->GetListItemId(list->currentIndex().row()), chosen);
    EXPECT_EQ(focusedLines().size(), 1);
}
