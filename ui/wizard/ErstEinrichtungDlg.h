#pragma once
// The first-run wizard: the language, the user as a new pilot (with
// signature), then how to go on (the club's server access from a QR code,
// or flying outside a club site). It has language, pilot and signature
// controls of its own, copies of the settings, pilot and signature pages'
// (ui/widgets), and stores what they hold as those pages would, so the
// pages are never touched while it is open. Every way of closing ends in
// done(), which asks before typed input is dropped and sends Closing.

#include <QDialog>

class IPageHost;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class TPilot;
class TPilotFields;
class TSignatureBox;
class TUnterschrift;

class TErstEinrichtungDlg : public QDialog {
    Q_OBJECT
public:
    // Application-modal and without owner; it frees itself when it closes.
    explicit TErstEinrichtungDlg(IPageHost& host);

    int Step() const { return fStep; }

    QLabel* lbUeberschrift() const { return fLbUeberschrift; }
    QStackedWidget* TabControlAssi() const { return fTabControlAssi; }
    // The steps scroll in it when the screen is short.
    QScrollArea* ScrollBoxAssi() const { return fScrollBoxAssi; }
    QWidget* tsStart() const { return fTsStart; }
    QWidget* tsPilot() const { return fTsPilot; }
    QWidget* tsUnterschrift() const { return fTsUnterschrift; }
    QWidget* tsAbschluss() const { return fTsAbschluss; }
    QComboBox* cbLanguage() const { return fCbLanguage; }
    TPilotFields* PilotFields() const { return fFields; }
    TSignatureBox* SignatureBox() const { return fBox; }
    // The pad: none until "Unterschrift >", and after the pilot is stored.
    TUnterschrift* Unterschrift() const { return fPad; }
    QRadioButton* rbVereinsFTP() const { return fRbVereinsFTP; }
    QRadioButton* rbKeinGelaende() const { return fRbKeinGelaende; }
    QPushButton* btPrior() const { return fBtPrior; }
    QPushButton* btNext() const { return fBtNext; }
    QPushButton* btUnterschrift() const { return fBtUnterschrift; }
    QPushButton* btUnterschriftZurueck() const { return fBtUnterschriftZurueck; }

    // Its texts in the language now in force.
    void SetSprache();
    void btNextClick();
    void btPriorClick();
    void btUnterschriftClick();
    void btUnterschriftZurueckClick();

    // A pilot typed (or a signature drawn) and not stored.
    bool HoldsUnsavedInput() const;
    // Every way of closing ends here ("fertig", "zurück" on the first step,
    // the window's close button, Escape); one that would drop typed input
    // happens only after the user agreed.
    void done(int result) override;
    // Closed by Escape, the back key or the window's close button: the
    // user left the wizard, and no choice of its last step is acted on.
    bool Cancelled() const { return fCancelled; }

protected:
    // Never larger than the screen it opens on.
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

signals:
    // The wizard is closing, and still exists.
    void Closing();

private:
    QWidget* MakeStart();
    QWidget* MakePilot();
    QWidget* MakeSignature();
    bool CheckStep();
    void ShowStep();
    // The pilot this wizard has stored; none before.
    TPilot* StoredPilot() const;
    void ShowPilotSignature();
    void cbLanguageChange(int index);
    void btDeletePilotUnterschriftClick();
    void Cancel();

    IPageHost& fHost;
    int fStep = 0;
    int fPilotId = -1;
    bool fSignatureDeleted = false;
    bool fClosing = false;
    bool fCancelled = false;

    QLabel* fLbUeberschrift;
    QLabel* fLabel1 = nullptr;
    QLabel* fLabel2;
    QScrollArea* fScrollBoxAssi;
    QStackedWidget* fTabControlAssi;
    QWidget* fTsStart = nullptr;
    QComboBox* fCbLanguage = nullptr;
    QWidget* fLanguageRow = nullptr;
    QWidget* fTsPilot = nullptr;
    QWidget* fPilotTitle = nullptr;
    TPilotFields* fFields = nullptr;
    QWidget* fTsUnterschrift = nullptr;
    QWidget* fSignatureTitle = nullptr;
    TSignatureBox* fBox = nullptr;
    TUnterschrift* fPad = nullptr;
    QWidget* fTsAbschluss;
    QRadioButton* fRbVereinsFTP;
    QRadioButton* fRbKeinGelaende;
    QWidget* fPanel1;
    QPushButton* fBtPrior;
    QPushButton* fBtNext;
    QPushButton* fBtUnterschrift;
    QPushButton* fBtUnterschriftZurueck = nullptr;
};
