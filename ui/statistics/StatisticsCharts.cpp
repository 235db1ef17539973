/*
 * Turns the figures handed over in a TChartData into a Qt Charts bar chart, its value axis counted
 * in whole numbers. MakeChart builds one or two bar sets, a category axis of the labels and a
 * value axis. It hands the axis to SetWholeNumberScale with the largest value of all sets.
 * NamesChart fills a TChartData from statistics rows for MakeChart to draw. The chart is returned
 * to the caller, who frees it.
 */
#include "ui/statistics/StatisticsCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFont>
#include <QHorizontalBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "core/StatisticsWording.h"
#include "lang/Translate.h"

void SetWholeNumberScale(QValueAxis& scale, double most) {
    constexpr int kMostSteps = 5;
    // Zero or an empty chart still gets the range 0 to 1, with two ticks.
    const double top = std::max(1.0, std::ceil(most));
    double step = 1;
    // Tries 1, 2 and 5 times each power of ten until at most five steps cover the top. For 37.2:
    // top 38, then 1→38, 2→19, 5→8, 10→4 steps, so the range is 0 to 40.
    for (double power = 1; std::ceil(top / step) > kMostSteps; power *= 10)
        for (const double factor : {1.0, 2.0, 5.0}) {
            step = factor * power;
            if (std::ceil(top / step) <= kMostSteps)
                break;
        }
    const double steps = std::ceil(top / step);
    scale.setTickType(QValueAxis::TicksFixed);
    scale.setRange(0, steps * step);
    // One tick more than steps, for the tick at 0.
    scale.setTickCount(int(steps) + 1);
    scale.setMinorTickCount(0);
}

QChart* MakeChart(const QString& title, const TChartData& data, const QFont& font) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    QFont titleFont = font;
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setTitle(title);

    auto* set = new QBarSet(title);
    QStringList labels = data.Labels;
    QList<double> values = data.Values;
    // Horizontal bars are drawn from the bottom up: the leading one on top.
    // A long name (a site's address) leaves the bars a third of the width
    // at least; the table beside has it whole.
    if (data.Horizontal) {
        const QFontMetrics metrics(font);
        // At most 150 pixels of each label, ending in an ellipsis.
        for (QString& label : labels) label = metrics.elidedText(label, Qt::ElideRight, 150);
        std::reverse(labels.begin(), labels.end());
        std::reverse(values.begin(), values.end());
    }
    for (double value : std::as_const(values)) set->append(value);
    QAbstractBarSeries* series = data.Horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                                 : static_cast<QAbstractBarSeries*>(new QBarSeries);
    series->append(set);
    if (!data.Beside.isEmpty()) {
        // With two sets the legend names them, so the first set's label becomes the first set name
        // in place of the title.
        set->setLabel(data.SetNames.value(0));
        auto* beside = new QBarSet(data.SetNames.value(1));
        for (double value : data.Beside) beside->append(value);
        series->append(beside);
        // The scale must reach the taller of the two sets.
        values += data.Beside;
        chart->legend()->show();
        chart->legend()->setFont(font);
    }
    series->setBarWidth(0.7);
    chart->addSeries(series);

    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setLabelsFont(font);
    // Names are read whole; the bars take the room left.
    categories->setTruncateLabels(false);
    // Twelve months side by side leave no room for their names lying down.
    if (!data.Horizontal && labels.size() > 8 && labels.size() < 20)
        categories->setLabelsAngle(-90);
    auto* scale = new QValueAxis;
    scale->setLabelsFont(font);
    scale->setLabelFormat(QStringLiteral("%.0f"));
    SetWholeNumberScale(*scale, values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend()));
    chart->addAxis(categories, data.Horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(scale, data.Horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(scale);
    return chart;
}

TChartData NamesChart(const QList<TStatisticsRow>& rows) {
    TChartData data;
    data.Horizontal = true;
    for (const TStatisticsRow& row : rows) {
        // Stops at the cap or at the first row without flight time. Rows are taken in their given
        // order, so rows after a zero row are not shown.
        if (data.Values.size() == kStatisticsChartNames || row.Figures.FlightSeconds == 0)
            break;
        data.Labels << row.Name;
        data.Values << StatisticsHours(row.Figures.FlightSeconds);
    }
    return data;
}
