/*
 * Paints the overview's rows from the list model's roles. A header row is a light band with its
 * tag in bold blue. A line row gets the style's item background, so selection shows. Its start and
 * end times stand over each other in the left column, and pilot (bold) stands over model at
 * kTextX. A thin separator is drawn at the bottom of each line.
 */
#include "ui/overview/OverviewItemDelegate.h"

#include <QApplication>
#include <QPainter>

#include "ui/overview/OverviewListModel.h"

namespace {
void drawText(QPainter* painter, const QRect& rect, const QString& text, const QColor& color,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    painter->setPen(color);
    // Text wider than its rect is elided at the right, so long names end in an ellipsis instead of
    // overflowing.
    painter->drawText(rect, int(align), painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
}
}  // namespace

QSize TOverviewItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool header = index.data(TOverviewListModel::IsHeaderRole).toBool();
    // Only the height depends on the row kind; the width follows the view.
    return QSize(option.rect.width(), header ? kHeaderHeight : kItemHeight);
}

void TOverviewItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // Every path restores the painter; the header path does it before its early return.
    painter->save();
    const QRect r = option.rect;
    if (index.data(TOverviewListModel::IsHeaderRole).toBool()) {
        painter->fillRect(r, QColor(0xFFF0F0F0));
        QFont font = option.font;
        font.setBold(true);
        painter->setFont(font);
        drawText(painter, r.adjusted(8, 0, -8, 0), index.data(TOverviewListModel::TagRole).toString(), Qt::blue);
        painter->restore();
        return;
    }

    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // The style paints only the panel and selection; the text is cleared so the texts below are
    // not drawn twice.
    background.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, option.widget);

    const bool selected = option.state & QStyle::State_Selected;
    // Times and pilot use the highlighted-text color on a selected row and black otherwise.
    const QColor plain = selected ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::black);
    // Example: a 50-pixel row splits into two 25-pixel bands. In a 400-pixel list, TextWidth gives
    // 400 - 90 - 10 = 300.
    const int half = r.height() / 2;
    const int textWidth = TextWidth(r.width());
    painter->setFont(option.font);
    drawText(painter, QRect(r.left(), r.top(), kTimeWidth, half),
             index.data(TOverviewListModel::ZeitVonRole).toString(), plain, Qt::AlignCenter);
    drawText(painter, QRect(r.left(), r.top() + half, kTimeWidth, r.height() - half),
             index.data(TOverviewListModel::ZeitBisRole).toString(), plain, Qt::AlignCenter);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    drawText(painter, QRect(r.left() + kTextX, r.top(), textWidth, half),
             index.data(TOverviewListModel::PilotRole).toString(), plain);
    painter->setFont(option.font);
    const bool flugleiter = index.data(TOverviewListModel::IstFlugleiterRole).toBool();
    // The model line ignores selection: red for flight-director lines, black otherwise.
    drawText(painter, QRect(r.left() + kTextX, r.top() + half, textWidth, r.height() - half),
             index.data(TOverviewListModel::ModellRole).toString(),
             flugleiter ? QColor(0xFFFF0000) : QColor(0xFF000000));
    painter->setPen(QColor(0xFFE0E0E0));
    // The separator is inset 8 pixels from each side.
    painter->drawLine(r.left() + 8, r.bottom(), r.right() - 8, r.bottom());
    painter->restore();
}
