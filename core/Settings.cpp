/*
 * Keeps each ini key's value in an array indexed by the key, filled with typed zeros at
 * construction and by Load from the file for keys marked as cached; uncached keys are read from
 * the file at each Value call. setValue updates the cache first, then writes the file. A mutex
 * guards only the array, while file reads and writes run outside it.
 */
#include "core/Settings.h"

#include "core/IniFile.h"
#include "core/OrdinalLib.h"
#include "lang/Translate.h"

namespace {

std::size_t indexOf(TIniKey key) {
    return static_cast<std::size_t>(key);
}

// What a key holds before the file is read.
QVariant zeroOf(const TIniKeyDef& def) {
    switch (def.Type) {
        case TIniType::Boolean:
            return false;
        case TIniType::Text:
            return QString();
        case TIniType::Integer:
        case TIniType::Ordinal:
            break;
    }
    return 0;
}

}  // namespace

TSettings::TSettings(const QString& fileName) : fIniFile(std::make_unique<TIniFile>(fileName)) {
    // Every key in the table gets its zero, cached or not.
    for (const TIniKeyDef& def : IniKeyTable()) fValues[indexOf(def.Key)] = zeroOf(def);
}

TSettings::~TSettings() = default;

QString TSettings::FileName() const {
    return fIniFile->fileName();
}

// A boolean defaults to true for any nonzero Default; a text default is translated only when the
// key says so; an ordinal passes the number read through OrdinalOrDefault together with the key's
// LastOrdinal and Default.
QVariant TSettings::ReadFromFile(TIniKey key) const {
    const TIniKeyDef& def = IniKeyDef(key);
    const QString section = QString::fromLatin1(def.Section);
    const QString name = QString::fromLatin1(def.Name);
    switch (def.Type) {
        case TIniType::Boolean:
            return fIniFile->ReadBool(section, name, def.Default != 0);
        case TIniType::Text: {
            const QString fallback = QString::fromUtf8(def.TextDefault);
            return fIniFile->ReadString(section, name, def.TranslatedDefault ? TranslateText(fallback) : fallback);
        }
        case TIniType::Integer:
            return fIniFile->ReadInteger(section, name, def.Default);
        case TIniType::Ordinal:
            return OrdinalOrDefault(fIniFile->ReadInteger(section, name, def.Default), def.LastOrdinal, def.Default);
    }
    return {};
}

// The lock is taken only for each store, so a slow file read does not hold up callers of Value.
void TSettings::Load() {
    for (const TIniKeyDef& def : IniKeyTable()) {
        if (!def.Cached)
            continue;
        const QVariant value = ReadFromFile(def.Key);
        std::lock_guard lock(fMutex);
        fValues[indexOf(def.Key)] = value;
    }
}

QVariant TSettings::Value(TIniKey key) const {
    if (!IniKeyDef(key).Cached)
        return ReadFromFile(key);
    std::lock_guard lock(fMutex);
    return fValues[indexOf(key)];
}

// Converts to the key's zero type, so the QString "5" given for an Integer key is kept as int 5;
// uncached keys are left alone.
void TSettings::Hold(TIniKey key, const QVariant& value) {
    const TIniKeyDef& def = IniKeyDef(key);
    if (!def.Cached)
        return;
    QVariant typed = value;
    typed.convert(zeroOf(def).metaType());
    std::lock_guard lock(fMutex);
    fValues[indexOf(key)] = typed;
}

bool TSettings::setValue(TIniKey key, const QVariant& value, QString* error) {
    // The cache takes the new value even when the file write below fails.
    Hold(key, value);
    const TIniKeyDef& def = IniKeyDef(key);
    const QString section = QString::fromLatin1(def.Section);
    const QString name = QString::fromLatin1(def.Name);
    QString reason;
    bool ok = false;
    switch (def.Type) {
        case TIniType::Boolean:
            ok = fIniFile->WriteBool(section, name, value.toBool(), &reason);
            break;
        case TIniType::Integer:
        case TIniType::Ordinal:
            ok = fIniFile->WriteInteger(section, name, value.toInt(), &reason);
            break;
        case TIniType::Text:
            ok = fIniFile->WriteString(section, name, value.toString(), &reason);
            break;
    }
    // One reason per spell of failures: a full disk refuses every key of a
    // page in a row, and the user needs to hear it once, not per key.
    if (ok) {
        fWriteFailed = false;
        return true;
    }
    // exchange returns the previous flag. With three keys failing in a row, only the first sets
    // *error, and only when it is still empty; the next success starts a new spell.
    if (!fWriteFailed.exchange(true) && error && error->isEmpty())
        *error = reason;
    return false;
}
