#pragma once
// The parameter and result records that pass between the central object,
// the exchange subsystem and the window.

#include <QString>
#include <QStringList>

#include "core/DateTimeLib.h"
#include "core/VantreloConst.h"

// One exchange-server account.
struct TFTPRec {
    int ID = -1;
    QString HostName;
    QString UserName;
    QString Password;
    QString Port;
    QString Dir;
    TDateTime Gueltigkeit = 0;
    bool UseFTPS = false;
    int OrtId = -1;

    void Init() { *this = TFTPRec(); }
    // Host, user, password and port all given (Dir is not tested).
    bool isValid() const;
    // A guest access is usable only on its one day.
    bool istGastZugang() const;
    // Same host (without regard to case), the very same user name and
    // password (a corrected password must count as a change), port, folder,
    // day, protocol and site.
    bool isSameValue(const TFTPRec& dest) const;
};

// What an export is to do.
struct TExportEinstRec {
    TDateTime vonDatum = 0;
    TDateTime bisDatum = 0;
    bool ExPDF = false;
    bool ExCSV = false;
    bool ExXML = false;
    bool ExEmail = false;
    bool ExZip = false;
    bool ExFTP = false;
    TStammArten ExStamm;
    bool PDFAnzeigen = false;
    QString ExEmailAn;
    QString ExEmailCC;
    QString FilterOrt;
    int FilterOrtId = -1;
    QString FilterPilot;
    bool OrderByFlugleiter = false;
    bool isBackUp = false;
    QString ExZipFilename;
    TFTPRec FtpRec;
    bool PrintModellbezeichnung = false;

    void Init();
    // PDF, CSV, VTD, upload or a master-data kind; mail and ZIP alone do not count.
    bool HasSelectExport() const;
};

// What an export produced. resultStr is the answer the caller shows (when
// not empty); Notices are what went wrong on the way (a file that could not
// be written, a mail not handed over), in order, each shown as it stands
// before the answer.
struct TExportResultRec {
    QString resultStr;
    QStringList CreatedFiles;
    QStringList Notices;
    // An upload was asked for, something was uploaded, and every file arrived.
    bool UploadOk = false;
    void Init() { *this = TExportResultRec(); }
};
