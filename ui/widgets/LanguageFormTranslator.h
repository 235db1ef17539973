#pragma once
// The widget half of rewriting a window on a change of language: item texts
// of combo boxes, list widgets, tab bars and tool boxes, memo lines, and the
// input widgets whose text is the user's and stays as it stands.

#include "lang/SprachenLib.h"

class QObject;

// Installs the widget translator into the language manager and routes its
// messages to the prompter. Called once at start-up.
void InstallWidgetFormTranslator();

// The item translator itself: true when the object's "text" property is to
// be left alone.
bool TranslateWidgetItems(QObject* object, const TTextMapper& map);
