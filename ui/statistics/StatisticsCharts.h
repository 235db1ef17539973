#pragma once
// The statistics page's bar charts: what a chart shows, and the Qt Charts
// chart made from it with a scale that counts in whole numbers.

#include <QList>
#include <QStringList>

#include "core/LogbookStatistics.h"

class QChart;
class QFont;
class QValueAxis;

// What a chart shows: a bar per label.
struct TChartData {
    QStringList Labels;
    QList<double> Values;
    bool Horizontal = false;
    // A second bar beside each (vertical only), and the two bars' names in
    // the legend: this year's and the year before's.
    QList<double> Beside;
    QStringList SetNames;
};

// Flights and hours are read in whole numbers: the scale runs from 0 in
// whole steps of 1, 2 or 5 times a power of ten, at most five of them, to
// the first tick at or above the largest value (1 for an empty chart), so
// every tick is a whole number and no two ticks read alike.
void SetWholeNumberScale(QValueAxis& scale, double most);

QChart* MakeChart(const QString& title, const TChartData& data, const QFont& font);

// The leading rows by flight time.
TChartData NamesChart(const QList<TStatisticsRow>& rows);
