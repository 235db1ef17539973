#pragma once
// The bar charts of the statistics report, drawn as vector graphics with
// the page's painter (units: points), so they stay sharp when printed or
// zoomed and their texts can be searched and copied.

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

struct TBarChart {
    QString Title;
    // One each per bar, in order.
    QStringList Labels;
    QList<double> Values;  // none below 0
    // Written at the end of each bar; an empty one writes nothing.
    QStringList ValueTexts;
    // Bars from the left, each behind its label (names); otherwise columns
    // standing on the axis, each above its label.
    bool Horizontal = false;
};

// The height the chart takes: a fixed height for columns, a line per bar for
// horizontal bars.
double ChartHeight(const TBarChart& chart);
void DrawBarChart(QPainter& painter, const QRectF& area, const TBarChart& chart);
