/*
 * Attaches a filter to a control that turns Enter, and with EnterSpaceAltDown also Space and
 * Alt+Down, into a call of the open function; the filter consumes these keys, so the control does
 * not receive them. The filter is the control's child and is deleted with it.
 */
#include "ui/widgets/SubAuswahlKeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace {
class TOpenKeyFilter : public QObject {
public:
    TOpenKeyFilter(QWidget* opener, std::function<void()> open, TOpenKeys keys)
        : QObject(opener), fOpen(std::move(open)), fKeys(keys) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped, so Enter on the keypad counts as Enter with no modifier.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
        const bool other =
            fKeys == TOpenKeys::EnterSpaceAltDown && ((key->key() == Qt::Key_Space && modifiers == Qt::NoModifier) ||
                                                      (key->key() == Qt::Key_Down && modifiers == Qt::AltModifier));
        if (!enter && !other)
            return false;
        // A key held down opens once.
        if (!key->isAutoRepeat())
            fOpen();
        // An auto-repeat is consumed as well, without opening again.
        return true;
    }

private:
    std::function<void()> fOpen;
    TOpenKeys fKeys;
};
}  // namespace

void OpenPickListOnKeys(QWidget* opener, std::function<void()> open, TOpenKeys keys) {
    // A policy without Tab focus, such as NoFocus or ClickFocus, becomes StrongFocus; a policy
    // that already has Tab focus is kept.
    if ((opener->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
        opener->setFocusPolicy(Qt::StrongFocus);
    opener->installEventFilter(new TOpenKeyFilter(opener, std::move(open), keys));
}
