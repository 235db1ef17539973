/*
 * Converts the logbook's enumeration sets to text and back, and holds a few file-name and date
 * helpers. The name and letter tables are indexed by ordinal, so they must follow their
 * enumeration's order and length; SetToStr and SetToKurzStr walk ordinals 0..max and look each one
 * up there. Text is read back through StrToSet, which takes each comma piece with StrictToInt and
 * silently drops pieces that do not fit. FirstGewichtsKlasse and FirstFrequenz reduce a set to one
 * member, falling back to fixed defaults for an empty set.
 */
#include "core/VantreloConst.h"

#include <QFileInfo>

#include "lang/Translate.h"

namespace {

const char* const MotorNamen[] = {"Ohne", "Elektrisch", "Verbrenner", "Turbine", "Raketenantrieb"};
const char* const ModellNamen[] = {"Motorflugzeug", "Segler", "Hubschrauber", "Multikopter",
                                   "Luftschiff",    "Ballon", "Gleitschirm",  "Rakete"};
const char* const GewichtsNamen[] = {"bis 250g", "bis 2kg", "bis 12kg", "bis 25kg", "bis 150kg"};
const char* const FrequenzNamen[] = {"2400MHz", "35MHz",   "40MHz",   "868MHz",
                                     "1900MHz", "5000MHz", "5800MHz", "Sonstige"};
// A null entry means the band has no short form, and the lambda in FrequenzCodesToStr then uses
// the full name.
const char* const FrequenzKurzNamen[] = {"2.4GHz", nullptr, nullptr, nullptr, "1.9GHz", "5.0GHz", "5.8GHz", nullptr};

// The common walk of every set-to-text form: members in ascending order,
// all of them for a legend.
template <typename E, typename NameFn>
QString SetToStr(TEnumSet<E> value, int maxOrdinal, bool ordinals, bool legend, const QString& separator,
                 const QString& legendMark, NameFn name) {
    QString result;
    for (int i = 0; i <= maxOrdinal; ++i) {
        const E member = static_cast<E>(i);
        if (!legend && !value.contains(member))
            continue;
        if (!result.isEmpty())
            result += separator;
        // Ordinals win over legend: with both set, every ordinal is listed and no names or marks
        // are added.
        if (ordinals) {
            result += QString::number(i);
            continue;
        }
        // Example with the motor legend mark "-": member 1 is written as "1-" followed by the
        // translated name.
        if (legend)
            result += QString::number(i) + legendMark;
        result += name(i);
    }
    return result;
}

template <typename E>
QString SetToKurzStr(TEnumSet<E> value, const char* letters, int maxOrdinal) {
    QString result;
    for (int i = 0; i <= maxOrdinal; ++i) {
        if (!value.contains(static_cast<E>(i)))
            continue;
        if (!result.isEmpty())
            result += QStringLiteral(", ");
        // Each member's letter is looked up by ordinal; the motor set {mt_Elektrisch, mt_Turbine}
        // gives "E, T".
        result += QLatin1Char(letters[i]);
    }
    return result;
}

// Strict integer reading: leading blanks and a sign allowed, nothing after the digits.
bool StrictToInt(const QString& piece, int& value) {
    // Blanks are skipped only before the sign, so " -3" reads as -3, while "3 " and "- 3" fail.
    qsizetype i = 0;
    while (i < piece.size() && piece.at(i).isSpace()) ++i;
    const QString rest = piece.mid(i);
    qsizetype digitsFrom = (rest.startsWith(u'+') || rest.startsWith(u'-')) ? 1 : 0;
    // This rejects a lone sign and an empty piece; "+" leaves no digit after digitsFrom.
    if (rest.size() <= digitsFrom)
        return false;
    for (qsizetype k = digitsFrom; k < rest.size(); ++k)
        if (rest.at(k) < u'0' || rest.at(k) > u'9')
            return false;
    // The digit check does not limit length, so toInt's ok flag still rejects a value too large
    // for int.
    bool ok = false;
    value = rest.toInt(&ok);
    return ok;
}

template <typename E>
TEnumSet<E> StrToSet(const QString& text, int maxOrdinal) {
    TEnumSet<E> result;
    if (text.isEmpty())
        return result;
    // Example for motor types: "0, 3, x, 9" gives {0, 3}. " 3" passes with its leading blank, "x"
    // is unreadable and 9 is above MaxModellMotorTyp. A repeated ordinal is included only once.
    for (const QString& piece : text.split(u',')) {
        int value = 0;
        if (StrictToInt(piece, value) && value >= 0 && value <= maxOrdinal)
            result.include(static_cast<E>(value));
    }
    return result;
}

template <typename E>
int LowestOrdinal(TEnumSet<E> value, int maxOrdinal) {
    for (int i = 0; i <= maxOrdinal; ++i)
        if (value.contains(static_cast<E>(i)))
            return i;
    return -1;
}

}  // namespace

QString MotorTypesToStr(TModellMotorTypes value, bool ordinals, bool legend, const QString& separator) {
    return SetToStr(value, MaxModellMotorTyp, ordinals, legend, separator, QStringLiteral("-"),
                    [](int i) { return TranslateText(QString::fromUtf8(MotorNamen[i])); });
}

QString ModellTypesToStr(TFlugModellTypes value, bool ordinals, bool legend, const QString& separator) {
    return SetToStr(value, MaxFlugModellTyp, ordinals, legend, separator, QStringLiteral("->"),
                    [](int i) { return TranslateText(QString::fromUtf8(ModellNamen[i])); });
}

QString GewichtsCodesToStr(TGewichtsCodes value, bool ordinals, bool legend) {
    return SetToStr(value, MaxGewichtsKlasse, ordinals, legend, QStringLiteral(", "), QStringLiteral("->"), [](int i) {
        // Only the word "bis" is translated; the weight figure after it stays as it is.
        return QString::fromUtf8(GewichtsNamen[i]).replace(QStringLiteral("bis"), TranslateText(QStringLiteral("bis")));
    });
}

QString FrequenzMitKanal(TFrequenzCodes value, const QString& kanal) {
    // Uses the short GHz forms, with no ordinals and no legend.
    QString result = FrequenzCodesToStr(value, false, false, true);
    if (!kanal.isEmpty())
        result += QStringLiteral(" / ") + kanal;
    return result;
}

QString FrequenzCodesToStr(TFrequenzCodes value, bool ordinals, bool legend, bool kurzForm) {
    return SetToStr(value, MaxFrequenz, ordinals, legend, QStringLiteral(", "), QStringLiteral("->"),
                    [kurzForm](int i) {
                        if (kurzForm && FrequenzKurzNamen[i])
                            return QString::fromUtf8(FrequenzKurzNamen[i]);
                        return QString::fromUtf8(FrequenzNamen[i])
                            .replace(QStringLiteral("Sonstige"), TranslateText(QStringLiteral("Sonstige")));
                    });
}

QString MotorTypesToKurzStr(TModellMotorTypes value) {
    return SetToKurzStr(value, MotorKurzZeichen, MaxModellMotorTyp);
}

QString ModellTypesToKurzStr(TFlugModellTypes value) {
    return SetToKurzStr(value, ModellKurzZeichen, MaxFlugModellTyp);
}

TModellMotorTypes StrToMotorTypes(const QString& text) {
    return StrToSet<TModellMotorTyp>(text, MaxModellMotorTyp);
}

TFlugModellTypes StrToModellTypes(const QString& text) {
    return StrToSet<TFlugModellTyp>(text, MaxFlugModellTyp);
}

TGewichtsCodes StrToGewichtsCodes(const QString& text) {
    return StrToSet<TGewichtsKlasse>(text, MaxGewichtsKlasse);
}

TFrequenzCodes StrToFrequenzCodes(const QString& text) {
    return StrToSet<TFrequenz>(text, MaxFrequenz);
}

TGewichtsKlasse FirstGewichtsKlasse(TGewichtsCodes value) {
    const int i = LowestOrdinal(value, MaxGewichtsKlasse);
    // The empty set, where LowestOrdinal gives -1, falls back to kg_bis_12kg.
    return i < 0 ? kg_bis_12kg : static_cast<TGewichtsKlasse>(i);
}

TFrequenz FirstFrequenz(TFrequenzCodes value) {
    const int i = LowestOrdinal(value, MaxFrequenz);
    return i < 0 ? f_2400MHz : static_cast<TFrequenz>(i);
}

TStammArt GetStammArtByFileName(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    if (!name.endsWith(QStringLiteral(".vts"), Qt::CaseInsensitive))
        return sa_None;
    // sa_None is left out because its file name is empty, and an empty stem would prefix every
    // name. The three stems do not prefix one another, so their order here does not change the
    // result.
    for (TStammArt art : {sa_Ort, sa_Pilot, sa_Modell}) {
        const QString kindName = QString::fromLatin1(StammdatenDateiNamen[art]);
        // Example: "Vantrelo_Piloten.vts" gives the stem "Vantrelo_Piloten", so
        // "vantrelo_piloten_x.VTS" matches case-blind and returns sa_Pilot.
        const QString stem = kindName.left(kindName.indexOf(u'.'));
        if (name.startsWith(stem, Qt::CaseInsensitive))
            return art;
    }
    return sa_None;
}

QString RemoveMinus(const QString& text) {
    // Works on a copy, since QString::remove changes the string it is called on.
    return QString(text).remove(u'-');
}

TDateTime GetAufbewahrungsBeginn() {
    // Going back 24 months always lands in the year two before the current one, whatever the
    // month, so only that year is kept and the day is set to 1 January.
    const int year = DateOf(Now()).addMonths(-24).year();
    return EncodeDateTime(QDate(year, 1, 1));
}
