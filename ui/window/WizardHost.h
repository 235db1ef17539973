#pragma once
// The first-run wizard's place in the main window. The wizard
// (TErstEinrichtungDlg) has no pilot, signature or language controls of its
// own: while it is open it borrows the settings page's language combo and
// the pilot and signature pages' content, and the host takes them back in
// the wizard's Closing signal, which every way of closing sends before the
// wizard is freed (and before the window's own destruction, Shutdown, when
// it is still open then). The wizard's last choice then decides where the
// window goes on: the club's server access from a code, or a site outside
// any club when there is none.

#include <QObject>
#include <QPointer>
#include <functional>

class TAppEinstellungenPage;
class TErstEinrichtungDlg;
class TFtpQrCodePage;
class TOrtPage;
class TPilotPage;
class TQRScannerPage;
class TUnterschrift;
class TUnterschriftPage;
class TVantreloMainDlg;

class TWizardHost : public QObject {
    Q_OBJECT
public:
    // The pages whose controls the wizard borrows or where it leads.
    struct TPages {
        TPilotPage* pilot = nullptr;
        TUnterschriftPage* unterschrift = nullptr;
        TAppEinstellungenPage* settings = nullptr;
        TOrtPage* ort = nullptr;
        TQRScannerPage* scanner = nullptr;
        TFtpQrCodePage* bigQrCode = nullptr;
    };
    TWizardHost(TVantreloMainDlg& window, const TPages& pages);

    // The wizard made, given the borrowed controls and shown
    // (application-modal); nothing without a database or while one is open.
    void StartErstEinrichtung();
    // The same after a short delay, unless the window is gone by then.
    void StartErstEinrichtungDelayed();
    // The open wizard; none otherwise.
    TErstEinrichtungDlg* ErstEinrichtung() const;
    // While it is open, master-data saves show no notice and leave the
    // delete buttons alone.
    bool IsErstEinrichtungOpen() const;
    // The borrowed controls into the wizard's hosts, or (none) back into
    // their pages, with the site page's tool bar shown again.
    void ReparentAssiControls(TErstEinrichtungDlg* wizard);
    // A language change: the lent controls are the window's own and are
    // translated with it, so they come home for the change and go out
    // again; then the wizard's own texts follow.
    void ChangeLanguage(const std::function<void()>& change);
    // The window is being destroyed: the controls go back, and the wizard
    // goes without acting on its choice.
    void Shutdown();

    // The wizard's pilot step, done on the pilot and signature pages.
    // InitAssis: the pilot page filled from the strip's pilot (cleared without one).
    void InitAssis();
    bool CheckPilotAngabenOK() const;
    // Nothing typed on the pilot step is left unstored, or the user agreed
    // to drop it.
    bool MayDropPilotInput() const;
    // The focus into the pilot's first field.
    void FocusPilotFields();
    // The pilot page's input stored; false when refused or failed.
    bool SavePilotFromPage();
    // The signature pad, made when there is none, cleared.
    TUnterschrift* PrepareUnterschrift();
    // What the pad holds (or, left empty, the pilot's own signature) into
    // the pilot page's image.
    void UnterschriftToPilotImage();

signals:
    // The wizard was asked for.
    void ErstEinrichtungRequested();

private:
    // The controls back, then the wizard's last choice.
    void ErstEinrichtungClosing(TErstEinrichtungDlg* wizard);

    TVantreloMainDlg& fWindow;
    TPages fPages;
    QPointer<TErstEinrichtungDlg> fErstEinrichtung;
};
