#pragma once
// Every key of "Vantrelo.ini": its section, its name, its type and its
// default, in one table (core/VantreloIniKeys.cpp). The settings are read
// and written by key through TSettings (core/Settings.h) only, so the
// file's spelling and forms are written down once.
//
// A new key is a member here and a row in the table; the table is indexed
// by key and the build fails when a key has no row or two.

#include <cstddef>
#include <span>

enum class TIniKey {
    LastPilot,
    LastModell,
    LastOrt,
    LastAuswahlExpanded,
    AppGuid,
    ShowTimerMode,
    ShowDlgByNewFlugleiter,
    ExportOrderByFlugleiter,
    AutomatischerFtpUpload,
    Sprache,
    LtEintragModellBez,
    LtEintragModellCodes,
    LtEintragMotorCodes,
    LtEintragGKlasse,
    LtEintragFreq,
    LtEintragKanal,
    PrintModellbezeichnung,
    FirstRun,
    ExportXML,
    ExportPDF,
    ExportCSV,
    ExportZIP,
    ExportEmailAn,
    ExportEmailCC,
    Count  // not a key: the number of keys
};

inline constexpr std::size_t kIniKeyCount = static_cast<std::size_t>(TIniKey::Count);

enum class TIniType {
    Integer,
    Boolean,  // "1" and "0"; any non-zero integer reads as true
    Text,
    Ordinal,  // an integer in 0..LastOrdinal; any other value reads as the default
};

struct TIniKeyDef {
    TIniKey Key = TIniKey::Count;
    const char* Section = nullptr;
    const char* Name = nullptr;
    TIniType Type = TIniType::Integer;
    int Default = 0;  // Integer, Boolean (0 or 1) and Ordinal keys
    const char* TextDefault = "";
    bool TranslatedDefault = false;  // the text default passes through the translator
    int LastOrdinal = 0;
    // Read once at the start and held; the others are read from the file
    // when asked for ("ExportSettings" into the export record, "FirstRun"
    // by the first-run rule).
    bool Cached = true;
};

// The whole table, in the order of TIniKey.
std::span<const TIniKeyDef> IniKeyTable();
const TIniKeyDef& IniKeyDef(TIniKey key);
