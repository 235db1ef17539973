#include "core/VantreloIniKeys.h"

#include <algorithm>
#include <array>

#include "core/VantreloConst.h"
#include "lang/SprachenBasisLib.h"

namespace {

constexpr const char* kGlobal = "Global";
constexpr const char* kExport = "ExportSettings";
using T = TIniType;
using K = TIniKey;

// In any order: each row lands at its key's place below.
constexpr TIniKeyDef kRows[] = {
    {.Key = K::LastPilot, .Section = kGlobal, .Name = "LastPilot", .Type = T::Integer, .Default = -1},
    {.Key = K::LastModell, .Section = kGlobal, .Name = "LastModell", .Type = T::Integer, .Default = -1},
    {.Key = K::LastOrt, .Section = kGlobal, .Name = "LastOrt", .Type = T::Integer, .Default = -1},
    {.Key = K::LastAuswahlExpanded,
     .Section = kGlobal,
     .Name = "LastAuswahlExpanded",
     .Type = T::Boolean,
     .Default = 1},
    {.Key = K::AppGuid, .Section = kGlobal, .Name = "AppGuid", .Type = T::Text},
    {.Key = K::ShowTimerMode, .Section = kGlobal, .Name = "ShowTimerMode", .Type = T::Boolean},
    {.Key = K::ShowDlgByNewFlugleiter, .Section = kGlobal, .Name = "ShowDlgByNewFlugleiter", .Type = T::Boolean},
    {.Key = K::ExportOrderByFlugleiter, .Section = kGlobal, .Name = "ExportOrderByFlugleiter", .Type = T::Boolean},
    {.Key = K::AutomatischerFtpUpload, .Section = kGlobal, .Name = "AutomatischerFtpUpload", .Type = T::Boolean},
    {.Key = K::Sprache,
     .Section = kGlobal,
     .Name = "Sprache",
     .Type = T::Ordinal,
     .Default = int(TAppLanguage::de),
     .LastOrdinal = int(TAppLanguage::custom)},
    {.Key = K::LtEintragModellBez,
     .Section = kGlobal,
     .Name = "LtEintragModellBez",
     .Type = T::Text,
     .TextDefault = "Motorflugzeug",
     .TranslatedDefault = true},
    {.Key = K::LtEintragModellCodes,
     .Section = kGlobal,
     .Name = "LtEintragModellCodes",
     .Type = T::Text,
     .TextDefault = "0"},
    {.Key = K::LtEintragMotorCodes,
     .Section = kGlobal,
     .Name = "LtEintragMotorCodes",
     .Type = T::Text,
     .TextDefault = "1"},
    {.Key = K::LtEintragGKlasse,
     .Section = kGlobal,
     .Name = "LtEintragGKlasse",
     .Type = T::Ordinal,
     .Default = kg_bis_12kg,
     .LastOrdinal = MaxGewichtsKlasse},
    {.Key = K::LtEintragFreq,
     .Section = kGlobal,
     .Name = "LtEintragFreq",
     .Type = T::Ordinal,
     .Default = f_2400MHz,
     .LastOrdinal = MaxFrequenz},
    {.Key = K::LtEintragKanal, .Section = kGlobal, .Name = "LtEintragKanal", .Type = T::Text},
    {.Key = K::PrintModellbezeichnung, .Section = kGlobal, .Name = "PrintModellbezeichnung", .Type = T::Boolean},
    {.Key = K::FirstRun, .Section = kGlobal, .Name = "FirstRun", .Type = T::Boolean, .Default = 1, .Cached = false},
    {.Key = K::ExportXML, .Section = kExport, .Name = "XML", .Type = T::Boolean, .Default = 1, .Cached = false},
    {.Key = K::ExportPDF, .Section = kExport, .Name = "PDF", .Type = T::Boolean, .Cached = false},
    {.Key = K::ExportCSV, .Section = kExport, .Name = "CSV", .Type = T::Boolean, .Cached = false},
    {.Key = K::ExportZIP, .Section = kExport, .Name = "ZIP", .Type = T::Boolean, .Cached = false},
    {.Key = K::ExportEmailAn, .Section = kExport, .Name = "EmailAn", .Type = T::Text, .Cached = false},
    {.Key = K::ExportEmailCC, .Section = kExport, .Name = "EmailCC", .Type = T::Text, .Cached = false},
};

constexpr std::array<TIniKeyDef, kIniKeyCount> kTable = [] {
    std::array<TIniKeyDef, kIniKeyCount> table{};
    for (const TIniKeyDef& row : kRows) table[static_cast<std::size_t>(row.Key)] = row;
    return table;
}();

// As many rows as keys, and no place left empty: every key has exactly one row.
static_assert(std::size(kRows) == kIniKeyCount, "one row per key of TIniKey");
static_assert(std::ranges::none_of(kTable, [](const TIniKeyDef& def) { return def.Name == nullptr; }),
              "a key of TIniKey has no row, another has two");

}  // namespace

std::span<const TIniKeyDef> IniKeyTable() {
    return kTable;
}

const TIniKeyDef& IniKeyDef(TIniKey key) {
    return kTable.at(static_cast<std::size_t>(key));
}
