#include "ImportPage.h"

TImportPage::TImportPage(QWidget* parent) : TPage(QStringLiteral("tabImport"), parent) {}
