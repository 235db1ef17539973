#pragma once
// TVantreloExporter: one object per export or upload. An export writes the
// master-data files (VTS) of the chosen kinds and the logbook rows of a
// period, filtered by site and pilot, as PDF report, CSV table and VTD
// exchange file; it can pack what it wrote into one ZIP archive, show the
// PDF and hand the files to the mail program. An upload sends a list of
// files into the day folder of an exchange-server account.
//
// Every file appears under its name only when it is complete, so a full
// disk never leaves a half export listed as created.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/DateTimeLib.h"
#include "core/VantreloConst.h"
#include "core/VantreloRecords.h"

class TFieldManager;
class TSqlDatabase;

// "dd.mm.yyyy" of the date part (server day folders, PDF section dates).
QString DateToDDMMYYYY(TDateTime value);
// "ddmmyy" of the date part (export and master-data ZIP names).
QString DateToDDMMYY(TDateTime value);
// The installation id as export names carry it: its hexadecimal digits only.
QString IdForFileNames(const QString& appGuid);
// The folder joined with prefix, the from-date as "ddmmyy", suffix, "_", the
// id, "." and the extension, made unique with "_1", "_2", ...: the name of
// every export file ("Vantrelo_" for the logbook's).
QString ExportFileName(const QString& folder, const QString& prefix, const QString& suffix, const QString& extension,
                       const QString& id, TDateTime date);
// The server operations an upload needs; the exchange-server client
// (TFtpManager) in the program, a recording double in tests. A step that
// fails gives false, with the server's reason in *error when it has one.
class IExportServerClient {
public:
    virtual ~IExportServerClient() = default;
    virtual bool Connect(bool readRootDir, QString* error) = 0;
    virtual void Disconnect() = 0;
    virtual bool DirExists(const QString& dirName) const = 0;
    virtual bool CreateDir(const QString& dirName, QString* error) = 0;
    virtual bool OpenDir(const QString& dirName, QString* error) = 0;
    // The names of the files of the last listing.
    virtual QStringList FileNames() const = 0;
    // Uploads the local file into the current folder under remoteName.
    virtual bool UploadFileStream(const QString& aFile, const QString& remoteName, QString* error) = 0;
};

// Makes the silent client of one upload from an account.
using TExportServerClientFactory = std::function<std::unique_ptr<IExportServerClient>(const TFTPRec&)>;
// Installs the factory uploads use and returns the one it replaces; an
// empty one restores the server client.
TExportServerClientFactory SetExportServerClientFactory(TExportServerClientFactory factory);

// The hand-off of a new mail message with attachments to the mail program.
class IMailHandOff {
public:
    virtual ~IMailHandOff() = default;
    // Runs on the main thread. False when the message was not handed over:
    // with the reason in *error when an error stopped it on the way, without
    // one when no mail program took it.
    virtual bool SendEmailWithAttachment(const QStringList& to, const QStringList& cc, const QStringList& bcc,
                                         const QStringList& attachments, const QString& body, const QString& subject,
                                         QString* error) = 0;
};

// Installs the mail hand-off and returns the one it replaces. Without one
// every mail is refused ("Mailweitergabe nicht möglich.").
std::shared_ptr<IMailHandOff> SetMailHandOff(std::shared_ptr<IMailHandOff> handOff);

class TVantreloExporter;
// The PDF report is drawn with Qt's painting, which needs Qt Gui and the GUI
// application. Only a program that draws installs its writer
// (InstallDrawingServices, exchange/InstallDrawingServices.h), so a batch
// run of CSV or VTD files links and loads no graphics library; without it a
// PDF export fails and says why.
using TPdfReportWriter = bool (TVantreloExporter::*)(TFieldManager& cursor, const QString& aFileName,
                                                     bool PrintModellbezeichnung, QStringList& notices, QString* error);
// Installs the writer and returns the one it replaces.
TPdfReportWriter SetPdfReportWriter(TPdfReportWriter writer);

class TVantreloExporter {
public:
    TVantreloExporter(const QString& aPdfPath, const QString& aExportPath);

    // One export (runs on the export worker or, in batch mode, on the main
    // thread). aAppGuid is the installation id with hyphens. What went wrong
    // on the way (a writer's failure, a mail not handed over, an error that
    // ended the export) is in the result's Notices, in order; nothing is
    // shown here and nothing is thrown.
    TExportResultRec DoExport(const TExportEinstRec& ExportEinst, TSqlDatabase& aConnection, const QString& aAppGuid);
    // Uploads the files into today's folder of the account, each under a
    // name that the folder does not hold yet. True when every file arrived;
    // *answer is then "Upload erfolgreich" (translated), else the host name,
    // ": " and the errors, or empty when the connection failed without a
    // reason.
    bool DoUploadFtp(const TFTPRec& FtpRec, const QStringList& FileArr, QString* answer = nullptr);

    // The PDF logbook report of the cursor's rows; true when the file was
    // written completely (nothing is left under aFileName otherwise). False
    // with the reason in *error; what the user is told goes into notices.
    bool ExportAsPDF(TFieldManager& cursor, const QString& aFileName, bool PrintModellbezeichnung, QStringList& notices,
                     QString* error = nullptr);

private:
    // The folder joined with "Vantrelo_<from><suffix>_<id>.<ext>", made unique.
    QString BuildExportFileName(const QString& folder, const QString& suffix, const QString& extension,
                                const QString& id, TDateTime date) const;
    // Each writer's failure goes into the result's Notices; failure keeps
    // the first reason, for the result when no file came of the export.
    void ExportStammdaten(TStammArten Arten, TSqlDatabase& aConnection, TExportResultRec& result, QString& failure);
    // False when the mail was not handed over; the notice is in notices.
    bool SendMail(const QString& To, const QString& CC, const QStringList& Files, const QStringList& Body,
                  const QString& Subject, QStringList& notices);
    void ExportLogbook(const TExportEinstRec& ExportEinst, TSqlDatabase& aConnection, const QString& id,
                       TExportResultRec& result, QString& failure);

    QString fPdfPath;
    QString fExportPath;
    // Page positions of the table row being written, kept while the report runs.
    double startYPos = 0;
    double endeYPos = 0;
};
