#pragma once
// The pilot page (tabPilot): one pilot with the training proof and the
// signature, above the declaration the pilot signs. It always shows the
// pilot selected in the selection strip, or a new one; its tool bar adds a
// pilot, steps through the strip's pilots and deletes the pilot shown.
// "Unterschrift >" opens the signature pad; a signature drawn there and
// the deletion of a signature reach the pilot when the page is saved.
//
// The title bar and the scroll box with the pilot's fields
// (RectanglePilot, VertScrollBoxPilot) can be lent to the first-run wizard
// and given back; the save works on them wherever they stand.

#include "ui/window/Page.h"
#include "ui/wizard/LentControls.h"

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
    QLineEdit* edPilotNachname() const { return fEdPilotNachname; }
    QLineEdit* edPilotVorname() const { return fEdPilotVorname; }
    TImageView* ImageUnterschrift() const { return fImageUnterschrift; }
    QCheckBox* cbHatSchulungsnachweis() const { return fCbHatSchulungsnachweis; }
    QPushButton* btDeletePilotUnterschrift() const { return fBtDeletePilotUnterschrift; }
    QPlainTextEdit* MemoPilotenNotes2() const { return fMemoPilotenNotes2; }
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

    // The title bar and the pilot's fields into host, and back.
    void LendContent(QWidget* host);
    void ReturnContent();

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
    QLineEdit* fEdPilotNachname = nullptr;
    QLineEdit* fEdPilotVorname = nullptr;
    TImageView* fImageUnterschrift = nullptr;
    QCheckBox* fCbHatSchulungsnachweis = nullptr;
    QPushButton* fBtDeletePilotUnterschrift = nullptr;
    QPlainTextEdit* fMemoPilotenNotes2 = nullptr;
    QPushButton* fBtPilotSpeichern = nullptr;
    QPushButton* fBtUnterschrift = nullptr;
    TPilot* fPilotObj = nullptr;
    // "Unterschrift löschen" was confirmed; the next save takes it in.
    bool fUnterschriftGeloescht = false;
    // The page was shown again back from the pad.
    bool fBackFromPad = false;
    TLentControls fLent;
};
