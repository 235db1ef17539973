/*
 * Holds the shared text rules and the pilot, site and model objects with their database mapping.
 * Each object reads itself from the table's current row in Assign and writes itself back through
 * saveRow in Save. saveRow chooses edit or append by id and stores the id the database returns.
 * The text helpers trim, lower and compare names for sorting and lookups, and the lists sort, find
 * and remove objects by id or name.
 */
#include "core/VantreloBasisObjects.h"

#include <QLocale>
#include <cmath>
#include <functional>

#include "core/DbTable.h"
#include "core/OrdinalLib.h"

namespace {

// Only ASCII a to z are raised to upper case; every other code unit, umlauts included, is compared
// as it is.
char16_t foldAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

// Locate by id and edit, else append; write, post and read the id back.
// A failure leaves the row as it was and the object with its old id.
bool saveRow(TDbTable& ds, const QString& idColumn, int& id, const std::function<void(TDbTable&)>& writeColumns,
             QString* error) {
    // An id of -1, or one that locate does not find, appends a new row, so an object whose row is
    // gone is saved as new.
    if (id != -1 && ds.locate(idColumn, id))
        ds.edit();
    else
        ds.append();
    writeColumns(ds);
    if (ds.post()) {
        // Reading the id back after post gives an appended object the id the database assigned.
        id = ds.value(idColumn).toInt();
        return true;
    }
    if (error)
        *error = ds.lastError();
    // The error text is taken before cancel, which takes the table out of its edit or append state
    // for the next save.
    ds.cancel();
    return false;
}

// An ordinal read from a column; one outside the enumeration gives the
// fallback (the system never writes one, but a foreign tool might).
template <typename E>
E ordinalOr(const QVariant& v, E last, E fallback) {
    // A NULL reads as 0; a value that does not convert to a number gives the fallback at once.
    bool ok = false;
    const qint64 i = v.isNull() ? 0 : v.toLongLong(&ok);
    if (!v.isNull() && !ok)
        return fallback;
    return OrdinalOrDefault(i, last, fallback);
}

}  // namespace

// Strips every code unit up to U+0020 at both ends, spaces, tabs, line breaks and other controls
// alike, and keeps those inside: ' Abc d ' becomes 'Abc d'.
QString TrimBlanksAndControls(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= u' ') ++start;
    while (end > start && text.at(end - 1).unicode() <= u' ') --end;
    return text.mid(start, end - start);
}

bool SortTextLess(const QString& a, const QString& b) {
    const QLocale locale = QLocale::system();
    return SortKeyLess(SortTextKey(a, locale), SortTextKey(b, locale));
}

QString SortTextKey(const QString& text, const QLocale& locale) {
    // Plain ASCII lowers alike in every locale but Turkish and Azerbaijani
    // (dotless i), and without the locale's tables: sorting ten thousand
    // imported pilots spent most of its time there.
    const bool dotlessI = locale.language() == QLocale::Turkish || locale.language() == QLocale::Azerbaijani;
    if (!dotlessI && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLower();
    return locale.toLower(text);
}

bool SortKeyLess(const QString& keyA, const QString& keyB) {
    // Compares the keys code unit by code unit, with ASCII letters folded alike; a key that is a
    // prefix of the other sorts first.
    return std::lexicographical_compare(keyA.cbegin(), keyA.cend(), keyB.cbegin(), keyB.cend(), [](QChar x, QChar y) {
        return foldAscii(x.unicode()) < foldAscii(y.unicode());
    });
}

bool SameTextAscii(const QString& a, const QString& b) {
    // Texts of different lengths never match; 'Müller' and 'MÜLLER' differ because only ASCII
    // letters are folded.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (foldAscii(a.at(i).unicode()) != foldAscii(b.at(i).unicode()))
            return false;
    return true;
}

// --- TPilot ---

QString TPilot::GetBezeichnung() const {
    QString result;
    // Name and first name are joined with ', '; either one alone stands without the comma, and
    // with both left out the result is empty.
    if (!IsBlank(Name))
        result = Name;
    if (!IsBlank(VorName)) {
        if (!result.isEmpty())
            result += QStringLiteral(", ");
        result += VorName;
    }
    return result;
}

void TPilot::Assign(const TDbTable& ds) {
    fSteuererID = ds.value(QStringLiteral("SteuererID")).toInt();
    Name = ds.value(QStringLiteral("Name")).toString();
    VorName = ds.value(QStringLiteral("VorName")).toString();
    hatSchulungsnachweis = ds.asBool(QStringLiteral("hatSchulungsnachweis"));
    // Reset first, so a signature from an earlier row does not remain when the column is missing
    // or NULL.
    Unterschrift.reset();
    if (ds.hasField(QStringLiteral("Unterschrift")) && !ds.isNull(QStringLiteral("Unterschrift")))
        Unterschrift = ds.value(QStringLiteral("Unterschrift")).toByteArray();
}

bool TPilot::Save(TDbTable& ds, QString* error) {
    return saveRow(
        ds, QStringLiteral("SteuererID"), fSteuererID,
        [this](TDbTable& t) {
            t.setValue(QStringLiteral("Name"), Name);
            t.setValue(QStringLiteral("VorName"), VorName);
            // The flag is stored as 1 or 0, the only two values that TStammIndex accepts in its
            // row keys.
            t.setValue(QStringLiteral("hatSchulungsnachweis"), hatSchulungsnachweis ? 1 : 0);
            // The signature column may be missing; where it exists, a pilot without a signature
            // clears it.
            if (t.hasField(QStringLiteral("Unterschrift"))) {
                if (Unterschrift)
                    t.setValue(QStringLiteral("Unterschrift"), *Unterschrift);
                else
                    t.clearValue(QStringLiteral("Unterschrift"));
            }
        },
        error);
}

// --- TOrt ---

QString TOrt::Adresse() const {
    // The site's name, then street, postcode and place, each only when not empty and each behind
    // ', '.
    QString result = OrtsName();
    for (const QString* part : {&Strasse, &Plz, &Ort})
        if (!part->isEmpty())
            result += QStringLiteral(", ") + *part;
    return result;
}

bool TOrt::HasValidCoord() const {
    // Coordinates within 1E-12 of zero count as unset, so 0/0 is never taken for a place; both
    // must also lie within the valid degree ranges.
    constexpr double kZero = 1E-12;
    return std::abs(Latitude) > kZero && std::abs(Longitude) > kZero && std::abs(Latitude) <= 90 &&
           std::abs(Longitude) <= 180;
}

void TOrt::Assign(const TDbTable& ds) {
    fID = ds.value(QStringLiteral("ID")).toInt();
    fBezeichnung = ds.value(QStringLiteral("Bezeichnung")).toString();
    Strasse = ds.value(QStringLiteral("Strasse")).toString();
    Plz = ds.value(QStringLiteral("Plz")).toString();
    Ort = ds.value(QStringLiteral("Ort")).toString();
    Latitude = ds.value(QStringLiteral("Latitude")).toDouble();
    Longitude = ds.value(QStringLiteral("Longitude")).toDouble();
    nurMitFlugleiter = ds.hasField(QStringLiteral("nurMitFlugleiter")) && ds.asBool(QStringLiteral("nurMitFlugleiter"));
}

bool TOrt::Save(TDbTable& ds, QString* error) {
    return saveRow(
        ds, QStringLiteral("ID"), fID,
        [this](TDbTable& t) {
            t.setValue(QStringLiteral("Bezeichnung"), fBezeichnung);
            t.setValue(QStringLiteral("Strasse"), Strasse);
            t.setValue(QStringLiteral("Plz"), Plz);
            t.setValue(QStringLiteral("Ort"), Ort);
            // Invalid coordinates are stored as NULL, which Assign reads back as 0 and which
            // HasValidCoord rejects again.
            if (HasValidCoord()) {
                t.setValue(QStringLiteral("Latitude"), Latitude);
                t.setValue(QStringLiteral("Longitude"), Longitude);
            } else {
                t.clearValue(QStringLiteral("Latitude"));
                t.clearValue(QStringLiteral("Longitude"));
            }
            if (t.hasField(QStringLiteral("nurMitFlugleiter")))
                t.setValue(QStringLiteral("nurMitFlugleiter"), nurMitFlugleiter);
        },
        error);
}

// --- TFlugmodell ---

std::unique_ptr<TFlugmodell> TFlugmodell::CreateTempModell() {
    auto m = std::make_unique<TFlugmodell>();
    // The temporary model has no type or motor codes, and its weight class and frequency are set
    // to ordinal 0.
    m->fID = tempModellId;
    m->ModellTypCodes.clear();
    m->MotorTypCodes.clear();
    m->GewichtsKlasse = static_cast<TGewichtsKlasse>(0);
    m->Frequenz = static_cast<TFrequenz>(0);
    return m;
}

void TFlugmodell::setModellBezeichnung(const QString& value) {
    // Only the text before the first '/' is kept, trimmed, so a DetailBezeichnung such as 'Alpha /
    // S / E' gives back 'Alpha'.
    fModellBezeichnung = TrimBlanksAndControls(value.section(QLatin1Char('/'), 0, 0));
}

QString TFlugmodell::DetailBezeichnung() const {
    return QStringLiteral("%1 / %2 / %3").arg(fModellBezeichnung, ShortTypBezeichnung(), ShortMotorBezeichnung());
}

QString TFlugmodell::TypBezeichnung() const {
    return ModellTypesToStr(ModellTypCodes, false, false, QStringLiteral(", "));
}
QString TFlugmodell::ShortTypBezeichnung() const {
    return ModellTypesToKurzStr(ModellTypCodes);
}
QString TFlugmodell::MotorBezeichnung() const {
    return MotorTypesToStr(MotorTypCodes, false, false, QStringLiteral(", "));
}
QString TFlugmodell::ShortMotorBezeichnung() const {
    return MotorTypesToKurzStr(MotorTypCodes);
}
QString TFlugmodell::GewichtsBezeichnung() const {
    return GewichtsCodesToStr(TGewichtsCodes{GewichtsKlasse}, false, false);
}
QString TFlugmodell::FrequenzBezeichnung() const {
    return FrequenzMitKanal(TFrequenzCodes{Frequenz}, Kanal);
}

void TFlugmodell::Assign(const TDbTable& ds) {
    fID = ds.value(QStringLiteral("ID")).toInt();
    // The name is taken as stored, without the trimming and cutting that setModellBezeichnung
    // does.
    fModellBezeichnung = ds.value(QStringLiteral("Bezeichnung")).toString();
    ModellTypCodes = StrToModellTypes(ds.value(QStringLiteral("ModellTypCodes")).toString());
    MotorTypCodes = StrToMotorTypes(ds.value(QStringLiteral("MotorTypCodes")).toString());
    // A weight class or frequency outside its enumeration falls back to kg_bis_12kg or f_2400MHz.
    GewichtsKlasse = ordinalOr(ds.value(QStringLiteral("GewichtsKlasse")), kg_bis_150kg, kg_bis_12kg);
    Frequenz = ordinalOr(ds.value(QStringLiteral("Frequenz")), f_Sonstige, f_2400MHz);
    Kanal = ds.value(QStringLiteral("Kanal")).toString();
    Registriernummer = ds.value(QStringLiteral("Registriernummer")).toString();
}

bool TFlugmodell::Save(TDbTable& ds, QString* error) {
    return saveRow(
        ds, QStringLiteral("ID"), fID,
        [this](TDbTable& t) {
            t.setValue(QStringLiteral("Bezeichnung"), fModellBezeichnung);
            t.setValue(QStringLiteral("ModellTypCodes"),
                       ModellTypesToStr(ModellTypCodes, true, false, QStringLiteral(", ")));
            t.setValue(QStringLiteral("MotorTypCodes"),
                       MotorTypesToStr(MotorTypCodes, true, false, QStringLiteral(", ")));
            t.setValue(QStringLiteral("GewichtsKlasse"), int(GewichtsKlasse));
            t.setValue(QStringLiteral("Frequenz"), int(Frequenz));
            t.setValue(QStringLiteral("Kanal"), Kanal);
            // Only the stored registration number is trimmed; the object's field keeps its text.
            t.setValue(QStringLiteral("Registriernummer"), TrimBlanksAndControls(Registriernummer));
        },
        error);
}

// --- lists ---

void TListOfPilot::DoSort() {
    sortByKey([](const TPilot& p) { return std::make_pair(0, p.GetBezeichnung()); });
}
TPilot* TListOfPilot::GetById(int aID) const {
    return firstWithId(aID, [](const TPilot& p) { return p.SteuererID(); });
}
void TListOfPilot::RemoveById(int aId) {
    Remove(GetById(aId));
}
int TListOfPilot::GetSteuererIDByName(const QString& aName) const {
    // The first pilot whose name matches, with ASCII letters compared regardless of case, wins;
    // the result is -1 when none matches.
    for (const auto& p : fItems)
        if (SameTextAscii(p->GetBezeichnung(), aName))
            return p->SteuererID();
    return -1;
}

void TListOfOrt::DoSort() {
    sortByKey([](const TOrt& o) { return std::make_pair(0, o.OrtsName()); });
}
TOrt* TListOfOrt::GetById(int aID) const {
    return firstWithId(aID, [](const TOrt& o) { return o.ID(); });
}
void TListOfOrt::RemoveById(int aId) {
    Remove(GetById(aId));
}

void TListOfModell::DoSort() {
    sortByKey([](const TFlugmodell& m) {
        // The key (0, empty) is below every other model's key, since all of those begin with 1.
        return m.isTempModell() ? std::make_pair(0, QString()) : std::make_pair(1, m.DetailBezeichnung());
    });
}
TFlugmodell* TListOfModell::GetById(int aID) const {
    return firstWithId(aID, [](const TFlugmodell& m) { return m.ID(); });
}
void TListOfModell::RemoveById(int aId) {
    if (aId != -1)
        Remove(GetById(aId));
}
