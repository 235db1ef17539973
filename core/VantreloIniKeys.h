#pragma once
// Every key of "Vantrelo.ini": its section, its name, its type and its
// default, in one table (kIniKeyRows, below). The settings are read and
// written by key through TSettings (core/Settings.h) only, so the file's
// spelling and forms are written down once.
//
// A new key is a member of TIniKey and a row of kIniKeyRows, both here; the
// table is indexed by key and the build fails when a key has no row or two.

#include <cstddef>
#include <span>

#include "core/VantreloConst.h"
#include "lang/SprachenBasisLib.h"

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

inline constexpr const char* kIniGlobal = "Global";
inline constexpr const char* kIniExport = "ExportSettings";

// The rows, in any order: each lands at its key's place (VantreloIniKeys.cpp),
// and the build fails when a key has no row or two.
inline constexpr TIniKeyDef kIniKeyRows[] = {
    {.Key = TIniKey::LastPilot, .Section = kIniGlobal, .Name = "LastPilot", .Type = TIniType::Integer, .Default = -1},
    {.Key = TIniKey::LastModell, .Section = kIniGlobal, .Name = "LastModell", .Type = TIniType::Integer, .Default = -1},
    {.Key = TIniKey::LastOrt, .Section = kIniGlobal, .Name = "LastOrt", .Type = TIniType::Integer, .Default = -1},
    {.Key = TIniKey::LastAuswahlExpanded,
     .Section = kIniGlobal,
     .Name = "LastAuswahlExpanded",
     .Type = TIniType::Boolean,
     .Default = 1},
    {.Key = TIniKey::AppGuid, .Section = kIniGlobal, .Name = "AppGuid", .Type = TIniType::Text},
    {.Key = TIniKey::ShowTimerMode, .Section = kIniGlobal, .Name = "ShowTimerMode", .Type = TIniType::Boolean},
    {.Key = TIniKey::ShowDlgByNewFlugleiter,
     .Section = kIniGlobal,
     .Name = "ShowDlgByNewFlugleiter",
     .Type = TIniType::Boolean},
    {.Key = TIniKey::ExportOrderByFlugleiter,
     .Section = kIniGlobal,
     .Name = "ExportOrderByFlugleiter",
     .Type = TIniType::Boolean},
    {.Key = TIniKey::AutomatischerFtpUpload,
     .Section = kIniGlobal,
     .Name = "AutomatischerFtpUpload",
     .Type = TIniType::Boolean},
    {.Key = TIniKey::Sprache,
     .Section = kIniGlobal,
     .Name = "Sprache",
     .Type = TIniType::Ordinal,
     .Default = int(TAppLanguage::de),
     .LastOrdinal = int(TAppLanguage::custom)},
    {.Key = TIniKey::LtEintragModellBez,
     .Section = kIniGlobal,
     .Name = "LtEintragModellBez",
     .Type = TIniType::Text,
     .TextDefault = "Motorflugzeug",
     .TranslatedDefault = true},
    {.Key = TIniKey::LtEintragModellCodes,
     .Section = kIniGlobal,
     .Name = "LtEintragModellCodes",
     .Type = TIniType::Text,
     .TextDefault = "0"},
    {.Key = TIniKey::LtEintragMotorCodes,
     .Section = kIniGlobal,
     .Name = "LtEintragMotorCodes",
     .Type = TIniType::Text,
     .TextDefault = "1"},
    {.Key = TIniKey::LtEintragGKlasse,
     .Section = kIniGlobal,
     .Name = "LtEintragGKlasse",
     .Type = TIniType::Ordinal,
     .Default = kg_bis_12kg,
     .LastOrdinal = MaxGewichtsKlasse},
    {.Key = TIniKey::LtEintragFreq,
     .Section = kIniGlobal,
     .Name = "LtEintragFreq",
     .Type = TIniType::Ordinal,
     .Default = f_2400MHz,
     .LastOrdinal = MaxFrequenz},
    {.Key = TIniKey::LtEintragKanal, .Section = kIniGlobal, .Name = "LtEintragKanal", .Type = TIniType::Text},
    {.Key = TIniKey::PrintModellbezeichnung,
     .Section = kIniGlobal,
     .Name = "PrintModellbezeichnung",
     .Type = TIniType::Boolean},
    {.Key = TIniKey::FirstRun,
     .Section = kIniGlobal,
     .Name = "FirstRun",
     .Type = TIniType::Boolean,
     .Default = 1,
     .Cached = false},
    {.Key = TIniKey::ExportXML,
     .Section = kIniExport,
     .Name = "XML",
     .Type = TIniType::Boolean,
     .Default = 1,
     .Cached = false},
    {.Key = TIniKey::ExportPDF, .Section = kIniExport, .Name = "PDF", .Type = TIniType::Boolean, .Cached = false},
    {.Key = TIniKey::ExportCSV, .Section = kIniExport, .Name = "CSV", .Type = TIniType::Boolean, .Cached = false},
    {.Key = TIniKey::ExportZIP, .Section = kIniExport, .Name = "ZIP", .Type = TIniType::Boolean, .Cached = false},
    {.Key = TIniKey::ExportEmailAn, .Section = kIniExport, .Name = "EmailAn", .Type = TIniType::Text, .Cached = false},
    {.Key = TIniKey::ExportEmailCC, .Section = kIniExport, .Name = "EmailCC", .Type = TIniType::Text, .Cached = false},
};

// The whole table, in the order of TIniKey.
std::span<const TIniKeyDef> IniKeyTable();
const TIniKeyDef& IniKeyDef(TIniKey key);
