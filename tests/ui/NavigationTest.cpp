/*
 * Tests the main window's navigation: the stack of pages built from the page table, the menu list
 * in its full and reduced forms, the back button, the back and escape keys, web links by language,
 * and the setup a page change does. Each test drives the fixture's window through clicks, key
 * events or direct calls. It then checks the current page name, which widgets are visible, and
 * what the prompter recorded as messages or opened URLs. Where a click starts work that ends
 * later, the test waits for the job or for a signal before checking. A derived fixture covers a
 * window whose logbook file is no database.
 */
#include <gtest/gtest.h>

#include <QChartView>
#include <QDateEdit>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "core/EntryStore.h"
#include "core/Settings.h"
#include "core/VantreloConst.h"
#include "lang/SprachenLib.h"
#include "tests/ui/PageOf.h"
#include "tests/ui/WindowFixture.h"
#include "ui/entry/EintragPage.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/OverviewPage.h"
#include "ui/overview/TimerTab.h"
#include "ui/widgets/Expander.h"
#include "ui/widgets/KeyboardHandler.h"
#include "ui/widgets/WebLinks.h"
#include "ui/widgets/WidgetPrompter.h"
#include "ui/window/MenuList.h"
#include "ui/window/PageTable.h"
#include "ui/wizard/WizardHost.h"

class NavigationTest : public WindowFixture {
protected:
    // Gives the object names of the menu items that are visible, in the list's order. Each item is
    // checked against the menu list and not against the screen, so the result holds whether or not
    // the menu itself is shown.
    QStringList visibleMenuItems() const {
        QStringList names;
        for (QPushButton* item : window->MenuList()->Items())
            if (item->isVisibleTo(window->MenuList()))
                names << item->objectName();
        return names;
    }
    // Checked against the window and not the screen, so the result is the layout's own shown or
    // hidden state.
    bool backButtonShown() const {
        // The tool bar shows and hides its widgets in its next layout pass.
        QCoreApplication::processEvents();
        return control("LayoutBackButton")->isVisibleTo(window.get());
    }
};

// The pages of the page table, each made when first needed and standing at
// its row's place: a page never opened (the statistics page with its
// charts) has not been made.
TEST_F(NavigationTest, FrameHoldsThePagesOfTheTableEachMadeWhenFirstNeeded) {
    // The stack holds only the pages made so far, so its count is below the table's size until
    // every page has been made.
    auto* pages = control<QStackedWidget>("TabControl1");
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
    // MadePage gives null for a page not yet made, and findChild confirms that no widget of that
    // name exists anywhere in the window.
    EXPECT_EQ(window->Pages()->MadePage(QStringLiteral("tabStatistik")), nullptr);
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("tabStatistik")), nullptr);
    EXPECT_TRUE(window->findChildren<QChartView*>().isEmpty());
    EXPECT_LT(pages->count(), int(PageTable().size()));

    clickMenu();
    // Opening the statistics page is what creates its charts. The page starts a job, so the test
    // waits until the window takes input again before it returns to the overview.
    QTest::mouseClick(menuItem("lbMenuStatistik"), Qt::LeftButton);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabStatistik"));
    EXPECT_FALSE(window->findChildren<QChartView*>().isEmpty());
    ASSERT_TRUE(waitForJob());
    window->ShowUebersicht();

    // After MakeAllPages, stack index i holds table row i, with that row's name and dynamic type.
    // This holds even though the statistics page was made first, out of table order.
    window->Pages()->MakeAllPages();
    ASSERT_EQ(pages->count(), int(PageTable().size()));
    for (int i = 0; i < pages->count(); ++i) {
        const QWidget& page = *pages->widget(i);
        EXPECT_EQ(page.objectName(), QLatin1String(PageTable()[i].Name));
        EXPECT_EQ(*PageTable()[i].Type, typeid(page));
    }
    // PageByName finds a page that has been made, and gives null for a name that is not in the
    // table.
    EXPECT_EQ(window->PageByName(QStringLiteral("tabClean")), window->Pages()->MadePage(QStringLiteral("tabClean")));
    EXPECT_EQ(window->PageByName(QStringLiteral("tabGibtEsNicht")), nullptr);

    EXPECT_EQ(control<QToolButton>("btMenu")->toolTip(), QStringLiteral("Menü"));
    EXPECT_EQ(control<QToolButton>("btZurueck")->toolTip(), QStringLiteral("zurück zur Übersicht"));
    EXPECT_EQ(control<QToolButton>("btZurueck")->parentWidget(), control("LayoutBackButton"));
    EXPECT_EQ(control<QScrollArea>("VertScrollBox1")->widget(), control("LayoutMain"));
    EXPECT_TRUE(control("LayoutMain")->isAncestorOf(control("TabControl1")));
    EXPECT_TRUE(control("LayoutErfassung")->isAncestorOf(control("ExpanderAuswahl")));
    EXPECT_FALSE(backButtonShown());
    EXPECT_FALSE(window->MenuList()->isVisible());
    // No camera scanner on the desktop.
    EXPECT_FALSE(control("btScanQR")->isVisibleTo(window.get()));
    EXPECT_FALSE(control("LayoutNeueImportDaten")->isVisibleTo(window.get()));
    EXPECT_TRUE(control<QLabel>("lbAppVersion")->text().startsWith(QStringLiteral("App-Version: ")));
}

// Each menu item of the page table opens its page; the overview's edits
// the selected line (below).
TEST_F(NavigationTest, MenuItemsOpenTheirPagesAndBackReturns) {
    // Skips rows whose menu item name is empty (first character zero) and rows whose item is
    // always shown. The count checked after the loop keeps the loop from passing without visiting
    // any page.
    int opened = 0;
    for (const TPageRow& row : PageTable()) {
        if (!*row.MenuItem || row.MenuKind == TMenuList::TItemKind::AlwaysShown)
            continue;
        ++opened;
        SCOPED_TRACE(row.MenuItem);
        clickMenu();
        ASSERT_TRUE(window->MenuList()->isVisible());
        // After a menu click the page is shown, the menu is closed, the back button is up and the
        // selection expander is hidden. The back button reverses all of this.
        QTest::mouseClick(menuItem(row.MenuItem), Qt::LeftButton);
        EXPECT_EQ(currentPageName(*window), QLatin1String(row.Name));
        // The import page runs an import at once; the window takes input again once it has ended.
        ASSERT_TRUE(waitForJob());
        EXPECT_FALSE(window->MenuList()->isVisible());
        EXPECT_TRUE(backButtonShown());
        EXPECT_FALSE(window->AuswahlExpander()->isVisibleTo(window.get()));

        QTest::mouseClick(control<QToolButton>("btZurueck"), Qt::LeftButton);
        EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
        EXPECT_FALSE(backButtonShown());
        EXPECT_TRUE(window->AuswahlExpander()->isVisibleTo(window.get()));
    }
    EXPECT_EQ(opened, 10);
    // "zurück" in the menu leads to the overview too.
    window->ShowPage(window->PageByName(QStringLiteral("tabExport")));
    clickMenu();
    QTest::mouseClick(menuItem("lbMenuZurueck"), Qt::LeftButton);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
}

TEST_F(NavigationTest, FullAndReducedMenu) {
    clickMenu();
    QStringList full;
    for (QPushButton* item : window->MenuList()->Items()) full << item->objectName();
    // The pages' items in the order of their places, among the window's own.
    int before = -1;
    QList<const TPageRow*> byPlace;
    for (const TPageRow& row : PageTable())
        if (*row.MenuItem)
            byPlace << &row;
    // Sorting by MenuPlace gives the order the items are expected to appear in, among the window's
    // own items.
    std::sort(byPlace.begin(), byPlace.end(),
              [](const TPageRow* a, const TPageRow* b) { return a->MenuPlace < b->MenuPlace; });
    for (const TPageRow* row : std::as_const(byPlace)) {
        const int index = int(full.indexOf(QLatin1String(row->MenuItem)));
        EXPECT_GT(index, before) << row->MenuItem;
        before = index;
    }
    // The full list has 20 items. Opened by the button, the menu hides the three entry items, so
    // the visible names are the full list minus those three.
    EXPECT_EQ(full.size(), 20);
    full.removeAll(QStringLiteral("lbMnuEintragNew"));
    full.removeAll(QStringLiteral("lbMenuEintragLoeschen"));
    full.removeAll(QStringLiteral("lbMenuEintragAbmelden"));
    EXPECT_EQ(visibleMenuItems(), full);
    clickMenu();
    EXPECT_FALSE(window->MenuList()->isVisible());

    // A double tap on the list opens the reduced menu; the menu button closes it.
    window->lvVantreloDoubleTap();
    ASSERT_TRUE(window->MenuList()->isVisible());
    EXPECT_EQ(visibleMenuItems(), (QStringList{"lbMenuEintragEdit", "lbMenuZurueck"}));
    clickMenu();
    EXPECT_FALSE(window->MenuList()->isVisible());
    // Opened again by the button it is complete.
    clickMenu();
    EXPECT_EQ(visibleMenuItems(), full);
}

TEST_F(NavigationTest, MenuStaysClosedWhileATimedEntryRuns) {
    // While the timer tab's timer runs, the menu button only shows a notice. The timer is stopped
    // again before the test ends.
    window->tabModeTimer()->Timer1()->start();
    clickMenu();
    EXPECT_FALSE(window->MenuList()->isVisible());
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Timer ist noch aktiv!")});
    window->tabModeTimer()->Timer1()->stop();
}

TEST_F(NavigationTest, EditWithoutASelectedRowOnlyTellsSo) {
    // With no row selected, the edit item stays on the overview, shows one message and still
    // closes the menu.
    clickMenu();
    QTest::mouseClick(menuItem("lbMenuEintragEdit"), Qt::LeftButton);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("keinen Eintrag gefunden")});
    EXPECT_FALSE(window->MenuList()->isVisible());
}

TEST_F(NavigationTest, EditOpensTheSelectedEntry) {
    // Header rows come before lines, so the new entry's row is looked up by its id instead of
    // being assumed to be row 0. The assert fails if the id is not in the list.
    const int id = addEintrag(*window->Vantrelo(), Now(), 0);
    window->RefreshEintragListe(Today(), 0);
    QListView* list = window->OverviewPage()->lvVantrelo();
    int row = 0;
    while (row < list->model()->rowCount() && window->GetListItemId(row) != id) ++row;
    ASSERT_LT(row, list->model()->rowCount());
    // Edit opens the entry of the list's current index, so selecting the row here decides which
    // entry the entry page receives.
    list->setCurrentIndex(list->model()->index(row, 0));
    clickMenu();
    QTest::mouseClick(menuItem("lbMenuEintragEdit"), Qt::LeftButton);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabEintrag"));
    ASSERT_NE(PageOf<TEintragPage>(*window)->Eintrag(), nullptr);
    EXPECT_EQ(PageOf<TEintragPage>(*window)->Eintrag()->ID(), id);
    EXPECT_TRUE(prompter().messages().isEmpty());
}

TEST_F(NavigationTest, WebLinksFollowTheLanguage) {
    // Each language maps to a map link. Only German keeps its own language parameter; Spanish and
    // Catalan lead to another service, and every other language falls back to English.
    const struct {
        TAppLanguage language;
        const char* link;
    } cases[] = {
        {TAppLanguage::de, "https://maptool-dipul.dfs.de/?language=de"},
        {TAppLanguage::en, "https://maptool-dipul.dfs.de/?language=en"},
        {TAppLanguage::it, "https://maptool-dipul.dfs.de/?language=en"},
        {TAppLanguage::custom, "https://maptool-dipul.dfs.de/?language=en"},
        {TAppLanguage::es, "https://drones.enaire.es/"},
        {TAppLanguage::ca, "https://drones.enaire.es/"},
    };
    for (const auto& c : cases) EXPECT_EQ(DroneMapLink(c.language), QLatin1String(c.link));

    // The language is switched just before the click, so the link follows the language at the time
    // of the click. The prompter records URLs in click order.
    GetSprachmanager().SetLanguage(TAppLanguage::it);
    clickMenu();
    QTest::mouseClick(menuItem("lbMenuDrohnenKarte"), Qt::LeftButton);
    GetSprachmanager().SetLanguage(TAppLanguage::de);
    clickMenu();
    QTest::mouseClick(menuItem("lbMenuLinkDatenschutz"), Qt::LeftButton);
    ASSERT_EQ(prompter().openedUrls().size(), 2);
    EXPECT_EQ(prompter().openedUrls().at(0), QStringLiteral("https://maptool-dipul.dfs.de/?language=en"));
    // For the privacy link, only the scheme and the path are checked.
    const QUrl privacy(prompter().openedUrls().at(1));
    EXPECT_EQ(privacy.scheme(), QStringLiteral("https"));
    EXPECT_EQ(privacy.path(), QStringLiteral("/datenschutz-vantrelo-app/"));
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
    EXPECT_TRUE(prompter().messages().isEmpty());
}

TEST_F(NavigationTest, WizardItemStartsTheWizardAfterADelay) {
    // A count of 0 right after the click shows the signal comes later, from a delay. wait then
    // allows up to 2000 ms for it.
    QSignalSpy wizard(&window->WizardHost(), &TWizardHost::ErstEinrichtungRequested);
    clickMenu();
    QTest::mouseClick(menuItem("lbMenuAssis"), Qt::LeftButton);
    EXPECT_FALSE(window->MenuList()->isVisible());
    EXPECT_EQ(wizard.count(), 0);
    EXPECT_TRUE(wizard.wait(2000));
}

TEST_F(NavigationTest, BackKey) {
    window->ShowPage(window->PageByName(QStringLiteral("tabEintrag")));
    // With the on-screen keyboard up the key only closes the keyboard.
    window->KeyboardHandler()->KeyboardShown(QRectF(0, 500, 480, 300));
    QTest::keyClick(window.get(), Qt::Key_Back);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabEintrag"));
    EXPECT_TRUE(window->KeyboardHandler()->KBBounds().isEmpty());

    QTest::keyClick(window.get(), Qt::Key_Back);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
    // On the overview the key is left to the platform: the program runs on.
    QTest::keyClick(window.get(), Qt::Key_Back);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
    EXPECT_TRUE(window->isVisible());

    // Also with the focus in an input field of the page.
    window->ShowPage(window->PageByName(QStringLiteral("tabClean")));
    // The key is sent to the focused date field and not to the window, and it still leads back.
    auto* dateEdit = control<QDateEdit>("DateEditDelete");
    dateEdit->setFocus();
    QTest::keyClick(dateEdit, Qt::Key_Back);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));

    window->ShowPage(window->PageByName(QStringLiteral("tabLizenzInfo")));
    // Escape leaves a page just as the back key does.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
    EXPECT_TRUE(prompter().messages().isEmpty());
}

// The key that closes a message box must not also leave the page: its
// release reaches the window once the box is gone.
TEST_F(NavigationTest, EscapeThatClosesANoticeLeavesThePageAsItWas) {
    // The window must be active so that the message box and the key events reach it. answerDialog
    // shows the box and presses Escape inside it.
    window->ShowPage(window->PageByName(QStringLiteral("tabLizenzInfo")));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(answerDialog([] { Prompter()->message(QStringLiteral("Hinweis")); },
                             [](QWidget* box) { QTest::keyPress(box, Qt::Key_Escape); }));
    // The release goes to whatever has the focus once the box is gone, as a real key release
    // would.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window.get();
    QTest::keyRelease(target, Qt::Key_Escape);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabLizenzInfo"));

    // Pressed and released in the window, the key still leads back.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
}

TEST_F(NavigationTest, BackFromTheEntryPageDropsOnlyANewEntry) {
    // A new entry that is not in the store is dropped by back, which leaves the page with no
    // entry.
    auto neu = std::make_shared<TVantreloEintrag>();
    PageOf<TEintragPage>(*window)->SetEintrag(neu);
    window->ShowPage(window->PageByName(QStringLiteral("tabEintrag")));
    window->btZurueckClick();
    EXPECT_EQ(PageOf<TEintragPage>(*window)->Eintrag(), nullptr);

    // A stored entry stays on the page after back. The store still returns the same pointer for
    // its id.
    const int id = addEintrag(*window->Vantrelo(), Now(), 0);
    TVantreloEintragPtr stored = window->Vantrelo()->Entries().GetEintrag(id);
    PageOf<TEintragPage>(*window)->SetEintrag(stored);
    window->ShowPage(window->PageByName(QStringLiteral("tabEintrag")));
    window->btZurueckClick();
    EXPECT_EQ(PageOf<TEintragPage>(*window)->Eintrag(), stored);
    EXPECT_EQ(window->Vantrelo()->Entries().Eintraege().FindById(id), stored);
}

TEST_F(NavigationTest, PageChangeSetsUpThePages) {
    // On the clean page the date is set to the day before the retention start, and the keyboard
    // lock is off.
    window->ShowPage(window->PageByName(QStringLiteral("tabClean")));
    EXPECT_EQ(control<QDateEdit>("DateEditDelete")->date(), DateOf(GetAufbewahrungsBeginn()).addDays(-1));
    EXPECT_FALSE(window->KeyboardHandler()->Lock());

    // The label is set to a stale text first, so the check proves that the page change resets it.
    control<QLabel>("lbExportInfo")->setText(QStringLiteral("alt"));
    window->ShowPage(window->PageByName(QStringLiteral("tabExport")));
    EXPECT_EQ(control<QLabel>("lbExportInfo")->text(), QStringLiteral("Info:"));

    window->ShowPage(window->PageByName(QStringLiteral("tabQRScanner")));
    // Only the first ten characters of the camera notice are compared.
    EXPECT_EQ(control<QLabel>("lbScanInfo")->text().left(10), QStringLiteral("Kamera kon"));

    // Touch scrolling stays off from the signature page until the overview.
    EXPECT_TRUE(window->TouchScrolling());
    window->ShowPage(window->PageByName(QStringLiteral("tabUnterschrift")));
    EXPECT_FALSE(window->TouchScrolling());

    window->ShowPage(window->PageByName(QStringLiteral("tabBemerkungstexte")));
    EXPECT_TRUE(window->KeyboardHandler()->Lock());
    EXPECT_FALSE(window->TouchScrolling());
    window->ShowUebersicht();
    EXPECT_TRUE(window->KeyboardHandler()->Lock());
    EXPECT_TRUE(window->TouchScrolling());
}

TEST_F(NavigationTest, SelectionStripStateIsStoredAndRestored) {
    // Open on the first start.
    TExpander* expander = window->AuswahlExpander();
    ASSERT_TRUE(expander->IsExpanded());
    QTest::mouseClick(expander->Header(), Qt::LeftButton);
    EXPECT_FALSE(expander->IsExpanded());
    EXPECT_FALSE(window->Vantrelo()->Settings().Bool(TIniKey::LastAuswahlExpanded));
    window.reset();
    window = makeWindow();
    EXPECT_FALSE(window->AuswahlExpander()->IsExpanded());
    QTest::mouseClick(window->AuswahlExpander()->Header(), Qt::LeftButton);
    EXPECT_TRUE(window->AuswahlExpander()->IsExpanded());
    EXPECT_TRUE(window->Vantrelo()->Settings().Bool(TIniKey::LastAuswahlExpanded));
}

TEST_F(NavigationTest, ExportExpanderStartsClosedAndToggles) {
    auto* expander = control<TExpander>("ExpanderExportEintraege");
    EXPECT_FALSE(expander->IsExpanded());
    window->ShowPage(window->PageByName(QStringLiteral("tabExport")));
    QTest::mouseClick(expander->Header(), Qt::LeftButton);
    EXPECT_TRUE(expander->IsExpanded());
    QTest::mouseClick(expander->Header(), Qt::LeftButton);
    EXPECT_FALSE(expander->IsExpanded());
}

TEST_F(NavigationTest, SignatureAreaKeepsThreeToOneOnResize) {
    window->ShowPage(window->PageByName(QStringLiteral("tabUnterschrift")));
    // For both a portrait and a landscape size, events are processed so the layout settles. The
    // height must then equal the width divided by 3 with integer division, e.g. width 460 gives
    // height 153.
    for (const QSize size : {QSize(480, 800), QSize(800, 480)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        QWidget* area = control("rtUnterschrift");
        EXPECT_EQ(area->height(), area->width() / 3) << size.width();
    }
}

// The window of a logbook file that is no database, made by the test.
class NavigationWithoutDatabaseTest : public NavigationTest {
protected:
    // No window is made at set-up, so the test can write the logbook file before making one.
    bool StartsAtSetUp() const override { return false; }
};

TEST_F(NavigationWithoutDatabaseTest, APageChangeChangesOnlyThePage) {
    // 4096 bytes of 'x' stand where the database file is expected. The page still changes, but
    // without the back button and without export info, and the window asks for no termination.
    writeFile(path(QStringLiteral("Vantrelo.db")), QByteArray(4096, 'x'));
    window = makeWindow();
    window->ShowPage(window->PageByName(QStringLiteral("tabExport")));
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabExport"));
    EXPECT_FALSE(control("LayoutBackButton")->isVisibleTo(window.get()));
    EXPECT_TRUE(control<QLabel>("lbExportInfo")->text().isEmpty());
    EXPECT_FALSE(window->TerminationRequested());
}
