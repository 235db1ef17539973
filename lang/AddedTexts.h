#pragma once
// Texts of our own beside the built-in tables: the texts the program shows,
// tells or gives a screen reader that the 289 rows of those tables do not
// hold, with their translations. The translator looks a text up here after
// the built-in tables. Custom language files keep one line per built-in
// row, so a custom language shows these texts in German.

#include <QStringList>

#include "lang/SprachenBasisLib.h"

// The texts of one language in the order of the table; the German texts,
// which are the keys, for German and for the custom language.
QStringList AddedTexts(TAppLanguage language);
