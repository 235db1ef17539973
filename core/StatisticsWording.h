#pragma once
// How the statistics page and the statistics report word their figures
// alike: weekday names, times as hours and minutes, how many names a chart
// shows.

#include <QString>
#include <QtGlobal>

// The bars of a chart of names: the leading ones only; the tables have all.
inline constexpr int kStatisticsChartNames = 10;

// The weekday in the active language, day 0 being Monday, as the figures
// count them; shortForm gives the two-letter form of a chart's axis.
QString StatisticsWeekdayName(int day, bool shortForm);
// A sum of seconds in whole minutes, rounded to the nearest (a half up).
qint64 StatisticsMinutes(qint64 seconds);
// Hours and minutes of whole minutes ("123:05").
QString StatisticsMinutesText(qint64 minutes);
// Hours and minutes of a sum of seconds, rounded to the nearest minute:
// a total, as its table's line of totals shows it (StatisticsTables.h).
inline QString StatisticsHoursMinutes(qint64 seconds) {
    return StatisticsMinutesText(StatisticsMinutes(seconds));
}
inline double StatisticsHours(qint64 seconds) {
    return double(seconds) / 3600.0;
}
