#include "ModellPage.h"

TModellPage::TModellPage(QWidget* parent) : TPage(QStringLiteral("tabModell"), parent) {}
