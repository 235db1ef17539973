// The window used with the keyboard alone: Tab follows the screen on every
// page, the pick lists open, move and choose by keys, the menu has the
// keyboard to itself while it is open, and Escape closes the innermost
// thing open before it leads back.

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "core/VantreloDB_Lib.h"
#include "lang/Translate.h"
#include "tests/ui/AllPagesAllLanguages.h"
#include "tests/ui/PageOf.h"
#include "ui/entry/EintragPage.h"
#include "ui/masterdata/ModellPage.h"
#include "ui/overview/AuswahlStrip.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/OverviewListModel.h"
#include "ui/overview/OverviewPage.h"
#include "ui/settings/BemerkungstextePage.h"
#include "ui/widgets/Expander.h"
#include "ui/widgets/SubAuswahlManager.h"
#include "ui/window/MenuList.h"

namespace {

// A control Tab stops at: it takes focus by Tab, is shown and enabled, and
// passes the focus on to no other widget.
bool IsTabStop(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled() && !w->focusProxy();
}

// A control that acts or takes input, whether it takes the focus or not.
bool IsInput(const QWidget* w) {
    if (!w->isVisible() || !w->isEnabled() || InsideCombo(w) ||
        qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTabBar*>(w) || w->objectName() == QLatin1String("AuswahlFilterArt");
}

// Every input and Tab stop below root, in no particular order.
QList<QWidget*> TabStops(const QWidget* root) {
    QList<QWidget*> stops;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (IsTabStop(w) || IsInput(w))
            stops << w;
    return stops;
}

QRect ScreenRect(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// a stands wholly above b, or beside it on its left.
bool StandsBefore(const QRect& a, const QRect& b) {
    if (a.bottom() < b.top())
        return true;
    const bool sameRow = a.top() <= b.bottom() && b.top() <= a.bottom();
    return sameRow && a.right() < b.left();
}

QString Describe(const QWidget* w) {
    const QRect r = ScreenRect(w);
    return QStringLiteral("%1 (%2,%3 %4x%5)")
        .arg(w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

QString Describe(const QList<QWidget*>& widgets) {
    QStringList names;
    for (const QWidget* w : widgets) names << Describe(w);
    return names.join(QStringLiteral("\n  "));
}

// Where the focus stands after each Tab, from start once around the window.
// A date edit takes a few Tabs for its day, month and year; a control that
// keeps Tab for good ends the chain there.
QList<QWidget*> TabChain(QWidget* start, int limit = 200) {
    start->setFocus(Qt::TabFocusReason);
    QList<QWidget*> chain;
    QWidget* at = QApplication::focusWidget();
    for (int i = 0; i < limit && at; ++i) {
        if (chain.isEmpty() || chain.last() != at)
            chain << at;
        int tabs = 0;
        QWidget* next = at;
        while (next == at && tabs++ < 5) {
            QTest::keyClick(at, Qt::Key_Tab);
            next = QApplication::focusWidget();
        }
        if (next == at || next == chain.first())
            break;
        at = next;
    }
    return chain;
}

// Of a group of radio buttons Tab stops at the one checked; the arrows
// move in the group. A table's header is read and moved through with its
// table.
bool ReachedAsGroup(const QWidget* w, const QList<QWidget*>& reached) {
    if (const auto* header = qobject_cast<const QHeaderView*>(w))
        return reached.contains(header->parentWidget());
    const auto* radio = qobject_cast<const QRadioButton*>(w);
    if (!radio || !radio->autoExclusive())
        return false;
    for (const QWidget* other : reached)
        if (qobject_cast<const QRadioButton*>(other) && other->parentWidget() == w->parentWidget())
            return true;
    return false;
}

// What is wrong with the order of chain: each pair where a later stop
// stands before an earlier one on the screen.
QStringList OrderFaults(const QList<QWidget*>& chain) {
    QStringList faults;
    for (int i = 0; i < chain.size(); ++i)
        for (int j = i + 1; j < chain.size(); ++j)
            if (StandsBefore(ScreenRect(chain[j]), ScreenRect(chain[i])))
                faults << Describe(chain[j]) + QStringLiteral(" after ") + Describe(chain[i]);
    return faults;
}

class KeyboardTest : public AllPagesAllLanguagesTest {
protected:
    void WindowShown() override {
        AllPagesAllLanguagesTest::WindowShown();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The details of the entry page show only for an entry.
    void OpenEntry() { ASSERT_TRUE(PageOf<TEintragPage>(*window)->NewEditEintrag(-1, false)); }
};

// On every page Tab goes once around the window, from the tool bar down,
// stopping at every control of the page in the order of the screen.
TEST_P(KeyboardTest, TabFollowsTheScreenOnEveryPage) {
    OpenEntry();
    ForEachPage([&](QWidget* page) {
        const QList<QWidget*> chain = TabChain(control<QToolButton>("btMenu"));
        // The overview's selection strip stands in the window's expander above it.
        QList<const QWidget*> areas{page};
        if (page == window->OverviewPage())
            areas << window->OverviewPage()->AuswahlStrip();
        QList<QWidget*> onPage;
        for (QWidget* w : chain)
            for (const QWidget* area : areas)
                if (area->isAncestorOf(w))
                    onPage << w;
        QList<QWidget*> missing;
        for (const QWidget* area : areas)
            for (QWidget* w : TabStops(area))
                if (!onPage.contains(w) && !ReachedAsGroup(w, onPage))
                    missing << w;
        EXPECT_TRUE(missing.isEmpty()) << "not reached:\n  " << Describe(missing).toStdString();
        const QStringList faults = OrderFaults(chain);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString() << "\nchain:\n  "
                                      << Describe(chain).toStdString();
    });
}

// Each pick list opens by every key of its opener, moves with the arrows,
// takes its choice with Enter (the model choice checks with Space), and
// gives the focus back to its opener.
struct OpenKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const OpenKey kOpenKeys[] = {
    {"Enter", Qt::Key_Return, Qt::NoModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},
    {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
};

TEST_P(KeyboardTest, FilterAndRemarkListsOpenAndChooseByKeys) {
    window->AuswahlExpander()->SetExpanded(true);
    QWidget* filter = control("AuswahlFilterArt");
    for (const OpenKey& open : kOpenKeys) {
        SCOPED_TRACE(open.name);
        const bool pilotBefore = window->Selection().Filter().Pilot;
        filter->setFocus(Qt::TabFocusReason);
        QTest::keyClick(filter, open.key, open.modifiers);
        TSubAuswahlManager* manager = window->AuswahlManager();
        ASSERT_TRUE(manager->IsOpen());
        QListWidget* list = manager->ListBox();
        ASSERT_EQ(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(manager->IsOpen());
        EXPECT_EQ(window->Selection().Filter().Pilot, !pilotBefore);
        EXPECT_EQ(QApplication::focusWidget(), filter);
    }

    OpenEntry();
    auto* memo = control<QPlainTextEdit>("memEintragNotiz");
    QWidget* texte = control("AuswahlSonderTexte");
    const QString first = vantrelo().BemerkungsTexte().value(0);
    ASSERT_FALSE(first.isEmpty());
    for (const OpenKey& open : kOpenKeys) {
        SCOPED_TRACE(open.name);
        const bool hadText = memo->toPlainText().contains(first);
        texte->setFocus(Qt::TabFocusReason);
        QTest::keyClick(texte, open.key, open.modifiers);
        TSubAuswahlManager* manager = window->AuswahlManager();
        ASSERT_TRUE(manager->IsOpen());
        QListWidget* list = manager->ListBox();
        ASSERT_EQ(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(manager->IsOpen());
        // Each pick puts the text in or takes it out again.
        EXPECT_EQ(memo->toPlainText().contains(first), !hadText);
        EXPECT_EQ(QApplication::focusWidget(), texte);
        EXPECT_EQ(pageName(), QStringLiteral("tabEintrag"));
    }
}

TEST_P(KeyboardTest, ModelChoiceOpensAndFinishesByKeys) {
    window->AuswahlExpander()->SetExpanded(true);
    auto* modelle = control<QComboBox>("cbModell");
    const int before = lineCount();
    modelle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(modelle, Qt::Key_Return);
    TSubAuswahlManager* manager = window->AuswahlManager();
    ASSERT_TRUE(manager->IsOpen());
    ASSERT_TRUE(manager->IsModellauswahl());
    QListWidget* list = manager->ListBox();
    ASSERT_EQ(QApplication::focusWidget(), list);
    ASSERT_EQ(list->count(), 2);
    // Space checks the current model and leaves the choice open.
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(manager->IsOpen());
    // The controls beneath take no keys.
    QTest::keyClick(control("btPilotAbmelden"), Qt::Key_Space);
    EXPECT_TRUE(prompter().questions().isEmpty());
    // Tab goes round the choice's own controls only.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(manager->BackgroundLayout()->isAncestorOf(QApplication::focusWidget()));
    }
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(manager->IsOpen());
    EXPECT_EQ(lineCount(), before + 2);
    EXPECT_EQ(QApplication::focusWidget(), modelle);
}

// Escape closes the open pick list and nothing more: the check-in being
// typed stays on its page, as typed.
TEST_P(KeyboardTest, EscapeWithAPickListOpenKeepsThePageAndItsEntry) {
    OpenEntry();
    auto* page = PageOf<TEintragPage>(*window);
    const TVantreloEintragPtr entry = page->Eintrag();
    auto* memo = control<QPlainTextEdit>("memEintragNotiz");
    memo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(memo, QStringLiteral("Windig"));
    const QString typed = memo->toPlainText();

    QWidget* texte = control("AuswahlSonderTexte");
    texte->setFocus(Qt::TabFocusReason);
    QTest::keyClick(texte, Qt::Key_Space);
    TSubAuswahlManager* manager = window->AuswahlManager();
    ASSERT_TRUE(manager->IsOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    EXPECT_FALSE(manager->IsOpen());
    EXPECT_FALSE(manager->BackgroundLayout()->isVisible());
    EXPECT_EQ(pageName(), QStringLiteral("tabEintrag"));
    EXPECT_EQ(page->Eintrag(), entry);
    EXPECT_EQ(memo->toPlainText(), typed);
    EXPECT_EQ(QApplication::focusWidget(), texte);

    // With nothing open the key leads back again, once the typed note may go.
    prompter().queueAnswer(true);
    QTest::keyClick(texte, Qt::Key_Escape);
    EXPECT_EQ(prompter().questions(), QStringList{TranslateText(QString::fromUtf8("Änderungen verwerfen?"))});
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
}

// The menu has the keyboard to itself while it is open: it starts on its
// first item, keeps Tab and the arrows among its items, lets no key reach
// the controls behind it, and gives the focus back when it closes.
TEST_P(KeyboardTest, MenuTakesTheFocusAndGivesItBack) {
    TMenuList* menu = window->MenuList();
    QWidget* abmelden = control("btPilotAbmelden");
    abmelden->setFocus(Qt::TabFocusReason);
    clickMenu();
    ASSERT_TRUE(menu->isVisible());
    QWidget* first = menuItem("lbMenuGelaende");
    EXPECT_EQ(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), menuItem("lbMenuPiloten"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), menuItem("lbMenuZurueck"));
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(menu->isAncestorOf(QApplication::focusWidget()));
    }

    // Space on the control behind the menu does nothing.
    QTest::keyClick(abmelden, Qt::Key_Space);
    QTest::keyClick(abmelden, Qt::Key_Return);
    EXPECT_TRUE(prompter().questions().isEmpty());
    EXPECT_TRUE(menu->isVisible());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    EXPECT_EQ(QApplication::focusWidget(), abmelden);

    // Opened from the keyboard, an item runs with Enter and the focus is
    // back on the menu button.
    QWidget* button = control("btMenu");
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(menu->isVisible());
    QWidget* settings = menuItem("lbMenuAppEinstellungen");
    while (QApplication::focusWidget() != settings && menu->isAncestorOf(QApplication::focusWidget()))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(settings, Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(pageName(), QStringLiteral("tabAppEinstellungen"));
    EXPECT_EQ(QApplication::focusWidget(), button);
}

// A remark text is changed with Enter (or F2) and deleted with Delete, as
// the taps on it and on the delete image do.
TEST_F(EntryWindowTest, RemarkTextsAreEditedByKeys) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* page = pageNamed<TBemerkungstextePage>("tabBemerkungstexte");
    page->btEditBemerkungstexteClick();
    QListWidget* list = page->lvBemerkungstexte();
    ASSERT_GE(list->count(), 2);
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentRow(1);
    prompter().queueInput(QStringLiteral("Böig"));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Böig"));
    prompter().queueInput(QStringLiteral("Sonnig"));
    QTest::keyClick(list, Qt::Key_F2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Sonnig"));

    const int count = list->count();
    prompter().queueAnswer(true);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->count(), count - 1);
    EXPECT_EQ(prompter().questions().size(), 1);
}

// The list's gestures have their keys: Enter opens the line as a long tap
// does, the context-menu key opens the list's menu as the right button
// does (Escape closes it and nothing more), F5 asks for the server's new
// entries as a pull does.
TEST_F(EntryWindowTest, OverviewListGesturesHaveTheirKeys) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Begun a quarter of an hour ago, but today also just after midnight.
    const int id = addEintrag(vantrelo(), std::max(Now() - 0.01, Today()), 0);
    window->RefreshListDataset();
    ASSERT_TRUE(selectLine(id));
    QListView* list = page->lvVantrelo();
    list->setFocus(Qt::TabFocusReason);

    QTest::keyClick(list, Qt::Key_Menu);
    ASSERT_TRUE(page->lvVantrelo()->MousePopUp()->isVisible());
    EXPECT_TRUE(page->lvVantrelo()->mnuEintragEditieren()->isVisible());
    QTest::keyClick(page->lvVantrelo()->MousePopUp(), Qt::Key_Escape);
    EXPECT_FALSE(page->lvVantrelo()->MousePopUp()->isVisible());
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));

    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(pageName(), QStringLiteral("tabEintrag"));
    ASSERT_NE(pageNamed<TEintragPage>("tabEintrag")->Eintrag(), nullptr);
    EXPECT_EQ(pageNamed<TEintragPage>("tabEintrag")->Eintrag()->ID(), id);

    window->ShowUebersicht();
    QSignalSpy pulled(page, &TOverviewPage::lvVantreloPullRefresh);
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_F5);
    EXPECT_EQ(pulled.count(), 1);
    EXPECT_TRUE(waitForJob());
}

// Back on the overview, the focus is where the user left it: on the line
// opened with Enter, on the menu button whose item opened the page; never
// on a check-in or check-out button that the next Space would press.
TEST_F(EntryWindowTest, EscapeReturnsTheFocusToTheControlThatLeftTheOverview) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Begun a quarter of an hour ago, but today also just after midnight.
    const int id = addEintrag(vantrelo(), std::max(Now() - 0.01, Today()), 0);
    window->RefreshListDataset();
    ASSERT_TRUE(selectLine(id));
    QListView* list = page->lvVantrelo();
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(pageName(), QStringLiteral("tabEintrag"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    EXPECT_EQ(QApplication::focusWidget(), list);

    QWidget* menu = control("btMenu");
    menu->setFocus(Qt::TabFocusReason);
    QTest::keyClick(menu, Qt::Key_Space);
    QWidget* item = menuItem("lbMenuLizenzInfo");
    while (QApplication::focusWidget() != item && window->MenuList()->isAncestorOf(QApplication::focusWidget()))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(item, Qt::Key_Return);
    ASSERT_EQ(pageName(), QStringLiteral("tabLizenzInfo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    EXPECT_EQ(QApplication::focusWidget(), menu);
}

// The list reads a long period in pieces as it scrolls; End (with Ctrl
// too) still goes to the period's last line at once, Home to its first.
TEST_F(EntryWindowTest, EndAndHomeGoToTheLastAndFirstLineOfThePeriod) {
    const int lines = 2 * TOverviewListModel::kFetchLines + 7;
    TSqlDatabase& db = window->Vantrelo()->DatabaseManager().Connection();
    ASSERT_TRUE(db.exec(QStringLiteral("BEGIN")));
    {
        TSqlQuery insert(db,
                         QStringLiteral("insert into tbVantrelo (PilotenName, Aufstiegsort, Start, Ende, "
                                        "Modellbezeichnung, SteuererID, istFlugleiter) values (?, ?, ?, ?, ?, ?, 0)"));
        for (int i = 0; i < lines; ++i) {
            const TDateTime start = TodayAt(6) + i / 1440.0;
            insert.bind(1, QStringLiteral("Meier, Anna"));
            insert.bind(2, QStringLiteral("Berg, Musterstadt"));
            insert.bind(3, DateTimeToDbText(start));
            insert.bind(4, DateTimeToDbText(start + 0.001));
            insert.bind(5, QStringLiteral("Piper"));
            insert.bind(6, annaId);
            ASSERT_TRUE(insert.exec()) << insert.errorText().toStdString();
            insert.reset();
        }
    }
    ASSERT_TRUE(db.exec(QStringLiteral("COMMIT")));
    const int newest = lastId();
    const int earliest = newest - lines + 1;
    window->RefreshEintragListe(Today(), 0);
    QListView* list = page->lvVantrelo();
    ASSERT_LT(list->model()->rowCount(), lines);
    list->setFocus(Qt::TabFocusReason);
    for (Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ControlModifier}) {
        SCOPED_TRACE(int(modifier));
        QTest::keyClick(list, Qt::Key_End, modifier);
        // Also once the list has laid out and painted what it read.
        for (int round = 0; round < 2; ++round, QTest::qWait(0)) {
            EXPECT_EQ(window->GetListItemId(list->currentIndex().row()), earliest);
            EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
        }
        QTest::keyClick(list, Qt::Key_Home, modifier);
        EXPECT_EQ(window->GetListItemId(list->currentIndex().row()), newest);
    }

    // From the end, the lines above those read come as the cursor or the
    // scroll bar goes up, and what was shown stays in its place.
    QTest::keyClick(list, Qt::Key_End);
    auto* model = page->lvVantrelo()->ListModel();
    ASSERT_TRUE(model->CanFetchBefore());
    QScrollBar* bar = list->verticalScrollBar();
    // Scrolled to the top of the lines held, the first of them stays on top.
    const int firstHeld = model->Row(1).id;
    bar->setValue(bar->minimum());
    EXPECT_GT(bar->value(), bar->minimum());
    const int top = list->indexAt(QPoint(1, 1)).row();
    EXPECT_TRUE(model->Row(top).id == firstHeld || model->Row(top + 1).id == firstHeld);
    QTest::keyClick(list, Qt::Key_End);
    for (int i = 0; i < lines && window->GetListItemId(list->currentIndex().row()) != newest; ++i)
        QTest::keyClick(list, Qt::Key_PageUp);
    EXPECT_EQ(window->GetListItemId(list->currentIndex().row()), newest);
    EXPECT_FALSE(model->CanFetchBefore());
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
}

// A pick list opened over the open menu has the keyboard, and Escape
// closes the innermost of the two at a time before it leads anywhere.
TEST_P(KeyboardTest, EscapeClosesTheInnermostLayerFirst) {
    window->AuswahlExpander()->SetExpanded(true);
    window->ShowPage(window->PageByName(QStringLiteral("tabLizenzInfo")));
    window->ShowUebersicht();
    clickMenu();
    TMenuList* menu = window->MenuList();
    ASSERT_TRUE(menu->isVisible());
    window->OverviewPage()->AuswahlStrip()->AuswahlFilterArtClick();
    TSubAuswahlManager* manager = window->AuswahlManager();
    ASSERT_TRUE(manager->IsOpen());
    QListWidget* list = manager->ListBox();
    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentRow(), list->count() - 1);

    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(manager->IsOpen());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
}

// Enter on a push button or a tool button of the window presses it, as
// Space does: a check-in is stored by keys alone, the menu opens. A key
// held down presses once; a button shown by no page is not pressed.
TEST_F(EntryWindowTest, EnterPressesTheFocusedButtonAsSpaceDoes) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* anmelden = control("btAnmelden");
    anmelden->setFocus(Qt::TabFocusReason);
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(anmelden, &repeated);
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    QTest::keyClick(anmelden, Qt::Key_Return);
    ASSERT_EQ(pageName(), QStringLiteral("tabEintrag"));
    QWidget* save = control("btEintragSpeichern");
    save->setFocus(Qt::TabFocusReason);
    QTest::keyClick(save, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    EXPECT_EQ(lineCount(), 1);
    // The entry page's button, hidden with its page.
    ASSERT_FALSE(save->isVisible());
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(lineCount(), 1);

    QWidget* menu = control("btMenu");
    menu->setFocus(Qt::TabFocusReason);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(window->MenuList()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window->MenuList()->isVisible());
}

// The model and motor types are checked by Space as by a tap.
TEST_F(EntryWindowTest, ModelTypesAreCheckedBySpace) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* modelPage = pageNamed<TModellPage>("tabModell");
    modelPage->EditModell(true);
    for (QListWidget* list : {modelPage->lbModellTypen(), control<QListWidget>("lbModellMotorTypen")}) {
        SCOPED_TRACE(list->objectName().toStdString());
        ASSERT_GT(list->count(), 1);
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentRow(1);
        const Qt::CheckState before = list->item(1)->checkState();
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_NE(list->item(1)->checkState(), before);
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(list->item(1)->checkState(), before);
    }
}
}  // namespace

INSTANTIATE_ALL_LANGUAGES(KeyboardTest);
