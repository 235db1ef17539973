#pragma once
// The figures of a club's logbook for a period and a site (or all sites),
// as a board reports them to its association: flights and flight time per
// month, weekday and hour of the day, per pilot, model, model type and
// site, and the flight-director duties with their time.
//
// A flight is a closed line that is no flight-director line; its time is
// its end minus its start, in real seconds: the stored times are the local
// wall clock, so a flight over a daylight-saving switch counts the hour
// the clock skipped or repeated as it passed. A flight-director line is a
// duty, its time counted apart. A line counts on its start's day and hour,
// also when it ends after midnight. Lines still open (no end, or one
// equal to the start: IstOffenesEnde) count apart and never in the times;
// so does an imported line whose end lies before its start. A line ended
// at 00:00 of a later day is a flight that ended at midnight.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>

#include "core/VantreloConst.h"

class TSqlDatabase;

struct TStatisticsRequest {
    // Whole days, both included.
    QDate Von;
    QDate Bis;
    // The site, as the export filters it: the lines of the site named
    // OrtName (TLogbookFilter::ortsName), or by OrtId when the name is
    // blank. Neither: all sites.
    int OrtId = -1;
    QString OrtName;

    bool AllSites() const { return OrtId == -1 && OrtName.trimmed().isEmpty(); }
};

// What a group of lines adds up to; times in real seconds.
struct TStatisticsFigures {
    int Flights = 0;
    qint64 FlightSeconds = 0;
    int Duties = 0;
    qint64 DutySeconds = 0;

    bool operator==(const TStatisticsFigures&) const = default;
};

// A group named by the logbook's own text (a pilot as the lines name him,
// a model designation, a site text).
struct TStatisticsRow {
    QString Name;
    TStatisticsFigures Figures;
    // A member's model only: the pilot flying it, and the model's
    // registration number where the master data store one.
    QString Pilot{};
    QString Registriernummer{};
};

struct TStatisticsMonth {
    QDate First;  // the first day of the month
    TStatisticsFigures Figures;
};

struct TStatisticsModelType {
    TFlugModellTyp Type;
    TStatisticsFigures Figures;
};

// Per site and month: the days with at least one flight and the
// different pilots who flew.
struct TStatisticsSiteMonth {
    QString Site;
    QDate First;  // the first day of the month
    int FlyingDays = 0;
    int ActivePilots = 0;
};

// A line still open, as the overview's "aktive Piloten" shows it.
struct TStatisticsOpenLine {
    QString Pilot;
    QString Model;
    // The start as the wall clock showed it.
    QDateTime Since;
};

struct TLogbookStatistics {
    TStatisticsRequest Request;
    TStatisticsFigures Total;
    // Lines whose time cannot count (see above).
    int OpenLines = 0;
    // Every month the period touches, in order, empty ones included.
    QList<TStatisticsMonth> Months;
    // Monday first.
    std::array<TStatisticsFigures, 7> Weekdays{};
    std::array<TStatisticsFigures, 24> Hours{};
    // Most flight time first, then most duty time, then by name.
    QList<TStatisticsRow> Pilots;
    // Flights only, ordered as the pilots.
    QList<TStatisticsRow> Models;
    // Flights only: a row per designation, pilot and registration number,
    // as the designations are ordered, then by flight time and pilot. "Easy
    // Glider 4" of four members is four rows here and one in Models. The
    // registration number is that of the master model the line was logged
    // with on this device (its ModellID, of the same designation); an
    // imported line's ids are another device's and name none.
    QList<TStatisticsRow> ModelMembers;
    QList<TStatisticsRow> Sites;
    // Flights only. A flight counts for each type of its model, so the
    // types may add up to more than the total. Types that occur, in their
    // order.
    QList<TStatisticsModelType> ModelTypes;

    // Months with a flight, ordered as the sites, then by month. Only
    // flights count, by their start's day.
    QList<TStatisticsSiteMonth> SiteMonths;
    // The different pilots who flew in the period.
    int ActivePilots = 0;
    // The open lines, by their start.
    QList<TStatisticsOpenLine> OpenLineList;
    // The flights of the year of the period's last day and of the year
    // before, per month (January first), whatever the period.
    int ComparedYear = 0;
    std::array<TStatisticsFigures, 12> ThisYear{};
    std::array<TStatisticsFigures, 12> LastYear{};

    // Not a single line in the period.
    bool IsEmpty() const { return Total.Flights == 0 && Total.Duties == 0 && OpenLines == 0; }
};

// Reads the period's lines once, through the date index, under the
// connection's lock (so it may run on a worker). False with the database's
// reason in *error when the lines could not be read to their end.
bool ComputeLogbookStatistics(TSqlDatabase& db, const TStatisticsRequest& request, TLogbookStatistics& statistics,
                              QString* error = nullptr);
