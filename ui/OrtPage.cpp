/*
 * Sets up the page of one flying site by handing the base page its name and the main window.
 */
#include "OrtPage.h"

TOrtPage::TOrtPage(TVantreloMainDlg& main) : TPage(QStringLiteral("tabOrt"), main) {}
