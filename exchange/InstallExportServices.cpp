/*
 * Registers the export, upload, safety-copy and mail hand-off services with the core; each export
 * and each upload call builds a TVantreloExporter of its own.
 */
#include "exchange/InstallExportServices.h"

#include "core/ExportServices.h"
#include "exchange/MailHandOff.h"
#include "exchange/SafetyCopyArchive.h"
#include "exchange/VantreloExporter.h"

namespace {

// Each export and each upload uses an exporter of its own, as the
// exporter keeps nothing between calls.
class TExchangeExportServices : public IExportServices {
public:
    TExportResultRec Export(const TExportEinstRec& ExportEinst, TSqlDatabase& aConnection, const QString& aAppGuid,
                            const QString& aPdfPath, const QString& aExportPath) override {
        return TVantreloExporter(aPdfPath, aExportPath).DoExport(ExportEinst, aConnection, aAppGuid);
    }

    bool Upload(const TFTPRec& FtpRec, const QStringList& files, QString& answer) override {
        // An upload writes no PDF or export file, so both paths stay empty; the exporter writes
        // its reply text into answer.
        return TVantreloExporter(QString(), QString()).DoUploadFtp(FtpRec, files, &answer);
    }
};

}  // namespace

void InstallExportServices(TLateMailNotice onLateMailFailure) {
    SetExportServices(std::make_shared<TExchangeExportServices>());
    SetSafetyCopyServices(std::make_shared<TSafetyCopyArchive>());
    // The mail program comes from the environment setting, else xdg-email; the late-failure
    // callback is moved into the hand-off.
    SetMailHandOff(std::make_shared<TMailHandOff>(DefaultXdgEmailProgram(), std::move(onLateMailFailure)));
}
