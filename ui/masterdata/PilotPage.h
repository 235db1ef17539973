#pragma once
// The pilot page (tabPilot): one pilot with the training proof and the
// signature, above the declaration the pilot signs. It always shows the
// pilot selected in the selection strip, or a new one; its tool bar adds a
// pilot, steps through the strip's pilots and deletes the pilot shown.
// "Unterschrift >" opens the signature pad; a signature drawn there and
// the deletion of a signature reach the pilot when the page is saved. The
// pilot's fields are a TPilotFields (ui/widgets/PilotFields.h), of which
// the first-run wizard has a copy of its own.

#include "ui/widgets/PilotFields.h"
#include "ui/window/Page.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class TImageView;
class TPilot;

class TPilotPage : public TPage {
    Q_OBJECT
public:
    explicit TPilotPage(IPageHost& host);

    QWidget* ToolBarPilot() const { return fToolBarPilot; }
    QToolButton* btAddPilot() const { return fBtAddPilot; }
    QToolButton* btPriorPilot() const { return fBtPriorPilot; }
    QToolButton* btNextPilot() const { return fBtNextPilot; }
    QToolButton* btDeletePilot() const { return fBtDeletePilot; }
    QFrame* RectanglePilot() const { return fRectanglePilot; }
    QScrollArea* VertScrollBoxPilot() const { return fVertScrollBoxPilot; }
    QLineEdit* edPilotNachname() const { return fFields->edPilotNachname(); }
    QLineEdit* edPilotVorname() const { return fFields->edPilotVorname(); }
    TImageView* ImageUnterschrift() const { return fFields->ImageUnterschrift(); }
    QCheckBox* cbHatSchulungsnachweis() const { return fFields->cbHatSchulungsnachweis(); }
    QPushButton* btDeletePilotUnterschrift() const { return fFields->btDeletePilotUnterschrift(); }
    QPlainTextEdit* MemoPilotenNotes2() const { return fFields->MemoPilotenNotes2(); }
    QPushButton* btPilotSpeichern() const { return fBtPilotSpeichern; }
    QPushButton* btUnterschrift() const { return fBtUnterschrift; }

    // The pilot shown; none for a new one.
    TPilot* PilotObj() const { return fPilotObj; }

    // The page filled from the pilot selected in the strip (none for a new
    // pilot) without showing it; what the pad held for another pilot goes.
    void FillPage(bool IsNew);
    void EditPilot(bool IsNew);
    // The prior or next pilot of the strip (by sender), or the one selected.
    void ShowSelectPilot(QObject* Sender);
    // Surname and first name are given.
    bool CheckPilotAngabenOK() const;
    // The names or the training proof differ from the pilot shown (from
    // nothing for a new one), or a signature drawn or deleted is not stored.
    bool HoldsUnsavedInput() const override;
    // Its first name field; "Speichern" back from the pad, as what was
    // drawn is stored next.
    QWidget* FocusTarget() const override;
    // The signature image white, at the image's size.
    void ClearSignatureImage();
    // Back from the pad: what was drawn, else the signature the pilot has.
    void ShowPadSignature();

    void btAddPilotClick();
    // True when the pilot was stored.
    bool btPilotSpeichernClick();
    void btDeletePilotTap();
    void btDeletePilotUnterschriftClick();
    void btUnterschriftTap();

    // The declaration in the language applied.
    void RefreshLanguageDependentTexts() override;

signals:
    // "Unterschrift >": the signature pad, for this pilot; leaving the pad's
    // page drops what this page holds when pilotHoldsInput.
    void UnterschriftRequested(bool pilotHoldsInput);

private:
    void CreateControls();
    void SetTabOrder();
    // The signature the pilot will have once saved (none after a deletion).
    void ShowPilotSignature();

    QWidget* fToolBarPilot = nullptr;
    QToolButton* fBtAddPilot = nullptr;
    QToolButton* fBtPriorPilot = nullptr;
    QToolButton* fBtNextPilot = nullptr;
    QToolButton* fBtDeletePilot = nullptr;
    QFrame* fRectanglePilot = nullptr;
    QScrollArea* fVertScrollBoxPilot = nullptr;
    TPilotFields* fFields = nullptr;
    QPushButton* fBtPilotSpeichern = nullptr;
    QPushButton* fBtUnterschrift = nullptr;
    TPilot* fPilotObj = nullptr;
    // "Unterschrift löschen" was confirmed; the next save takes it in.
    bool fUnterschriftGeloescht = false;
    // The page was shown again back from the pad.
    bool fBackFromPad = false;
};
