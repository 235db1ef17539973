// The window's menu: its own items and the page table's, at their places,
// opened from the menu button or, reduced, by a double tap on the list.

#include <QMap>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "core/Prompter.h"
#include "exchange/ShowFileLib.h"
#include "lang/SprachenLib.h"
#include "lang/Translate.h"
#include "ui/settings/SafetyCopyActions.h"
#include "ui/widgets/WebLinks.h"
#include "ui/window/MainToolBar.h"
#include "ui/window/MenuList.h"
#include "ui/window/PageTable.h"
#include "ui/window/VantreloMain.h"
#include "ui/wizard/WizardHost.h"

// The items of the page table at their places, between the window's own.
void TVantreloMainDlg::CreateMenu() {
    fLbMenu = new TMenuList(this);
    using TKind = TMenuList::TItemKind;
    struct TOwnItem {
        int place;
        const char* name;
        const char* text;
        std::function<void()> action;
        TKind kind;
    };
    const TOwnItem own[] = {
        // Never shown, and without action.
        {0, "lbMnuEintragNew", "Eintrag neu anlegen", {}, TKind::NeverShown},
        {10, "lbMenuEintragLoeschen", "Eintrag löschen", {}, TKind::NeverShown},
        {20, "lbMenuEintragAbmelden", "Eintrag abmelden", {}, TKind::NeverShown},
        {110, "lbMenuAssis", "Einrichtungsassistenten starten",
         [this] {
             if (MayLeavePage())
                 fWizardHost->StartErstEinrichtungDelayed();
         },
         TKind::Normal},
        {120, "lbMenuDrohnenKarte", "dipul", [] { OpenExternal(DroneMapLink(GetSprachmanager().Language()), false); },
         TKind::Normal},
        {124, "lbMenuDatensicherung", "Datensicherung", [this] { fSafetyCopy->MakeSafetyCopyClick(); }, TKind::Normal},
        // A restore closes the window, so what the page holds goes first; the
        // file dialog comes over the window, not over the menu.
        {127, "lbMenuWiederherstellen", "Sicherung wiederherstellen",
         [this] {
             if (!MayLeavePage())
                 return;
             fLbMenu->hide();
             fSafetyCopy->RestoreClick();
         },
         TKind::Normal},
        {140, "lbMenuLinkDatenschutz", "Datenschutzerklärung", [] { OpenExternal(DatenschutzLink(), false); },
         TKind::Normal},
        {160, "lbMenuZurueck", "zurück",
         [this] {
             if (MayLeavePage())
                 ShowUebersicht();
         },
         TKind::AlwaysShown},
    };
    QMap<int, std::function<void()>> items;
    for (const TOwnItem& item : own)
        items.insert(item.place, [this, item] {
            fLbMenu->AddItem(QString::fromLatin1(item.name), TranslateText(QString::fromUtf8(item.text)), item.action,
                             item.kind);
        });
    for (const TPageRow& row : PageTable()) {
        if (!*row.MenuItem)
            continue;
        const QString name = QLatin1String(row.Name);
        items.insert(row.MenuPlace, [this, &row, name] {
            QPushButton* item = fLbMenu->AddItem(
                QString::fromLatin1(row.MenuItem), TranslateText(QString::fromUtf8(row.MenuText)),
                // An item that leads away from the page asks first what the page holds.
                [this, &row, name] {
                    if (!MayLeavePage())
                        return;
                    TPage* page = fTabControl1->Page(name);
                    if (row.MenuAction)
                        row.MenuAction(*page);
                    else
                        ShowPage(page);
                },
                row.MenuKind);
            if (QLatin1String(row.MenuItem) == QLatin1String("lbMenuEintragEdit"))
                fLbMenuEintragEdit = item;
        });
    }
    for (const auto& add : std::as_const(items)) add();
    fLbMenu->hide();
    connect(fLbMenu, &TMenuList::ItemClicked, this, &TVantreloMainDlg::lbMenuItemClick);
}

void TVantreloMainDlg::btMenuClick() {
    if (IsTimerRunning()) {
        ShowMessageToast(QStringLiteral("Timer ist noch aktiv!"));
        return;
    }
    if (fLbMenu->CloseIfOpen())
        return;
    fLbMenu->Open(false);
    PlaceMenu();
}

void TVantreloMainDlg::PlaceMenu() {
    fLbMenu->PlaceBelow(fToolBar1->geometry().bottom() + 1);
}

// The menu goes first: a question the item asks stands over the page.
void TVantreloMainDlg::lbMenuItemClick(QPushButton* item) {
    fLbMenu->hide();
    fLbMenu->RunAction(item);
}

void TVantreloMainDlg::lvVantreloDoubleTap() {
    fLbMenu->Open(true);
    PlaceMenu();
}
