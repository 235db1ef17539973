#include "AppEinstellungenPage.h"

TAppEinstellungenPage::TAppEinstellungenPage(QWidget* parent) : TPage(QStringLiteral("tabAppEinstellungen"), parent) {}
