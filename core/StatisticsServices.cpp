/*
 * Keeps the statistics writers that the exchange layer installs in one process-wide slot, and runs
 * an export. It reckons the figures from the database connection and stops early with a message
 * when the writers, the figures or any data are missing. Otherwise it hands the figures to the
 * installed writers.
 */
#include "core/StatisticsServices.h"

#include "core/ServiceSlot.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"

namespace {

TServiceSlot<IStatisticsServices> gServices;

}  // namespace

std::shared_ptr<IStatisticsServices> SetStatisticsServices(std::shared_ptr<IStatisticsServices> services) {
    return gServices.Set(std::move(services));
}

std::shared_ptr<IStatisticsServices> StatisticsServices() {
    return gServices.Get();
}

void DoStatisticsExport(TVantrelo& vantrelo, const TStatisticsRequest& request, TExportResultRec& result,
                        std::optional<TStatisticsFile> only) {
    result.Init();
    // The local copy of the shared pointer keeps the writers alive for the whole export, even if
    // another thread installs different ones meanwhile.
    const std::shared_ptr<IStatisticsServices> services = StatisticsServices();
    if (!services) {
        // Only a program that forgot to install them gets here; the caller shows the text.
        result.resultStr = TranslateText(QStringLiteral("Die Exportfunktionen sind nicht eingerichtet."));
        return;
    }
    TLogbookStatistics statistics;
    if (QString reason;
        !ComputeLogbookStatistics(vantrelo.DatabaseManager().Connection(), request, statistics, &reason)) {
        result.Notices << TranslateText(QStringLiteral("Fehler beim Export:")) + QLatin1Char(' ') + reason;
        return;
    }
    if (statistics.IsEmpty()) {
        result.resultStr = TranslateText(QStringLiteral("Keine Daten zum exportieren vorhanden!"));
        return;
    }
    result = services->WriteStatistics(statistics, vantrelo.AppGuid(), vantrelo.PdfPath(), vantrelo.ExportPath(), only);
}
