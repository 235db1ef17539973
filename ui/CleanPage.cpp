#include "CleanPage.h"

#include <QDateEdit>
#include <QVBoxLayout>

TCleanPage::TCleanPage(QWidget* parent)
    : TPage(QStringLiteral("tabClean"), parent), fDateEditDelete(new QDateEdit(this)) {
    fDateEditDelete->setObjectName(QStringLiteral("DateEditDelete"));
    fDateEditDelete->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    fDateEditDelete->setCalendarPopup(true);
    PageLayout()->addWidget(fDateEditDelete);
    PageLayout()->addStretch();
}
