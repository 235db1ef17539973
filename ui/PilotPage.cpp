/*
 * Builds the pilot page: a read-only notes memo above a signature label at least 100 pixels tall;
 * ClearSignatureImage blanks that label.
 */
#include "PilotPage.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TPilotPage::TPilotPage(TVantreloMainDlg& main)
    : TPage(QStringLiteral("tabPilot"), main),
      fMemoPilotenNotes2(new QPlainTextEdit(this)),
      fImageUnterschrift(new QLabel(this)) {
    fMemoPilotenNotes2->setObjectName(QStringLiteral("MemoPilotenNotes2"));
    fMemoPilotenNotes2->setReadOnly(true);
    fImageUnterschrift->setObjectName(QStringLiteral("ImageUnterschrift"));
    fImageUnterschrift->setMinimumHeight(100);
    PageLayout()->addWidget(fMemoPilotenNotes2);
    PageLayout()->addWidget(fImageUnterschrift);
}

void TPilotPage::ClearSignatureImage() {
    // Before layout the label can be 0 by 0, and a pixmap of that size would be null, so each side
    // is at least 1 pixel.
    QPixmap blank(qMax(1, fImageUnterschrift->width()), qMax(1, fImageUnterschrift->height()));
    blank.fill(Qt::white);
    fImageUnterschrift->setPixmap(blank);
}
