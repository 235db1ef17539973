#pragma once
// A club's year 2026 in a few lines, for the statistics and their report:
// two sites, flights of single- and two-type models, flight-director
// duties, open lines (one ended at its start), a flight over midnight, both
// daylight-saving days of Europe/Berlin with a line over each switch, and
// lines just outside the year. Reference() reckons the figures of a
// request directly from the same rows, the times as real instants in
// Europe/Berlin, so a test compares the program's figures with it.

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "core/LogbookStatistics.h"

struct TStatisticsLine {
    QString pilot;
    QString site;
    QDateTime start;
    // Null: the line is open (its end is day 0).
    QDateTime end;
    bool director = false;
    QString model{};
    TFlugModellTypes types{};
};

// The zone the lines were logged in.
inline constexpr const char* kStatisticsZone = "Europe/Berlin";

const QList<TStatisticsLine>& StatisticsLines();
// The sites' names; each line's site text begins with its site's name.
inline const QString kNord = QStringLiteral("Flugplatz Nord");
inline const QString kSued = QStringLiteral("Wiese Süd");

// Stores the lines (and the two sites) in the logbook of folder.
void StoreStatisticsLines(const QString& folder = QString());

// What the lines of a request add up to, by a grouping's keys.
struct TStatisticsReference {
    QMap<QString, TStatisticsFigures> byKey;
    int openLines = 0;
};
// The keys a line counts under in a grouping; none leaves it out.
using TGroupingKeys = QStringList (*)(const TStatisticsLine& line);
TStatisticsReference Reference(const TStatisticsRequest& request, TGroupingKeys keys);
