#include "core/StammIndex.h"

#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/SqliteDb.h"

namespace {

QString folded(const QString& text) {
    return TrimBlanksAndControls(text).toLower();
}

// The parts joined, each behind its length in two characters, so no two
// lists of parts give the same key whatever the texts hold. Built in one
// piece: the import makes one key for every object it reads.
QString joined(std::initializer_list<QString> parts) {
    qsizetype size = 0;
    for (const QString& part : parts) size += part.size() + 2;
    QString key;
    key.reserve(size);
    for (const QString& part : parts)
        key.append(QChar(char16_t(quint32(part.size()) >> 16)))
            .append(QChar(char16_t(part.size() & 0xffff)))
            .append(part);
    return key;
}

// A stored text as the comparison sees it; none for NULL.
std::optional<QString> storedText(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    return folded(v.toString());
}

// A stored whole number as "column = :int" sees it; none for NULL, a text
// or a fraction, which equal no number bound.
std::optional<QString> storedInteger(const QVariant& v) {
    if (v.typeId() == QMetaType::LongLong)
        return QString::number(v.toLongLong());
    if (v.typeId() == QMetaType::Double && v.toDouble() == double(qint64(v.toDouble())))
        return QString::number(qint64(v.toDouble()));
    return std::nullopt;
}

// A stored code text as "column = :text" sees it: only a text equals a text.
std::optional<QString> storedCodes(const QVariant& v) {
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

// The statement of each kind, and the key of one row; none for a row that
// matches nothing.
const char* statementText(TStammArt art) {
    switch (art) {
        case sa_Ort:
            return "SELECT Bezeichnung, Strasse, Plz, Ort FROM tbOrte";
        case sa_Pilot:
            return "SELECT Name, VorName, hatSchulungsnachweis FROM tbSteuerer";
        case sa_Modell:
            return "SELECT Bezeichnung, Kanal, Registriernummer, ModellTypCodes, MotorTypCodes, GewichtsKlasse, "
                   "Frequenz FROM tbFlugModelle";
        case sa_None:
            break;
    }
    return nullptr;
}

std::optional<QString> rowKey(TStammArt art, const TSqlQuery& q) {
    std::array<std::optional<QString>, 7> v;
    switch (art) {
        case sa_Ort:
            for (int i = 0; i < 4; ++i) v[std::size_t(i)] = storedText(q.value(i));
            if (!v[0] || !v[1] || !v[2] || !v[3])
                return std::nullopt;
            return joined({*v[0], *v[1], *v[2], *v[3]});
        case sa_Pilot: {
            v[0] = storedText(q.value(0));
            v[1] = storedText(q.value(1));
            v[2] = storedInteger(q.value(2));
            if (!v[0] || !v[1] || !v[2] || (*v[2] != QLatin1String("0") && *v[2] != QLatin1String("1")))
                return std::nullopt;
            return joined({*v[2], *v[0], *v[1]});
        }
        case sa_Modell:
            for (int i = 0; i < 3; ++i) v[std::size_t(i)] = storedText(q.value(i));
            v[3] = storedCodes(q.value(3));
            v[4] = storedCodes(q.value(4));
            v[5] = storedInteger(q.value(5));
            v[6] = storedInteger(q.value(6));
            for (const auto& part : v)
                if (!part)
                    return std::nullopt;
            return joined({*v[3], *v[4], *v[5], *v[6], *v[0], *v[1], *v[2]});
        case sa_None:
            break;
    }
    return std::nullopt;
}

}  // namespace

bool TStammIndex::Load(TSqlDatabase& db, TStammArt art, QString* error) {
    if (art == sa_None || fLoaded[art])
        return true;
    QSet<QString> keys;
    TSqlQuery q(db, QString::fromLatin1(statementText(art)));
    while (q.next())
        if (const std::optional<QString> key = rowKey(art, q))
            keys.insert(*key);
    if (!q.ok()) {
        if (error)
            *error = q.errorText();
        return false;
    }
    fKeys[art] = std::move(keys);
    fLoaded[art] = true;
    return true;
}

void TStammIndex::Forget(TStammArt art) {
    fKeys[art].clear();
    fLoaded[art] = false;
}

QString TStammIndex::Key(const TOrt& o) {
    return joined({folded(o.OrtsName()), folded(o.Strasse), folded(o.Plz), folded(o.Ort)});
}

QString TStammIndex::Key(const TPilot& p) {
    return joined(
        {p.hatSchulungsnachweis ? QStringLiteral("1") : QStringLiteral("0"), folded(p.Name), folded(p.VorName)});
}

QString TStammIndex::Key(const TFlugmodell& m) {
    return joined({ModellTypesToStr(m.ModellTypCodes, true, false), MotorTypesToStr(m.MotorTypCodes, true, false),
                   QString::number(int(m.GewichtsKlasse)), QString::number(int(m.Frequenz)),
                   folded(m.ModellBezeichnung()), folded(m.Kanal), folded(m.Registriernummer)});
}
