#include "exchange/VantreloExporter.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <exception>
#include <mutex>

#include "core/FieldManager.h"
#include "core/FileNaming.h"
#include "core/LogbookFilter.h"
#include "core/MainThread.h"
#include "exchange/CsvFile.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/FtpLib.h"
#include "exchange/ReportOrder.h"
#include "exchange/ShowFileLib.h"
#include "exchange/VtdFile.h"
#include "exchange/VtsFiles.h"
#include "exchange/ZipArchive.h"
#include "lang/Translate.h"

namespace {

QString ExportErrorText(const QString& error) {
    return TranslateText(QStringLiteral("Fehler beim Export:")) + QLatin1Char(' ') + error;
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

// The exchange-server client behind the upload interface. A step counts as
// failed when it says so or leaves a reason behind (the client's CreateDir
// keeps an earlier one).
class TFtpManagerClient : public IExportServerClient {
public:
    explicit TFtpManagerClient(const TFTPRec& rec)
        : fClient(rec.UseFTPS, rec.HostName, rec.UserName, rec.Password, rec.Port, rec.Dir) {}
    bool Connect(bool readRootDir, QString* error) override { return Done(fClient.Connect(readRootDir), error); }
    void Disconnect() override { fClient.Disconnect(); }
    bool DirExists(const QString& dirName) const override { return fClient.DirExists(dirName); }
    bool CreateDir(const QString& dirName, QString* error) override { return Done(fClient.CreateDir(dirName), error); }
    bool OpenDir(const QString& dirName, QString* error) override { return Done(fClient.OpenDir(dirName), error); }
    QStringList FileNames() const override {
        QStringList names;
        for (const TFtpFileData& file : fClient.FileList()) names << file.Filename;
        return names;
    }
    bool UploadFileStream(const QString& aFile, const QString& remoteName, QString* error) override {
        return Done(fClient.UploadFileStream(aFile, remoteName), error);
    }

private:
    bool Done(bool ok, QString* error) const {
        const QString reason = fClient.LastError();
        if (ok && reason.isEmpty())
            return true;
        if (error)
            *error = reason;
        return false;
    }

    TFtpManager fClient;
};

std::unique_ptr<IExportServerClient> MakeFtpManagerClient(const TFTPRec& rec) {
    return std::make_unique<TFtpManagerClient>(rec);
}

std::mutex gInstallMutex;
TExportServerClientFactory gServerClientFactory = MakeFtpManagerClient;
std::shared_ptr<IMailHandOff> gMailHandOff;
TPdfReportWriter gPdfReportWriter = nullptr;

TExportServerClientFactory ServerClientFactory() {
    std::lock_guard lock(gInstallMutex);
    return gServerClientFactory;
}

std::shared_ptr<IMailHandOff> MailHandOff() {
    std::lock_guard lock(gInstallMutex);
    return gMailHandOff;
}

// Sends the files into today's folder of a connected client; false with
// the reason in error (what the user reads after the host name).
bool UploadIntoDayFolder(IExportServerClient& client, const QStringList& files, QString* error) {
    // A step that failed without a reason still says that it failed.
    const auto failed = [error](const QString& reason) {
        *error = reason.isEmpty() ? TranslateText(QStringLiteral("Upload fehlgeschlagen")) : reason;
        return false;
    };
    const QString day = DateToDDMMYYYY(Now());
    QString reason;
    if (!client.DirExists(day) && !client.CreateDir(day, &reason))
        return failed(reason);
    if (!client.OpenDir(day, &reason))
        return failed(reason);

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
        QString fileError;
        if (!client.UploadFileStream(file, name, &fileError))
            failures << (fileError.isEmpty() ? QFileInfo(file).fileName() : fileError);
        taken << name;
    }
    if (failures.isEmpty())
        return true;
    *error = failures.join(QStringLiteral("; "));
    return false;
}

}  // namespace

TPdfReportWriter SetPdfReportWriter(TPdfReportWriter writer) {
    std::lock_guard lock(gInstallMutex);
    std::swap(gPdfReportWriter, writer);
    return writer;
}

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

// The GUID without its hyphens. Whatever else a damaged id holds (a NUL, a
// control character, a "/") can neither cut a name short nor lead it into
// another folder.
QString IdForFileNames(const QString& appGuid) {
    QString id;
    for (const QChar c : appGuid) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f'))
            id += c;
    }
    return id;
}

QString ExportFileName(const QString& folder, const QString& prefix, const QString& suffix, const QString& extension,
                       const QString& id, TDateTime date) {
    const QString name = prefix + DateToDDMMYY(date) + suffix + QLatin1Char('_') + id + QLatin1Char('.') + extension;
    return GetUniqueFileName(QDir(folder).filePath(name), QStringLiteral("_"));
}

TVantreloExporter::TVantreloExporter(const QString& aPdfPath, const QString& aExportPath)
    : fPdfPath(aPdfPath), fExportPath(aExportPath) {}

QString TVantreloExporter::BuildExportFileName(const QString& folder, const QString& suffix, const QString& extension,
                                               const QString& id, TDateTime date) const {
    return ExportFileName(folder, QStringLiteral("Vantrelo_"), suffix, extension, id, date);
}

void TVantreloExporter::ExportStammdaten(TStammArten Arten, TSqlDatabase& aConnection, TExportResultRec& result,
                                         QString& failure) {
    QStringList errors;
    ::ExportStammdaten(Arten, aConnection, fExportPath, result.CreatedFiles, &errors);
    for (const QString& reason : errors) result.Notices << WriteErrorText(QStringLiteral(" CSV: "), reason);
    if (failure.isEmpty() && !errors.isEmpty())
        failure = errors.first();
}

TExportResultRec TVantreloExporter::DoExport(const TExportEinstRec& ExportEinst, TSqlDatabase& aConnection,
                                             const QString& aAppGuid) {
    TExportResultRec result;
    result.Init();
    QString failure;
    // Nothing below is to throw; should it (no memory), the export ends with
    // a word here, at the edge of the exchange layer.
    try {
        ExportStammdaten(ExportEinst.ExStamm, aConnection, result, failure);
        ExportLogbook(ExportEinst, aConnection, IdForFileNames(aAppGuid), result, failure);
    } catch (const std::exception& e) {
        result.Notices << ExportErrorText(QString::fromStdString(e.what()));
    } catch (...) {
        result.Notices << ExportErrorText(TranslateText(QStringLiteral("Unbekannter Fehler")));
    }
    return result;
}

void TVantreloExporter::ExportLogbook(const TExportEinstRec& ExportEinst, TSqlDatabase& aConnection, const QString& id,
                                      TExportResultRec& result, QString& failure) {
    // Each writer's failure is told in its own notice; the first reason is kept.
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

    // A statement that cannot run ends the export before anything is written.
    if (cursor.isDatasetEOF() && !cursor.LastError().isEmpty()) {
        result.Notices << ExportErrorText(cursor.LastError());
        return;
    }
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
        TPdfReportWriter writer = nullptr;
        {
            std::lock_guard lock(gInstallMutex);
            writer = gPdfReportWriter;
        }
        QString reason;
        if (!writer) {
            // Only a program that forgot to install it gets here.
            reason = TranslateText(QStringLiteral("Die Exportfunktionen sind nicht eingerichtet."));
            result.Notices << WriteErrorText(QStringLiteral(" PDF: "), reason);
            failed(reason);
        } else if ((this->*writer)(reportCursor, pdfName, ExportEinst.PrintModellbezeichnung, result.Notices,
                                   &reason)) {
            result.CreatedFiles << pdfName;
        } else {
            failed(reason);
        }
    }
    if (ExportEinst.ExCSV) {
        const QString name = BuildExportFileName(fExportPath, suffix, QStringLiteral("CSV"), id, from);
        if (QString reason; ExportAsCSV(cursor, name, true, TCsvTexts::ForSpreadsheet, &reason)) {
            result.CreatedFiles << name;
        } else {
            result.Notices << WriteErrorText(QStringLiteral(" CSV: "), reason);
            failed(reason);
        }
    }
    if (ExportEinst.ExXML) {
        const QString name = BuildExportFileName(fExportPath, suffix, QStringLiteral("VTD"), id, from);
        if (QString reason; ExportAsXML(cursor, name, ExportEinst.isBackUp, &reason)) {
            result.CreatedFiles << name;
        } else {
            result.Notices << WriteErrorText(QStringLiteral(" XML: "), reason);
            failed(reason);
        }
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
            result.Notices << ExportErrorText(error);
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
                 TranslateText(QStringLiteral("Export Vantrelo")), result.Notices);
    result.resultStr = TranslateText(QStringLiteral("Daten wurden exportiert."));
}

bool TVantreloExporter::SendMail(const QString& To, const QString& CC, const QStringList& Files,
                                 const QStringList& Body, const QString& Subject, QStringList& notices) {
    QString bodyText;
    for (const QString& line : Body) bodyText += line + QStringLiteral("\r\n");
    // An address left empty in the settings is no recipient.
    const QStringList to = To.isEmpty() ? QStringList() : QStringList{To};
    const QStringList cc = CC.isEmpty() ? QStringList() : QStringList{CC};

    bool handedOver = false;
    QString error;
    RunOnMainThread([&] {
        // A hand-off that throws after all must not end the main thread.
        try {
            const auto handOff = MailHandOff();
            handedOver = handOff && handOff->SendEmailWithAttachment(to, cc, {}, Files, bodyText, Subject, &error);
        } catch (const std::exception& e) {
            error = QString::fromStdString(e.what());
        } catch (...) {
            error = TranslateText(QStringLiteral("Unbekannter Fehler"));
        }
    });
    if (!error.isEmpty()) {
        notices << TranslateText(QStringLiteral("Fehler beim Emailversand:")) + QLatin1Char(' ') + error;
        return false;
    }
    if (!handedOver) {
        notices << TranslateText(QStringLiteral("Mailweitergabe nicht möglich."));
        return false;
    }
    return true;
}

bool TVantreloExporter::DoUploadFtp(const TFTPRec& FtpRec, const QStringList& FileArr, QString* answer) {
    const auto tell = [answer](bool ok, const QString& text) {
        if (answer)
            *answer = text;
        return ok;
    };
    const std::unique_ptr<IExportServerClient> client = ServerClientFactory()(FtpRec);
    QString error;
    if (!client->Connect(true, &error))
        return tell(false, error.isEmpty() ? QString() : FtpRec.HostName + QStringLiteral(": ") + error);
    const bool ok = UploadIntoDayFolder(*client, FileArr, &error);
    client->Disconnect();
    return tell(
        ok, ok ? TranslateText(QStringLiteral("Upload erfolgreich")) : FtpRec.HostName + QStringLiteral(": ") + error);
}
