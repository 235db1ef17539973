/*
 * Words statistics figures: translated weekday names, seconds rounded to whole minutes, and
 * minutes shown as hours and minutes.
 */
#include "core/StatisticsWording.h"

#include "lang/Translate.h"

namespace {

const char* const kWochentage[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
const char* const kWochentageKurz[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

}  // namespace

QString StatisticsWeekdayName(int day, bool shortForm) {
    if (day < 0 || day >= 7)
        return QString();
    return TranslateText(QString::fromUtf8(shortForm ? kWochentageKurz[day] : kWochentage[day]));
}

qint64 StatisticsMinutes(qint64 seconds) {
    // Adding 30 rounds halves up: 89 seconds give 1 minute, and 90 give 2.
    return (seconds + 30) / 60;
}

QString StatisticsMinutesText(qint64 minutes) {
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
