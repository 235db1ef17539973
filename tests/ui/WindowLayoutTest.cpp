// The window at a usable size: it opens portrait, never narrower than its
// widest page needs in any language and never larger than the screen; the
// pages and the menu scroll on a short screen; every touch target is a
// finger high.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>

#include "core/Settings.h"
#include "lang/SprachenLib.h"
#include "tests/ui/WindowFixture.h"
#include "ui/overview/CheckInActions.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/OverviewPage.h"
#include "ui/widgets/TouchStyle.h"
#include "ui/window/MenuList.h"

namespace {
// The controls the program names itself (Qt's inner parts have no name or a "qt_" one).
bool isOwnControl(const QWidget* w) {
    // Only named controls count, and not Qt's own parts with the qt_ prefix.
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
}

// Controls of the page that are cut off: narrower or lower than they need.
QStringList clippedControls(QWidget* page) {
    QStringList clipped;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // Hidden controls and Qt's inner parts are skipped; every other control is held to its
        // minimum size hint.
        if (!isOwnControl(w) || !w->isVisibleTo(page))
            continue;
        const QSize need = w->minimumSizeHint();
        // Either dimension short counts. A 100x20 control that needs 120x20 yields "name 100x20 <
        // 120x20".
        if (w->width() < need.width() || w->height() < need.height())
            clipped << QStringLiteral("%1 %2x%3 < %4x%5")
                           .arg(w->objectName())
                           .arg(w->width())
                           .arg(w->height())
                           .arg(need.width())
                           .arg(need.height());
    }
    return clipped;
}
}  // namespace

// The window of the small club, made by each test at the size it starts with.
class WindowLayoutTest : public WindowFixture {
protected:
    // False, so each test makes its window itself after setting up what it needs.
    bool StartsAtSetUp() const override { return false; }
    // The screen's available area, without the space the system reserves for panels.
    static QSize available(const QWidget& shown) { return shown.screen()->availableGeometry().size(); }
};

TEST_F(WindowLayoutTest, OpensPortraitWithinTheScreenAndEveryPageFitsInEveryLanguage) {
    // The language goes into the settings through a separate TVantrelo that ends before the window
    // is made, so the window reads it at start.
    for (const TAppLanguage language : {TAppLanguage::de, TAppLanguage::en, TAppLanguage::es, TAppLanguage::it,
                                        TAppLanguage::ca, TAppLanguage::custom}) {
        SCOPED_TRACE(int(language));
        {
            TVantrelo vantrelo;
            vantrelo.Settings().setValue(TIniKey::Sprache, int(language));
        }
        // The manager is set to German first, so any other language must come from the stored
        // setting.
        GetSprachmanager().SetLanguage(TAppLanguage::de);
        window = makeWindow();
        const QSize start = window->size();
        // The start size is 480x800, grown to the minimum hint, then cut to the screen. A 520x600
        // hint on a 1920x1040 screen gives 520x800; on a 1366x700 screen it gives 520x700.
        EXPECT_EQ(start, QSize(480, 800).expandedTo(window->minimumSizeHint()).boundedTo(available(*window)));
        EXPECT_GE(start.width(), window->minimumSizeHint().width());
        window->show();
        QStackedWidget* pages = window->Pages();
        for (int i = 0; i < pages->count(); ++i) {
            window->ShowPage(pages->widget(i));
            // Pending layout events run first, so each page is measured at the size it is shown
            // with.
            QCoreApplication::processEvents();
            const QStringList clipped = clippedControls(pages->widget(i));
            EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral(", ")).toStdString();
        }
        // However far the window is made narrower, no page is cut off.
        window->resize(100, start.height());
        QCoreApplication::processEvents();
        // A resize to 100 must be held back by the window's own minimum, at no less than the
        // widest page needs.
        EXPECT_GE(window->width(), pages->minimumSizeHint().width());
        window.reset();
    }
}

TEST_F(WindowLayoutTest, OnAShortScreenThePagesScroll) {
    window = makeWindow();
    window->show();
    // 320 high is shorter than the overview's content, so the scroll area must gain a range.
    window->resize(window->width(), 320);
    QCoreApplication::processEvents();
    QScrollArea* scroll = window->ScrollBox();
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    QWidget* lowest = window->OverviewPage()->CheckIn()->btPilotAbmelden();
    scroll->ensureWidgetVisible(lowest);
    // The button's rectangle in viewport coordinates; contains checks that all of it is visible
    // after the scroll.
    const QRect shown(lowest->mapTo(scroll->viewport(), QPoint(0, 0)), lowest->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown));
}

TEST_F(WindowLayoutTest, EveryMenuItemIsReachableAtTheSmallestSize) {
    window = makeWindow();
    window->show();
    // expandedTo keeps a zero minimum from resizing the window to nothing.
    window->resize(window->minimumSize().expandedTo(QSize(1, 1)));
    QCoreApplication::processEvents();
    window->btMenuClick();
    TMenuList* menu = window->MenuList();
    ASSERT_TRUE(menu->isVisible());
    // The opened menu must lie wholly inside the window at this size.
    EXPECT_TRUE(window->rect().contains(menu->geometry())) << menu->geometry().height() << " " << window->height();

    QPushButton* last = menu->findChild<QPushButton*>(QStringLiteral("lbMenuZurueck"));
    menu->ItemArea()->ensureWidgetVisible(last);
    const QRect shown(last->mapTo(window.get(), QPoint(0, 0)), last->size());
    ASSERT_TRUE(window->rect().contains(shown));
    // The menu is opened again from another page, so its last item must close it and bring back
    // the overview.
    window->ShowPage(window->PageByName(QStringLiteral("tabLizenzInfo")));
    window->btMenuClick();
    menu->ItemArea()->ensureWidgetVisible(last);
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
}

TEST_F(WindowLayoutTest, TouchTargetsAreAFingerHighAndTheWindowHasItsIcon) {
    // The touch style is installed before the window is made, so its controls take the style's
    // sizes.
    InstallTouchStyle();
    window = makeWindow();
    window->show();
    window->btMenuClick();
    QCoreApplication::processEvents();
    QStringList low;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // QDateEdit derives from QDateTimeEdit, so date fields count as targets too.
        const bool target =
            qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateTimeEdit*>(w);
        // What a layout gives the control at the least.
        if (target && isOwnControl(w) &&
            w->sizeHint().expandedTo(w->minimumSize()).height() < TTouchStyle::kMinTouchHeight)
            low << w->objectName();
    }
    EXPECT_TRUE(low.isEmpty()) << low.join(QStringLiteral(", ")).toStdString();
    QMenu* popup = window->OverviewPage()->lvVantrelo()->MousePopUp();
    // The popup is polished first so that actionGeometry reflects the touch style.
    popup->ensurePolished();
    for (QAction* action : popup->actions())
        EXPECT_GE(popup->actionGeometry(action).height(), TTouchStyle::kMinTouchHeight)
            << action->objectName().toStdString();

    EXPECT_FALSE(window->windowIcon().isNull());
    auto* logo = window->ToolBar()->findChild<QLabel*>(QStringLiteral("ImageLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->pixmap().isNull());
}
