#include "OrtPage.h"

TOrtPage::TOrtPage(QWidget* parent) : TPage(QStringLiteral("tabOrt"), parent) {}
