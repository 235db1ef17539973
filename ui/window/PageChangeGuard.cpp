#include "ui/window/PageChangeGuard.h"

#include <QApplication>
#include <QInputEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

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
    // The window system's input reaches the window's QWindow first: held
    // there, a click gives no control the focus either.
    const bool ours = watched->isWidgetType() ? static_cast<QWidget*>(watched)->window() == &fWindow
                                              : watched == fWindow.windowHandle();
    if (time == 0 || (!watched->isWidgetType() && !watched->isWindowType()))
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
    return ours;
}
