#pragma once
// The central object's exchange-server accounts (TVantrelo::FtpAccounts()),
// kept in the encrypted settings database: the standard account, a site's
// own accounts and the guest access, their lookup in that order, and the
// server-access code written as a file. Definitions: FtpAccounts.cpp.

#include <QString>

#include "core/VantreloRecords.h"

class QImage;
class TVantrelo;

class TFtpAccounts {
public:
    explicit TFtpAccounts(TVantrelo& vantrelo) : fVantrelo(vantrelo) {}
    TFtpAccounts(const TFtpAccounts&) = delete;
    TFtpAccounts& operator=(const TFtpAccounts&) = delete;

    // Account lookup: a guest access valid today (an expired one is deleted
    // when met), else the site's own account, else the standard account
    // (site -1); with OnlyFromOrt exactly the row of FtpOrtId. Positions
    // the account table on the row found.
    bool LocateFtpEinstellung(int FtpOrtId, bool OnlyFromOrt);
    // Fills rec from the account found (empty port: "21" FTPS / "22" SFTP,
    // empty directory "/"); true when one was found and it is complete.
    bool GetFtpDaten(TFTPRec& rec, int FtpOrtId, bool OnlyFromOrt);
    // Stores a guest access (a day in Gueltigkeit) in the guest row, any
    // other account in the row of its site; sets FtpRec.ID (and OrtId -2 for
    // a guest). False when the settings database is missing or refused it.
    bool SaveFtpDaten(TFTPRec& FtpRec);
    // Whether this account is stored already; may set SourceFtpRec.ID.
    bool FTPValueExists(TFTPRec& SourceFtpRec);
    void DeleteFTPdatenByOrtId(int OrtId);
    bool HatFTPDaten(int FtpOrtId);
    bool HatGelaendeFTPDaten(int OrtId);
    bool HatStandardFTPDaten();
    bool HatGelaendeAbhaengigeFTPDaten();
    bool HatAktivenGastzugang();
    // Writes the server-access code as PNG into the Export folder (under
    // ExternFileName's name, or the default name) and, unless QRText is
    // blank, the text beside it as ".txt". Both files are readable by their
    // owner only. False with errorText set when a file could not be written.
    bool ExportFtpQrCode(const QImage& QRCode, const QString& QRText, bool istGastCode, const QString& ExternFileName,
                         QString* errorText = nullptr);

private:
    TVantrelo& fVantrelo;
};
