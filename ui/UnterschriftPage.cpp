#include "UnterschriftPage.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TUnterschriftPage::TUnterschriftPage(QWidget* parent)
    : TPage(QStringLiteral("tabUnterschrift"), parent),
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
