/*
 * Turns Enter or keypad Enter on a push or tool button of the main window into a click, through
 * one filter on the whole application that then consumes the key.
 */
#include "ui/window/EnterKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

TEnterKeyFilter::TEnterKeyFilter(QWidget& window) : QObject(&window), fWindow(window) {
    qApp->installEventFilter(this);
}

bool TEnterKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Any modifier but the keypad's, such as Shift+Enter or Ctrl+Enter, leaves the key to its
    // usual handling.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
        return false;
    // A dialog's buttons are the dialog's; a button not shown acts on nothing.
    if (button->window() != &fWindow || !button->isVisible() || !button->isEnabled())
        return false;
    // An auto-repeated Enter clicks nothing but is still consumed, so it reaches no other handler
    // either.
    if (!key->isAutoRepeat())
        button->click();
    return true;
}
