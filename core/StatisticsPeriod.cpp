/*
 * Turns a named period into its first and last day as seen from a given date, stepping from the
 * first of today's month or year so that month lengths and year ends come out right.
 */
#include "core/StatisticsPeriod.h"

TDayRange StatisticsPeriodRange(TStatisticsPeriod period, const QDate& today) {
    const QDate month(today.year(), today.month(), 1);
    const QDate year(today.year(), 1, 1);
    switch (period) {
        case TStatisticsPeriod::DieserMonat:
            return {month, month.addMonths(1).addDays(-1)};
        case TStatisticsPeriod::LetzterMonat:
            return {month.addMonths(-1), month.addDays(-1)};
        case TStatisticsPeriod::DiesesJahr:
            return {year, QDate(today.year(), 12, 31)};
        case TStatisticsPeriod::LetztesJahr:
            return {year.addYears(-1), year.addDays(-1)};
    }
    return {today, today};
}
