#pragma once
// The settings of "Vantrelo.ini", read and written by key (TIniKey, the
// key table of core/VantreloIniKeys.h) through one accessor, so that a new
// setting is a row of the table and the places that use it.
//
// A cached key is read from the file once, by Load, and held: until then
// it holds the zero of its type (false, 0, empty), which is what a start
// without a database leaves. The keys read on request ("ExportSettings",
// "FirstRun") come from the file each time.

#include <QString>
#include <QVariant>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "core/VantreloIniKeys.h"

class TIniFile;

class TSettings {
public:
    // Reads fileName when it exists; nothing is written until a value changes.
    explicit TSettings(const QString& fileName);
    ~TSettings();
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    // Every cached key from the file: a missing key, or a value unreadable
    // as the key's type, reads as the key's default.
    void Load();

    // The value of key, typed as the table says: bool, int or QString.
    QVariant Value(TIniKey key) const;
    bool Bool(TIniKey key) const { return Value(key).toBool(); }
    int Integer(TIniKey key) const { return Value(key).toInt(); }
    QString Text(TIniKey key) const { return Value(key).toString(); }

    // Holds the value and writes its key at once; a value the file holds
    // already is not written again. A refused write gives false; the value
    // is still held and reaches the file with the next write that
    // succeeds. The user hears of it once for a spell of refused writes (a
    // full disk refuses every key of a page in a row), not once per key:
    // only the first refusal of a spell gives its reason, into an empty
    // *error, for the caller's "Fehler beim Speichern:" (SaveErrorText); the
    // later ones leave *error as it was.
    bool setValue(TIniKey key, const QVariant& value, QString* error = nullptr);
    // Holds the value without writing it: the last site, pilot or model of
    // a save, which the file learns only from the selection strip.
    void Hold(TIniKey key, const QVariant& value);

    QString FileName() const;
    TIniFile& IniFile() { return *fIniFile; }
    const TIniFile& IniFile() const { return *fIniFile; }

private:
    QVariant ReadFromFile(TIniKey key) const;

    std::unique_ptr<TIniFile> fIniFile;
    mutable std::mutex fMutex;
    std::array<QVariant, kIniKeyCount> fValues;
    // A refused write was reported and none has succeeded since.
    std::atomic<bool> fWriteFailed{false};
};
