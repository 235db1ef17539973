#pragma once
// The state of one file import or server download pass, shared with every
// progress report, and the window's pending import request.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/DateTimeLib.h"
#include "core/VantreloConst.h"
#include "core/VantreloRecords.h"

struct TImportRec {
    TDateTime vonDatum = 0;
    TDateTime bisDatum = 0;
    // Totals and counts of the file and entry progress bars.
    int maxDateien = 0;
    int maxEintraege = 0;
    int AnzahlDateien = 0;
    int AnzahlEintraege = 0;
    // Lines not stored: duplicates and failed saves.
    int AnzahlDuplikate = 0;
    // Local open lines completed with an imported end.
    int Ergaenzungen = 0;
    int AnzahlOrte = 0;
    int AnzahlPiloten = 0;
    int AnzahlModelle = 0;
    QString Protokoll;
    // The protocol's lines of files refused and of failures, in order: what
    // a caller tells also of an import that stored what it could.
    QStringList Meldungen;
    bool Fertig = false;
    bool ImportSFTP = false;
    TSftpMode FTPMode = ftp_None;
    QString importPath;
    QString backupPath;
    QString AppGuid;
    TFTPRec FtpRec;

    void Init() { *this = TImportRec(); }
};

// Called with the import state after every file begun, every exchange file
// read and every stored or completed line, on the import's own thread: a
// window marshals it to its main thread and should return quickly, since
// the import waits for it.
using TOnChangeImportRec = std::function<void(const TImportRec& ImportRec)>;

// The window's pending import request.
struct TImportParams {
    // One file to import; empty for everything waiting in the import folder.
    QString aFile;
    bool DoDeleteAfterImport = false;
    // Which server download runs first.
    TSftpMode UseFtp = ftp_None;

    void Init() { *this = TImportParams(); }
};
