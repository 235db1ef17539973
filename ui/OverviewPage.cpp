#include "OverviewPage.h"

#include <QVBoxLayout>

TOverviewPage::TOverviewPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabUebersicht"));
    new QVBoxLayout(this);
}
