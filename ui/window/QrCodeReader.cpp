/*
 * Turns one scanned text into stored data or a signal. HandleScanResult returns to the page the
 * scan began on, parses the text, and sends each kind of code down its own path. Sites are stored
 * through SaveGelaendeFromQr, which the server-access path also calls quietly. Entries go through
 * MakeEintragByQRCode, either to the timer tab or to the entry store. fFtpQrDataOk is the only
 * state it keeps between scans.
 */
#include "ui/window/QrCodeReader.h"

#include <QLocale>

#include "core/EntryStore.h"
#include "core/FtpAccounts.h"
#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloObjects.h"
#include "exchange/ShowFileLib.h"
#include "lang/Translate.h"
#include "ui/overview/TimerTab.h"
#include "ui/window/AlreadyOpen.h"
#include "ui/window/CheckInQuestion.h"
#include "ui/window/JobControl.h"
#include "ui/window/Page.h"
#include "ui/window/PageHost.h"
#include "ui/window/ScannerHandOff.h"
#include "ui/window/Selection.h"

namespace {
constexpr int kGastOrtId = -2;
}  // namespace

void TQrCodeReader::HandleScanResult(const QString& text) {
    fHandOff.ShowLastActiveTab();
    // Cleared before any early return, so a refused or unreadable scan never reports an earlier
    // code as stored.
    fFtpQrDataOk = false;
    TVantrelo* vantrelo = fMain.Vantrelo();
    if (!vantrelo)
        return;
    const TQrPayload payload = ParseQrText(text, QrScrambleKey());
    if (payload.Art == TQrArt::Unbekannt)
        return;
    // The running job owns the central object until it ends.
    if (fMain.Jobs().IsRunning()) {
        ShowMessageToast(TranslateText(QStringLiteral("Bitte warten")));
        return;
    }
    switch (payload.Art) {
        case TQrArt::FtpZugang:
            fFtpQrDataOk = payload.isOk && SaveFtpZugangFromQr(payload);
            // This happens only on the server-access page. Success opens it for the site
            // SaveFtpZugangFromQr just selected (the guest row for a code with a validity date),
            // and failure goes to the overview.
            if ((fMain.ActivePage() && fMain.ActivePage()->objectName() == QLatin1String("tabFTPZugangsdaten"))) {
                if (fFtpQrDataOk)
                    emit FtpZugangsdatenRequested(fMain.SelectedFtpOrt(), true);
                else
                    fMain.ShowUebersicht();
            }
            return;
        case TQrArt::Gelaende:
            if (payload.isOk)
                SaveGelaendeFromQr(payload.Gelaende, true);
            return;
        case TQrArt::Abmeldung:
            if (payload.isOk)
                emit AbmeldungRequested(payload.Modell.SteuererID, false, QString());
            return;
        case TQrArt::Modell:
        case TQrArt::Timer:
            // A model code is timed too when the timer tab is shown at scan time.
            if (payload.isOk)
                MakeEintragByQRCode(payload.Modell, payload.Art == TQrArt::Timer || fMain.tabModeTimer()->IsShown());
            return;
        case TQrArt::Unbekannt:
            return;
    }
}

int TQrCodeReader::SaveGelaendeFromQr(const TQrGelaende& site, bool notify) {
    TVantrelo* vantrelo = fMain.Vantrelo();
    // Refuses only when all four text fields are empty and both coordinates are exactly 0; a
    // latitude of 48.1 alone is enough to go on.
    if (site.OrtsName.isEmpty() && site.Strasse.isEmpty() && site.Plz.isEmpty() && site.Ort.isEmpty() &&
        site.Latitude == 0 && site.Longitude == 0)
        return -1;
    auto ort = std::make_unique<TOrt>();
    ort->setOrtsName(site.OrtsName);
    ort->Strasse = site.Strasse;
    ort->Plz = site.Plz;
    ort->Ort = site.Ort;
    ort->Latitude = site.Latitude;
    ort->Longitude = site.Longitude;
    int foundId = -1;
    // A match keeps its stored id. Its coordinates change only when the code's pair is valid, and
    // a failed update is shown but does not change the result.
    if (vantrelo->MasterData().StammValueExists(*ort, foundId)) {
        if (QString error; ort->HasValidCoord() &&
                           !vantrelo->MasterData().UpdateGeokoordinaten(foundId, ort->Latitude, ort->Longitude, &error))
            ShowMessageToast(SaveErrorText(sa_Ort, error));
        if (notify)
            ShowMessageToast(TranslateText(QStringLiteral("Gelände bereits vorhanden!")));
        return foundId;
    }
    // The central object keeps the site, stored or not.
    const TOrt* stored = ort.get();
    if (QString error; !vantrelo->MasterData().SaveOrt(std::move(ort), &error)) {
        ShowMessageToast(SaveErrorText(sa_Ort, error));
        return -1;
    }
    fMain.Selection().ReloadChoices(sa_Ort, stored->ID());
    if (notify)
        ShowMessageToast(TranslateText(QStringLiteral("Neues Gelände wurde eingelesen!")));
    return stored->ID();
}

bool TQrCodeReader::SaveFtpZugangFromQr(const TQrPayload& payload) {
    TVantrelo* vantrelo = fMain.Vantrelo();
    TFTPRec rec = payload.Ftp;
    // Compares days only: a code valid until today passes, and a validity of 0 never expires.
    if (rec.Gueltigkeit > 0 && DateOf(rec.Gueltigkeit) < DateOf(Now())) {
        ShowMessageToast(
            TranslateText(QStringLiteral("FTP Gastcode ist bereits abgelaufen!")) +
            QStringLiteral(" (%1)").arg(QLocale().toString(DateOf(rec.Gueltigkeit), QLocale::ShortFormat)));
        return false;
    }
    // No toast here. A code without a site, or one whose site was not stored, files the account
    // under the site selected for server access.
    int ortId = payload.HatGelaende ? SaveGelaendeFromQr(payload.Gelaende, false) : -1;
    if (ortId == -1)
        ortId = fMain.SelectedFtpOrt();
    rec.OrtId = ortId;
    // An account already stored counts as success without a second save.
    if (!vantrelo->FtpAccounts().FTPValueExists(rec) && !vantrelo->FtpAccounts().SaveFtpDaten(rec)) {
        Prompter()->message(TranslateText(QStringLiteral("Die FTP-Zugangsdaten konnten nicht gespeichert werden.")));
        return false;
    }
    // A guest access lives in the guest row, whatever site its code names:
    // the server-access page shows it under "Gast-Zugang".
    fMain.SetSelectedFtpOrt(rec.Gueltigkeit > 0 ? kGastOrtId : ortId);
    return true;
}

// The scanned entry never takes the entry page's place: the window shows
// the overview afterwards, so an entry typed there and not yet saved stays.
void TQrCodeReader::MakeEintragByQRCode(const TModellRec& rec, bool timed) {
    TVantrelo* vantrelo = fMain.Vantrelo();
    if (timed && fMain.tabModeTimer()->IsTimerRunning()) {
        ShowMessageToast(QStringLiteral("Timer ist noch aktiv!"));
        return;
    }
    auto eintrag = std::make_shared<TVantreloEintrag>(false);
    const TPilot* pilot = nullptr;
    // -1 takes the strip's pilot, and 0 or above takes a list pilot by id. With no pilot found
    // this way, the code's own name and training proof are used.
    if (rec.SteuererID == -1)
        pilot = fMain.Selection().Pilot();
    else if (rec.SteuererID >= 0)
        pilot = vantrelo->MasterData().GetPilotById(rec.SteuererID);
    if (pilot) {
        eintrag->Pilot = pilot->GetBezeichnung();
        eintrag->hatSchulungsnachweis = pilot->hatSchulungsnachweis;
        eintrag->SteuererID = pilot->SteuererID();
    } else {
        eintrag->Pilot = rec.PilotenName;
        eintrag->hatSchulungsnachweis = rec.HatSchulungsnachweis;
    }
    // The site comes from the strip's selection; with none, the entry keeps its default site
    // fields.
    if (const TOrt* ort = fMain.Selection().Ort()) {
        eintrag->OrtID = ort->ID();
        eintrag->Aufstiegsort = ort->Adresse();
    }
    eintrag->setModellbezeichnung(rec.ModellBezeichnung);
    eintrag->ModellTypCodes = rec.ModellTypCodes;
    eintrag->MotorTypCodes = rec.MotorTypCodes;
    eintrag->GewichtsCodes = TGewichtsCodes{rec.GewichtsKlasse};
    eintrag->FrequenzCodes = TFrequenzCodes{rec.Frequenz};
    eintrag->Kanal = rec.Kanal;
    eintrag->SetStart();
    // Ende 0 leaves the entry open.
    eintrag->Ende = 0;
    fMain.ShowUebersicht();
    if (timed) {
        // The timer tab takes the entry; this path saves nothing itself.
        fMain.tabModeTimer()->PrepareForScan();
        fMain.tabModeTimer()->StartTimedEntry(eintrag);
        return;
    }
    // The same code scanned twice checks in once.
    if (IsAlreadyOpen(*vantrelo, *eintrag) || !MayCheckIn(*vantrelo, *eintrag))
        return;
    // Saved before it joins the in-memory list, so a failed save leaves the list unchanged.
    if (QString error; !vantrelo->Entries().SaveEintrag(*eintrag, false, &error)) {
        ShowMessageToast(SaveErrorText(error));
        return;
    }
    vantrelo->Entries().AddEintrag(eintrag);
    fMain.RefreshListDataset();
    if (fMain.AutoFtpUploadApplies(eintrag->OrtID))
        emit FtpUploadRequested();
}
