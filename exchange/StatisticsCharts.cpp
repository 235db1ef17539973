/*
 * Draws a TBarChart with a QPainter inside a given rectangle, either as columns over a scaled
 * value axis or as horizontal bars behind shortened names. DrawBarChart draws the title and then
 * hands off to DrawColumns or DrawBars. ChartHeight gives the height a caller must reserve, and it
 * has to agree with the layout those two use. All sizes are in the painter's units and come from
 * the constants below.
 */
#include "exchange/StatisticsCharts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "exchange/PDFCreator.h"

namespace {

constexpr double kTitleHeight = 16;
constexpr double kColumnChartHeight = 150;
constexpr double kAxisLabelWidth = 30;
constexpr double kAxisLabelHeight = 12;
// This gap between the title and the plot's top leaves room for the value text over the tallest
// column.
constexpr double kValueRoom = 10;
constexpr double kBarLineHeight = 14;
constexpr double kNameWidth = 140;
constexpr int kTicks = 5;

const QColor kBarColour(54, 110, 170);
const QColor kGridColour(215, 215, 215);

QFont ChartFont(double size, bool bold = false) {
    QFont font = TPDFHelper::PageFont(TPDFHelper::PageFontFamily(), size);
    font.setBold(bold);
    return font;
}

// The step of the value axis: 1, 2 or 5 times a power of ten, so that
// about kTicks steps reach the largest value.
double NiceStep(double largest) {
    // With no positive value, a step of 1 keeps the axis from dividing by zero.
    if (largest <= 0)
        return 1;
    const double rough = largest / kTicks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Example: largest 37 gives rough 7.4 and power 1, which is above 5 times 1, so the step is
    // 10; largest 12 gives rough 2.4 and a step of 5.
    for (double factor : {1.0, 2.0, 5.0})
        if (rough <= factor * power)
            return factor * power;
    return 10 * power;
}

QString TickText(double value) {
    return QString::number(value, 'g', 6);
}

void DrawTitle(QPainter& painter, const QRectF& area, const QString& title) {
    painter.setFont(ChartFont(10, true));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), kTitleHeight), Qt::AlignLeft | Qt::AlignTop, title);
}

void DrawColumns(QPainter& painter, const QRectF& area, const TBarChart& chart) {
    const QRectF plot(area.left() + kAxisLabelWidth, area.top() + kTitleHeight + kValueRoom,
                      area.width() - kAxisLabelWidth, area.height() - kTitleHeight - kValueRoom - kAxisLabelHeight);
    const double largest = chart.Values.isEmpty() ? 0 : *std::max_element(chart.Values.cbegin(), chart.Values.cend());
    const double step = NiceStep(largest);
    // The axis top is the next whole step at or above the largest value, and at least one step: 37
    // with step 10 gives 40, and 0 gives 1, so yOf never divides by zero.
    const double top = std::max(1.0, std::ceil(largest / step)) * step;
    const auto yOf = [&](double value) { return plot.bottom() - plot.height() * value / top; };

    const QFont small = ChartFont(7);
    const QFontMetricsF metrics(small);
    painter.setFont(small);
    // Half a step of slack lets the last tick be drawn even when repeated addition of step lands
    // slightly above top.
    for (double tick = 0; tick <= top + step / 2; tick += step) {
        const double y = yOf(tick);
        painter.setPen(QPen(kGridColour, 0.5));
        painter.drawLine(QLineF(plot.left(), y, plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - 5, kAxisLabelWidth - 4, 10), Qt::AlignRight | Qt::AlignVCenter,
                         TickText(tick));
    }

    const qsizetype bars = chart.Values.size();
    if (bars == 0)
        return;
    const double slot = plot.width() / double(bars);
    // Labels wider than their slot would run into each other: then every
    // second (third, ...) one is written.
    double widest = 0;
    for (const QString& label : chart.Labels) widest = std::max(widest, metrics.horizontalAdvance(label));
    // Example: slots 20 wide and a widest label of 30 give ceil(32 / 20) = 2, so every second
    // label is written; the 2 adds a small gap.
    const qsizetype every = std::max<qsizetype>(1, qsizetype(std::ceil((widest + 2) / slot)));
    for (qsizetype i = 0; i < bars; ++i) {
        const double x = plot.left() + slot * double(i);
        const QRectF bar(x + slot * 0.15, yOf(chart.Values.at(i)), slot * 0.7, plot.bottom() - yOf(chart.Values.at(i)));
        painter.fillRect(bar, kBarColour);
        painter.setPen(Qt::black);
        const QString value = chart.ValueTexts.value(i);
        // A value is written only over a positive bar and only where it fits its slot, so narrow
        // columns stay unlabelled.
        if (!value.isEmpty() && chart.Values.at(i) > 0 && metrics.horizontalAdvance(value) <= slot)
            painter.drawText(QRectF(x, bar.top() - kValueRoom, slot, kValueRoom), Qt::AlignHCenter | Qt::AlignBottom,
                             value);
        // The label box spans three slots centred on this one, so a label wider than its slot is
        // not cut off.
        if (i % every == 0)
            painter.drawText(QRectF(x - slot, plot.bottom() + 1, slot * 3, kAxisLabelHeight),
                             Qt::AlignHCenter | Qt::AlignTop, chart.Labels.value(i));
    }
    painter.setPen(QPen(Qt::black, 0.75));
    painter.drawLine(QLineF(plot.left(), plot.bottom(), plot.right(), plot.bottom()));
    painter.drawLine(QLineF(plot.left(), plot.top(), plot.left(), plot.bottom()));
}

void DrawBars(QPainter& painter, const QRectF& area, const TBarChart& chart) {
    const QFont small = ChartFont(8);
    const QFontMetricsF metrics(small);
    painter.setFont(small);
    double valueWidth = 0;
    for (const QString& value : chart.ValueTexts) valueWidth = std::max(valueWidth, metrics.horizontalAdvance(value));
    const double left = area.left() + kNameWidth;
    // The bars get the width left after the names, the widest value text and a gap of 6; it is at
    // least 1, so a narrow area never gives a negative length.
    const double room = std::max(1.0, area.right() - left - valueWidth - 6);
    const double largest = chart.Values.isEmpty() ? 0 : *std::max_element(chart.Values.cbegin(), chart.Values.cend());
    for (qsizetype i = 0; i < chart.Values.size(); ++i) {
        const double y = area.top() + kTitleHeight + kBarLineHeight * double(i);
        // The largest value gets the whole room and the others get their share of it; with no
        // positive value every bar has length 0.
        const double length = largest > 0 ? room * chart.Values.at(i) / largest : 0;
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y, kNameWidth - 6, kBarLineHeight), Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(chart.Labels.value(i), Qt::ElideRight, kNameWidth - 6));
        painter.fillRect(QRectF(left, y + 2, length, kBarLineHeight - 4), kBarColour);
        painter.drawText(QRectF(left + length + 3, y, valueWidth + 3, kBarLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         chart.ValueTexts.value(i));
    }
    painter.setPen(QPen(Qt::black, 0.75));
    painter.drawLine(QLineF(left, area.top() + kTitleHeight, left,
                            area.top() + kTitleHeight + kBarLineHeight * double(chart.Values.size())));
}

}  // namespace

double ChartHeight(const TBarChart& chart) {
    if (chart.Horizontal)
        return kTitleHeight + kBarLineHeight * double(std::max<qsizetype>(1, chart.Values.size())) + 4;
    return kColumnChartHeight;
}

void DrawBarChart(QPainter& painter, const QRectF& area, const TBarChart& chart) {
    painter.setRenderHint(QPainter::Antialiasing);
    DrawTitle(painter, area, chart.Title);
    if (chart.Horizontal)
        DrawBars(painter, area, chart);
    else
        DrawColumns(painter, area, chart);
}
