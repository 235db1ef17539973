#pragma once
// The signature page (tabUnterschrift): the signing box, three times as
// wide as high, above the declaration the pilot signs, and "zurück" to
// the pilot page. The signature pad is made in the box on the first
// opening and lives until a pilot is saved or a signature deleted; every
// opening clears it, so a signature is always drawn anew. The window holds
// the pad, so the pilot page reads what was drawn there. The box is a
// TSignatureBox (ui/widgets/SignatureBox.h), of which the first-run wizard
// has a copy of its own.

#include "ui/widgets/SignatureBox.h"
#include "ui/window/Page.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;
class TUnterschrift;

class TUnterschriftPage : public TPage {
    Q_OBJECT
public:
    explicit TUnterschriftPage(IPageHost& host);

    QFrame* RectangleUnterschrift() const { return fRectangleUnterschrift; }
    QWidget* LayoutUnterschrift() const { return fBox; }
    QPlainTextEdit* memPilotenNotes() const { return fBox->memPilotenNotes(); }
    // The area the pilot signs in; kept at three times as wide as high.
    QWidget* rtUnterschrift() const { return fBox->rtUnterschrift(); }
    // The pad's host.
    QWidget* PanelUnterschrift() const { return fBox->PanelUnterschrift(); }
    QPushButton* btUnterschriftZurueck() const { return fBtUnterschriftZurueck; }

    // The pad, made when there is none, at thickness 14 and cleared.
    TUnterschrift* PrepareUnterschrift();
    // The pad prepared and the page shown; leaving it drops what the pilot
    // page holds when pilotHoldsInput.
    void ShowUnterschriftPage(bool pilotHoldsInput = false);
    // Something is drawn on the pad, or the pilot page holds input.
    bool HoldsUnsavedInput() const override;
    // "zurück": back to the pilot page with what was drawn.
    void btUnterschriftZurueckClick();
    // The declaration in the language applied.
    void RefreshLanguageDependentTexts() override;

    // The signing area at one third of its width in height.
    void AdjustLayout() { fBox->AdjustLayout(); }

signals:
    // "zurück": the pad's signature goes into the pilot page, which is shown.
    void UnterschriftDone();

private:
    QFrame* fRectangleUnterschrift;
    TSignatureBox* fBox;
    QPushButton* fBtUnterschriftZurueck;
    bool fPilotHoldsInput = false;
};
