/*
 * Hosts the first-run wizard for the main window. StartErstEinrichtung creates the dialog and
 * lends it controls from the pilot, signature and settings pages through ReparentAssiControls.
 * ErstEinrichtungClosing takes them back, then acts on the wizard's last choice. fErstEinrichtung
 * is the shared state: it is non-null only while a wizard is open. ChangeLanguage and Shutdown
 * also send the lent controls home first: the language switch translates them on their own pages,
 * and deleting the wizard would otherwise delete them along with it.
 */
#include "ui/window/WizardHost.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"
#include "ui/entry/UnterschriftPage.h"
#include "ui/exchange/FtpQrCodePage.h"
#include "ui/exchange/QRScannerPage.h"
#include "ui/masterdata/OrtPage.h"
#include "ui/masterdata/PilotPage.h"
#include "ui/settings/AppEinstellungenPage.h"
#include "ui/widgets/DelayTimer.h"
#include "ui/window/DropInputQuestion.h"
#include "ui/window/ScannerHandOff.h"
#include "ui/window/Selection.h"
#include "ui/window/VantreloMain.h"
#include "ui/wizard/ErstEinrichtungDlg.h"

namespace {
constexpr int kWizardDelay = 300;
}

TWizardHost::TWizardHost(TVantreloMainDlg& window, const TPages& pages)
    : QObject(&window), fWindow(window), fPages(pages) {}

TErstEinrichtungDlg* TWizardHost::ErstEinrichtung() const {
    return fErstEinrichtung.data();
}

bool TWizardHost::IsErstEinrichtungOpen() const {
    return fErstEinrichtung != nullptr;
}

void TWizardHost::StartErstEinrichtungDelayed() {
    // The QPointer becomes null if the host is destroyed within the 300 ms, so the callback then
    // does nothing.
    new TDelayTimer(kWizardDelay, true, [host = QPointer<TWizardHost>(this)] {
        if (host)
            host->StartErstEinrichtung();
    });
}

void TWizardHost::StartErstEinrichtung() {
    // Emitted even when no wizard is made, because one is already open or there is no database
    // connection.
    emit ErstEinrichtungRequested();
    if (fErstEinrichtung || !fWindow.Vantrelo()->HasDBConnection())
        return;
    auto* wizard = new TErstEinrichtungDlg(*this);
    fErstEinrichtung = wizard;
    // The last step starts with "outside club grounds" preselected; an Escape close is treated as
    // a cancel, so this preselection is never acted on.
    wizard->rbKeinGelaende()->setChecked(true);
    ReparentAssiControls(wizard);
    InitAssis();
    // The wizard pointer is captured because ErstEinrichtungClosing clears fErstEinrichtung before
    // it reads the wizard's choice.
    connect(wizard, &TErstEinrichtungDlg::Closing, this, [this, wizard] { ErstEinrichtungClosing(wizard); });
    wizard->show();
}

// Escape leaves the wizard as a cancel: the preselected choice of its last
// step is no choice the user made, so no site is made and no scanner opens.
void TWizardHost::ErstEinrichtungClosing(TErstEinrichtungDlg* wizard) {
    // Cleared first, so that IsErstEinrichtungOpen is already false for whatever the pages and the
    // window do next.
    fErstEinrichtung = nullptr;
    ReparentAssiControls(nullptr);
    if (wizard->ClosedByEscape()) {
        fWindow.ShowUebersicht();
        return;
    }
    if (wizard->rbVereinsFTP()->isChecked()) {
        if (fPages.scanner->CanUseScanner()) {
            fWindow.ScannerHandOff().btScanQRClick();
            return;
        }
        // Without a camera the club's code comes as its text file, read by
        // the big server-access code's Import; its file dialog opens once
        // the wizard has gone.
        TFtpQrCodePage* bigQrCode = fPages.bigQrCode;
        bigQrCode->ShowCode(TranslateText(QStringLiteral("Server FTP QR-Code")), QString(), QString(), false);
        // Posted with a zero delay so the import's file dialog opens after the wizard has gone;
        // the import is skipped if another page became active in the meantime.
        QTimer::singleShot(0, bigQrCode, [this, bigQrCode] {
            if (fWindow.ActivePage() == bigQrCode)
                bigQrCode->btFtpQrTextImportClick();
        });
        return;
    }
    // A site is made only when none is selected; on a first run with no site, the new "außerhalb
    // Vereinsgelände" is saved and then selected.
    if (wizard->rbKeinGelaende()->isChecked() && !fWindow.Selection().Ort()) {
        auto ort = std::make_unique<TOrt>();
        ort->setOrtsName(TranslateText(QString::fromUtf8("außerhalb Vereinsgelände")));
        // The reference is taken before the unique_ptr is moved into SaveOrt; its ID is read only
        // after a successful save.
        const TOrt& stored = *ort;
        if (QString error; fWindow.Vantrelo()->MasterData().SaveOrt(std::move(ort), &error))
            fWindow.Selection().ReloadChoices(sa_Ort, stored.ID());
        else
            ShowMessageToast(SaveErrorText(sa_Ort, error));
    }
    fWindow.ShowUebersicht();
}

void TWizardHost::ReparentAssiControls(TErstEinrichtungDlg* wizard) {
    if (wizard) {
        fPages.settings->LendLanguage(wizard->SpracheHost());
        fPages.pilot->LendContent(wizard->PilotHost());
        fPages.unterschrift->LendContent(wizard->UnterschriftHost());
        fPages.ort->ToolBarGelaende()->hide();
        return;
    }
    fPages.settings->ReturnLanguage();
    fPages.pilot->ReturnContent();
    fPages.unterschrift->ReturnContent();
    fPages.ort->ToolBarGelaende()->show();
}

// The control the language was changed with (the lent combo) keeps the
// focus: sent home and back, it would leave the wizard's focus to its first
// button, "zurück", which the next Enter would press.
void TWizardHost::ChangeLanguage(const std::function<void()>& change) {
    TErstEinrichtungDlg* wizard = fErstEinrichtung.data();
    // A QPointer, so a focus widget destroyed during change() is never touched.
    const QPointer<QWidget> focused = wizard ? wizard->focusWidget() : nullptr;
    if (wizard)
        ReparentAssiControls(nullptr);
    change();
    if (!wizard)
        return;
    ReparentAssiControls(wizard);
    wizard->SetSprache();
    InitAssis();
    // Focus is restored only if the widget is back inside the wizard after the controls were lent
    // again.
    if (focused && wizard->isAncestorOf(focused))
        focused->setFocus(Qt::OtherFocusReason);
}

void TWizardHost::Shutdown() {
    TErstEinrichtungDlg* wizard = fErstEinrichtung.data();
    if (!wizard)
        return;
    fErstEinrichtung = nullptr;
    // Disconnected before the delete so nothing the wizard emits reaches ErstEinrichtungClosing,
    // which would act on its choice.
    wizard->disconnect(this);
    ReparentAssiControls(nullptr);
    delete wizard;
}

void TWizardHost::InitAssis() {
    fPages.pilot->FillPage(false);
}

bool TWizardHost::CheckPilotAngabenOK() const {
    return fPages.pilot->CheckPilotAngabenOK();
}

bool TWizardHost::MayDropPilotInput() const {
    return MayDropInput(*fPages.pilot, *fWindow.Prompter());
}

void TWizardHost::FocusPilotFields() {
    fPages.pilot->edPilotNachname()->setFocus(Qt::OtherFocusReason);
}

bool TWizardHost::SavePilotFromPage() {
    return fPages.pilot->btPilotSpeichernClick();
}

TUnterschrift* TWizardHost::PrepareUnterschrift() {
    return fPages.unterschrift->PrepareUnterschrift();
}

void TWizardHost::UnterschriftToPilotImage() {
    fPages.pilot->ShowPadSignature();
}
