#pragma once
// A club's year 2026 in a few lines, for the statistics and their report:
// two sites, the one's name beginning with the other's, flights of single- and two-type models, flight-director
// duties, open lines (one ended at its start), a flight over midnight and
// one ended at midnight, both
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
    // The site's name, and the line's site text (the name and the address).
    QString siteName;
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
// The sites' names: the second begins with the first, as "Eichwiese" and
// "Eichwiese Süd" do, so a filter of the first that took in every site text
// beginning with its name would count the second's lines too.
inline const QString kNord = QStringLiteral("Flugplatz Nord");
inline const QString kSued = QStringLiteral("Flugplatz Nord Süd");

// Stores the lines (and the two sites) in the logbook of folder.
void StoreStatisticsLines(const QString& folder = QString());

// What the lines of a request add up to, by a grouping's keys. A line
// belongs to the requested site when it was logged at the site of that
// name, as the list of lines says, not by reading its site text.
struct TStatisticsReference {
    QMap<QString, TStatisticsFigures> byKey;
    int openLines = 0;
};
// The keys a line counts under in a grouping; none leaves it out.
using TGroupingKeys = QStringList (*)(const TStatisticsLine& line);
TStatisticsReference Reference(const TStatisticsRequest& request, TGroupingKeys keys);
