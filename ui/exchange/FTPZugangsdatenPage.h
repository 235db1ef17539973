#pragma once
// The server-access page (tabFTPZugangsdaten): edits one exchange-server
// account at a time (the standard account, a site's own, or the guest
// access of today) and shows the server-access QR code of the data on
// screen, so a club can hand its access to members' devices. A stored
// password is never shown: only one typed anew can be unmasked.

#include <QImage>

#include "core/VantreloRecords.h"
#include "ui/window/Page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TQrImageView;

class TFTPZugangsdatenPage : public TPage {
    Q_OBJECT
public:
    explicit TFTPZugangsdatenPage(IPageHost& host);

    QLabel* Label26() const { return fLabel26; }
    QRadioButton* rbSFTPMode() const { return fRbSFTPMode; }
    QRadioButton* rbFTPSMode() const { return fRbFTPSMode; }
    QLineEdit* edFtpServer() const { return fEdFtpServer; }
    QLineEdit* edFtpBenutzer() const { return fEdFtpBenutzer; }
    QLineEdit* edFtpPasswort() const { return fEdFtpPasswort; }
    QToolButton* btShowPw() const { return fBtShowPw; }
    QLineEdit* edFtpPort() const { return fEdFtpPort; }
    QLineEdit* edFtpVerzeichnis() const { return fEdFtpVerzeichnis; }
    QCheckBox* cbFtpGastZugang() const { return fCbFtpGastZugang; }
    QPushButton* btRefreshFTPCode() const { return fBtRefreshFTPCode; }
    TQrImageView* FtpDatenQR() const { return fFtpDatenQR; }
    // Why no code is shown for data that are complete.
    QLabel* lbFtpQrHinweis() const { return fLbFtpQrHinweis; }
    QPushButton* btDeleteFTP() const { return fBtDeleteFTP; }
    // The flying sites an account can belong to, server entries included.
    QComboBox* cbFtpGelaende() const { return fCbFtpGelaende; }
    QPushButton* btFtpZugangsdatenSpeichern() const { return fBtFtpZugangsdatenSpeichern; }
    QPushButton* btShowBigFtpQrCode() const { return fBtShowBigFtpQrCode; }

    // The site picker refilled from the central object, its change handler
    // quiet; also whenever the strip's sites are read again, and after a
    // language change (the server entries' names are captions).
    void FillSiteCombo();
    void RefreshLanguageDependentTexts() override { FillSiteCombo(); }

    // The account of OrtId (-1 standard, -2 guest access, else a site's)
    // into the page, which is then shown; AllowChange unlocks the site choice.
    void EditFtpZugangsdaten(int OrtId, bool AllowChange);
    // A field, the protocol or the guest switch differs from the account shown.
    bool HoldsUnsavedInput() const override;
    // From the menu: the account in use, that is a guest access valid
    // today, else the standard account, else the selection's site's.
    void EditAccountInUse();
    // The page read into FtpRec; true when host, user, password and port are given.
    bool CheckFtpZugangsdatenOK(TFTPRec& FtpRec) const;
    // The server-access text and its module image from the page; the text
    // is empty when the data are incomplete or a field holds ";".
    void BuildFtpQrText();
    const QString& FtpQrText() const { return fFtpQrText; }
    const QImage& FtpQrCode() const { return fFtpQrCode; }

    void btFtpZugangsdatenSpeichernClick();
    void btDeleteFTPClick();
    void FTPModeChange(QRadioButton* sender);
    void cbFtpGastZugangChange();
    void cbFtpGelaendeChange();
    void edFtpPasswortChange();
    void btShowPwClick();
    void btShowBigFtpQrCodeClick();

signals:
    // The big QR code page showing text (see TFtpQrCodePage::ShowCode).
    void BigQrCodeRequested(const QString& caption, const QString& text, const QString& fileName, bool gast,
                            bool openerHoldsInput);

private:
    void CreateControls();
    // Fields 7 to 12 of the server-access text: the page's site, else the strip's.
    QStringList GelaendeQrPart() const;
    void SelectFtpGelaende(int OrtId, bool AllowChange);
    // The port of the protocol not chosen becomes the chosen one's.
    void ApplyProtocolPort(QRadioButton* chosen);
    // What a save would take from the page, as one text.
    QString PageState() const;

    QLabel* fLabel26 = nullptr;
    QGroupBox* fGbFTPMode = nullptr;
    QRadioButton* fRbSFTPMode = nullptr;
    QRadioButton* fRbFTPSMode = nullptr;
    QLineEdit* fEdFtpServer = nullptr;
    QLineEdit* fEdFtpBenutzer = nullptr;
    QLineEdit* fEdFtpPasswort = nullptr;
    QToolButton* fBtShowPw = nullptr;
    QLineEdit* fEdFtpPort = nullptr;
    QLineEdit* fEdFtpVerzeichnis = nullptr;
    QCheckBox* fCbFtpGastZugang = nullptr;
    QPushButton* fBtRefreshFTPCode = nullptr;
    TQrImageView* fFtpDatenQR = nullptr;
    QLabel* fLbFtpQrHinweis = nullptr;
    QPushButton* fBtDeleteFTP = nullptr;
    QComboBox* fCbFtpGelaende = nullptr;
    QPushButton* fBtFtpZugangsdatenSpeichern = nullptr;
    QPushButton* fBtShowBigFtpQrCode = nullptr;
    // The site combo's change handler acts only once the page is filled.
    bool fIsInit = false;
    // The account shown as filled, and its entry of the site picker.
    QString fShownState;
    int fShownTag = -1;
    QString fFtpQrText;
    QImage fFtpQrCode;
};
