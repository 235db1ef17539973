#include "ui/window/PageChangeGuard.h"

#include <QApplication>
#include <QInputEvent>
#include <QStyleHints>
#include <QWidget>

TPageChangeGuard::TPageChangeGuard(QWidget& window) : QObject(&window), fWindow(window) {
    qApp->installEventFilter(this);
}

void TPageChangeGuard::PageChanged() {
    fHeldFrom = fLastInput;
}

bool TPageChangeGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        default:
            return false;
    }
    const quint64 time = static_cast<QInputEvent*>(event)->timestamp();
    if (time == 0 || !watched->isWidgetType())
        return false;
    // A dialog's button can change the page too (the question before
    // leaving it): its click counts as well.
    fLastInput = time;
    if (fHeldFrom == 0)
        return false;
    const auto interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    if (time < fHeldFrom || time - fHeldFrom >= interval) {
        fHeldFrom = 0;
        return false;
    }
    return static_cast<QWidget*>(watched)->window() == &fWindow;
}
