#include "exchange/VantreloExporter.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <exception>
#include <mutex>

#include "core/FieldManager.h"
#include "core/LogbookFilter.h"
#include "core/MainThread.h"
#include "exchange/CsvFile.h"
#include "exchange/FtpLib.h"
#include "exchange/PdfLogbookReport.h"
#include "exchange/ShowFileLib.h"
#include "exchange/VtdFile.h"
#include "exchange/VtsFiles.h"
#include "exchange/ZipArchive.h"
#include "lang/SprachenLib.h"

namespace {

QString ExportErrorText(const QString& error) {
    return TranslateText(QStringLiteral("Fehler beim Export:")) + QLatin1Char(' ') + error;
}

void ShowExportError(const QString& error) {
    ShowMessageToast(ExportErrorText(error));
}

// The result of an export that left no file. When a writer failed, its
// reason (the file and the system's text) is the answer: a full disk is no
// matter of rights or of the server account. The advice stands only when
// no writer said why.
QString NothingExportedText(bool upload, const QString& failure) {
    if (!failure.isEmpty())
        return ExportErrorText(failure);
    return TranslateText(upload ? QStringLiteral("Kein Export durchgeführt, prüfen Sie die FTP-Zugangsdaten!")
                                : QStringLiteral("Kein Export durchgeführt, prüfen Sie die Berechtigungen!"));
}

// The exchange-server client behind the upload interface, silent so that
// the upload alone decides what the user is told.
class TFtpManagerClient : public IExportServerClient {
public:
    explicit TFtpManagerClient(const TFTPRec& rec)
        : fClient(rec.UseFTPS, rec.HostName, rec.UserName, rec.Password, rec.Port, rec.Dir) {
        fClient.SetSilentMode(true);
    }
    bool Connect(bool readRootDir) override { return fClient.Connect(readRootDir); }
    void Disconnect() override { fClient.Disconnect(); }
    bool DirExists(const QString& dirName) const override { return fClient.DirExists(dirName); }
    bool CreateDir(const QString& dirName) override { return fClient.CreateDir(dirName); }
    bool OpenDir(const QString& dirName) override { return fClient.OpenDir(dirName); }
    QStringList FileNames() const override {
        QStringList names;
        for (const TFtpFileData& file : fClient.FileList()) names << file.Filename;
        return names;
    }
    bool UploadFileStream(const QString& aFile, const QString& remoteName) override {
        return fClient.UploadFileStream(aFile, remoteName);
    }
    QString LastError() const override { return fClient.LastError(); }

private:
    TFtpManager fClient;
};

std::unique_ptr<IExportServerClient> MakeFtpManagerClient(const TFTPRec& rec) {
    return std::make_unique<TFtpManagerClient>(rec);
}

std::mutex gInstallMutex;
TExportServerClientFactory gServerClientFactory = MakeFtpManagerClient;
std::shared_ptr<IMailHandOff> gMailHandOff;

TExportServerClientFactory ServerClientFactory() {
    std::lock_guard lock(gInstallMutex);
    return gServerClientFactory;
}

std::shared_ptr<IMailHandOff> MailHandOff() {
    std::lock_guard lock(gInstallMutex);
    return gMailHandOff;
}

// The installation id as export names carry it: its hexadecimal digits
// only (the GUID without its hyphens). Whatever else a damaged id holds
// (a NUL, a control character, a "/") can neither cut a name short nor
// lead it into another folder.
QString IdForFileNames(const QString& appGuid) {
    QString id;
    for (const QChar c : appGuid) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f'))
            id += c;
    }
    return id;
}

// Sends the files into today's folder of a connected client; false with
// the reason in error (what the user reads after the host name).
bool UploadIntoDayFolder(IExportServerClient& client, const QStringList& files, QString* error) {
    // A step counts as failed when it says so or leaves an error text behind.
    const auto failed = [&client, error](bool ok) {
        const QString text = client.LastError();
        if (ok && text.isEmpty())
            return false;
        *error = text.isEmpty() ? TranslateText(QStringLiteral("Upload fehlgeschlagen")) : text;
        return true;
    };
    const QString day = DateToDDMMYYYY(Now());
    if (!client.DirExists(day) && failed(client.CreateDir(day)))
        return false;
    if (failed(client.OpenDir(day)))
        return false;

    // Export names are unique only in the local Export folder, which the
    // data cleaning empties. A file of the same name on the server would be
    // replaced, and the other installations, which keep its name in their
    // backup, would never fetch the new content. So each file goes up under
    // a name the day folder does not hold yet (compared without regard to
    // case, as the backup folders on Windows do).
    QStringList taken = client.FileNames();
    const auto isTaken = [&taken](const QString& name) { return taken.contains(name, Qt::CaseInsensitive); };
    // Every file is tried; one that did not arrive makes the upload a failure.
    QStringList failures;
    for (const QString& file : files) {
        const QString name = GetUniqueFileName(QFileInfo(file).fileName(), QStringLiteral("_"), isTaken);
        const bool ok = client.UploadFileStream(file, name);
        taken << name;
        const QString text = client.LastError();
        if (!ok || !text.isEmpty())
            failures << (text.isEmpty() ? QFileInfo(file).fileName() : text);
    }
    if (failures.isEmpty())
        return true;
    *error = failures.join(QStringLiteral("; "));
    return false;
}

}  // namespace

TExportServerClientFactory SetExportServerClientFactory(TExportServerClientFactory factory) {
    std::lock_guard lock(gInstallMutex);
    std::swap(gServerClientFactory, factory);
    if (!gServerClientFactory)
        gServerClientFactory = MakeFtpManagerClient;
    return factory;
}

std::shared_ptr<IMailHandOff> SetMailHandOff(std::shared_ptr<IMailHandOff> handOff) {
    std::lock_guard lock(gInstallMutex);
    std::swap(gMailHandOff, handOff);
    return handOff;
}

QString DateToDDMMYYYY(TDateTime value) {
    return FormatDate(value);
}

QString DateToDDMMYY(TDateTime value) {
    return DateOf(value).toString(QStringLiteral("ddMMyy"));
}

QString GetUniqueFileName(const QString& name, const QString& separator) {
    return GetUniqueFileName(name, separator, [](const QString& path) { return QFileInfo::exists(path); });
}

QString GetUniqueFileName(const QString& name, const QString& separator,
                          const std::function<bool(const QString&)>& taken) {
    const QString suffix = QFileInfo(name).suffix();
    const QString ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    const QString base = name.left(name.size() - ext.size());
    QString result = base + ext;
    for (int i = 1; taken(result); ++i) result = base + separator + QString::number(i) + ext;
    return result;
}

TVantreloExporter::TVantreloExporter(const QString& aPdfPath, const QString& aExportPath)
    : fPdfPath(aPdfPath), fExportPath(aExportPath) {}

QString TVantreloExporter::BuildExportFileName(const QString& folder, const QString& suffix, const QString& extension,
                                               const QString& id, TDateTime date) const {
    const QString name = QStringLiteral("Vantrelo_") + DateToDDMMYY(date) + suffix + QLatin1Char('_') + id +
                         QLatin1Char('.') + extension;
    return GetUniqueFileName(QDir(folder).filePath(name), QStringLiteral("_"));
}

void TVantreloExporter::ExportStammdaten(TStammArten Arten, TSqlDatabase& aConnection, TExportResultRec& result,
                                         QString& failure) {
    ::ExportStammdaten(Arten, aConnection, fExportPath, result.CreatedFiles, &failure);
}

TExportResultRec TVantreloExporter::DoExport(const TExportEinstRec& ExportEinst, TSqlDatabase& aConnection,
                                             const QString& aAppGuid) {
    TExportResultRec result;
    result.Init();
    QString failure;
    try {
        ExportStammdaten(ExportEinst.ExStamm, aConnection, result, failure);
        ExportLogbook(ExportEinst, aConnection, IdForFileNames(aAppGuid), result, failure);
    } catch (const std::exception& e) {
        ShowExportError(QString::fromStdString(e.what()));
    }
    return result;
}

void TVantreloExporter::ExportLogbook(const TExportEinstRec& ExportEinst, TSqlDatabase& aConnection, const QString& id,
                                      TExportResultRec& result, QString& failure) {
    // Each writer shows its own failure; the first reason is kept.
    const auto failed = [&failure](const QString& reason) {
        if (failure.isEmpty())
            failure = reason;
    };
    const TDateTime from = ExportEinst.vonDatum;
    const TDateTime to = std::trunc(ExportEinst.bisDatum) == 0 ? from : ExportEinst.bisDatum;
    const QString suffix = DateOf(from) == DateOf(to) ? QString() : QLatin1Char('_') + DateToDDMMYY(to);

    const TSqlCondition where = LogbookWhere(ExportFilterOf(ExportEinst));
    TFieldManager cursor(aConnection, QStringLiteral("tbVantrelo"));
    cursor.SetWhere(where);
    cursor.SetOrder(ExportEinst.OrderByFlugleiter
                        ? QStringLiteral("order by Aufstiegsort, istFlugleiter DESC, Start, PilotenName")
                        : QStringLiteral("order by Aufstiegsort, Start, PilotenName"));

    if (cursor.isDatasetEOF() && ExportEinst.ExStamm.empty()) {
        result.resultStr = TranslateText(QStringLiteral("Keine Daten zum exportieren vorhanden!"));
        return;
    }

    QString pdfName;
    if (ExportEinst.ExPDF) {
        pdfName = BuildExportFileName(fPdfPath, suffix, QStringLiteral("PDF"), id, from);
        // The report reads the same lines in its own order: one section for
        // site names that differ only in letter case.
        TFieldManager reportCursor(aConnection, QStringLiteral("tbVantrelo"));
        reportCursor.SetWhere(where);
        reportCursor.SetOrder(ReportOrderClause(aConnection, ExportEinst.OrderByFlugleiter));
        if (QString reason; ExportAsPDF(reportCursor, pdfName, ExportEinst.PrintModellbezeichnung, &reason))
            result.CreatedFiles << pdfName;
        else
            failed(reason);
    }
    if (ExportEinst.ExCSV) {
        const QString name = BuildExportFileName(fExportPath, suffix, QStringLiteral("CSV"), id, from);
        if (QString reason; ExportAsCSV(cursor, name, true, &reason))
            result.CreatedFiles << name;
        else
            failed(reason);
    }
    if (ExportEinst.ExXML) {
        const QString name = BuildExportFileName(fExportPath, suffix, QStringLiteral("VTD"), id, from);
        if (QString reason; ExportAsXML(cursor, name, ExportEinst.isBackUp, &reason))
            result.CreatedFiles << name;
        else
            failed(reason);
    }
    if (ExportEinst.ExZip) {
        QString zipName = ExportEinst.ExZipFilename.isEmpty()
                              ? BuildExportFileName(fExportPath, suffix, QStringLiteral("ZIP"), id, from)
                              : ExportEinst.ExZipFilename;
        QString error;
        // A failed archive is not listed; the files it was to hold are still there and stay listed.
        if (ZipFiles(zipName, result.CreatedFiles, true, &error)) {
            result.CreatedFiles = QStringList{zipName};
        } else {
            ShowExportError(error);
            failed(error);
        }
    }
    if (ExportEinst.PDFAnzeigen && !pdfName.isEmpty())
        RunOnMainThread([&pdfName] { TMyFileHandler().ShowFile(pdfName); });

    if (result.CreatedFiles.isEmpty()) {
        result.resultStr = NothingExportedText(ExportEinst.ExFTP, failure);
        return;
    }
    if (ExportEinst.ExEmail)
        SendMail(ExportEinst.ExEmailAn, ExportEinst.ExEmailCC, result.CreatedFiles,
                 {TranslateText(QStringLiteral("Exportierte Daten befinden sich im Anhang."))},
                 TranslateText(QStringLiteral("Export Vantrelo")));
    result.resultStr = TranslateText(QStringLiteral("Daten wurden exportiert."));
}

bool TVantreloExporter::SendMail(const QString& To, const QString& CC, const QStringList& Files,
                                 const QStringList& Body, const QString& Subject) {
    QString bodyText;
    for (const QString& line : Body) bodyText += line + QStringLiteral("\r\n");
    // An address left empty in the settings is no recipient.
    const QStringList to = To.isEmpty() ? QStringList() : QStringList{To};
    const QStringList cc = CC.isEmpty() ? QStringList() : QStringList{CC};

    bool handedOver = false;
    QString error;
    RunOnMainThread([&] {
        try {
            const auto handOff = MailHandOff();
            handedOver = handOff && handOff->SendEmailWithAttachment(to, cc, {}, Files, bodyText, Subject);
        } catch (const std::exception& e) {
            error = QString::fromStdString(e.what());
        }
    });
    if (!error.isEmpty()) {
        ShowMessageToast(TranslateText(QStringLiteral("Fehler beim Emailversand:")) + QLatin1Char(' ') + error);
        return false;
    }
    if (!handedOver)
        ShowMessageToast(TranslateText(QStringLiteral("Mailweitergabe nicht möglich.")));
    return true;
}

QString TVantreloExporter::DoUploadFtp(const TFTPRec& FtpRec, const QStringList& FileArr) {
    const std::unique_ptr<IExportServerClient> client = ServerClientFactory()(FtpRec);
    if (!client->Connect(true)) {
        const QString error = client->LastError();
        return error.isEmpty() ? QString() : FtpRec.HostName + QStringLiteral(": ") + error;
    }
    QString error;
    const bool ok = UploadIntoDayFolder(*client, FileArr, &error);
    client->Disconnect();
    return ok ? TranslateText(QStringLiteral("Upload erfolgreich")) : FtpRec.HostName + QStringLiteral(": ") + error;
}
