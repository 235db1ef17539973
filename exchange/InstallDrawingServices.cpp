/*
 * Installs the drawing services: the exporter's static PDF report function as the report writer,
 * and an adapter whose WriteStatistics passes each call unchanged to ExportStatistics.
 */
#include "exchange/InstallDrawingServices.h"

#include "core/StatisticsServices.h"
#include "exchange/StatisticsReport.h"
#include "exchange/VantreloExporter.h"

namespace {

class TExchangeStatisticsServices : public IStatisticsServices {
public:
    TExportResultRec WriteStatistics(const TLogbookStatistics& statistics, const QString& aAppGuid,
                                     const QString& aPdfPath, const QString& aExportPath,
                                     std::optional<TStatisticsFile> only) override {
        return ExportStatistics(statistics, aAppGuid, aPdfPath, aExportPath, only);
    }
};

}  // namespace

void InstallDrawingServices() {
    SetPdfReportWriter(&TVantreloExporter::ExportAsPDF);
    // The adapter keeps no state, so one shared instance serves every call.
    SetStatisticsServices(std::make_shared<TExchangeStatisticsServices>());
}
