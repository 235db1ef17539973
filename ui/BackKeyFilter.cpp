/*
 * A back key or Escape press is remembered only when it went down in the window with no modal or
 * popup open; the matching release then goes to the callback, whose answer decides whether the
 * event ends.
 */
#include "ui/BackKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TBackKeyFilter::TBackKeyFilter(QWidget& window, std::function<bool(int key)> onRelease)
    : QObject(&window), fWindow(window), fOnRelease(std::move(onRelease)) {
    qApp->installEventFilter(this);
}

bool TBackKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!keyEvent || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool backKey = key->key() == kBackKeyCode || key->key() == Qt::Key_Escape;
    const bool here = static_cast<QWidget*>(watched)->window() == &fWindow;
    if (!backKey || key->isAutoRepeat())
        return false;
    if (event->type() == QEvent::KeyPress) {
        // A press outside the window or under a dialog stores zero, so its release is ignored even
        // here.
        fBackKeyPressed =
            here && !QApplication::activeModalWidget() && !QApplication::activePopupWidget() ? key->key() : 0;
        return false;
    }
    if (here && fBackKeyPressed == key->key()) {
        fBackKeyPressed = 0;
        return fOnRelease(key->key());
    }
    return false;
}
