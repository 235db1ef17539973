/*
 * Shows and edits the server access of one site, the default access or the guest access valid for
 * today, and turns the typed fields into a QR code. EditFtpZugangsdaten loads the stored record
 * for a combo tag into the controls, snapshots them as fShownState and fShownTag, shows the page
 * and builds the code. The protocol radios, the guest box and the refresh button rebuild the code
 * through BuildFtpQrText. fIsInit gates the site combo's handler: code that moves the combo clears
 * it, so only a user's choice loads another account, and only after MayDropInput agrees. Saving
 * checks the fields with CheckFtpZugangsdatenOK, stores the record, takes a new snapshot and
 * returns to the overview.
 */
#include "ui/exchange/FTPZugangsdatenPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/FtpAccounts.h"
#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/QrPayload.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"
#include "ui/exchange/QrCodeDrawing.h"
#include "ui/exchange/QrImageView.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/WidgetPickers.h"
#include "ui/window/DropInputQuestion.h"
#include "ui/window/Selection.h"

namespace {

// Combo tag of the guest access entry. A guest record loaded for any site is shown under this tag,
// and a record saved under it gets now as its validity.
constexpr int kGastOrtId = -2;
// Text colour of the guest check box when ticked (red) and unticked (blue).
const QColor kGastRot(0xFF, 0x00, 0x00);
const QColor kNormalBlau(0x00, 0x00, 0xFF);

// "%2.6f" with the decimal separator of the local number settings.
QString localCoord(double value) {
    // Six decimals: 7.1234567 gives "7.123457", and under a locale with a decimal comma it gives
    // "7,123457".
    QString text = QString::number(value, 'f', 6);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

}  // namespace

TFTPZugangsdatenPage::TFTPZugangsdatenPage(IPageHost& host) : TPage(QStringLiteral("tabFTPZugangsdaten"), host) {
    CreateControls();
    // Only a reload of the site choices refills the combo; reloads of other master-data kinds
    // leave it alone.
    connect(&host.Selection(), &TSelection::ChoicesReloadRequested, this, [this](TStammArt art) {
        if (art == sa_Ort)
            FillSiteCombo();
    });
}

void TFTPZugangsdatenPage::CreateControls() {
    PageLayout()->addWidget(TitleBar(QStringLiteral("rectFTPZugangadaten"), QStringLiteral("Label26"),
                                     QStringLiteral("Server FTP Zugangsdaten"), this, &fLabel26));
    auto* form = new QFormLayout;
    PageLayout()->addLayout(form);

    fCbFtpGelaende = new QComboBox(this);
    fCbFtpGelaende->setObjectName(QStringLiteral("cbFtpGelaende"));
    fCbFtpGelaende->setToolTip(QStringLiteral("Modellfluggelände auf dem man sich gerade befindet"));
    // Site names are data: a change of language leaves them, and their
    // length does not decide the window's width.
    fCbFtpGelaende->setProperty(kKeepTextsProperty, true);
    fCbFtpGelaende->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fCbFtpGelaende->setMinimumContentsLength(8);
    form->addRow(FieldLabel(QStringLiteral("lbFtpGelaende"), QStringLiteral("Gelände:"), fCbFtpGelaende),
                 fCbFtpGelaende);

    fGbFTPMode = new QGroupBox(this);
    fGbFTPMode->setObjectName(QStringLiteral("gbFTPMode"));
    auto* modes = new QHBoxLayout(fGbFTPMode);
    fRbSFTPMode = new QRadioButton(QStringLiteral("SFTP"), fGbFTPMode);
    fRbSFTPMode->setObjectName(QStringLiteral("rbSFTPMode"));
    fRbFTPSMode = new QRadioButton(QStringLiteral("FTPS"), fGbFTPMode);
    fRbFTPSMode->setObjectName(QStringLiteral("rbFTPSMode"));
    // SFTP is the starting protocol, so the port field below starts at its 22.
    fRbSFTPMode->setChecked(true);
    modes->addWidget(fRbSFTPMode);
    modes->addWidget(fRbFTPSMode);
    form->addRow(fGbFTPMode);

    fEdFtpServer = NamedEdit(QStringLiteral("edFtpServer"), this);
    form->addRow(FieldLabel(QStringLiteral("lbFtpServer"), QStringLiteral("FTP Server:"), fEdFtpServer), fEdFtpServer);
    fEdFtpBenutzer = NamedEdit(QStringLiteral("edFtpBenutzer"), this);
    form->addRow(FieldLabel(QStringLiteral("lbFtpBenutzer"), QStringLiteral("FTP Benutzer:"), fEdFtpBenutzer),
                 fEdFtpBenutzer);
    fEdFtpPasswort = NamedEdit(QStringLiteral("edFtpPasswort"), this);
    fEdFtpPasswort->setEchoMode(QLineEdit::Password);
    fBtShowPw = new QToolButton(this);
    fBtShowPw->setObjectName(QStringLiteral("btShowPw"));
    SetAccessibleCaption(fBtShowPw, QStringLiteral("Passwort anzeigen"));
    fBtShowPw->setText(QStringLiteral("abc"));
    fBtShowPw->setToolTip(QStringLiteral("Passwort anzeigen"));
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(fEdFtpPasswort, 1);
    passwordRow->addWidget(fBtShowPw);
    form->addRow(FieldLabel(QStringLiteral("lbFtpPasswort"), QStringLiteral("FTP Passwort:"), fEdFtpPasswort),
                 passwordRow);
    fEdFtpPort = NamedEdit(QStringLiteral("edFtpPort"), this);
    // ApplyProtocolPort swaps this with 21 when the protocol changes.
    fEdFtpPort->setText(QStringLiteral("22"));
    form->addRow(FieldLabel(QStringLiteral("lbFtpPort"), QStringLiteral("FTP Port:"), fEdFtpPort), fEdFtpPort);
    fEdFtpVerzeichnis = NamedEdit(QStringLiteral("edFtpVerzeichnis"), this);
    fEdFtpVerzeichnis->setText(QStringLiteral("/"));
    form->addRow(FieldLabel(QStringLiteral("lbFtpVerzeichnis"), QStringLiteral("FTP Verzeichnis:"), fEdFtpVerzeichnis),
                 fEdFtpVerzeichnis);
    fCbFtpGastZugang = new QCheckBox(QStringLiteral("nur Heute gültig"), this);
    fCbFtpGastZugang->setObjectName(QStringLiteral("cbFtpGastZugang"));
    form->addRow(FieldLabel(QStringLiteral("lbFtpGastZugang"), QStringLiteral("für Gastpiloten:"), fCbFtpGastZugang),
                 fCbFtpGastZugang);

    fFtpDatenQR = new TQrImageView(QStringLiteral("FtpDatenQR"), this);
    PageLayout()->addWidget(fFtpDatenQR, 1);
    fLbFtpQrHinweis = new QLabel(this);
    fLbFtpQrHinweis->setObjectName(QStringLiteral("lbFtpQrHinweis"));
    fLbFtpQrHinweis->setWordWrap(true);
    // Stays hidden until BuildFtpQrText reports an error from building the code text.
    fLbFtpQrHinweis->hide();
    PageLayout()->addWidget(fLbFtpQrHinweis);

    QHBoxLayout* buttons = nullptr;
    PageLayout()->addWidget(ButtonPanel(QStringLiteral("LayoutFtpButtons"), this, &buttons));
    fBtRefreshFTPCode = NamedButton(QStringLiteral("btRefreshFTPCode"), QStringLiteral("neu erzeugen"), this);
    fBtDeleteFTP = NamedButton(QStringLiteral("btDeleteFTP"), QStringLiteral("FTP-Zugang löschen"), this);
    // EditFtpZugangsdaten shows it only for a guest access or a stored account, which is a record
    // ID other than -1.
    fBtDeleteFTP->hide();
    fBtShowBigFtpQrCode = NamedButton(QStringLiteral("btShowBigFtpQrCode"), QStringLiteral("QR Anzeigen"), this);
    fBtFtpZugangsdatenSpeichern =
        NamedButton(QStringLiteral("btFtpZugangsdatenSpeichern"), QStringLiteral("Speichern"), this);
    // A button that comes and goes keeps its place: when "FTP-Zugang
    // löschen" appears, no other button may slide under the finger that
    // was about to tap it.
    for (QPushButton* button : {fBtDeleteFTP, fBtFtpZugangsdatenSpeichern}) {
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
    }
    for (QPushButton* button : {fBtRefreshFTPCode, fBtDeleteFTP, fBtShowBigFtpQrCode, fBtFtpZugangsdatenSpeichern})
        buttons->addWidget(button);

    // Blank white until the first BuildFtpQrText draws into it; the same image is redrawn each
    // time.
    fFtpQrCode = QImage(500, 500, QImage::Format_ARGB32);
    fFtpQrCode.fill(Qt::white);
    fFtpDatenQR->SetImage(fFtpQrCode);

    // Only the radio that becomes checked reacts, so one switch runs FTPModeChange once, not once
    // per radio.
    connect(fRbSFTPMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            FTPModeChange(fRbSFTPMode);
    });
    connect(fRbFTPSMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            FTPModeChange(fRbFTPSMode);
    });
    connect(fCbFtpGastZugang, &QCheckBox::toggled, this, &TFTPZugangsdatenPage::cbFtpGastZugangChange);
    connect(fCbFtpGelaende, &QComboBox::currentIndexChanged, this, &TFTPZugangsdatenPage::cbFtpGelaendeChange);
    connect(fEdFtpPasswort, &QLineEdit::textChanged, this, &TFTPZugangsdatenPage::edFtpPasswortChange);
    connect(fBtShowPw, &QToolButton::clicked, this, &TFTPZugangsdatenPage::btShowPwClick);
    connect(fBtRefreshFTPCode, &QPushButton::clicked, this, &TFTPZugangsdatenPage::BuildFtpQrText);
    connect(fBtDeleteFTP, &QPushButton::clicked, this, &TFTPZugangsdatenPage::btDeleteFTPClick);
    connect(fBtFtpZugangsdatenSpeichern, &QPushButton::clicked, this,
            &TFTPZugangsdatenPage::btFtpZugangsdatenSpeichernClick);
    connect(fBtShowBigFtpQrCode, &QPushButton::clicked, this, &TFTPZugangsdatenPage::btShowBigFtpQrCodeClick);
}

void TFTPZugangsdatenPage::FillSiteCombo() {
    if (!Vantrelo())
        return;
    // fIsInit is cleared for the refill so the index changes it raises return early in
    // cbFtpGelaendeChange. The old value is put back afterwards, so a refill during
    // SelectFtpGelaende or a revert keeps their state.
    const bool wasInit = fIsInit;
    fIsInit = false;
    TComboPicker picker(fCbFtpGelaende);
    Vantrelo()->MasterData().FillComboOrte(picker, -1, true);
    fIsInit = wasInit;
}

void TFTPZugangsdatenPage::SelectFtpGelaende(int OrtId, bool AllowChange) {
    fIsInit = false;
    // Reset to -1 first. When no combo item carries OrtId, the host's selected access stays -1 and
    // the combo keeps its previous item.
    Host().SetSelectedFtpOrt(-1);
    TComboPicker picker(fCbFtpGelaende);
    for (int i = 0; i < picker.Count(); ++i)
        if (picker.ItemTag(i) == OrtId) {
            picker.SetItemIndex(i);
            Host().SetSelectedFtpOrt(OrtId);
            break;
        }
    // Set to true here, not restored, so later user choices in the combo are handled.
    fIsInit = true;
    fCbFtpGelaende->setEnabled(AllowChange);
}

void TFTPZugangsdatenPage::EditFtpZugangsdaten(int OrtId, bool AllowChange) {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo)
        return;
    TFTPRec rec;
    vantrelo->FtpAccounts().GetFtpDaten(rec, OrtId, OrtId != -1);
    // A guest record is shown under the guest entry whatever site was asked for, so the combo, the
    // save button rule and fShownTag all see -2.
    if (rec.istGastZugang())
        OrtId = kGastOrtId;
    SelectFtpGelaende(OrtId, AllowChange);
    {
        // The page is being filled: the code is built once, at the end.
        const QSignalBlocker blockSftp(fRbSFTPMode);
        const QSignalBlocker blockFtps(fRbFTPSMode);
        const QSignalBlocker blockGast(fCbFtpGastZugang);
        fEdFtpServer->setText(rec.HostName);
        fEdFtpBenutzer->setText(rec.UserName);
        fEdFtpPasswort->setText(rec.Password);
        fEdFtpPort->setText(rec.Port);
        fEdFtpVerzeichnis->setText(rec.Dir);
        (rec.UseFTPS ? fRbFTPSMode : fRbSFTPMode)->setChecked(true);
        fCbFtpGastZugang->setChecked(rec.istGastZugang());
    }
    // The protocol's port rule, as a tap on the protocol would run it: an
    // FTPS account stored with port 22 shows 21.
    ApplyProtocolPort(rec.UseFTPS ? fRbFTPSMode : fRbSFTPMode);
    fEdFtpPasswort->setEchoMode(QLineEdit::Password);
    // The show button appears only for an empty field, so a stored password cannot be revealed
    // here. It appears again once the field is cleared (edFtpPasswortChange).
    fBtShowPw->setVisible(fEdFtpPasswort->text().isEmpty());
    // Called by hand because the blocker kept the check box's toggled signal silent. It sets the
    // colour and whether the save button shows.
    cbFtpGastZugangChange();
    fBtDeleteFTP->setVisible(fCbFtpGastZugang->isChecked() || rec.ID != -1);
    // The snapshot is taken after the port rule, so a port rewritten from 22 to 21 does not count
    // as unsaved input. fShownTag is where a refused combo change goes back to.
    fShownState = PageState();
    fShownTag = TComboPicker::SelectedTag(fCbFtpGelaende);
    Host().ShowPage(this);
    BuildFtpQrText();
}

QString TFTPZugangsdatenPage::PageState() const {
    // The protocol, the five text fields and the guest flag, joined with the character 0x1F. The
    // chosen site is not part of it; HoldsUnsavedInput compares this string with the snapshot.
    return QStringList{fRbFTPSMode->isChecked() ? QStringLiteral("FTPS") : QStringLiteral("SFTP"),
                       fEdFtpServer->text(),
                       fEdFtpBenutzer->text(),
                       fEdFtpPasswort->text(),
                       fEdFtpPort->text(),
                       fEdFtpVerzeichnis->text(),
                       fCbFtpGastZugang->isChecked() ? QStringLiteral("1") : QStringLiteral("0")}
        .join(QChar(0x1F));
}

bool TFTPZugangsdatenPage::HoldsUnsavedInput() const {
    return PageState() != fShownState;
}

void TFTPZugangsdatenPage::EditAccountInUse() {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo)
        return;
    // Order of choice: an active guest access (-2), then the default access (-1), then the site of
    // the current selection.
    if (vantrelo->FtpAccounts().HatAktivenGastzugang())
        Host().SetSelectedFtpOrt(kGastOrtId);
    else if (vantrelo->FtpAccounts().HatStandardFTPDaten())
        Host().SetSelectedFtpOrt(-1);
    else
        Host().SetSelectedFtpOrt(Host().Selection().OrtId());
    EditFtpZugangsdaten(Host().SelectedFtpOrt(), true);
}

bool TFTPZugangsdatenPage::CheckFtpZugangsdatenOK(TFTPRec& FtpRec) const {
    FtpRec.Init();
    FtpRec.OrtId = TComboPicker::SelectedTag(fCbFtpGelaende);
    FtpRec.HostName = fEdFtpServer->text();
    FtpRec.UserName = fEdFtpBenutzer->text();
    FtpRec.Password = fEdFtpPasswort->text();
    FtpRec.Port = fEdFtpPort->text();
    FtpRec.Dir = fEdFtpVerzeichnis->text();
    FtpRec.UseFTPS = fRbFTPSMode->isChecked();
    // Validity is set to now for a ticked guest box or the guest entry; otherwise it stays as Init
    // left it.
    if (fCbFtpGastZugang->isChecked() || FtpRec.OrtId == kGastOrtId)
        FtpRec.Gueltigkeit = Now();
    // The fields are filled even when the record is invalid, but the caller uses them only on
    // true.
    return FtpRec.isValid();
}

void TFTPZugangsdatenPage::btFtpZugangsdatenSpeichernClick() {
    TFTPRec rec;
    if (!CheckFtpZugangsdatenOK(rec)) {
        ShowMessageToast(TranslateText(QStringLiteral("FTP Daten unvollständig!")));
        return;
    }
    // A failed save keeps the page as typed, so nothing typed is lost.
    if (!Vantrelo()->FtpAccounts().SaveFtpDaten(rec)) {
        Prompter()->message(TranslateText(QStringLiteral("Die FTP-Zugangsdaten konnten nicht gespeichert werden.")));
        return;
    }
    // New snapshot after the store, so the page no longer holds unsaved input when the overview is
    // shown.
    fShownState = PageState();
    BuildFtpQrText();
    Host().ShowUebersicht();
}

// Asked first, with No as default, as before every other deletion: an
// account deleted by a slip is gone, password and all.
void TFTPZugangsdatenPage::btDeleteFTPClick() {
    if (!Prompter()->question(TranslateText(QStringLiteral("FTP-Zugang löschen?")), false))
        return;
    const int tag = TComboPicker::SelectedTag(fCbFtpGelaende);
    Vantrelo()->FtpAccounts().DeleteFTPdatenByOrtId(tag);
    // The page is reloaded for the same tag, now that its stored account is deleted, but only
    // while it is still the active page.
    if (Host().ActivePage() == this)
        EditFtpZugangsdaten(tag, true);
}

void TFTPZugangsdatenPage::FTPModeChange(QRadioButton* sender) {
    ApplyProtocolPort(sender);
    BuildFtpQrText();
}

// Only the other protocol's default port changes; any other port is the server's own.
void TFTPZugangsdatenPage::ApplyProtocolPort(QRadioButton* chosen) {
    // Port 21 under SFTP becomes 22, and 22 under FTPS becomes 21; a port such as 2222 or 990
    // stays as typed.
    if (chosen == fRbSFTPMode && fEdFtpPort->text() == QLatin1String("21"))
        fEdFtpPort->setText(QStringLiteral("22"));
    else if (chosen == fRbFTPSMode && fEdFtpPort->text() == QLatin1String("22"))
        fEdFtpPort->setText(QStringLiteral("21"));
}

void TFTPZugangsdatenPage::cbFtpGastZugangChange() {
    BuildFtpQrText();
    QPalette palette = fCbFtpGastZugang->palette();
    // With the box ticked and a site with tag 5 chosen, the save button below hides and keeps its
    // space; with the guest entry (-2) it stays.
    const bool gast = fCbFtpGastZugang->isChecked();
    palette.setColor(QPalette::WindowText, gast ? kGastRot : kNormalBlau);
    palette.setColor(QPalette::ButtonText, gast ? kGastRot : kNormalBlau);
    fCbFtpGastZugang->setPalette(palette);
    // A guest access is stored only under its own entry.
    fBtFtpZugangsdatenSpeichern->setVisible(!gast || TComboPicker::SelectedTag(fCbFtpGelaende) == kGastOrtId);
}

// Another account replaces the one typed only once the user has agreed;
// otherwise the choice goes back to the account being typed.
void TFTPZugangsdatenPage::cbFtpGelaendeChange() {
    // Returns for combo moves made by code (fIsInit false), for a cleared combo (index -1) and for
    // changes while another page is shown.
    if (!fIsInit || fCbFtpGelaende->currentIndex() < 0 || Host().ActivePage() != this)
        return;
    if (!MayDropInput(*this, *Prompter())) {
        // fIsInit is off while the old tag is restored, so the index change this causes re-enters
        // and returns at once.
        fIsInit = false;
        TComboPicker picker(fCbFtpGelaende);
        for (int i = 0; i < picker.Count(); ++i)
            if (picker.ItemTag(i) == fShownTag)
                picker.SetItemIndex(i);
        fIsInit = true;
        return;
    }
    // Agreed: the account of the newly chosen tag replaces the typed fields and a new snapshot is
    // taken.
    EditFtpZugangsdaten(TComboPicker::SelectedTag(fCbFtpGelaende), true);
}

void TFTPZugangsdatenPage::edFtpPasswortChange() {
    // Only ever shows the button. A new password typed after clearing keeps it visible until the
    // next load hides it again.
    if (fEdFtpPasswort->text().isEmpty())
        fBtShowPw->setVisible(true);
}

void TFTPZugangsdatenPage::btShowPwClick() {
    fEdFtpPasswort->setEchoMode(fEdFtpPasswort->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                                  : QLineEdit::Password);
    fEdFtpPasswort->setFocus();
}

QStringList TFTPZugangsdatenPage::GelaendeQrPart() const {
    const int tag = TComboPicker::SelectedTag(fCbFtpGelaende);
    const TOrt* ort = nullptr;
    // Tags above zero are sites looked up in the master data. The default (-1) and guest (-2)
    // entries use the site of the current selection.
    if (tag > 0 && Vantrelo())
        ort = Vantrelo()->MasterData().ListOrte().GetById(tag);
    else if (tag <= 0)
        ort = Host().Selection().Ort();
    // With no site found, six empty fields, the same count as for a found site.
    if (!ort)
        return QStringList(6, QString());
    return {ort->OrtsName().trimmed(), ort->Strasse, ort->Plz, ort->Ort, localCoord(ort->Latitude),
            localCoord(ort->Longitude)};
}

void TFTPZugangsdatenPage::BuildFtpQrText() {
    fFtpQrText.clear();
    fLbFtpQrHinweis->clear();
    fLbFtpQrHinweis->hide();
    TFTPRec rec;
    rec.HostName = fEdFtpServer->text();
    rec.UserName = fEdFtpBenutzer->text();
    rec.Password = fEdFtpPasswort->text();
    rec.Port = fEdFtpPort->text();
    rec.Dir = fEdFtpVerzeichnis->text();
    rec.UseFTPS = fRbFTPSMode->isChecked();
    // Text is built only when all five fields are filled. Otherwise fFtpQrText stays empty and the
    // image is drawn from the empty text.
    const bool complete = !rec.HostName.isEmpty() && !rec.UserName.isEmpty() && !rec.Password.isEmpty() &&
                          !rec.Port.isEmpty() && !rec.Dir.isEmpty();
    if (complete) {
        // A guest code carries today's date as day.month.year; any other code carries "0".
        const QString gastTag =
            fCbFtpGastZugang->isChecked() ? DateOf(Now()).toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("0");
        QString error;
        // On failure the error is shown under the code; fFtpQrText holds whatever the builder left
        // in it.
        if (!::BuildFtpQrText(rec, gastTag, GelaendeQrPart(), QrScrambleKey(), fFtpQrText, &error)) {
            fLbFtpQrHinweis->setText(error);
            fLbFtpQrHinweis->show();
        }
    }
    DrawQrCode(fFtpQrText, fFtpQrCode);
    fFtpDatenQR->SetImage(fFtpQrCode);
}

void TFTPZugangsdatenPage::btShowBigFtpQrCodeClick() {
    BuildFtpQrText();
    // A code that would read back wrong is not shown, not even large.
    if (!fLbFtpQrHinweis->text().isEmpty()) {
        Prompter()->message(fLbFtpQrHinweis->text());
        return;
    }
    // The last flag is HoldsUnsavedInput: true when the fields differ from the last loaded or
    // saved snapshot.
    emit BigQrCodeRequested(TranslateText(QStringLiteral("Server FTP QR-Code")), fFtpQrText, QString(),
                            fCbFtpGastZugang->isChecked(), HoldsUnsavedInput());
}
