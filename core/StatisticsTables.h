#pragma once
// The tables of the statistics as the page, the report and the CSV show
// them: a row per group with its times in whole minutes, and below the
// rows the line of what they add up to. A treasurer checks the rows with a
// calculator against that line and the heading, so the minutes of the rows
// are the exact minutes rounded down or up such that they add up to the
// total's minutes (the total's seconds rounded to the nearest minute):
// cutting every row's seconds would lose up to a minute a row.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/LogbookStatistics.h"
#include "core/StatisticsWording.h"

// The groupings shown as tables, in the order of the page and the report.
// Vorjahr: the months of the compared year (flights and flight time)
// beside those of the year before; Flugtage: per site and month the days
// flown and the different pilots; Offen: the open lines (pilot, model,
// since), no figures.
enum class TStatisticsGrouping {
    Monat,
    Wochentag,
    Stunde,
    Pilot,
    Modell,
    ModellPilot,
    Modelltyp,
    Gelaende,
    Vorjahr,
    Flugtage,
    Offen
};

struct TStatisticsShownRow {
    QString Name;
    // The cells of DetailColumns, between the name and the figures.
    QStringList Details;
    int Flights = 0;
    qint64 FlightMinutes = 0;
    int Duties = 0;
    qint64 DutyMinutes = 0;
};

struct TStatisticsTable {
    // The German caption of the first column ("Monat").
    const char* FirstColumn = "";
    // German captions of the columns after the first that name the row too
    // (a member's model: "Pilot", "Registriernummer").
    QList<const char*> DetailColumns;
    // The columns of flights and their time (and the duties'); none where
    // the details are all (the flying days, the open lines).
    bool WithFlights = true;
    // The figures' captions in the active language, when not the flights'
    // and the duties' (this year against the last: "Flüge 2026", ...).
    QStringList FigureCaptions;
    // The columns of the duties: only where duties count (all but models
    // and model types).
    bool WithDuties = false;
    QList<TStatisticsShownRow> Rows;
    // What the rows add up to ("Summe"). The model types, where a flight
    // counts for each type of its model, add up to more than were flown:
    // theirs is the period's flights ("Flüge insgesamt"), which the rows
    // do not add up to.
    std::optional<TStatisticsShownRow> Total;
};

// Whole minutes of each sum that add up to StatisticsMinutes of their sum:
// each the sum's minutes rounded down, and one more for as many sums as
// the total needs, those with the largest rest of seconds first (the
// earlier one on a tie).
QList<qint64> StatisticsRowMinutes(const QList<qint64>& seconds);

// The table of a grouping; its names in the active language (weekdays,
// model types, "Summe").
TStatisticsTable StatisticsTable(const TLogbookStatistics& statistics, TStatisticsGrouping grouping);
// Its columns' captions in the active language.
QStringList StatisticsTableHeader(const TStatisticsTable& table);
// The cells of a row (or of the line of totals) in the header's order.
QStringList StatisticsTableCells(const TStatisticsTable& table, const TStatisticsShownRow& row);
