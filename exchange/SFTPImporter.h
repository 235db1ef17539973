#pragma once
// The server download pass: fetches the exchange files that other
// installations uploaded into the day folders "dd.mm.yyyy" of the club's
// exchange server into the Import folder, where the file import reads
// them. Files already in the Backup folder (an import not finished goes on
// from its copy there) and the installation's own uploads are left alone;
// nothing on the server is changed. What a server sends is bounded: a file
// counts only when exactly the bytes announced arrived, and a pass takes no
// more files, bytes, listing or time than its limits allow.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/ImportRec.h"
#include "exchange/ImportLimits.h"
#include "exchange/VantreloExImportLib.h"

class TVantrelo;

// The limits of one pass. The program runs with the defaults; tests set
// small ones (SetDownloadLimits).
struct TDownloadLimits {
    // The largest file fetched; -1: what the import reads of its kind
    // (MaxImportFileBytes).
    qint64 MaxFileBytes = -1;
    int MaxFiles = ImportLimits::kMaxFilesPerPass;
    qint64 MaxListingBytes = ImportLimits::kMaxListingBytes;
    int DeadlineSeconds = ImportLimits::kPassDeadlineSeconds;
    // Free space a fetched file must leave in the Import folder.
    qint64 FreeSpaceMargin = ImportLimits::kFreeSpaceMargin;
    // Milliseconds on a clock that only goes forward; empty: the system's.
    std::function<qint64()> Clock;
};

// The limits every pass uses from now on; gives the ones before.
TDownloadLimits SetDownloadLimits(TDownloadLimits limits);

// The largest file of this name that the file import reads: a VTD, a VTS
// or a ZIP archive by its extension, any other the largest of these.
qint64 MaxImportFileBytes(const QString& fileName);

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
// importer.importPath(), within the limits set. Reports the progress
// record to onChange before each day. Gives the protocol lines: a failed
// connection, a day folder that could not be opened or was listed only in
// part (the pass goes on), a file that could not be fetched or was left on
// the server (too large, no room, the files or the time of the pass used
// up, a name too long for a file here), a file of each line, or for more
// files that failed alike one line with their count and the first names.
// Uploads still under their temporary name and files waiting in the
// import folder are left alone. retryFile keeps the files not fetched from
// pass to pass (TDownloadRetries); empty: each pass starts afresh.
QStringList DownloadFromFtp(const TVantreloImporter& importer, const TOnChangeImportRec& onChange,
                            const TImportRec& ImportEinst, const QString& retryFile = QString());

// The file of the working folder that keeps which files of the server a
// pass could not fetch.
inline constexpr const char* kDownloadRetryFileName = "Vantrelo_Abruf.txt";

class TSFTPImporter {
public:
    // One pass of the record's mode (ftp_Today: today; ftp_More: vonDatum
    // to bisDatum). False, with the protocol in *error, when it is not
    // empty.
    bool DoStart(const TImportRec& FtpEinstellungen, const TOnChangeImportRec& onChange, QString* error = nullptr);
    // The protocol of the last pass, each line ended by CR LF.
    QString Protokoll() const;
    QStringList ProtokollZeilen() const { return fProtokoll; }
    // Where the files not fetched are kept from pass to pass.
    void SetRetryFile(const QString& fileName) { fRetryFile = fileName; }

private:
    TVantreloImporter fImporter;
    QStringList fProtokoll;
    QString fRetryFile;
};
