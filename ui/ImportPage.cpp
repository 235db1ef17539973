/*
 * Passes TPage the object name tabImport and the main window.
 */
#include "ImportPage.h"

TImportPage::TImportPage(TVantreloMainDlg& main) : TPage(QStringLiteral("tabImport"), main) {}
