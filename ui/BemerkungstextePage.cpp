#include "BemerkungstextePage.h"

TBemerkungstextePage::TBemerkungstextePage(QWidget* parent) : TPage(QStringLiteral("tabBemerkungstexte"), parent) {}
