/*
 * Turns one logbook entry into its stored, displayed and recovery forms, and back again. Assign
 * fills an entry from a cursor row. Save updates the row that has the entry's id, or hands over to
 * Insert, which binds the UTF-8 texts from StoredTexts (or those a caller made once) into one
 * prepared statement and takes the new row's id. Both paths write the code sets in the same stored
 * string forms, and both write notes with CR LF breaks. AsJson and FromJson carry a running entry
 * through the recovery file. The free helpers decide whether an entry is open, and the list finds
 * or drops shared entries by pointer or by id.
 */
#include "core/VantreloEintrag.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

#include "core/DbTable.h"
#include "core/JsonWriter.h"
#include "core/SqliteDb.h"
#include "core/VantreloBasisObjects.h"
#include "lang/Translate.h"

namespace {

// A TDateTime counts days, so multiplying by 86,400,000 gives milliseconds; 0.5 days gives
// 43,200,000. Rounding to the nearest whole number makes two values that differ only by
// floating-point noise compare equal.
qint64 WholeMs(TDateTime value) {
    return std::llround(value * 86400000.0);
}

// Rebuilds the value from its date and its hour, minute and second, so 12:30:45.678 becomes
// 12:30:45.
TDateTime DropMilliseconds(TDateTime value) {
    const QTime t = TimeOf(value);
    return EncodeDateTime(DateOf(value), QTime(t.hour(), t.minute(), t.second()));
}

QString DateTimeText(TDateTime value, bool inklSeconds) {
    // A new entry's end is 0, and it gets empty text instead of a formatted day 0.
    if (value <= 0)
        return QString();
    return FormatDateTimeAs(value,
                            inklSeconds ? QStringLiteral("dd.MM.yyyy HH:mm:ss") : QStringLiteral("dd.MM.yyyy HH:mm"));
}

// The regional date-time text of the recovery file: the time left out at midnight.
QString RegionalDateTime(TDateTime value) {
    return HasNoTimeOfDay(value) ? FormatDate(value) : FormatDateTime(value);
}

// Numbers and bools come back as their variant text, so a channel written as 12 reads as "12".
// Null, arrays, objects and missing keys give empty text.
QString JsonText(const QJsonValue& v) {
    if (v.isString())
        return v.toString();
    if (v.isDouble() || v.isBool())
        return v.toVariant().toString();
    return QString();
}

void ReadJsonInt(const QJsonObject& o, const char* key, int& field) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return;
    const double d = std::trunc(v.toDouble());
    if (d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
        field = int(d);
}

// Only a real JSON bool sets the flag; 1 or "true" leaves it as it was.
void ReadJsonBool(const QJsonObject& o, const char* key, bool& field) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isBool())
        field = v.toBool();
}

}  // namespace

// With a start of 10.05. 14:00, an end of 11.05. 00:00 has no time of day but a later date, so it
// counts as an end. An end of 0 lies on day 0 and never does.
bool HatEnde(TDateTime start, TDateTime ende) {
    return !HasNoTimeOfDay(ende) || DateOf(ende) > DateOf(start);
}

// The comparison is in whole milliseconds, so an end stamped with the start's own value counts as
// open.
bool IstOffenesEnde(TDateTime start, TDateTime ende) {
    return !HatEnde(start, ende) || WholeMs(ende) == WholeMs(start);
}

QString NotizenMitCrLf(const QString& text) {
    // Most notes have no line break and are given back as they are. By
    // hand rather than by an expression: the file import makes its entries
    // on a thread of its own while the storing thread uses this too.
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString result;
    // The reserve allows one added CR for every eight characters, so a few line breaks need no
    // regrowth.
    result.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            result += QStringLiteral("\r\n");
            // A CR followed by an LF is one break, so the LF is skipped: "a\r\nb" gives one CR LF.
            // "a\n\rb" gives two, an LF and then a lone CR.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

TVantreloEintrag::TVantreloEintrag(bool aWurdeImportiert) : fwurdeImportiert(aWurdeImportiert) {}

QString TVantreloEintrag::Modellbezeichnung() const {
    // A flight-director line always reads "Flugleiter", whatever fModellbezeichnung holds. Save,
    // StoredTexts and AsJson all write this form.
    return istFlugleiter ? QStringLiteral("Flugleiter") : fModellbezeichnung;
}

QString TVantreloEintrag::TypBezeichnung() const {
    return ModellTypesToStr(ModellTypCodes, false, false);
}
QString TVantreloEintrag::ShortTypBezeichnung() const {
    return ModellTypesToKurzStr(ModellTypCodes);
}
QString TVantreloEintrag::MotorBezeichnung() const {
    return MotorTypesToStr(MotorTypCodes, false, false);
}
QString TVantreloEintrag::ShortMotorBezeichnung() const {
    return MotorTypesToKurzStr(MotorTypCodes);
}
QString TVantreloEintrag::GewichtsBezeichnung() const {
    return GewichtsCodesToStr(GewichtsCodes, false, false);
}

QString TVantreloEintrag::FrequenzBezeichnung() const {
    return FrequenzMitKanal(FrequenzCodes, Kanal);
}

QString TVantreloEintrag::GetModellBezOnly() const {
    // Example: "  Ka 8 / blau " gives "Ka 8"; text with no "/" is just trimmed.
    const QString text = fModellbezeichnung.trimmed();
    const qsizetype slash = text.indexOf(u'/');
    return slash < 0 ? text : text.left(slash).trimmed();
}

// Reads the current row by column name; the row's ID overwrites the entry's id.
void TVantreloEintrag::Assign(const TDbTable& ds) {
    fID = ds.value(QStringLiteral("ID")).toInt();
    SteuererID = ds.value(QStringLiteral("SteuererID")).toInt();
    ModellID = ds.value(QStringLiteral("ModellID")).toInt();
    OrtID = ds.value(QStringLiteral("OrtID")).toInt();
    Pilot = ds.value(QStringLiteral("PilotenName")).toString();
    Start = ds.asDateTime(QStringLiteral("Start"));
    Ende = ds.asDateTime(QStringLiteral("Ende"));
    fModellbezeichnung = ds.value(QStringLiteral("Modellbezeichnung")).toString();
    ModellTypCodes = StrToModellTypes(ds.value(QStringLiteral("ModellTypCodes")).toString());
    MotorTypCodes = StrToMotorTypes(ds.value(QStringLiteral("MotorTypCodes")).toString());
    GewichtsCodes = StrToGewichtsCodes(ds.value(QStringLiteral("Gewichtsklassen")).toString());
    FrequenzCodes = StrToFrequenzCodes(ds.value(QStringLiteral("FrequenzCodes")).toString());
    Kanal = ds.value(QStringLiteral("Kanal")).toString();
    Aufstiegsort = ds.value(QStringLiteral("Aufstiegsort")).toString();
    Notizen = ds.value(QStringLiteral("Notizen")).toString();
    istFlugleiter = ds.asBool(QStringLiteral("istFlugleiter"));
    hatSchulungsnachweis = ds.asBool(QStringLiteral("hatSchulungsnachweis"));
    fwurdeImportiert = ds.asBool(QStringLiteral("wurdeImportiert"));
    fIstGueltig = ds.asBool(QStringLiteral("istGueltig"));
    // Clearing first keeps an entry that is filled from another row from keeping the earlier
    // signature. The column is read only where the table has it, and a NULL blob stays none.
    Unterschrift.reset();
    if (ds.hasField(QStringLiteral("Unterschrift"))) {
        const QVariant blob = ds.value(QStringLiteral("Unterschrift"));
        if (!blob.isNull())
            Unterschrift = blob.toByteArray();
    }
}

// Uses the same string forms as Save's update. The designation goes through Modellbezeichnung(),
// so a flight-director row stores "Flugleiter".
TStoredTexts TVantreloEintrag::StoredTexts() const {
    TStoredTexts t;
    t.Pilot = Pilot.toUtf8();
    t.Start = DateTimeToDbText(Start).toUtf8();
    t.Ende = DateTimeToDbText(Ende).toUtf8();
    t.Modellbezeichnung = Modellbezeichnung().toUtf8();
    t.ModellTypCodes = ModellTypesToStr(ModellTypCodes, true, false).toUtf8();
    t.MotorTypCodes = MotorTypesToStr(MotorTypCodes, true, false).toUtf8();
    t.Gewichtsklassen = GewichtsCodesToStr(GewichtsCodes, true, false).toUtf8();
    t.FrequenzCodes = FrequenzCodesToStr(FrequenzCodes, true, false).toUtf8();
    t.Kanal = Kanal.toUtf8();
    t.Aufstiegsort = Aufstiegsort.toUtf8();
    t.Notizen = NotizenMitCrLf(Notizen).toUtf8();
    return t;
}

// An id the cursor cannot locate also goes to Insert, which appends a new row and replaces fID
// with the new row's id.
bool TVantreloEintrag::Save(TDbTable& ds, QString* error, const TStoredTexts* texts) {
    // A new entry (id -1) has no row to look for.
    if (fID == -1 || !ds.locate(QStringLiteral("ID"), fID))
        return Insert(ds, texts ? *texts : StoredTexts(), error);
    ds.edit();
    ds.setValue(QStringLiteral("SteuererID"), SteuererID);
    ds.setValue(QStringLiteral("ModellID"), ModellID);
    ds.setValue(QStringLiteral("OrtID"), OrtID);
    ds.setValue(QStringLiteral("PilotenName"), Pilot);
    ds.setDateTime(QStringLiteral("Start"), Start);
    ds.setDateTime(QStringLiteral("Ende"), Ende);
    ds.setValue(QStringLiteral("hatSchulungsnachweis"), int(hatSchulungsnachweis));
    ds.setValue(QStringLiteral("Modellbezeichnung"), Modellbezeichnung());
    ds.setValue(QStringLiteral("ModellTypCodes"), ModellTypesToStr(ModellTypCodes, true, false));
    ds.setValue(QStringLiteral("MotorTypCodes"), MotorTypesToStr(MotorTypCodes, true, false));
    ds.setValue(QStringLiteral("Gewichtsklassen"), GewichtsCodesToStr(GewichtsCodes, true, false));
    ds.setValue(QStringLiteral("FrequenzCodes"), FrequenzCodesToStr(FrequenzCodes, true, false));
    ds.setValue(QStringLiteral("Kanal"), Kanal);
    ds.setValue(QStringLiteral("Aufstiegsort"), Aufstiegsort);
    ds.setValue(QStringLiteral("Notizen"), NotizenMitCrLf(Notizen));
    ds.setValue(QStringLiteral("istFlugleiter"), int(istFlugleiter));
    ds.setValue(QStringLiteral("wurdeImportiert"), int(fwurdeImportiert));
    ds.setValue(QStringLiteral("istGueltig"), int(fIstGueltig));
    // Where the column exists, an entry without a signature writes NULL rather than keeping the
    // stored one.
    if (ds.hasField(QStringLiteral("Unterschrift"))) {
        if (Unterschrift)
            ds.setValue(QStringLiteral("Unterschrift"), *Unterschrift);
        else
            ds.clearValue(QStringLiteral("Unterschrift"));
    }
    // Cancel drops the pending edit so the cursor does not stay in edit mode after a failed post.
    // The reason is taken from the cursor before the cancel.
    if (!ds.post()) {
        if (error)
            *error = ds.lastError();
        ds.cancel();
        return false;
    }
    return true;
}

// The file import appends thousands of lines: their values go straight
// into the statement, without the cursor's values by column name, which
// cost more than the insert itself. The same values in the same stored
// forms as an update writes (a test holds the two against each other).
bool TVantreloEintrag::Insert(TDbTable& ds, const TStoredTexts& texts, QString* error) {
    // A logbook of an old program may lack the signature column.
    const bool mitUnterschrift = ds.hasField(QStringLiteral("Unterschrift"));
    // Builds the statement text: 18 placeholders, or 19 with the signature column. Their order is
    // the column order that the bind positions below follow. The table name is quoted.
    const auto statement = [](const QString& table, bool withSignature) {
        return QStringLiteral(
                   "INSERT INTO \"%1\" (SteuererID, ModellID, OrtID, PilotenName, Start, Ende, "
                   "hatSchulungsnachweis, Modellbezeichnung, ModellTypCodes, MotorTypCodes, "
                   "Gewichtsklassen, FrequenzCodes, Kanal, Aufstiegsort, Notizen, istFlugleiter, "
                   "wurdeImportiert, istGueltig%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?%3)")
            .arg(table, withSignature ? QStringLiteral(", Unterschrift") : QString(),
                 withSignature ? QStringLiteral(", ?") : QString());
    };
    // The logbook's two texts are made once.
    static const QString kLogbook[] = {statement(QStringLiteral("tbVantrelo"), false),
                                       statement(QStringLiteral("tbVantrelo"), true)};
    // The bool picks the cached text: index 0 without a signature column, 1 with one. Any other
    // table's text is built anew on every call.
    const bool logbook = ds.tableName() == QLatin1String("tbVantrelo");
    TSqlQuery q(ds.database(), logbook ? kLogbook[mitUnterschrift] : statement(ds.tableName(), mitUnterschrift));
    // Bind positions are 1-based and must follow the column list in the statement.
    q.bindInt(1, SteuererID);
    q.bindInt(2, ModellID);
    q.bindInt(3, OrtID);
    q.bindTextInPlace(4, texts.Pilot);
    q.bindTextInPlace(5, texts.Start);
    q.bindTextInPlace(6, texts.Ende);
    q.bindInt(7, hatSchulungsnachweis);
    q.bindTextInPlace(8, texts.Modellbezeichnung);
    q.bindTextInPlace(9, texts.ModellTypCodes);
    q.bindTextInPlace(10, texts.MotorTypCodes);
    q.bindTextInPlace(11, texts.Gewichtsklassen);
    q.bindTextInPlace(12, texts.FrequenzCodes);
    q.bindTextInPlace(13, texts.Kanal);
    q.bindTextInPlace(14, texts.Aufstiegsort);
    q.bindTextInPlace(15, texts.Notizen);
    q.bindInt(16, istFlugleiter);
    q.bindInt(17, fwurdeImportiert);
    q.bindInt(18, fIstGueltig);
    // Position 19 exists only in the statement with a signature column, so it is bound only then.
    if (mitUnterschrift) {
        if (Unterschrift)
            q.bindBlobInPlace(19, *Unterschrift);
        else
            q.bindNull(19);
    }
    // On failure no id is taken, and fID keeps its earlier value (-1 for a new entry).
    if (!q.exec()) {
        if (error)
            *error = q.errorText();
        return false;
    }
    // Read while the query still holds the connection: the id is this insert's.
    fID = int(ds.database().lastInsertId());
    return true;
}

// The default argument is read at the call, so each call stamps its own moment.
void TVantreloEintrag::SetStart(TDateTime jetzt) {
    Start = DropMilliseconds(jetzt);
}

// Only the times of day are compared, and the end always lies on the start's date. Example: a
// start at 23:30 and a now of 00:15 give 00:15 < 23:30, so the end is 23:59:00. A start at 13:00
// and a now of 14:00 give 14:00 on the start's day.
void TVantreloEintrag::SetEnde(TDateTime jetzt) {
    const QTime now = TimeOf(DropMilliseconds(jetzt));
    if (now < TimeOf(Start))
        Ende = EncodeDateTime(DateOf(Start), QTime(23, 59, 0));
    else
        Ende = EncodeDateTime(DateOf(Start), now);
}

QString TVantreloEintrag::StartAsString(bool inklSeconds) const {
    return DateTimeText(Start, inklSeconds);
}
QString TVantreloEintrag::EndeAsString(bool inklSeconds) const {
    return DateTimeText(Ende, inklSeconds);
}

// The keys, including "SteurerId", must match those that FromJson reads. Start is written as
// regional text without the time at midnight.
QString TVantreloEintrag::AsJson() const {
    TJsonObjectWriter json;
    json.Add(QStringLiteral("EintragsId"), fID);
    json.Add(QStringLiteral("SteurerId"), SteuererID);
    json.Add(QStringLiteral("ModellId"), ModellID);
    json.Add(QStringLiteral("OrtId"), OrtID);
    json.Add(QStringLiteral("Pilot"), Pilot);
    json.Add(QStringLiteral("istFlugleiter"), istFlugleiter);
    json.Add(QStringLiteral("hatSchulungsnachweis"), hatSchulungsnachweis);
    json.Add(QStringLiteral("Start"), RegionalDateTime(Start));
    json.Add(QStringLiteral("Modellbezeichnung"), Modellbezeichnung());
    json.Add(QStringLiteral("ModellTypCodes"), ModellTypesToStr(ModellTypCodes, true, false));
    json.Add(QStringLiteral("MotorTypCodes"), MotorTypesToStr(MotorTypCodes, true, false));
    json.Add(QStringLiteral("Gewichtsklassen"), GewichtsCodesToStr(GewichtsCodes, true, false));
    json.Add(QStringLiteral("FrequenzCodes"), FrequenzCodesToStr(FrequenzCodes, true, false));
    json.Add(QStringLiteral("Kanal"), Kanal);
    json.Add(QStringLiteral("Aufstiegsort"), Aufstiegsort);
    json.Add(QStringLiteral("Notizen"), Notizen);
    return json.Text();
}

// Ids, flags, texts and sets are assigned before Start is checked, so a false return leaves those
// already replaced while Start stays as it was.
bool TVantreloEintrag::FromJson(const QString& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    ReadJsonInt(o, "EintragsId", fID);
    ReadJsonInt(o, "SteurerId", SteuererID);
    ReadJsonInt(o, "ModellId", ModellID);
    ReadJsonInt(o, "OrtId", OrtID);
    ReadJsonBool(o, "istFlugleiter", istFlugleiter);
    ReadJsonBool(o, "hatSchulungsnachweis", hatSchulungsnachweis);
    Pilot = JsonText(o.value(QLatin1String("Pilot")));
    setModellbezeichnung(JsonText(o.value(QLatin1String("Modellbezeichnung"))));
    Kanal = JsonText(o.value(QLatin1String("Kanal")));
    Aufstiegsort = JsonText(o.value(QLatin1String("Aufstiegsort")));
    Notizen = JsonText(o.value(QLatin1String("Notizen")));
    ModellTypCodes = StrToModellTypes(JsonText(o.value(QLatin1String("ModellTypCodes"))));
    MotorTypCodes = StrToMotorTypes(JsonText(o.value(QLatin1String("MotorTypCodes"))));
    GewichtsCodes = StrToGewichtsCodes(JsonText(o.value(QLatin1String("Gewichtsklassen"))));
    FrequenzCodes = StrToFrequenzCodes(JsonText(o.value(QLatin1String("FrequenzCodes"))));
    // A start that cannot be parsed leaves Start unchanged and returns false.
    TDateTime start = 0;
    if (!ParseGermanDateTime(JsonText(o.value(QLatin1String("Start"))), start))
        return false;
    Start = start;
    return true;
}

// Compares pointers, not ids, so only this very object is found; the search is linear.
int TListOfEintraege::IndexOf(const TVantreloEintrag* eintrag) const {
    for (std::size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i].get() == eintrag)
            return int(i);
    return -1;
}

// The result shares ownership with the list, so the entry outlives a later RemoveById while the
// caller holds it.
TVantreloEintragPtr TListOfEintraege::FindById(int id) const {
    for (const auto& e : fItems)
        if (e->ID() == id)
            return e;
    return nullptr;
}

void TListOfEintraege::RemoveById(int id) {
    for (auto it = fItems.begin(); it != fItems.end(); ++it)
        if ((*it)->ID() == id) {
            // Erasing invalidates the iterator, so the loop returns at once and only the first
            // match is dropped.
            fItems.erase(it);
            return;
        }
}

// A pointer that is not in the list does nothing.
void TListOfEintraege::Remove(const TVantreloEintrag* eintrag) {
    const int i = IndexOf(eintrag);
    if (i >= 0)
        Delete(i);
}

// The model's single weight class and single frequency become one-element sets.
void TVantreloEintrag::TakeModellDaten(const TFlugmodell& modell) {
    setModellbezeichnung(modell.ModellBezeichnung());
    ModellTypCodes = modell.ModellTypCodes;
    MotorTypCodes = modell.MotorTypCodes;
    GewichtsCodes = TGewichtsCodes{modell.GewichtsKlasse};
    FrequenzCodes = TFrequenzCodes{modell.Frequenz};
    Kanal = modell.Kanal;
}

// Example: the translated label, one space, then the model's registration number.
QString RegistrierNotiz(const TFlugmodell& modell) {
    if (modell.Registriernummer.isEmpty())
        return QString();
    return TranslateText(QStringLiteral("Modell-Registrier-Nr.:")) + QLatin1Char(' ') + modell.Registriernummer;
}
