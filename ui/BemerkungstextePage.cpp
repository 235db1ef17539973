/*
 * Passes TPage the object name tabBemerkungstexte and the main window.
 */
#include "BemerkungstextePage.h"

TBemerkungstextePage::TBemerkungstextePage(TVantreloMainDlg& main)
    : TPage(QStringLiteral("tabBemerkungstexte"), main) {}
