// What the window does with a page it has just made from the page table:
// the page's requests to other pages wired (each to the other page, made
// when the request first comes), and what the start gives the page loaded.
// A page whose requests go nowhere and that loads nothing at the start
// needs nothing here.

#include <QTimer>

#include "core/VantreloObjects.h"
#include "lang/SprachenLib.h"
#include "lang/Translate.h"
#include "ui/entry/EintragPage.h"
#include "ui/entry/UnterschriftPage.h"
#include "ui/exchange/ExportPage.h"
#include "ui/exchange/FTPZugangsdatenPage.h"
#include "ui/exchange/FtpQrCodePage.h"
#include "ui/exchange/ImportPage.h"
#include "ui/exchange/QRScannerPage.h"
#include "ui/masterdata/ModellPage.h"
#include "ui/masterdata/OrtPage.h"
#include "ui/masterdata/PilotPage.h"
#include "ui/overview/AmPlatzPage.h"
#include "ui/overview/OverviewPage.h"
#include "ui/overview/TimerTab.h"
#include "ui/settings/AppEinstellungenPage.h"
#include "ui/settings/BemerkungstextePage.h"
#include "ui/window/QrCodeReader.h"
#include "ui/window/ScannerHandOff.h"
#include "ui/window/VantreloMain.h"

// Handles a page just made: it translates the page's objects, refreshes its data-built texts,
// wires its signals by class and, when a database is already open, loads what the page shows at
// the start.
void TVantreloMainDlg::PageMade(TPage* page) {
    // Made after the window took its language: the page's texts follow it.
    GetSprachmanager().TranslateObjects(page);
    page->RefreshLanguageDependentTexts();
    // fVantrelo may still be null while the window is being made; the loading calls below run only
    // when there is a database connection.
    const bool loaded = fVantrelo && fVantrelo->HasDBConnection();
    // One upload handler, shared by the overview, the entry page, the QR reader and the timer tab,
    // that goes to the export page's FtpUploadTap.
    const auto upload = [this] { Page<TExportPage>()->FtpUploadTap(); };
    // Passes the site id and the change flag straight on to the server-access page; the site page,
    // the QR reader and the big-code page share this handler.
    const auto editAccount = [this](int OrtId, bool AllowChange) {
        Page<TFTPZugangsdatenPage>()->EditFtpZugangsdaten(OrtId, AllowChange);
    };
    const auto showCode = [this](const QString& caption, const QString& text, const QString& fileName, bool gast,
                                 bool openerHoldsInput) {
        Page<TFtpQrCodePage>()->ShowCode(caption, text, fileName, gast, openerHoldsInput);
    };

    // The else-if chain picks one branch by the page's class; a page of any other class gets only
    // the translation and refresh above.
    if (auto* overview = qobject_cast<TOverviewPage*>(page)) {
        // Pull-to-refresh is a round trip: the overview asks the import page, whose
        // PullRefreshEnded is wired in the import branch to stop the overview's indicator.
        connect(overview, &TOverviewPage::lvVantreloPullRefresh, this,
                [this] { Page<TImportPage>()->lvVantreloPullRefresh(); });
        connect(overview, &TOverviewPage::FtpDownloadRequested, this,
                [this] { Page<TImportPage>()->mnuFtpDownloadClick(); });
        connect(overview, &TOverviewPage::lvVantreloLongTap, this, &TVantreloMainDlg::lvVantreloLongTap);
        connect(overview, &TOverviewPage::lvVantreloDoubleTap, this, &TVantreloMainDlg::lvVantreloDoubleTap);
        connect(overview, &TOverviewPage::ExportRequested, this, &TVantreloMainDlg::ShowExportPage);
        connect(overview, &TOverviewPage::AmPlatzRequested, this, [this] { ShowPage(Page<TAmPlatzPage>()); });
        connect(overview, &TOverviewPage::EintragRequested, this,
                [this](int ID, bool istFlugleiter) { Page<TEintragPage>()->NewEditEintrag(ID, istFlugleiter); });
        connect(overview, &TOverviewPage::CurrentEintragChanged, this,
                [this](TVantreloEintragPtr eintrag) { Page<TEintragPage>()->SetEintrag(std::move(eintrag)); });
        connect(overview, &TOverviewPage::FtpUploadRequested, this, upload);
        // The window's own parts that ask the overview and the export page.
        connect(fQrReader.get(), &TQrCodeReader::AbmeldungRequested, overview, &TOverviewPage::EintraegeAbmelden);
        connect(fQrReader.get(), &TQrCodeReader::FtpZugangsdatenRequested, this, editAccount);
        connect(fQrReader.get(), &TQrCodeReader::FtpUploadRequested, this, upload);
        connect(fTabModeTimer, &TTimerTab::FtpUploadRequested, this, upload);
    } else if (auto* eintrag = qobject_cast<TEintragPage*>(page)) {
        // Each request for new master data opens the edit on the matching page, and makes that
        // page first if it was never opened.
        connect(eintrag, &TEintragPage::NewPilotRequested, this, [this] { Page<TPilotPage>()->EditPilot(true); });
        connect(eintrag, &TEintragPage::NewOrtRequested, this, [this] { Page<TOrtPage>()->EditGelaende(true); });
        connect(eintrag, &TEintragPage::NewModellRequested, this, [this] { Page<TModellPage>()->EditModell(true); });
        // Model details are a round trip: the entry page sends its entry to the model page, whose
        // EintragDetailsClosed, wired below, hands the values back.
        connect(eintrag, &TEintragPage::ModellDetailsRequested, this,
                [this](const TVantreloEintrag& entry, bool editable, bool entryHoldsInput) {
                    Page<TModellPage>()->ShowEintragDetails(entry, editable, entryHoldsInput);
                });
        connect(eintrag, &TEintragPage::FtpUploadRequested, this, upload);
    } else if (auto* modell = qobject_cast<TModellPage*>(page)) {
        connect(modell, &TModellPage::EintragDetailsClosed, this, [this](const TFlugmodell& values, bool editable) {
            Page<TEintragPage>()->ModellDetailsClosed(values, editable);
        });
        if (loaded)
            modell->FillLists();
    } else if (auto* pilot = qobject_cast<TPilotPage*>(page)) {
        connect(pilot, &TPilotPage::UnterschriftRequested, this,
                [this](bool pilotHoldsInput) { Page<TUnterschriftPage>()->ShowUnterschriftPage(pilotHoldsInput); });
        pilot->ClearSignatureImage();
    } else if (auto* unterschrift = qobject_cast<TUnterschriftPage*>(page)) {
        // Back from the pad, the pilot page shows the drawn signature before it becomes the shown
        // page.
        connect(unterschrift, &TUnterschriftPage::UnterschriftDone, this, [this] {
            TPilotPage* pilotPage = Page<TPilotPage>();
            pilotPage->ShowPadSignature();
            ShowPage(pilotPage);
        });
    } else if (auto* import = qobject_cast<TImportPage*>(page)) {
        connect(import, &TImportPage::PullRefreshEnded, fTabUebersicht, &TOverviewPage::StopPullRefresh);
    } else if (auto* ort = qobject_cast<TOrtPage*>(page)) {
        connect(ort, &TOrtPage::FtpZugangsdatenRequested, this, editAccount);
        connect(ort, &TOrtPage::BigQrCodeRequested, this, showCode);
    } else if (auto* account = qobject_cast<TFTPZugangsdatenPage*>(page)) {
        connect(account, &TFTPZugangsdatenPage::BigQrCodeRequested, this, showCode);
    } else if (auto* code = qobject_cast<TFtpQrCodePage*>(page)) {
        connect(code, &TFtpQrCodePage::FtpZugangsdatenRequested, this, editAccount);
    } else if (auto* settings = qobject_cast<TAppEinstellungenPage*>(page)) {
        connect(settings, &TAppEinstellungenPage::TimerModeChanged, fTabUebersicht,
                &TOverviewPage::SetTimerModeVisible);
        connect(settings, &TAppEinstellungenPage::BemerkungstexteRequested, this,
                [this] { Page<TBemerkungstextePage>()->btEditBemerkungstexteClick(); });
        // Stored app settings go into the controls only once a database is open.
        if (loaded)
            settings->LoadAppSettings();
    } else if (auto* exportPage = qobject_cast<TExportPage*>(page)) {
        if (loaded) {
            exportPage->LoadExportSettings();
            exportPage->ShowExportId(fVantrelo->AppGuid());
        }
    }
}

// Without a camera the club's code comes as its text file, read by the
// big server-access code's Import; its file dialog opens once the wizard
// has gone.
void TVantreloMainDlg::ReadClubAccessCode() {
    // With a usable camera, the scanner hand-off reads the code and nothing else here runs.
    if (Page<TQRScannerPage>()->CanUseScanner()) {
        fScannerHandOff->btScanQRClick();
        return;
    }
    TFtpQrCodePage* bigQrCode = Page<TFtpQrCodePage>();
    bigQrCode->ShowCode(TranslateText(QStringLiteral("Server FTP QR-Code")), QString(), QString(), false);
    // A zero-delay call runs after the current event has been handled. With bigQrCode as its
    // context, it is dropped if the page is destroyed first. The check inside skips it if another
    // page has replaced this one in the meantime.
    QTimer::singleShot(0, bigQrCode, [this, bigQrCode] {
        if (ActivePage() == bigQrCode)
            bigQrCode->btFtpQrTextImportClick();
    });
}
