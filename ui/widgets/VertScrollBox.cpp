#include "ui/widgets/VertScrollBox.h"

#include <QEvent>
#include <QScrollBar>
#include <QScroller>

#include "ui/widgets/PageControls.h"

TVertScrollBox::TVertScrollBox(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("VertScrollBox1"));
    SetAccessibleCaption(this, QStringLiteral("Vantrelo"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the page's controls, never to the area that shows them:
    // a stop there shows nothing, and what is typed next goes nowhere.
    setFocusPolicy(Qt::NoFocus);
}

// The vertical scroll bar is counted in: a short window shows it.
QSize TVertScrollBox::minimumSizeHint() const {
    QSize hint = QScrollArea::minimumSizeHint();
    if (const QWidget* content = widget())
        hint.setWidth(content->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
    return hint;
}

void TVertScrollBox::SetTouchScrolling(bool on) {
    if (on == fTouchScrolling)
        return;
    fTouchScrolling = on;
    if (on)
        QScroller::grabGesture(viewport(), QScroller::TouchGesture);
    else
        QScroller::ungrabGesture(viewport());
}

bool TVertScrollBox::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = QScrollArea::eventFilter(watched, event);
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return handled;
}
