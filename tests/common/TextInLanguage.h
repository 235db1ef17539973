#pragma once
// A German text as a built-in language shows it: from our own texts, then
// from the built-in table; a text of neither stays German.

#include <QString>

#include "lang/AddedTexts.h"
#include "lang/SprachenBasisLib.h"

inline QString TextInLanguage(const char* german, TAppLanguage language) {
    const QString key = QString::fromUtf8(german);
    if (const qsizetype row = AddedTexts(TAppLanguage::de).indexOf(key); row >= 0)
        return AddedTexts(language).at(row);
    const qsizetype row = TSprachValues::GetDeutscheVorlage().indexOf(key);
    return row < 0 ? key : TSprachValues::GetBuiltinList(language).value(row);
}
