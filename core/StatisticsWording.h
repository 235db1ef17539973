#pragma once
// How the statistics page and the statistics report word their figures
// alike: weekday names, times as hours and minutes, how many names a chart
// shows.

#include <QString>

// The bars of a chart of names: the leading ones only; the tables have all.
inline constexpr int kStatisticsChartNames = 10;

// The weekday in the active language, day 0 being Monday, as the figures
// count them; shortForm gives the two-letter form of a chart's axis.
QString StatisticsWeekdayName(int day, bool shortForm);
// Hours and minutes of a sum of seconds ("123:05"); the seconds left over
// are dropped, as the CSV's minutes drop them.
QString StatisticsHoursMinutes(qint64 seconds);
inline double StatisticsHours(qint64 seconds) {
    return double(seconds) / 3600.0;
}
