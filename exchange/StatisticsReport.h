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
#include <optional>

#include "core/LogbookStatistics.h"
#include "core/StatisticsFiles.h"
#include "core/VantreloRecords.h"

// What the names of the statistics files begin with.
inline constexpr const char* kStatisticsFilePrefix = "Vantrelo_Statistik_";
// That, the table's part and the site's part of the name
// ("Vantrelo_Statistik_Monate_Flugplatz_Nord_"); the report and the pilots'
// table have no part of their own.
QString StatisticsFilePrefix(const TStatisticsRequest& request, TStatisticsFile file = TStatisticsFile::Bericht);

// The report, made at madeAt; false with the reason in *error (the file and
// the system's text) when it could not be written, and then nothing is left
// under the name.
bool WriteStatisticsPdf(const TLogbookStatistics& statistics, const QString& aFileName, QString* error,
                        const QDateTime& madeAt);

// The header of a table's CSV: the file's format, German in every
// language. Piloten: "Pilot;Flüge;Minuten;Flugleiterdienste;Flugleiterminuten";
// Monate: "Monat;..." (the month as "MM.yyyy"), Gelaende: "Fluggelände;..."
// (the site text), both with the same figures; Modelle:
// "Modell;Pilot;Registriernummer;Flüge;Minuten", a row per member's model.
// None for the report.
QString StatisticsCsvHeader(TStatisticsFile file);

// The header, then a row per group as the report's table has it, in its
// order, without its line of totals (a spreadsheet adds up): texts quoted
// and guarded as the logbook CSV writes them (CsvTextCell), the minutes
// those of the report's table, which add up to its totals
// (StatisticsTable). False with the reason in *error.
bool WriteStatisticsCsv(const TLogbookStatistics& statistics, TStatisticsFile file, const QString& aFileName,
                        QString* error = nullptr);

// The report and the tables under their export names (aAppGuid: the
// installation id with hyphens), or only the file named: the report in
// Pdf, the pilots' table under the report's name in Export, the others
// with their part ("Monate_", "Modelle_", "Fluggelaende_") after
// "Vantrelo_Statistik_"; the sites' table only for all sites. The result
// as an export's: the files written, "Daten wurden exportiert."
// (translated) or, when none was, the first reason; each writer's failure
// in Notices ("Fehler beim Schreiben einer PDF: " ...).
TExportResultRec ExportStatistics(const TLogbookStatistics& statistics, const QString& aAppGuid,
                                  const QString& aPdfPath, const QString& aExportPath,
                                  std::optional<TStatisticsFile> only = std::nullopt);
