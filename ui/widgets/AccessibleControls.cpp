/*
 * Gives screen readers accessible interfaces for three custom controls. A factory, installed once,
 * matches the object by cast and returns an interface with the check-box or button role. That
 * interface takes the button's caption as the name when Qt supplies none, and reports the check
 * state of a checkable button. It turns the press and toggle actions into a click, or into the
 * picker's clicked signal. Every other object gets null, so Qt falls back to its own interfaces.
 */
#include "ui/widgets/AccessibleControls.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/widgets/FilterPicker.h"
#include "ui/widgets/Switch.h"
#include "ui/widgets/ToggleButton.h"

namespace {

// A caption's "&" marks its shortcut and is not read; "&&" is one "&".
QString withoutShortcutMark(QString caption) {
    // "&&" is parked as \x01 so the removal below spares it: "Save && &Close" becomes "Save &
    // Close", and "&Start" becomes "Start".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}

// A control the user presses: named by its own name, its label or its
// caption, and pressed through the accessible action as by a tap.
class TPressableAccessible : public QAccessibleWidget {
public:
    TPressableAccessible(QWidget* control, QAccessible::Role role) : QAccessibleWidget(control, role) {}

    // Qt's own name comes first; the caption stands in only when that is empty. The filter picker
    // is no QAbstractButton, so it gets no caption name here.
    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget()))
                text = withoutShortcutMark(button->text());
        return text;
    }

    // A checkable button reports checkable and its check state, so a reader can announce on or
    // off; other widgets keep Qt's state unchanged.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget()); button && button->isCheckable()) {
            state.checkable = true;
            state.checked = button->isChecked();
        }
        return state;
    }

    // A disabled control offers none of its own actions. Press comes first, and toggle is added
    // only when the state is checkable.
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            names << pressAction();
            if (state().checkable)
                names << toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    // Press and toggle both click, since a click toggles a checkable button. A disabled control,
    // or any other action, is left to the base class.
    void doAction(const QString& actionName) override {
        if (!widget()->isEnabled() || (actionName != pressAction() && actionName != toggleAction())) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget()))
            button->click();
        else if (auto* picker = qobject_cast<TFilterPicker*>(widget()))
            emit picker->clicked();
    }
};

// The class name is not used: the cast decides. A null result leaves the object to Qt.
QAccessibleInterface* accessibleControl(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // The whole switch is drawn and tapped: its rectangle is the widget's,
    // which is what QAccessibleWidget reports.
    if (qobject_cast<TSwitch*>(widget))
        return new TPressableAccessible(widget, QAccessible::CheckBox);
    if (qobject_cast<TToggleButton*>(widget))
        return new TPressableAccessible(widget, QAccessible::Button);
    if (qobject_cast<TFilterPicker*>(widget))
        return new TPressableAccessible(widget, QAccessible::Button);
    return nullptr;
}

}  // namespace

// The static local runs its initialiser once, so repeated calls never install the factory twice.
void InstallAccessibleControls() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
        return true;
    }();
    Q_UNUSED(installed);
}
