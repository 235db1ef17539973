#pragma once
// Draws the overview's rows: a line shows its start and end time on the
// left and pilot above model from x 90; a header shows its day and site in
// blue. A flight-director line shows "Flugleiter" in red, also when selected.

#include <QStyledItemDelegate>

class TOverviewItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 50;
    static constexpr int kHeaderHeight = 28;
    static constexpr int kTextX = 90;
    static constexpr int kTimeWidth = 85;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The width of the pilot and model texts in a list this wide.
    static int TextWidth(int listWidth) { return std::max(0, listWidth - kTextX - 10); }
};
