#pragma once
// The names a screen reader gives the controls. A field is named after the
// label tied to it (its buddy), so it is read with whatever the label shows
// in the language shown. A control that has no label and no caption of its
// own (an icon button, a list, a memo) is named after a German caption in
// the active language, which a change of language translates as it does a
// hint. Buttons and check boxes with a caption are read by it.

#include <QString>

class QLabel;
class QWidget;

// Ties label to field, which must share its parent (that is where a screen
// reader looks for it). A tap on the label of a switch or check box
// switches it, as a tap on the control itself does.
void TieLabel(QLabel* label, QWidget* field);
// Names control after the German text, in the language now in force.
void SetAccessibleCaption(QWidget* control, const QString& german);
// Ties and names the controls below root that the window, its pages and
// pick lists, and the first-run wizard make, found by their names; what
// root does not hold is left out.
void NameControls(QWidget* root);
