#pragma once
// A club's year 2026 in a few lines, for the statistics and their report:
// two sites, the one's name beginning with the other's, flights of single- and two-type models, two members
// flying models of one designation, each with the registration number of his own, flight-director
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
    // The registration number of the stored model (StatisticsModels) whose
    // id the line carries; none when empty.
    QString modelId{};
    bool imported = false;
};

// The master models the lines' ids point at: two members' "Piper Cub"
// and a "Falke" that an "Ka 8" line names by mistake.
struct TStatisticsModel {
    QString designation;
    QString registration;
};
const QList<TStatisticsModel>& StatisticsModels();
// The registration number a member's model row shows for the line: the
// model's its id names, when the line is this device's and of that model's
// designation.
QString ShownRegistration(const TStatisticsLine& line);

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
