#pragma once
// The first-run wizard: the language, the user as pilot (with signature),
// then how to go on (the club's server access from a QR code, or flying
// outside a club site). It has no language, pilot or signature controls of
// its own: the window lends it its language combo and the pilot and
// signature pages' content while it is open, and takes them back the
// moment it closes, whichever way it closes (Closing is the signal).

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class TWizardHost;

class TErstEinrichtungDlg : public QDialog {
    Q_OBJECT
public:
    // Application-modal and without owner; it frees itself when it closes.
    explicit TErstEinrichtungDlg(TWizardHost& host);

    int Step() const { return fStep; }

    QLabel* lbUeberschrift() const { return fLbUeberschrift; }
    QStackedWidget* TabControlAssi() const { return fTabControlAssi; }
    // The steps scroll in it when the screen is short.
    QScrollArea* ScrollBoxAssi() const { return fScrollBoxAssi; }
    QWidget* tsStart() const { return fTsStart; }
    QWidget* tsPilot() const { return fTsPilot; }
    QWidget* tsUnterschrift() const { return fTsUnterschrift; }
    QWidget* tsAbschluss() const { return fTsAbschluss; }
    // Where the borrowed controls go: the language combo, the pilot's
    // fields, the signature box.
    QWidget* SpracheHost() const { return fSpracheHost; }
    QWidget* PilotHost() const { return fTsPilot; }
    QWidget* UnterschriftHost() const { return fUnterschriftHost; }
    QRadioButton* rbVereinsFTP() const { return fRbVereinsFTP; }
    QRadioButton* rbKeinGelaende() const { return fRbKeinGelaende; }
    QPushButton* btPrior() const { return fBtPrior; }
    QPushButton* btNext() const { return fBtNext; }
    QPushButton* btUnterschrift() const { return fBtUnterschrift; }
    QPushButton* btUnterschriftZurueck() const { return fBtUnterschriftZurueck; }

    // Its own six texts in the language now in force.
    void SetSprache();
    void btNextClick();
    void btPriorClick();
    void btUnterschriftClick();
    void btUnterschriftZurueckClick();

    // Every way of closing ends here ("fertig", "zurück" on the first step,
    // the window's close button, Escape).
    void done(int result) override;
    // Closed by Escape (or the back key): the user left the wizard, and no
    // choice of its last step is acted on.
    bool ClosedByEscape() const { return fClosedByEscape; }

protected:
    // Never larger than the screen it opens on.
    void showEvent(QShowEvent* event) override;
    // Escape and the back key ask before a pilot typed and not stored is dropped.
    void keyPressEvent(QKeyEvent* event) override;

signals:
    // The wizard is closing; the borrowed controls go back now, while it
    // still exists.
    void Closing();

private:
    bool CheckStep();
    void ShowStep();

    TWizardHost& fHost;
    int fStep = 0;
    bool fClosing = false;
    bool fClosedByEscape = false;

    QLabel* fLbUeberschrift;
    QLabel* fLabel1;
    QLabel* fLabel2;
    QScrollArea* fScrollBoxAssi;
    QStackedWidget* fTabControlAssi;
    QWidget* fTsStart;
    QWidget* fSpracheHost;
    QWidget* fTsPilot;
    QWidget* fTsUnterschrift;
    QWidget* fUnterschriftHost;
    QWidget* fTsAbschluss;
    QRadioButton* fRbVereinsFTP;
    QRadioButton* fRbKeinGelaende;
    QWidget* fPanel1;
    QPushButton* fBtPrior;
    QPushButton* fBtNext;
    QPushButton* fBtUnterschrift;
    QPushButton* fBtUnterschriftZurueck;
};
