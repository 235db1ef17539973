#include "EintragPage.h"

TEintragPage::TEintragPage(QWidget* parent) : TPage(QStringLiteral("tabEintrag"), parent) {}
