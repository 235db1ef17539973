#pragma once
// The periods a treasurer asks for in one step: the month or year running
// and the one before it, as the statistics page offers them and the
// command line's "-monat" and "-jahr" name them.

#include <QDate>

enum class TStatisticsPeriod { DieserMonat, LetzterMonat, DiesesJahr, LetztesJahr };

struct TDayRange {
    // Whole days, both included.
    QDate Von;
    QDate Bis;
};

// The period's first and last day, seen from today.
TDayRange StatisticsPeriodRange(TStatisticsPeriod period, const QDate& today);
