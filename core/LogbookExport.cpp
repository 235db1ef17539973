// Export orchestration of TVantrelo: every export of the program (export
// page, upload button, automatic upload, batch export) ends in DoExport.
// Clubs may keep one server account per flying site; then, without a site
// filter, each site's lines go to the account that applies to that site.

#include "core/LogbookExport.h"

#include <exception>

#include "core/ExportServices.h"
#include "core/FtpAccounts.h"
#include "core/MasterData.h"
#include "core/Settings.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"

namespace {

QString uploadErfolgreich() {
    return TranslateText(QStringLiteral("Upload erfolgreich"));
}

QString exportFehler(const QString& reason) {
    return TranslateText(QStringLiteral("Fehler beim Export:")) + QLatin1Char(' ') + reason;
}

QString keineDaten() {
    return TranslateText(QStringLiteral("Keine Daten zum exportieren vorhanden!"));
}

// Adds a failure to the joined result; each distinct one stands once, in
// the order of the sites.
void addFailure(QString& result, const QString& failure) {
    if (failure.isEmpty() || result.contains(failure))
        return;
    if (!result.isEmpty())
        result += QStringLiteral("\r\n");
    result += failure;
}

void tellStep(const std::function<void(const QString&)>& onStep, const QString& what, const QString& where) {
    if (onStep)
        onStep(what + (where.isEmpty() ? QString() : QStringLiteral(": ") + where) + QStringLiteral(" ..."));
}

void tellExport(const std::function<void(const QString&)>& onStep, const QString& ort) {
    tellStep(onStep, TranslateText(QStringLiteral("Export")), ort);
}

void tellUpload(const std::function<void(const QString&)>& onStep, const TFTPRec& FtpRec) {
    tellStep(onStep, TranslateText(QStringLiteral("FTP-Upload")), FtpRec.HostName);
}

// The answer of one upload, trimmed; whether it succeeded is the
// uploader's to say (ok). A failed upload always has a reason to show, even
// when the server gave none, and its answer never reads as a success.
QString uploadAnswer(IExportServices& services, const TFTPRec& FtpRec, const QStringList& files, bool& ok) {
    QString answer;
    ok = services.Upload(FtpRec, files, answer);
    answer = answer.trimmed();
    if (!ok && (answer.isEmpty() || answer.compare(uploadErfolgreich(), Qt::CaseInsensitive) == 0))
        answer = FtpRec.HostName + QStringLiteral(": ") + TranslateText(QStringLiteral("Upload fehlgeschlagen"));
    return answer;
}

}  // namespace

void TLogbookExport::DoExport(const TExportEinstRec& ExportEinst, TExportResultRec& resultRec,
                              const std::function<void(const QString& step)>& onStep) {
    TExportEinstRec einst = ExportEinst;
    resultRec.Init();
    const std::shared_ptr<IExportServices> services = ExportServices();
    if (!services) {
        // Only a program that forgot to install them gets here; the caller shows the text.
        resultRec.resultStr = TranslateText(QStringLiteral("Die Exportfunktionen sind nicht eingerichtet."));
        return;
    }

    // The services throw nothing; should they all the same, the export ends
    // with a word here, at the edge of the core, and uploads done stay done.
    try {
        if (einst.ExFTP && fVantrelo.FtpAccounts().HatGelaendeAbhaengigeFTPDaten() && einst.FilterOrtId == -1) {
            DoExportByOrt(*services, einst, resultRec, onStep);
            return;
        }
        tellExport(onStep, einst.FilterOrt);
        resultRec = services->Export(einst, fVantrelo.DatabaseManager().Connection(), fVantrelo.AppGuid(),
                                     fVantrelo.PdfPath(), fVantrelo.ExportPath());
        resultRec.UploadOk = false;
        if (einst.ExFTP && !resultRec.CreatedFiles.isEmpty()) {
            tellUpload(onStep, einst.FtpRec);
            const QString answer = uploadAnswer(*services, einst.FtpRec, resultRec.CreatedFiles, resultRec.UploadOk);
            if (!answer.isEmpty())
                resultRec.resultStr = answer;
        }
    } catch (const std::exception& e) {
        resultRec.Notices << exportFehler(QString::fromStdString(e.what()));
    } catch (...) {
        resultRec.Notices << exportFehler(TranslateText(QStringLiteral("Unbekannter Fehler")));
    }
}

void TLogbookExport::DoExportByOrt(IExportServices& services, TExportEinstRec& einst, TExportResultRec& resultRec,
                                   const std::function<void(const QString& step)>& onStep) {
    const QString pdfPath = fVantrelo.PdfPath();
    const QString exportPath = fVantrelo.ExportPath();
    bool uploaded = false;
    bool failed = false;
    QString& result = resultRec.resultStr;
    for (const TOrt* ort : fVantrelo.MasterData().ListOrte()) {
        TFTPRec account;
        if (!fVantrelo.FtpAccounts().GetFtpDaten(account, ort->ID(), false))
            continue;
        einst.FilterOrt = ort->OrtsName().trimmed();
        einst.FilterOrtId = ort->ID();
        tellExport(onStep, einst.FilterOrt);
        const TExportResultRec exported =
            services.Export(einst, fVantrelo.DatabaseManager().Connection(), fVantrelo.AppGuid(), pdfPath, exportPath);
        resultRec.Notices << exported.Notices;
        if (exported.CreatedFiles.isEmpty()) {
            // A site without lines has nothing to send; one whose file could
            // not be written (a full disk) is a failure and says why.
            if (exported.resultStr != keineDaten()) {
                failed = true;
                addFailure(result, exported.resultStr);
            }
            continue;
        }
        uploaded = true;
        tellUpload(onStep, account);
        bool ok = false;
        const QString answer = uploadAnswer(services, account, exported.CreatedFiles, ok);
        if (!ok) {
            failed = true;
            addFailure(result, answer);
        }
    }
    resultRec.UploadOk = uploaded && !failed;
    if (result.isEmpty())
        result = uploaded ? uploadErfolgreich() : keineDaten();
}

TExportEinstRec TLogbookExport::LoadIniDatenExport() const {
    TExportEinstRec rec;
    rec.Init();
    const TSettings& settings = fVantrelo.Settings();
    rec.ExXML = settings.Bool(TIniKey::ExportXML);
    rec.ExPDF = settings.Bool(TIniKey::ExportPDF);
    rec.ExCSV = settings.Bool(TIniKey::ExportCSV);
    rec.ExZip = settings.Bool(TIniKey::ExportZIP);
    rec.ExEmailAn = settings.Text(TIniKey::ExportEmailAn);
    rec.ExEmailCC = settings.Text(TIniKey::ExportEmailCC);
    return rec;
}

bool TLogbookExport::SaveIniDatenExport(const TExportEinstRec& e, QString* error) {
    // Every key is kept, also after a refused write, so that the next write
    // that succeeds stores them all.
    TSettings& settings = fVantrelo.Settings();
    bool ok = settings.setValue(TIniKey::ExportXML, e.ExXML, error);
    ok = settings.setValue(TIniKey::ExportPDF, e.ExPDF, error) && ok;
    ok = settings.setValue(TIniKey::ExportCSV, e.ExCSV, error) && ok;
    ok = settings.setValue(TIniKey::ExportZIP, e.ExZip, error) && ok;
    ok = settings.setValue(TIniKey::ExportEmailAn, e.ExEmailAn, error) && ok;
    ok = settings.setValue(TIniKey::ExportEmailCC, e.ExEmailCC, error) && ok;
    return ok;
}
