#include "PilotPage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TPilotPage::TPilotPage(QWidget* parent)
    : TPage(QStringLiteral("tabPilot"), parent),
      fMemoPilotenNotes2(new QPlainTextEdit(this)),
      fImageUnterschrift(new QLabel(this)) {
    fMemoPilotenNotes2->setObjectName(QStringLiteral("MemoPilotenNotes2"));
    fMemoPilotenNotes2->setReadOnly(true);
    fImageUnterschrift->setObjectName(QStringLiteral("ImageUnterschrift"));
    fImageUnterschrift->setMinimumHeight(100);
    PageLayout()->addWidget(fMemoPilotenNotes2);
    PageLayout()->addWidget(fImageUnterschrift);
}
