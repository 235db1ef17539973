/*
 * A clickable frame with a caption and a funnel mark that starts hidden. Its fill colour is
 * applied through a style sheet keyed to its object name. A left-button release inside the frame
 * emits clicked.
 */
#include "ui/widgets/FilterPicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
// A funnel: the mark that a filter is on.
QPixmap filterMarkPixmap() {
    // The transparent fill leaves only the polygon visible on the frame.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xFF1E6FB0));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(
        QPolygon({QPoint(1, 2), QPoint(15, 2), QPoint(10, 8), QPoint(10, 14), QPoint(6, 12), QPoint(6, 8)}));
    return pixmap;
}
}  // namespace

TFilterPicker::TFilterPicker(QWidget* parent) : QFrame(parent) {
    // The style sheet in SetFillColor selects by this name; with another name the frame loses its
    // fill and border.
    setObjectName(QStringLiteral("AuswahlFilterArt"));
    setCursor(Qt::PointingHandCursor);
    // A touch target like the combos beside it.
    setMinimumHeight(40);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    auto* caption = new QLabel(QStringLiteral("Auswahl"), this);
    caption->setObjectName(QStringLiteral("lbAuswahlFilterArt"));
    layout->addWidget(caption, 1);
    fMark = new QLabel(this);
    fMark->setObjectName(QStringLiteral("ImageEintragsfilter"));
    fMark->setPixmap(filterMarkPixmap());
    // The mark stays hidden until the owner shows it.
    fMark->hide();
    layout->addWidget(fMark);
    SetFillColor(QColor(kColorOhneFilter));
}

void TFilterPicker::SetFillColor(const QColor& color) {
    fFillColor = color;
    // Each call replaces the whole sheet. color.name() gives #RRGGBB, so any alpha is dropped.
    setStyleSheet(
        QStringLiteral("#AuswahlFilterArt { background-color: %1; border: 1px solid #A0A0A0; border-radius: 6px; }"
                       "#AuswahlFilterArt:focus { border: 2px solid #1E6FB0; }")
            .arg(color.name()));
}

void TFilterPicker::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // Releasing outside the frame, after dragging off it, is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
