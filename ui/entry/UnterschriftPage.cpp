/*
 * Builds the signature page: a title bar, the signature box and a bottom panel holding the back
 * button, stacked so the stretch keeps the button at the foot. The pad belongs to the host, not
 * the page. PrepareUnterschrift reuses the host's pad or has the box make one for the host, so
 * HoldsUnsavedInput and later openings all see that same pad. The back button only emits
 * UnterschriftDone.
 */
#include "ui/entry/UnterschriftPage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/widgets/PageControls.h"
#include "ui/widgets/PilotDeclaration.h"
#include "ui/widgets/Unterschrift.h"

TUnterschriftPage::TUnterschriftPage(IPageHost& host)
    : TPage(QStringLiteral("tabUnterschrift"), host),
      fRectangleUnterschrift(TitleBar(QStringLiteral("RectangleUnterschrift"), QStringLiteral("lbTxtUnterschrift"),
                                      QStringLiteral("Unterschrift"), this)),
      fBox(new TSignatureBox(this)),
      fBtUnterschriftZurueck(NamedButton(QStringLiteral("btUnterschriftZurueck"), QStringLiteral("zurück"), this)) {
    // ButtonPanel hands back its row layout through the pointer, and the back button is added to
    // it at once.
    QHBoxLayout* buttons = nullptr;
    QWidget* bottom = ButtonPanel(QStringLiteral("PanelUnterschriftButtons"), this, &buttons);
    buttons->addWidget(fBtUnterschriftZurueck);

    PageLayout()->addWidget(fRectangleUnterschrift);
    PageLayout()->addWidget(fBox);
    PageLayout()->addStretch();
    PageLayout()->addWidget(bottom);
    connect(fBtUnterschriftZurueck, &QPushButton::clicked, this, &TUnterschriftPage::btUnterschriftZurueckClick);
}

TUnterschrift* TUnterschriftPage::PrepareUnterschrift() {
    // A pad the host already holds is reused. PreparePad runs on both paths, so a reused pad is
    // made ready again on every opening.
    TUnterschrift* pad = Host().Unterschrift();
    if (!pad) {
        pad = fBox->MakePad();
        Host().SetUnterschrift(pad);
    }
    TSignatureBox::PreparePad(*pad);
    return pad;
}

void TUnterschriftPage::ShowUnterschriftPage(bool pilotHoldsInput) {
    // Stored before the page shows, so HoldsUnsavedInput answers for this opening. A call without
    // the argument resets it to false.
    fPilotHoldsInput = pilotHoldsInput;
    PrepareUnterschrift();
    Host().ShowPage(this);
}

bool TUnterschriftPage::HoldsUnsavedInput() const {
    // The pad is null until the page was first prepared; then only the flag counts.
    const TUnterschrift* pad = Host().Unterschrift();
    return fPilotHoldsInput || (pad && !pad->IsEmpty());
}

void TUnterschriftPage::btUnterschriftZurueckClick() {
    emit UnterschriftDone();
}

void TUnterschriftPage::RefreshLanguageDependentTexts() {
    SetMemoText(memPilotenNotes(), PilotDeclarationText());
}
