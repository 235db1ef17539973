/*
 * Gives a shown layer sole use of the keyboard. A static list records the shown layers in the
 * order they appeared. Each TFocusLayer watches its layer for Show and Hide to move itself in that
 * list and to take or return the focus. It also watches the whole application for key events,
 * acting only while its layer is visible, last shown and in the key target's window. Keys inside
 * the layer go to LayerKey; keys beneath it are swallowed, and Tab is redirected into the layer.
 * Controls are read from the window's focus chain each time.
 */
#include "ui/widgets/FocusLayer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QWidget>

namespace {
// The layers shown, in the order they were shown.
QList<const TFocusLayer*>& shownLayers() {
    // All layers share this list, and its last entry is the one on top.
    static QList<const TFocusLayer*> layers;
    return layers;
}

// A stop needs the Tab bit of its focus policy and must be visible and enabled. A widget with a
// focus proxy is skipped, because its proxy is the stop.
bool IsTabStop(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled() && !w->focusProxy();
}
}  // namespace

TFocusLayer::TFocusLayer(QWidget* layer, bool arrowsMove) : QObject(layer), fLayer(layer), fArrowsMove(arrowsMove) {
    layer->installEventFilter(this);
    // An application-wide filter is needed because keys sent to widgets outside the layer never
    // pass the layer itself. The destructor removes it.
    qApp->installEventFilter(this);
}

TFocusLayer::~TFocusLayer() {
    // This keeps a destroyed layer from remaining on top.
    shownLayers().removeAll(this);
    qApp->removeEventFilter(this);
}

bool TFocusLayer::OnTop() const {
    return !shownLayers().isEmpty() && shownLayers().last() == this;
}

QList<QWidget*> TFocusLayer::Controls() const {
    QList<QWidget*> controls;
    // The window's focus chain runs through the layer's controls in their order.
    for (QWidget* w = fLayer->nextInFocusChain(); w && w != fLayer; w = w->nextInFocusChain())
        if (fLayer->isAncestorOf(w) && IsTabStop(w) && !controls.contains(w))
            controls << w;
    return controls;
}

void TFocusLayer::TakeFocus(QWidget* first) {
    QWidget* focused = QApplication::focusWidget();
    // Only a focus outside the layer and in the same window is remembered, so giving it back never
    // lands inside the layer or in another window.
    if (focused && focused != fLayer && !fLayer->isAncestorOf(focused) && focused->window() == fLayer->window())
        fReturnTo = focused;
    // A first control that is null or no tab stop falls back to the first of Controls(); none at
    // all leaves the focus alone.
    if (!first || !IsTabStop(first)) {
        const QList<QWidget*> controls = Controls();
        first = controls.isEmpty() ? nullptr : controls.first();
    }
    if (first)
        first->setFocus(Qt::PopupFocusReason);
}

// Only while the focus is still the layer's: a control the user has
// moved to meanwhile keeps it.
void TFocusLayer::GiveFocusBack() {
    QWidget* focused = QApplication::focusWidget();
    // No focus at all counts as the layer's, so the focus goes back.
    const bool layersFocus = !focused || focused == fLayer || fLayer->isAncestorOf(focused);
    if (layersFocus && fReturnTo && fReturnTo->isVisible() && fReturnTo->isEnabled())
        fReturnTo->setFocus(Qt::PopupFocusReason);
    // This is cleared in every case, so a later hide cannot return to an outdated control.
    fReturnTo = nullptr;
}

void TFocusLayer::MoveFocus(bool forward) {
    const QList<QWidget*> controls = Controls();
    if (controls.isEmpty())
        return;
    const int at = controls.indexOf(QApplication::focusWidget());
    const int count = int(controls.size());
    // With three controls, forward from index 2 gives (2+1)%3 = 0 and backward from 0 gives
    // (0+2)%3 = 2. A focus outside the list starts at the first control, or at the last when going
    // backward.
    const int next = at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
    QWidget* control = controls.at(next);
    control->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Each scroll area between the control and the layer scrolls the control into view.
    for (QWidget* w = control->parentWidget(); w && w != fLayer; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            area->ensureWidgetVisible(control);
}

bool TFocusLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fLayer) {
        if (event->type() == QEvent::Show) {
            // Removing before appending moves a layer shown again to the top, without a duplicate.
            shownLayers().removeAll(this);
            shownLayers().append(this);
            TakeFocus();
        } else if (event->type() == QEvent::Hide) {
            shownLayers().removeAll(this);
            GiveFocusBack();
        }
        return false;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    // A hidden layer, or one covered by a layer shown later, leaves keys alone.
    if (!watched->isWidgetType() || !fLayer->isVisible() || !OnTop())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    // Keys for another window, such as a dialog, pass untouched.
    if (target->window() != fLayer->window())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (target == fLayer || fLayer->isAncestorOf(target))
        return type == QEvent::KeyPress && LayerKey(target, key);
    // Beneath the layer: the key is the layer's, or nobody's. Tab brings
    // a focus that strayed beneath it back in.
    if (type == QEvent::ShortcutOverride) {
        // Accepting the override keeps shortcuts of the window beneath from firing; the key press
        // that follows is swallowed below.
        event->accept();
        return true;
    }
    if (type == QEvent::KeyPress && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab))
        MoveFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    return true;
}

bool TFocusLayer::LayerKey(QWidget* target, QKeyEvent* key) {
    // Ctrl and Alt combinations stay with the target for its shortcuts.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key->key()) {
        case Qt::Key_Tab:
            MoveFocus(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        case Qt::Key_Backtab:
            // Backtab, as Shift+Tab may arrive, always moves backward.
            MoveFocus(false);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Without arrowsMove, Up and Down stay with the focused control, such as a list.
            if (!fArrowsMove)
                return false;
            MoveFocus(key->key() == Qt::Key_Down);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto* button = qobject_cast<QAbstractButton*>(target)) {
                button->click();
                return true;
            }
            // Enter on anything but a button goes on to that control.
            return false;
        default:
            return false;
    }
}
