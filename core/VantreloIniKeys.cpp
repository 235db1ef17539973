#include "core/VantreloIniKeys.h"

#include <algorithm>
#include <array>

#include "core/IniFile.h"
#include "core/OrdinalLib.h"
#include "core/VantreloConst.h"
#include "lang/SprachenBasisLib.h"
#include "lang/SprachenLib.h"

namespace {

constexpr const char* kGlobal = "Global";
constexpr const char* kExport = "ExportSettings";
using T = TIniType;
using K = TIniKey;

// "ExportSettings" is read on request into the export record, "FirstRun"
// only by the first-run rule; every other key is cached by the central object.
const std::array kTable{
    TIniKeyDef{K::LastPilot, kGlobal, "LastPilot", T::Integer, -1},
    TIniKeyDef{K::LastModell, kGlobal, "LastModell", T::Integer, -1},
    TIniKeyDef{K::LastOrt, kGlobal, "LastOrt", T::Integer, -1},
    TIniKeyDef{K::LastAuswahlExpanded, kGlobal, "LastAuswahlExpanded", T::Boolean, 1},
    TIniKeyDef{K::AppGuid, kGlobal, "AppGuid", T::Text},
    TIniKeyDef{K::ShowTimerMode, kGlobal, "ShowTimerMode", T::Boolean, 0},
    TIniKeyDef{K::ShowDlgByNewFlugleiter, kGlobal, "ShowDlgByNewFlugleiter", T::Boolean, 0},
    TIniKeyDef{K::ExportOrderByFlugleiter, kGlobal, "ExportOrderByFlugleiter", T::Boolean, 0},
    TIniKeyDef{K::AutomatischerFtpUpload, kGlobal, "AutomatischerFtpUpload", T::Boolean, 0},
    TIniKeyDef{K::Sprache, kGlobal, "Sprache", T::Ordinal, int(TAppLanguage::de), "", false, int(TAppLanguage::custom)},
    TIniKeyDef{K::LtEintragModellBez, kGlobal, "LtEintragModellBez", T::Text, 0, "Motorflugzeug", true},
    TIniKeyDef{K::LtEintragModellCodes, kGlobal, "LtEintragModellCodes", T::Text, 0, "0"},
    TIniKeyDef{K::LtEintragMotorCodes, kGlobal, "LtEintragMotorCodes", T::Text, 0, "1"},
    TIniKeyDef{K::LtEintragGKlasse, kGlobal, "LtEintragGKlasse", T::Ordinal, kg_bis_12kg, "", false, MaxGewichtsKlasse},
    TIniKeyDef{K::LtEintragFreq, kGlobal, "LtEintragFreq", T::Ordinal, f_2400MHz, "", false, MaxFrequenz},
    TIniKeyDef{K::LtEintragKanal, kGlobal, "LtEintragKanal", T::Text},
    TIniKeyDef{K::PrintModellbezeichnung, kGlobal, "PrintModellbezeichnung", T::Boolean, 0},
    TIniKeyDef{K::FirstRun, kGlobal, "FirstRun", T::Boolean, 1},
    TIniKeyDef{K::ExportXML, kExport, "XML", T::Boolean, 1},
    TIniKeyDef{K::ExportPDF, kExport, "PDF", T::Boolean, 0},
    TIniKeyDef{K::ExportCSV, kExport, "CSV", T::Boolean, 0},
    TIniKeyDef{K::ExportZIP, kExport, "ZIP", T::Boolean, 0},
    TIniKeyDef{K::ExportEmailAn, kExport, "EmailAn", T::Text},
    TIniKeyDef{K::ExportEmailCC, kExport, "EmailCC", T::Text},
};

QString sectionOf(const TIniKeyDef& def) {
    return QString::fromLatin1(def.Section);
}

QString nameOf(const TIniKeyDef& def) {
    return QString::fromLatin1(def.Name);
}

const TIniKeyDef& typed(TIniKey key, std::initializer_list<TIniType> types) {
    const TIniKeyDef& def = IniKeyDef(key);
    Q_ASSERT(std::find(types.begin(), types.end(), def.Type) != types.end());
    return def;
}

}  // namespace

std::span<const TIniKeyDef> IniKeyTable() {
    return kTable;
}

const TIniKeyDef& IniKeyDef(TIniKey key) {
    const TIniKeyDef& def = kTable[static_cast<std::size_t>(key)];
    Q_ASSERT(def.Key == key);
    return def;
}

int ReadIniInteger(const TIniFile& ini, TIniKey key) {
    const TIniKeyDef& def = typed(key, {TIniType::Integer, TIniType::Ordinal});
    const int value = ini.ReadInteger(sectionOf(def), nameOf(def), def.Default);
    return def.Type == TIniType::Ordinal ? OrdinalOrDefault(value, def.LastOrdinal, def.Default) : value;
}

bool ReadIniBool(const TIniFile& ini, TIniKey key) {
    const TIniKeyDef& def = typed(key, {TIniType::Boolean});
    return ini.ReadBool(sectionOf(def), nameOf(def), def.Default != 0);
}

QString ReadIniText(const TIniFile& ini, TIniKey key) {
    const TIniKeyDef& def = typed(key, {TIniType::Text});
    const QString fallback = QString::fromUtf8(def.TextDefault);
    return ini.ReadString(sectionOf(def), nameOf(def), def.TranslatedDefault ? TranslateText(fallback) : fallback);
}

bool WriteIniInteger(TIniFile& ini, TIniKey key, int value, QString* error) {
    const TIniKeyDef& def = typed(key, {TIniType::Integer, TIniType::Ordinal});
    return ini.WriteInteger(sectionOf(def), nameOf(def), value, error);
}

bool WriteIniBool(TIniFile& ini, TIniKey key, bool value, QString* error) {
    const TIniKeyDef& def = typed(key, {TIniType::Boolean});
    return ini.WriteBool(sectionOf(def), nameOf(def), value, error);
}

bool WriteIniText(TIniFile& ini, TIniKey key, const QString& value, QString* error) {
    const TIniKeyDef& def = typed(key, {TIniType::Text});
    return ini.WriteString(sectionOf(def), nameOf(def), value, error);
}
