#pragma once
// The server download pass: fetches the exchange files that other
// installations uploaded into the day folders "dd.mm.yyyy" of the club's
// exchange server into the Import folder, where the file import reads
// them. Files already in the Backup folder (but the one whose import the
// import journal says is not finished) and the installation's own uploads
// are left alone; nothing on the server is changed.

#include <QString>
#include <QStringList>

#include "core/ImportRec.h"
#include "exchange/VantreloExImportLib.h"

class TVantrelo;

// Runs one pass when Mode asks for one and an account other than a guest
// access valid today applies to the site FtpOrtId (no download runs while
// such a guest access exists). Mode is ftp_None afterwards in every case.
// False, with the pass's protocol in *error (each line ended by CR LF),
// when the pass met problems; the caller tells the user ("Fehler beim
// Import:" and the protocol).
bool StartSFTPImport(TVantrelo& aVantrelo, TSftpMode& Mode, int FtpOrtId, const TOnChangeImportRec& onChange,
                     QString* error = nullptr);

// The download of every calendar day from importer.ZeitraumVon() to
// importer.ZeitraumBis() with the account of ImportEinst, into
// importer.importPath(). Reports the progress record to onChange before
// each day. Gives the protocol lines: a failed connection, a day folder
// that could not be opened (the pass goes on with the next day), a file
// that could not be fetched. Uploads still under their temporary name are
// left alone. A file named unfinished is fetched though its name lies in
// the Backup folder.
QStringList DownloadFromFtp(const TVantreloImporter& importer, const TOnChangeImportRec& onChange,
                            const TImportRec& ImportEinst, const QString& unfinished = {});

class TSFTPImporter {
public:
    // One pass of the record's mode (ftp_Today: today; ftp_More: vonDatum
    // to bisDatum). False, with the protocol in *error, when it is not
    // empty.
    bool DoStart(const TImportRec& FtpEinstellungen, const TOnChangeImportRec& onChange, QString* error = nullptr);
    // The name in the Backup folder of the file whose import is not
    // finished (the import journal's): fetched again by DoStart.
    void SetUnfinished(const QString& backupName) { fUnfinished = backupName; }
    // The protocol of the last pass, each line ended by CR LF.
    QString Protokoll() const;
    QStringList ProtokollZeilen() const { return fProtokoll; }

private:
    TVantreloImporter fImporter;
    QStringList fProtokoll;
    QString fUnfinished;
};
