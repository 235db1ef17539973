/*
 * Holds the fixed table of page rows. Each row is built by a template helper that fills in the
 * class's type, a factory that creates the class with the host, and the menu item data. The
 * lookups by name or by type scan the rows in order and return a pointer into the static array,
 * which stays valid for the whole run of the program.
 */
#include "ui/window/PageTable.h"

#include <algorithm>
#include <cstring>

#include "ui/entry/EintragPage.h"
#include "ui/entry/UnterschriftPage.h"
#include "ui/exchange/ExportPage.h"
#include "ui/exchange/FTPZugangsdatenPage.h"
#include "ui/exchange/FtpQrCodePage.h"
#include "ui/exchange/ImportPage.h"
#include "ui/exchange/QRScannerPage.h"
#include "ui/masterdata/ModellPage.h"
#include "ui/masterdata/OrtPage.h"
#include "ui/masterdata/PilotPage.h"
#include "ui/overview/AmPlatzPage.h"
#include "ui/overview/OverviewPage.h"
#include "ui/settings/AppEinstellungenPage.h"
#include "ui/settings/BemerkungstextePage.h"
#include "ui/settings/CleanPage.h"
#include "ui/settings/LizenzInfoPage.h"
#include "ui/statistics/StatisticsPage.h"

namespace {
template <class T>
TPage* make(IPageHost& host) {
    // Each page class is built from the host alone; the row stores this instantiation as a plain
    // function pointer.
    return new T(host);
}

// A row of a page without a menu item.
template <class T>
TPageRow page(const char* name) {
    return {name, &typeid(T), &make<T>, "", "", -1, TMenuList::TItemKind::Normal, nullptr};
}

// A row of a page with its menu item.
template <class T>
TPageRow page(const char* name, const char* menuItem, const char* menuText, int place, void (*action)(TPage&) = nullptr,
              TMenuList::TItemKind kind = TMenuList::TItemKind::Normal) {
    // The kind defaults to Normal; the overview's row passes AlwaysShown, so its item stays when
    // the menu is reduced.
    return {name, &typeid(T), &make<T>, menuItem, menuText, place, kind, action};
}

template <class T>
T& as(TPage& p) {
    // Unchecked cast: each action in the table casts to the class of its own row.
    return static_cast<T&>(p);
}

// The menu's places, in tens so an item fits in between without moving
// another (TVantreloMainDlg::CreateMenu adds the window's own items at
// theirs): 0 to 20 never shown, 30 sites, 40 pilots, 50 models, 60 edit an
// entry, 70 import, 80 server access, 90 statistics, 95 the field's board,
// 100 settings, 110 the wizard, 120 the drone map, 124 the safety copy, 127
// its restore, 130 cleaning, 140 privacy, 150 licence, 160 back.
const TPageRow kPages[] = {
    page<TOverviewPage>(
        "tabUebersicht", "lbMenuEintragEdit", "Eintrag bearbeiten", 60,
        [](TPage& p) { as<TOverviewPage>(p).mnuEintragEditierenClick(); }, TMenuList::TItemKind::AlwaysShown),
    page<TEintragPage>("tabEintrag"),
    page<TOrtPage>("tabOrt", "lbMenuGelaende", "Fluggelände", 30,
                   [](TPage& p) { as<TOrtPage>(p).ShowSelectGelaende(nullptr); }),
    page<TPilotPage>("tabPilot", "lbMenuPiloten", "Piloten", 40,
                     [](TPage& p) { as<TPilotPage>(p).ShowSelectPilot(nullptr); }),
    page<TModellPage>("tabModell", "lbMenuModell", "Flugmodelle", 50,
                      [](TPage& p) { as<TModellPage>(p).ShowSelectModell(nullptr); }),
    page<TUnterschriftPage>("tabUnterschrift"),
    page<TExportPage>("tabExport"),
    page<TImportPage>("tabImport", "lbMenuImportXML", "Importiere Dateien", 70,
                      [](TPage& p) { as<TImportPage>(p).ImportDateienClick(); }),
    page<TLizenzInfoPage>("tabLizenzInfo", "lbMenuLizenzInfo", "App-Info", 150),
    page<TFTPZugangsdatenPage>("tabFTPZugangsdaten", "lbMenueFtpZugangsdaten", "FTP Zugangsdaten", 80,
                               [](TPage& p) { as<TFTPZugangsdatenPage>(p).EditAccountInUse(); }),
    page<TQRScannerPage>("tabQRScanner"),
    page<TFtpQrCodePage>("tabFtpQrCode"),
    page<TAppEinstellungenPage>("tabAppEinstellungen", "lbMenuAppEinstellungen", "App Einstellungen", 100),
    page<TBemerkungstextePage>("tabBemerkungstexte"),
    page<TCleanPage>("tabClean", "lbMenuDeleteData", "Daten löschen", 130),
    page<TStatisticsPage>("tabStatistik", "lbMenuStatistik", "Statistik", 90),
    page<TAmPlatzPage>("tabAmPlatz", "lbMenuAmPlatz", "Jetzt am Platz", 95),
};
}  // namespace

std::span<const TPageRow> PageTable() {
    // The span views the static array in declaration order, the overview first.
    return kPages;
}

const TPageRow* PageRowOf(const char* name) {
    // A linear strcmp scan compares names by content, so a name built at run time, such as
    // PageStack's toLatin1 copy, still matches.
    const auto* row = std::find_if(std::begin(kPages), std::end(kPages),
                                   [name](const TPageRow& r) { return !std::strcmp(r.Name, name); });
    return row == std::end(kPages) ? nullptr : row;
}

const TPageRow* PageRowOf(const std::type_info& type) {
    // type_info equality matches the exact class only, so a subclass of a listed page finds no
    // row.
    const auto* row =
        std::find_if(std::begin(kPages), std::end(kPages), [&type](const TPageRow& r) { return *r.Type == type; });
    return row == std::end(kPages) ? nullptr : row;
}
