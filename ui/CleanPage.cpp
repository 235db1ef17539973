/*
 * Adds the cleaning page's date picker and resets its proposed date on every entry.
 */
#include "CleanPage.h"

#include <QDateEdit>
#include <QVBoxLayout>

#include "VantreloConst.h"

TCleanPage::TCleanPage(TVantreloMainDlg& main)
    : TPage(QStringLiteral("tabClean"), main), fDateEditDelete(new QDateEdit(this)) {
    fDateEditDelete->setObjectName(QStringLiteral("DateEditDelete"));
    fDateEditDelete->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    fDateEditDelete->setCalendarPopup(true);
    PageLayout()->addWidget(fDateEditDelete);
    PageLayout()->addStretch();
}

void TCleanPage::PageEntered() {
    // A retention start of 10.03.2024 proposes 09.03.2024, so the first retained day survives.
    fDateEditDelete->setDate(DateOf(GetAufbewahrungsBeginn()).addDays(-1));
}
