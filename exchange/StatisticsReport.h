#pragma once
// The statistics report of a period, for the board to hand on: a PDF with
// the period and site in its heading, the totals, the charts (drawn as
// vectors) and then every table; and the per-pilot table as a CSV for a
// spreadsheet. Texts are German, through the translator, so they come in
// the window's language.
//
// File names follow the export's: "Vantrelo_Statistik_[<site>_]<from>[_<to>]_<id>"
// with ".PDF" in the Pdf folder and ".CSV" in the Export folder, "_1",
// "_2", ... when taken, the site's name (its letters and digits) when the
// report is of one site; the CSV has CR LF lines and is always UTF-8 behind
// a byte-order mark.
// A file appears under its name only when complete.

#include <QDateTime>
#include <QString>

#include "core/LogbookStatistics.h"
#include "core/VantreloRecords.h"

// What the names of the statistics files begin with.
inline constexpr const char* kStatisticsFilePrefix = "Vantrelo_Statistik_";
// That, and the site's part of the name ("Vantrelo_Statistik_Flugplatz_Nord_").
QString StatisticsFilePrefix(const TStatisticsRequest& request);

// The report, made at madeAt; false with the reason in *error (the file and
// the system's text) when it could not be written, and then nothing is left
// under the name.
bool WriteStatisticsPdf(const TLogbookStatistics& statistics, const QString& aFileName, QString* error,
                        const QDateTime& madeAt);

// Header "Pilot;Flüge;Minuten;Flugleiterdienste;Flugleiterminuten", then one
// row per pilot as the logbook names him, in the report's order: the name
// quoted and guarded as the logbook CSV writes texts (CsvTextCell), the
// minutes those of the report's table, which add up to its totals
// (StatisticsTable). False with the reason in *error.
bool WriteStatisticsCsv(const TLogbookStatistics& statistics, const QString& aFileName, QString* error = nullptr);

// Both files under their export names (aAppGuid: the installation id with
// hyphens). The result as an export's: the files written, "Daten wurden
// exportiert." (translated) or, when none was, the first reason; each
// writer's failure in Notices ("Fehler beim Schreiben einer PDF: " ...).
TExportResultRec ExportStatistics(const TLogbookStatistics& statistics, const QString& aAppGuid,
                                  const QString& aPdfPath, const QString& aExportPath);
