#pragma once
// The signature page (tabUnterschrift): the signing box, three times as
// wide as high, above the declaration the pilot signs, and "zurück" to
// the pilot page. The signature pad is made in the box on the first
// opening and lives until a pilot is saved or a signature deleted; every
// opening clears it, so a signature is always drawn anew. The window holds
// the pad, so the pilot page reads what was drawn there.
//
// The title bar and the box with the declaration (RectangleUnterschrift,
// LayoutUnterschrift) can be lent to the first-run wizard and given back.

#include "ui/window/Page.h"
#include "ui/wizard/LentControls.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;
class TUnterschrift;

class TUnterschriftPage : public TPage {
    Q_OBJECT
public:
    explicit TUnterschriftPage(IPageHost& host);

    QFrame* RectangleUnterschrift() const { return fRectangleUnterschrift; }
    QWidget* LayoutUnterschrift() const { return fLayoutUnterschrift; }
    QPlainTextEdit* memPilotenNotes() const { return fMemPilotenNotes; }
    // The area the pilot signs in; kept at three times as wide as high.
    QWidget* rtUnterschrift() const { return fRtUnterschrift; }
    // The pad's host.
    QWidget* PanelUnterschrift() const { return fPanelUnterschrift; }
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
    void AdjustLayout();

    // The title bar and the signing box into host, and back.
    void LendContent(QWidget* host) { fLent.Lend(host); }
    void ReturnContent() { fLent.GiveBack(); }

signals:
    // "zurück": the pad's signature goes into the pilot page, which is shown.
    void UnterschriftDone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* fRectangleUnterschrift;
    QWidget* fLayoutUnterschrift;
    QWidget* fRtUnterschrift;
    QWidget* fPanelUnterschrift;
    QPlainTextEdit* fMemPilotenNotes;
    QPushButton* fBtUnterschriftZurueck;
    TLentControls fLent;
    bool fPilotHoldsInput = false;
};
