#pragma once
// The site page (tabOrt): one flying site with its address and reference
// point. It always shows the site selected in the selection strip, or a
// new one; its tool bar adds a site, steps through the strip's sites and
// deletes the site shown. A club site, one with its own complete server
// account, keeps its address as the club gave it: only its reference
// point can be changed here.

#include "ui/window/Page.h"

class QFrame;
class QLabel;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TOrt;

class TOrtPage : public TPage {
    Q_OBJECT
public:
    explicit TOrtPage(IPageHost& host);

    QWidget* ToolBarGelaende() const { return fToolBarGelaende; }
    QToolButton* btAddGelaende() const { return fBtAddGelaende; }
    QToolButton* btPriorGelaende() const { return fBtPriorGelaende; }
    QToolButton* btNextGelaende() const { return fBtNextGelaende; }
    QToolButton* btDeleteGelaende() const { return fBtDeleteGelaende; }
    QLabel* lbTxtFlueggelaende() const { return fLbTxtFlueggelaende; }
    QLineEdit* edOrtsbezeichnung() const { return fEdOrtsbezeichnung; }
    QLineEdit* edOrtStrasse() const { return fEdOrtStrasse; }
    QLineEdit* edOrtPlz() const { return fEdOrtPlz; }
    QLineEdit* edOrtOrt() const { return fEdOrtOrt; }
    QLineEdit* edLatitude() const { return fEdLatitude; }
    QLineEdit* edLongitude() const { return fEdLongitude; }
    QCheckBox* cbNurMitFlugleiter() const { return fCbNurMitFlugleiter; }
    QPushButton* btGelaendeFTP() const { return fBtGelaendeFTP; }
    QPushButton* btOrtSpeichern() const { return fBtOrtSpeichern; }
    QPushButton* btShowBigOrtQRCode() const { return fBtShowBigOrtQRCode; }

    // The site shown; none for a new one.
    TOrt* OrtObj() const { return fOrtObj; }
    int OrtId() const;

    void EditGelaende(bool IsNew);
    // The designation, or the reference point of a club site.
    QWidget* FocusTarget() const override;
    // An address or reference-point field, or the flight-director rule,
    // differs from the site shown (from empty for a new one).
    bool HoldsUnsavedInput() const override;
    // The prior or next site of the strip (by sender), or the one selected.
    void ShowSelectGelaende(QObject* Sender);
    // The page's values stored as the site shown (a new one when none is)
    // and the site pickers refilled; the page then shows the designation as
    // stored. False when the designation is blank or another stored site
    // has the same address (with the message) or the save failed: the page
    // keeps its input and the listed site stays as it was.
    bool SaveOrtFromPage();

    void btAddGelaendeClick();
    // True when the site was stored.
    bool btOrtSpeichernTap();
    void btGelaendeFTPClick();
    void btDeleteGelaendeTap();
    // The site's QR code, large: checked before the site is stored, so a
    // refused code changes nothing.
    void btShowBigOrtQRCodeClick();

signals:
    // The server-access page for the site's account.
    void FtpZugangsdatenRequested(int OrtId, bool AllowChange);
    // The big QR code page showing text (see TFtpQrCodePage::ShowCode).
    void BigQrCodeRequested(const QString& caption, const QString& text, const QString& fileName, bool gast,
                            bool openerHoldsInput);

private:
    void CreateControls();
    void SetTabOrder();
    // Club sites keep their address; only the reference point stays open.
    void LockVereinsgelaende(bool IsNew);
    // The fields' texts, as one.
    QString PageState() const;

    QWidget* fToolBarGelaende = nullptr;
    QToolButton* fBtAddGelaende = nullptr;
    QToolButton* fBtPriorGelaende = nullptr;
    QToolButton* fBtNextGelaende = nullptr;
    QToolButton* fBtDeleteGelaende = nullptr;
    QLabel* fLbTxtFlueggelaende = nullptr;
    QLineEdit* fEdOrtsbezeichnung = nullptr;
    QLineEdit* fEdOrtStrasse = nullptr;
    QLineEdit* fEdOrtPlz = nullptr;
    QLineEdit* fEdOrtOrt = nullptr;
    QLineEdit* fEdLatitude = nullptr;
    QLineEdit* fEdLongitude = nullptr;
    QCheckBox* fCbNurMitFlugleiter = nullptr;
    QPushButton* fBtGelaendeFTP = nullptr;
    QPushButton* fBtOrtSpeichern = nullptr;
    QPushButton* fBtShowBigOrtQRCode = nullptr;
    TOrt* fOrtObj = nullptr;
    QString fShownState;
};
