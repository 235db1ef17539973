#pragma once
// The remark texts of the entry page go into the note as lines of their
// own, and come out the same way: a pick never cuts into what the user
// typed around them.

#include <QString>

// text as the first line of notes when no line of notes is text; else notes
// without every line that is text (empty when only blanks remain). Lines
// are compared without their surrounding blanks.
QString ToggleNoteLine(const QString& notes, const QString& text);
