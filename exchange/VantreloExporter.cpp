#include "VantreloExporter.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <exception>
#include <mutex>

#include "CsvFile.h"
#include "FieldManager.h"
#include "FtpLib.h"
#include "LogbookFilter.h"
#include "MainThread.h"
#include "ShowFileLib.h"
#include "SprachenLib.h"
#include "VtdFile.h"
#include "VtsFiles.h"
#include "ZipArchive.h"

namespace {

void ShowExportError(const QString& error) {
    ShowMessageToast(TranslateText(QStringLiteral("Fehler beim Export:")) + QLatin1Char(' ') + error);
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
    bool UploadFileStream(const QString& aFile) override { return fClient.UploadFileStream(aFile); }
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

// An upload step that failed; its text is what the user reads after the host name.
struct EUploadStep {
    QString reason;
};

}  // namespace

void SetExportServerClientFactory(TExportServerClientFactory factory) {
    std::lock_guard lock(gInstallMutex);
    gServerClientFactory = factory ? std::move(factory) : MakeFtpManagerClient;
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
    const QString suffix = QFileInfo(name).suffix();
    const QString ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    const QString base = name.left(name.size() - ext.size());
    QString result = base + ext;
    for (int i = 1; QFileInfo::exists(result); ++i) result = base + separator + QString::number(i) + ext;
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

void TVantreloExporter::ExportStammdaten(TStammArten Arten, TSqlDatabase& aConnection, TExportResultRec& result) {
    ::ExportStammdaten(Arten, aConnection, fExportPath, result.CreatedFiles);
}

TExportResultRec TVantreloExporter::DoExport(const TExportEinstRec& ExportEinst, TSqlDatabase& aConnection,
                                             const QString& aAppGuid) {
    TExportResultRec result;
    result.Init();
    try {
        ExportStammdaten(ExportEinst.ExStamm, aConnection, result);
        ExportLogbook(ExportEinst, aConnection, RemoveMinus(aAppGuid), result);
    } catch (const std::exception& e) {
        ShowExportError(QString::fromStdString(e.what()));
    }
    return result;
}

void TVantreloExporter::ExportLogbook(const TExportEinstRec& ExportEinst, TSqlDatabase& aConnection, const QString& id,
                                      TExportResultRec& result) {
    const TDateTime from = ExportEinst.vonDatum;
    const TDateTime to = std::trunc(ExportEinst.bisDatum) == 0 ? from : ExportEinst.bisDatum;
    const QString suffix = DateOf(from) == DateOf(to) ? QString() : QLatin1Char('_') + DateToDDMMYY(to);

    TFieldManager cursor(aConnection, QStringLiteral("tbVantrelo"));
    cursor.SetWhere(LogbookWhere(ExportFilterOf(ExportEinst)));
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
        if (ExportAsPDF(cursor, pdfName, ExportEinst.PrintModellbezeichnung))
            result.CreatedFiles << pdfName;
    }
    if (ExportEinst.ExCSV) {
        const QString name = BuildExportFileName(fExportPath, suffix, QStringLiteral("CSV"), id, from);
        if (ExportAsCSV(cursor, name, true))
            result.CreatedFiles << name;
    }
    if (ExportEinst.ExXML) {
        const QString name = BuildExportFileName(fExportPath, suffix, QStringLiteral("VTD"), id, from);
        if (ExportAsXML(cursor, name, ExportEinst.isBackUp))
            result.CreatedFiles << name;
    }
    if (ExportEinst.ExZip) {
        QString zipName = ExportEinst.ExZipFilename.isEmpty()
                              ? BuildExportFileName(fExportPath, suffix, QStringLiteral("ZIP"), id, from)
                              : ExportEinst.ExZipFilename;
        QString error;
        // A failed archive is not listed; the files it was to hold are still there and stay listed.
        if (ZipFiles(zipName, result.CreatedFiles, true, &error))
            result.CreatedFiles = QStringList{zipName};
        else
            ShowExportError(error);
    }
    if (ExportEinst.PDFAnzeigen && !pdfName.isEmpty())
        RunOnMainThread([&pdfName] { TMyFileHandler().ShowFile(pdfName); });

    if (result.CreatedFiles.isEmpty()) {
        result.resultStr = TranslateText(
            ExportEinst.ExFTP ? QStringLiteral("Kein Export durchgeführt, prüfen Sie die FTP-Zugangsdaten!")
                              : QStringLiteral("Kein Export durchgeführt, prüfen Sie die Berechtigungen!"));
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
    std::unique_ptr<IExportServerClient> client;
    try {
        client = ServerClientFactory()(FtpRec);
        if (!client->Connect(true)) {
            const QString error = client->LastError();
            return error.isEmpty() ? QString() : FtpRec.HostName + QStringLiteral(": ") + error;
        }
        // A step counts as failed when it says so or leaves an error text behind.
        const auto check = [&client](bool ok) {
            const QString error = client->LastError();
            if (!ok || !error.isEmpty())
                throw EUploadStep{error.isEmpty() ? TranslateText(QStringLiteral("Upload fehlgeschlagen")) : error};
        };
        const QString day = DateToDDMMYYYY(Now());
        if (!client->DirExists(day))
            check(client->CreateDir(day));
        check(client->OpenDir(day));

        // Every file is tried; one that did not arrive makes the upload a failure.
        QStringList failures;
        for (const QString& file : FileArr) {
            const bool ok = client->UploadFileStream(file);
            const QString error = client->LastError();
            if (!ok || !error.isEmpty())
                failures << (error.isEmpty() ? QFileInfo(file).fileName() : error);
        }
        if (!failures.isEmpty())
            throw EUploadStep{failures.join(QStringLiteral("; "))};
        client->Disconnect();
        return TranslateText(QStringLiteral("Upload erfolgreich"));
    } catch (const EUploadStep& step) {
        client->Disconnect();
        return FtpRec.HostName + QStringLiteral(": ") + step.reason;
    } catch (const std::exception& e) {
        return FtpRec.HostName + QStringLiteral(": ") + QString::fromStdString(e.what());
    }
}
