/*
 * Makes the button checkable, so each press flips its down state.
 */
#include "ui/widgets/ToggleButton.h"

TToggleButton::TToggleButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setCheckable(true);
}
