#pragma once
// The small part of the translator that most files need: a text in the
// active language. Kept apart from lang/SprachenLib.h so that a change to the
// language manager rebuilds only what manages languages.

#include <QString>

// The text in the active language; unchanged while no manager exists.
// Safe on any thread.
QString TranslateText(const QString& text);
// TranslateText line by line; every line ends with CR LF afterwards.
QString TranslateLines(const QString& text);

// Dynamic property: an object that has it set to true holds data, not
// captions; its texts and items are left alone (its tool tip is not), save
// a text set through SetComposedText.
inline constexpr const char* kKeepTextsProperty = "keepTexts";
