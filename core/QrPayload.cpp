/*
 * Turns decoded QR texts into payloads and builds the two kinds of text the program makes.
 * ParseQrText picks the kind by prefix with QrArtOf and cuts the fields with QrFields; for
 * server-access codes it first unscrambles the rest with ScrambleText. It then hands the fields to
 * the reader for that kind. Model, timer and check-out codes are read as tagged tokens, each
 * field's first letter being its tag, while site and server-access codes are read by position. The
 * builders refuse any field holding ";" before joining.
 */
#include "core/QrPayload.h"

#include <QDate>
#include <QRegularExpression>

#include "core/CoordLib.h"
#include "core/DateTimeLib.h"
#include "core/Environment.h"
#include "lang/Translate.h"

namespace {

// The key taken when the environment gives none in range; 31 is both the upper bound and, in
// ScrambleText, the mask, so only the low five bits of a code unit ever change.
constexpr int kDefaultScrambleKey = 13;
constexpr int kMaxScrambleKey = 31;

// The value of the first field that starts with letter and holds more than
// the letter; tags are case-sensitive.
bool tokenValue(const QStringList& fields, QChar letter, QString& value) {
    for (const QString& field : fields)
        if (field.size() > 1 && field.at(0) == letter) {
            value = field.mid(1);
            return true;
        }
    return false;
}

// The items of a list value that are integers from 0 to max.
QList<int> listItems(const QString& value, int max) {
    // Items are separated by commas or spaces, and empty ones are dropped. Example: "1, 3,x,9"
    // with max 5 gives [1, 3], since "x" is no integer and 9 is above max.
    static const QRegularExpression separators(QStringLiteral("[, ]"));
    QList<int> items;
    for (const QString& item : value.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = item.toInt(&ok);
        if (ok && number >= 0 && number <= max)
            items << number;
    }
    return items;
}

bool oneInteger(const QString& value, int& number) {
    bool ok = false;
    // QString::toInt sets number to 0 when the text is no integer, so callers must look only at
    // the returned flag.
    number = value.toInt(&ok);
    return ok;
}

// True when the letter's token exists and its value is accepted. M and E add every valid item to
// their sets, while G and F keep only the last valid item. Example: "G1,2" sets class 2 when both
// are in range.
bool readToken(const QStringList& fields, QChar letter, TModellRec& rec) {
    QString value;
    if (!tokenValue(fields, letter, value))
        return false;
    int number = 0;
    switch (letter.unicode()) {
        case 'M': {
            const QList<int> items = listItems(value, MaxFlugModellTyp);
            for (int item : items) rec.ModellTypCodes.include(static_cast<TFlugModellTyp>(item));
            return !items.isEmpty();
        }
        case 'E': {
            const QList<int> items = listItems(value, MaxModellMotorTyp);
            for (int item : items) rec.MotorTypCodes.include(static_cast<TModellMotorTyp>(item));
            return !items.isEmpty();
        }
        case 'G': {
            const QList<int> items = listItems(value, MaxGewichtsKlasse);
            if (!items.isEmpty())
                rec.GewichtsKlasse = static_cast<TGewichtsKlasse>(items.last());
            return !items.isEmpty();
        }
        case 'F': {
            const QList<int> items = listItems(value, MaxFrequenz);
            if (!items.isEmpty())
                rec.Frequenz = static_cast<TFrequenz>(items.last());
            return !items.isEmpty();
        }
        case 'K':
            if (!oneInteger(value, number))
                return false;
            rec.Kanal = QString::number(number);
            return true;
        case 'S':
            rec.PilotenName = value;
            // An S token both names the pilot and overwrites SteuererID with -2; P below then
            // refuses to replace it, whatever order the fields come in.
            rec.SteuererID = -2;
            return true;
        case 'B':
            rec.ModellBezeichnung = value;
            return true;
        case 'N':
            if (!oneInteger(value, number))
                return false;
            // Only 1 sets the flag; any other integer clears it, and a non-integer leaves it
            // untouched.
            rec.HatSchulungsnachweis = number == 1;
            return true;
        case 'P': {
            QString name;
            // A pilot given by name stays one given by name.
            if (tokenValue(fields, QLatin1Char('S'), name) || !oneInteger(value, number))
                return false;
            rec.SteuererID = number;
            return true;
        }
        default:
            return false;
    }
}

bool anyContainsSemikolon(const QStringList& fields) {
    for (const QString& field : fields)
        if (field.contains(QLatin1Char(';')))
            return true;
    return false;
}

}  // namespace

// No prefix starts another, so the order of these tests cannot change the result; the prefixes are
// matched case-sensitively.
TQrArt QrArtOf(const QString& text) {
    if (text.startsWith(QLatin1String(kQrPrefixAbmeldung)))
        return TQrArt::Abmeldung;
    if (text.startsWith(QLatin1String(kQrPrefixModell)))
        return TQrArt::Modell;
    if (text.startsWith(QLatin1String(kQrPrefixTimer)))
        return TQrArt::Timer;
    if (text.startsWith(QLatin1String(kQrPrefixFtpZugang)))
        return TQrArt::FtpZugang;
    if (text.startsWith(QLatin1String(kQrPrefixGelaende)))
        return TQrArt::Gelaende;
    return TQrArt::Unbekannt;
}

QStringList QrFields(const QString& text, TQrArt art) {
    qsizetype prefix = 0;
    switch (art) {
        case TQrArt::Abmeldung:
            prefix = qstrlen(kQrPrefixAbmeldung);
            break;
        case TQrArt::Modell:
            prefix = qstrlen(kQrPrefixModell);
            break;
        case TQrArt::Timer:
            prefix = qstrlen(kQrPrefixTimer);
            break;
        case TQrArt::FtpZugang:
            prefix = qstrlen(kQrPrefixFtpZugang);
            break;
        case TQrArt::Gelaende:
            prefix = qstrlen(kQrPrefixGelaende);
            break;
        case TQrArt::Unbekannt:
            return {};
    }
    // The prefixes are ASCII, so their byte length from qstrlen equals their length in characters.
    // Empty parts are kept, so "Gelaende#a;b;" gives ["a", "b", ""], the trailing ";" making an
    // empty last field.
    return text.mid(prefix).split(QLatin1Char(';'));
}

bool ReadQrModellCode(TQrArt art, const QStringList& fields, TModellRec& rec) {
    rec.Init();
    rec.isAbmeldung = art == TQrArt::Abmeldung;
    rec.isTimer = art == TQrArt::Timer;
    // M, E, G and F are read in turn until the first refusal, which leaves the later ones unread.
    // K, S, B, N and P are always all read.
    bool valid = true;
    for (QChar letter : {QLatin1Char('M'), QLatin1Char('E'), QLatin1Char('G'), QLatin1Char('F')})
        if (!readToken(fields, letter, rec)) {
            valid = false;
            break;
        }
    bool hatPilot = false;
    for (QChar letter : {QLatin1Char('K'), QLatin1Char('S'), QLatin1Char('B'), QLatin1Char('N'), QLatin1Char('P')}) {
        const bool accepted = readToken(fields, letter, rec);
        if (letter == QLatin1Char('P'))
            hatPilot = accepted;
    }
    // A check-out code's validity rests on P alone. Example: "Abmeldung#P12" fails at M, but P is
    // accepted, so the record is valid.
    if (rec.isAbmeldung)
        valid = hatPilot;
    // Only a valid code without a B token gets its designation from SetModellbezeichnung.
    if (valid && rec.ModellBezeichnung.isEmpty())
        rec.SetModellbezeichnung();
    rec.isOk = valid;
    return valid;
}

bool ReadQrGelaende(const QStringList& fields, TQrGelaende& site) {
    // The site is reset first, so a refused text leaves the defaults. Fields past the sixth are
    // ignored, such as the empty seventh that a built site code's trailing ";" produces.
    site = TQrGelaende();
    if (fields.size() < kQrGelaendeFelder)
        return false;
    bool allEmpty = true;
    for (int i = 0; i < kQrGelaendeFelder; ++i) allEmpty = allEmpty && fields.at(i).isEmpty();
    if (allEmpty)
        return false;
    site.OrtsName = fields.at(0);
    site.Strasse = fields.at(1);
    site.Plz = fields.at(2);
    site.Ort = fields.at(3);
    site.Latitude = StrToCoord(fields.at(4));
    site.Longitude = StrToCoord(fields.at(5));
    return true;
}

bool ReadQrFtpZugang(const QStringList& fields, TFTPRec& rec, TQrGelaende& site, bool& hatGelaende) {
    rec.Init();
    hatGelaende = false;
    if (fields.size() < kQrFtpFelder)
        return false;
    rec.HostName = fields.at(0);
    rec.UserName = fields.at(1);
    rec.Password = fields.at(2);
    rec.Port = fields.at(3);
    rec.Dir = fields.at(4);
    // A guest day such as "0" is no valid date, so Gueltigkeit keeps the value Init gave it.
    const QDate tag = QDate::fromString(fields.at(5), QStringLiteral("dd.MM.yyyy"));
    if (tag.isValid())
        rec.Gueltigkeit = EncodeDateTime(tag);
    // Only "T" after trimming means FTPS; "t" or anything else reads as false.
    rec.UseFTPS = fields.at(6).trimmed() == QLatin1String("T");
    // Fields 7 to 12 are the site; the builder writes them empty when there is no site, and
    // ReadQrGelaende then reports none.
    hatGelaende = ReadQrGelaende(fields.mid(7, kQrGelaendeFelder), site);
    return true;
}

TQrPayload ParseQrText(const QString& text, int key) {
    TQrPayload payload;
    payload.Art = QrArtOf(text);
    switch (payload.Art) {
        case TQrArt::Unbekannt:
            break;
        case TQrArt::Abmeldung:
        case TQrArt::Modell:
        case TQrArt::Timer:
            payload.isOk = ReadQrModellCode(payload.Art, QrFields(text, payload.Art), payload.Modell);
            break;
        case TQrArt::Gelaende:
            payload.isOk = ReadQrGelaende(QrFields(text, payload.Art), payload.Gelaende);
            payload.HatGelaende = payload.isOk;
            break;
        case TQrArt::FtpZugang: {
            // The scrambled text is split only after unscrambling, because scrambling can produce
            // ";". Example: with key 13, "6" (54) becomes ";" (59). The prefix itself is never
            // scrambled.
            const QString rest = ScrambleText(text.mid(qstrlen(kQrPrefixFtpZugang)), key);
            payload.isOk =
                ReadQrFtpZugang(rest.split(QLatin1Char(';')), payload.Ftp, payload.Gelaende, payload.HatGelaende);
            break;
        }
    }
    return payload;
}

int QrScrambleKey() {
    const std::optional<int> key = Environment::QrKey();
    return key && *key >= 0 && *key <= kMaxScrambleKey ? *key : kDefaultScrambleKey;
}

QString ScrambleText(const QString& source, int key) {
    QString result = source;
    // Only the low five bits of the key count; for example, key 45 scrambles like 13, since 45 &
    // 31 = 13.
    const char16_t mask = static_cast<char16_t>(key & kMaxScrambleKey);
    for (QChar& unit : result)
        if (unit.unicode() > 31)
            unit = QChar(static_cast<char16_t>(unit.unicode() ^ mask));
    return result;
}

QString QrSemikolonMessage() {
    return TranslateText(
        QStringLiteral("Ein Feld enthält ein Semikolon (;), daraus kann kein lesbarer QR-Code erstellt werden."));
}

bool BuildGelaendeQrText(const TQrGelaende& fields, const QString& latitude, const QString& longitude, QString& text,
                         QString* error) {
    // Only the site name is trimmed; the other fields and the coordinate texts are written as
    // given.
    const QStringList values{fields.OrtsName.trimmed(), fields.Strasse, fields.Plz, fields.Ort, latitude, longitude};
    text.clear();
    if (anyContainsSemikolon(values)) {
        if (error)
            *error = QrSemikolonMessage();
        return false;
    }
    // Each value is followed by ";", so the text ends with ";" and reads back as seven fields, the
    // seventh empty.
    text = QLatin1String(kQrPrefixGelaende);
    for (const QString& value : values) text += value + QLatin1Char(';');
    return true;
}

bool BuildFtpQrText(const TFTPRec& rec, const QString& gastTag, const QStringList& gelaendeFelder, int key,
                    QString& text, QString* error) {
    QStringList values{rec.HostName,
                       rec.UserName,
                       rec.Password,
                       rec.Port,
                       rec.Dir,
                       gastTag,
                       rec.UseFTPS ? QStringLiteral("T") : QStringLiteral("F")};
    // value(i) gives an empty string for a missing index, so a shorter or empty list still yields
    // thirteen fields.
    for (int i = 0; i < kQrGelaendeFelder; ++i) values << gelaendeFelder.value(i);
    text.clear();
    if (anyContainsSemikolon(values)) {
        if (error)
            *error = QrSemikolonMessage();
        return false;
    }
    // The fields are joined without a trailing ";", and only the part after the unscrambled prefix
    // is scrambled.
    text = QLatin1String(kQrPrefixFtpZugang) + ScrambleText(values.join(QLatin1Char(';')), key);
    return true;
}
