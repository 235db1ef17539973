/*
 * Passes TPage the object name tabAppEinstellungen and the main window.
 */
#include "AppEinstellungenPage.h"

TAppEinstellungenPage::TAppEinstellungenPage(TVantreloMainDlg& main)
    : TPage(QStringLiteral("tabAppEinstellungen"), main) {}
