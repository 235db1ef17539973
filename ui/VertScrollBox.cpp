/*
 * Scrolls its content vertically only, stretched to its width; its minimum width leaves room for
 * the content and the vertical bar, and is reported again whenever the content relayouts.
 */
#include "ui/VertScrollBox.h"

#include <QEvent>
#include <QScrollBar>

TVertScrollBox::TVertScrollBox(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("VertScrollBox1"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The vertical scroll bar is counted in: a short window shows it.
QSize TVertScrollBox::minimumSizeHint() const {
    QSize hint = QScrollArea::minimumSizeHint();
    if (const QWidget* content = widget())
        hint.setWidth(content->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
    return hint;
}

bool TVertScrollBox::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = QScrollArea::eventFilter(watched, event);
    // A layout request may change the content's minimum width, so updateGeometry has the parent
    // layout read minimumSizeHint again.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return handled;
}
