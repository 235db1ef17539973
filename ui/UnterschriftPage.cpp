/*
 * Builds the signature page: a read-only declaration text above a plain widget whose background is
 * filled automatically and which serves as the signing area, followed by a stretch.
 */
#include "UnterschriftPage.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TUnterschriftPage::TUnterschriftPage(TVantreloMainDlg& main)
    : TPage(QStringLiteral("tabUnterschrift"), main),
      fMemPilotenNotes(new QPlainTextEdit(this)),
      fRtUnterschrift(new QWidget(this)) {
    fMemPilotenNotes->setObjectName(QStringLiteral("memPilotenNotes"));
    fMemPilotenNotes->setReadOnly(true);
    fRtUnterschrift->setObjectName(QStringLiteral("rtUnterschrift"));
    fRtUnterschrift->setAutoFillBackground(true);
    PageLayout()->addWidget(fMemPilotenNotes);
    PageLayout()->addWidget(fRtUnterschrift);
    PageLayout()->addStretch();
}

void TUnterschriftPage::AdjustLayout() {
    // The height is one third of the width and never less than 1; a width of 450 gives 150, and a
    // width of 2 gives 1.
    fRtUnterschrift->setFixedHeight(qMax(1, fRtUnterschrift->width() / 3));
}
