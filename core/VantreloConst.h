#pragma once
// Enumerations of the logbook and their set types, with the text forms every
// table column, file field, picker and legend uses for them.
//
// Stored form: the members' ordinals in ascending order joined by ", "
// ("0, 3"). Display form: the members' names joined by ", ", translated.
// Legend: every member of the enumeration, each behind its ordinal.

#include <QString>

#include "core/DateTimeLib.h"
#include "core/EnumSet.h"

// The motor types of a model.
enum TModellMotorTyp { mt_Ohne, mt_Elektrisch, mt_Verbrenner, mt_Turbine, mt_Raketenantrieb };
using TModellMotorTypes = TEnumSet<TModellMotorTyp>;

// The model types.
enum TFlugModellTyp {
    fmt_Motorflugzeug,
    fmt_Segler,
    fmt_Hubschrauber,
    fmt_Multikopter,
    fmt_Luftschiff,
    fmt_Ballon,
    fmt_Gleitschirm,
    fmt_Rakete
};
using TFlugModellTypes = TEnumSet<TFlugModellTyp>;

// The weight class (a model holds one, an entry a set).
enum TGewichtsKlasse { gk_bis_250g, gk_bis_2kg, kg_bis_12kg, kg_bis_25kg, kg_bis_150kg };
using TGewichtsCodes = TEnumSet<TGewichtsKlasse>;

// The radio frequency band (a model holds one, an entry a set).
enum TFrequenz { f_2400MHz, f_35MHz, f_40MHz, f_868MHz, f_1900MHz, f_5000MHz, f_5800MHz, f_Sonstige };
using TFrequenzCodes = TEnumSet<TFrequenz>;

// The kinds of master data that the VTS files carry.
enum TStammArt { sa_None, sa_Ort, sa_Pilot, sa_Modell };
using TStammArten = TEnumSet<TStammArt>;

// Which days a server download pass visits.
enum TSftpMode { ftp_None, ftp_Today, ftp_More };

// Highest ordinal of each enumeration.
inline constexpr int MaxModellMotorTyp = mt_Raketenantrieb;
inline constexpr int MaxFlugModellTyp = fmt_Rakete;
inline constexpr int MaxGewichtsKlasse = kg_bis_150kg;
inline constexpr int MaxFrequenz = f_Sonstige;

// The file name of each master-data kind, indexed by TStammArt.
inline constexpr const char* StammdatenDateiNamen[] = {"", "Vantrelo_Orte.vts", "Vantrelo_Piloten.vts",
                                                       "Vantrelo_Modelle.vts"};

// The letters of motor and model types (detail designation, PDF report).
inline constexpr char MotorKurzZeichen[] = {'O', 'E', 'V', 'T', 'R'};
inline constexpr char ModellKurzZeichen[] = {'F', 'S', 'H', 'M', 'L', 'B', 'G', 'R'};

// Set to text. ordinals: the stored form; legend: every member, behind its ordinal.
QString MotorTypesToStr(TModellMotorTypes value, bool ordinals, bool legend,
                        const QString& separator = QStringLiteral(", "));
QString ModellTypesToStr(TFlugModellTypes value, bool ordinals, bool legend,
                         const QString& separator = QStringLiteral(", "));
QString GewichtsCodesToStr(TGewichtsCodes value, bool ordinals, bool legend);
// kurzForm: "2.4GHz", "1.9GHz", "5.0GHz", "5.8GHz" for the GHz bands.
QString FrequenzCodesToStr(TFrequenzCodes value, bool ordinals, bool legend, bool kurzForm = false);
// The short frequency forms, then " / " and the channel when there is one.
QString FrequenzMitKanal(TFrequenzCodes value, const QString& kanal);

// The letters of the members joined by ", ".
QString MotorTypesToKurzStr(TModellMotorTypes value);
QString ModellTypesToKurzStr(TFlugModellTypes value);

// Text to set: pieces split at ","; unreadable pieces and ordinals out of
// range are skipped, so these never fail.
TModellMotorTypes StrToMotorTypes(const QString& text);
TFlugModellTypes StrToModellTypes(const QString& text);
TGewichtsCodes StrToGewichtsCodes(const QString& text);
TFrequenzCodes StrToFrequenzCodes(const QString& text);

// The member with the lowest ordinal; kg_bis_12kg / f_2400MHz for the empty set.
TGewichtsKlasse FirstGewichtsKlasse(TGewichtsCodes value);
TFrequenz FirstFrequenz(TFrequenzCodes value);

// The master-data kind of a ".vts" file (name or path); sa_None when none fits.
TStammArt GetStammArtByFileName(const QString& fileName);
// The text without any "-" (the installation id in file names).
QString RemoveMinus(const QString& text);
// Midnight of 1 January of the year 24 months before now.
TDateTime GetAufbewahrungsBeginn();
