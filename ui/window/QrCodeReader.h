#pragma once
// What a QR text read by the scanner or from a server-access text file
// does (the window's dispatcher HandleScanResult): a model or timer code
// checks a model in (timed for a timer code, or a model code read while
// the timer tab is shown), a check-out code checks a pilot out, a site
// code adds a site or gives a stored one the code's reference point, a
// server-access code stores the account with its site. A text that
// cannot be read is ignored and stores nothing.

#include <QObject>
#include <QString>

#include "core/QrPayload.h"

class IPageHost;
class TScannerHandOff;

class TQrCodeReader : public QObject {
    Q_OBJECT
public:
    // host: the window as the pages know it; handOff: the way back from the scanner.
    TQrCodeReader(IPageHost& host, TScannerHandOff& handOff) : fMain(host), fHandOff(handOff) {}

    void HandleScanResult(const QString& text);
    // The last server-access code handled was read and stored.
    bool ftpQrDataOk() const { return fFtpQrDataOk; }

    // The stored site with these fields, or the site stored new; -1 when
    // the fields are empty or it could not be stored.
    int SaveGelaendeFromQr(const TQrGelaende& site, bool notify);

signals:
    // A server-access code was read while its page was shown: the page for
    // the account stored.
    void FtpZugangsdatenRequested(int OrtId, bool AllowChange);
    // A check-out code: the pilot's listed open model entries ended.
    void AbmeldungRequested(int aSteuererID, bool ModeFlugleiter, const QString& pilotName);
    // An entry of a model code was stored, and the automatic upload applies.
    void FtpUploadRequested();

private:
    bool SaveFtpZugangFromQr(const TQrPayload& payload);
    void MakeEintragByQRCode(const TModellRec& rec, bool timed);

    IPageHost& fMain;
    TScannerHandOff& fHandOff;
    bool fFtpQrDataOk = false;
};
