/*
 * Sets up the page of one model by handing the base page its name and the main window.
 */
#include "ModellPage.h"

TModellPage::TModellPage(TVantreloMainDlg& main) : TPage(QStringLiteral("tabModell"), main) {}
