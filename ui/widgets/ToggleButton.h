#pragma once
// A push button that stays down until it is pressed again (the timer's
// Start while its entry runs). A class of its own so that a screen reader
// is told a button (ui/widgets/AccessibleControls.h), where Qt would call every
// checkable button a check box.

#include <QPushButton>

class TToggleButton : public QPushButton {
    Q_OBJECT
public:
    TToggleButton(const QString& text, QWidget* parent);
};
