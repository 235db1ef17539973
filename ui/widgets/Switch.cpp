/*
 * Draws a check box as a switch: a rounded track in the highlight colour when checked and the mid
 * colour when not, faded when disabled, with a round knob at the right or left end, and the
 * style's focus frame when focused. The whole widget takes taps, and its size is fixed at the
 * track width plus 8 by the touch height.
 */
#include "ui/widgets/Switch.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

#include "ui/widgets/TouchStyle.h"

namespace {
constexpr int kTrackWidth = 44;
constexpr int kTrackHeight = 24;
constexpr int kKnobMargin = 3;
}  // namespace

TSwitch::TSwitch(QWidget* parent) : QCheckBox(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TSwitch::sizeHint() const {
    return {kTrackWidth + 8, TTouchStyle::kMinTouchHeight};
}

QSize TSwitch::minimumSizeHint() const {
    return sizeHint();
}

bool TSwitch::hitButton(const QPoint& pos) const {
    // The whole rect takes taps, not only the indicator area a plain check box would use.
    return rect().contains(pos);
}

void TSwitch::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(QPointF((width() - kTrackWidth) / 2.0, (height() - kTrackHeight) / 2.0),
                       QSizeF(kTrackWidth, kTrackHeight));
    const QPalette& colors = palette();
    const bool on = isChecked();
    QColor fill = on ? colors.color(QPalette::Highlight) : colors.color(QPalette::Mid);
    if (!isEnabled())
        fill.setAlpha(96);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, kTrackHeight / 2.0, kTrackHeight / 2.0);
    // The knob is 24 − 2 × 3 = 18 pixels wide. When on, its left edge is at right − 3 − 18, so it
    // ends 3 pixels inside the track's right end.
    const qreal knob = kTrackHeight - 2 * kKnobMargin;
    const qreal x = on ? track.right() - kKnobMargin - knob : track.left() + kKnobMargin;
    painter.setBrush(colors.color(QPalette::Base));
    painter.drawEllipse(QRectF(x, track.top() + kKnobMargin, knob, knob));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
