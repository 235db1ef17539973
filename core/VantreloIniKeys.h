#pragma once
// Every key of "Vantrelo.ini": its section, its name, its type and its
// default, in one table. The settings are read and written through this
// table only, so the file's spelling and forms are written down once.

#include <QString>
#include <span>

class TIniFile;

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
};

enum class TIniType {
    Integer,
    Boolean,  // "1" and "0"; any non-zero integer reads as true
    Text,
    Ordinal,  // an integer in 0..LastOrdinal; any other value reads as the default
};

struct TIniKeyDef {
    TIniKey Key;
    const char* Section;
    const char* Name;
    TIniType Type;
    int Default = 0;  // Integer, Boolean (0 or 1) and Ordinal keys
    const char* TextDefault = "";
    bool TranslatedDefault = false;  // the text default passes through the translator
    int LastOrdinal = 0;
};

// The whole table, in the order of TIniKey.
std::span<const TIniKeyDef> IniKeyTable();
const TIniKeyDef& IniKeyDef(TIniKey key);

// A missing key, or a value unreadable as the key's type, reads as the
// key's default. ReadIniInteger serves Integer and Ordinal keys.
int ReadIniInteger(const TIniFile& ini, TIniKey key);
bool ReadIniBool(const TIniFile& ini, TIniKey key);
QString ReadIniText(const TIniFile& ini, TIniKey key);

// Write the key at once; false, with the file and the reason in *error,
// when the file could not be written.
bool WriteIniInteger(TIniFile& ini, TIniKey key, int value, QString* error = nullptr);
bool WriteIniBool(TIniFile& ini, TIniKey key, bool value, QString* error = nullptr);
bool WriteIniText(TIniFile& ini, TIniKey key, const QString& value, QString* error = nullptr);
