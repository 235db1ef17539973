#pragma once
// The statistics report: the core reckons the figures, the exchange layer
// writes them (the PDF report with its charts into the Pdf folder, the
// per-pilot table as CSV into the Export folder) through the services it
// installs at start (InstallExportServices), so the core never sees a file
// format.

#include <QString>
#include <memory>
#include <optional>

#include "core/LogbookStatistics.h"
#include "core/StatisticsFiles.h"
#include "core/VantreloRecords.h"

class TVantrelo;

class IStatisticsServices {
public:
    virtual ~IStatisticsServices() = default;

    // Writes the report and the tables of the figures (only the file
    // named, when one is) under export names of the period (aAppGuid: the
    // installation id with hyphens). The result as an export's: the files
    // written, the answer, and what went wrong on the way (Notices).
    // Nothing is thrown.
    virtual TExportResultRec WriteStatistics(const TLogbookStatistics& statistics, const QString& aAppGuid,
                                             const QString& aPdfPath, const QString& aExportPath,
                                             std::optional<TStatisticsFile> only) = 0;
};

// The services in use; none until the exchange layer installs them.
// Installing returns the services it replaces.
std::shared_ptr<IStatisticsServices> SetStatisticsServices(std::shared_ptr<IStatisticsServices> services);
std::shared_ptr<IStatisticsServices> StatisticsServices();

// The figures of the request and their report and tables (or the one
// file named). A period without a single
// line writes nothing ("Keine Daten zum exportieren vorhanden!"); figures
// that could not be read write nothing and say why in Notices. Runs on
// whichever thread calls it; the reading holds the connection's lock.
void DoStatisticsExport(TVantrelo& vantrelo, const TStatisticsRequest& request, TExportResultRec& result,
                        std::optional<TStatisticsFile> only = std::nullopt);
