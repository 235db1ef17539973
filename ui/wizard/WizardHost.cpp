/*
 * Opens the first-run wizard, one at a time and only with a database connection. On the wizard's
 * Closing signal, it acts on the last step's choice: it reads the club's access code, or stores a
 * site outside the club grounds when none is selected. Then it shows the overview. The wizard is
 * held by a guarded pointer, so a deleted wizard reads as none open.
 */
#include "ui/wizard/WizardHost.h"

#include <QRadioButton>

#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"
#include "ui/widgets/DelayTimer.h"
#include "ui/window/PageHost.h"
#include "ui/window/Selection.h"
#include "ui/wizard/ErstEinrichtungDlg.h"

namespace {
constexpr int kWizardDelay = 300;
}

TWizardHost::TWizardHost(IPageHost& host, std::function<void()> readClubAccessCode, QObject* parent)
    : QObject(parent), fHost(host), fReadClubAccessCode(std::move(readClubAccessCode)) {}

TErstEinrichtungDlg* TWizardHost::ErstEinrichtung() const {
    return fErstEinrichtung.data();
}

bool TWizardHost::IsErstEinrichtungOpen() const {
    return fErstEinrichtung != nullptr;
}

void TWizardHost::StartErstEinrichtungDelayed() {
    new TDelayTimer(kWizardDelay, true, [host = QPointer<TWizardHost>(this)] {
        if (host)
            host->StartErstEinrichtung();
    });
}

void TWizardHost::StartErstEinrichtung() {
    // The signal is sent before the checks, so listeners hear every request, even one that opens
    // nothing.
    emit ErstEinrichtungRequested();
    if (fErstEinrichtung || !fHost.Vantrelo() || !fHost.Vantrelo()->HasDBConnection())
        return;
    auto* wizard = new TErstEinrichtungDlg(fHost);
    fErstEinrichtung = wizard;
    wizard->rbKeinGelaende()->setChecked(true);
    // Closing comes while the wizard still exists, so its state can still be read here.
    connect(wizard, &TErstEinrichtungDlg::Closing, this, [this, wizard] { ErstEinrichtungClosing(wizard); });
    wizard->show();
}

// Leaving the wizard (Escape, its close button) is a cancel: the
// preselected choice of its last step is no choice the user made, so no
// site is made and no scanner opens.
void TWizardHost::ErstEinrichtungClosing(TErstEinrichtungDlg* wizard) {
    // Cleared first, so the host reads as having no wizard open while it acts on the choice.
    fErstEinrichtung = nullptr;
    if (wizard->Cancelled()) {
        fHost.ShowUebersicht();
        return;
    }
    if (wizard->rbVereinsFTP()->isChecked()) {
        fReadClubAccessCode();
        return;
    }
    // A site is only made when the selection has none yet.
    if (wizard->rbKeinGelaende()->isChecked() && !fHost.Selection().Ort()) {
        auto ort = std::make_unique<TOrt>();
        ort->setOrtsName(TranslateText(QString::fromUtf8("außerhalb Vereinsgelände")));
        // Kept to read the stored site's ID after ownership passes to SaveOrt, so the choice list
        // can select it.
        const TOrt& stored = *ort;
        if (QString error; fHost.Vantrelo()->MasterData().SaveOrt(std::move(ort), &error))
            fHost.Selection().ReloadChoices(sa_Ort, stored.ID());
        else
            ShowMessageToast(SaveErrorText(sa_Ort, error));
    }
    fHost.ShowUebersicht();
}

void TWizardHost::Shutdown() {
    TErstEinrichtungDlg* wizard = fErstEinrichtung.data();
    if (!wizard)
        return;
    fErstEinrichtung = nullptr;
    // Disconnected before deletion, so no Closing reaches this host and the choice is never acted
    // on.
    wizard->disconnect(this);
    delete wizard;
}
