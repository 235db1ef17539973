/*
 * Watches every key event of the application for the back key and Escape, acting only for the
 * given window while no modal dialog or popup is active. A press is offered to the inner layers in
 * the order they were added; the first that closes something takes both the press and its release.
 * Otherwise the release of the same key calls onRelease, whose answer decides whether the release
 * is taken.
 */
#include "ui/window/BackKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TBackKeyFilter::TBackKeyFilter(QWidget& window, std::function<bool(int key)> onRelease)
    : QObject(&window), fWindow(window), fOnRelease(std::move(onRelease)) {
    // Installed on the application, so keys sent to any child widget pass here.
    qApp->installEventFilter(this);
}

void TBackKeyFilter::AddInnerLayer(std::function<bool()> closeIfOpen) {
    fInnerLayers.push_back(std::move(closeIfOpen));
}

bool TBackKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!keyEvent || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool backKey = key->key() == kBackKeyCode || key->key() == Qt::Key_Escape;
    const bool here = static_cast<QWidget*>(watched)->window() == &fWindow;
    // Held keys repeat; only the first press and the last release count.
    if (!backKey || key->isAutoRepeat())
        return false;
    if (event->type() == QEvent::KeyPress) {
        const bool free = here && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
        // Each press clears both remembered keys, so a release whose press was not taken here does
        // nothing.
        fBackKeyPressed = 0;
        fLayerKeyPressed = 0;
        if (!free)
            return false;
        for (const auto& closeIfOpen : fInnerLayers)
            if (closeIfOpen()) {
                fLayerKeyPressed = key->key();
                return true;
            }
        fBackKeyPressed = key->key();
        return false;
    }
    // The release of a press that closed a layer is taken as well.
    if (fLayerKeyPressed == key->key()) {
        fLayerKeyPressed = 0;
        return true;
    }
    if (here && fBackKeyPressed == key->key()) {
        fBackKeyPressed = 0;
        return fOnRelease(key->key());
    }
    return false;
}
