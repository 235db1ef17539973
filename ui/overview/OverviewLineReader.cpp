/*
 * Reads pages of overview rows around an anchor row straight from tbVantrelo, in the list's order:
 * site ascending, start descending, then pilot and ID. A read walks ranges that the index can
 * serve from their beginning: the rest of the anchor's start, the rest of its site within the
 * period, then one site after another found by NextSite, until count rows are held. fStatement
 * supplies the period bounds and extra conditions with their values. fLastError holds the text of
 * the last failed query, and the bool results tell whether every query succeeded.
 */
#include "ui/overview/OverviewLineReader.h"

#include <QDate>
#include <algorithm>

#include "core/SqliteDb.h"
#include "core/VantreloEintrag.h"

namespace {

// The keys of the list's order as the index holds them: a line without a
// site or pilot sorts as one with a blank one.
const QLatin1String kSite("ifnull(Aufstiegsort,'')");
const QLatin1String kPilot("ifnull(PilotenName,'')");

// The shown columns and the keys; never the signature.
const QLatin1String kColumns(
    "select ID, Start, Ende, PilotenName, Modellbezeichnung, Aufstiegsort, SteuererID, istFlugleiter, "
    "ifnull(Aufstiegsort,''), ifnull(PilotenName,'') from tbVantrelo ");

// The shown texts of a start or end as SQLite's strftime gives them.
struct TShownTimes {
    QString zeit;  // "HH:MM"
    QString tag;   // "dd.mm.yyyy"
};

// Checks exactly count characters, each an ASCII 0 to 9; the upper bound rejects other Unicode
// digits that isDigit accepts. The caller's length checks keep the range inside the text.
bool digitsAt(const QString& text, int from, int count, int& value) {
    value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        if (!c.isDigit() || c.unicode() > '9')
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    return true;
}

// The stored form "yyyy-MM-dd HH:mm[:ss[.zzz]]" of a real day and time,
// which strftime shows unchanged. Anything else (another form, a zone, a
// day SQLite would carry into the next month) is left to SQLite itself.
bool shownFromStoredForm(const QVariant& value, TShownTimes& shown) {
    // Only text takes this path; numbers and other stored types are shown by SQLite.
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    const int n = int(text.size());
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    if (n < 16 || !digitsAt(text, 0, 4, y) || text.at(4) != QLatin1Char('-') || !digitsAt(text, 5, 2, mo) ||
        text.at(7) != QLatin1Char('-') || !digitsAt(text, 8, 2, d) ||
        (text.at(10) != QLatin1Char(' ') && text.at(10) != QLatin1Char('T')) || !digitsAt(text, 11, 2, h) ||
        text.at(13) != QLatin1Char(':') || !digitsAt(text, 14, 2, mi))
        return false;
    // The accepted lengths are 16 (no seconds), 19 (seconds) and 23 (milliseconds); a length such
    // as 17, 20 or 26 goes to SQLite.
    if (n != 16 && !(n >= 19 && text.at(16) == QLatin1Char(':') && digitsAt(text, 17, 2, sec) &&
                     (n == 19 || (n == 23 && text.at(19) == QLatin1Char('.') && digitsAt(text, 20, 3, ms)))))
        return false;
    // QDate rejects a day past its month's end, which SQLite would carry over.
    if (!QDate(y, mo, d).isValid() || h > 23 || mi > 59 || sec > 59)
        return false;
    shown.zeit = text.mid(11, 5);
    // dd.mm.yyyy is rebuilt from the yyyy-MM-dd characters, as strftime would give it.
    shown.tag = text.mid(8, 2) + QLatin1Char('.') + text.mid(5, 2) + QLatin1Char('.') + text.mid(0, 4);
    return true;
}

TShownTimes shownTimes(TSqlDatabase& db, const QVariant& value) {
    TShownTimes shown;
    // A null value gives empty texts; a value in the stored form needs no query.
    if (value.isNull() || shownFromStoredForm(value, shown))
        return shown;
    // Any other value costs one strftime query; without a result row both texts stay empty.
    TSqlQuery query(db, QStringLiteral("select strftime('%H:%M', ?1), strftime('%d.%m.%Y', ?1)"));
    query.bind(1, value);
    if (query.next()) {
        shown.zeit = query.value(0).toString();
        shown.tag = query.value(1).toString();
    }
    return shown;
}

TOverviewRow rowOf(TSqlDatabase& db, const TSqlQuery& query) {
    TOverviewRow row;
    // The column indexes follow kColumns: 0 to 7 are the shown columns, 8 and 9 the site and pilot
    // keys.
    row.id = query.value(0).toInt();
    const TShownTimes start = shownTimes(db, query.value(1));
    row.startZeit = start.zeit;
    row.endZeit = shownTimes(db, query.value(2)).zeit;
    row.pilotenName = query.value(3).toString();
    row.modellbezeichnung = query.value(4).toString();
    row.aufstiegsort = query.value(5).toString();
    // The header tag is the start's day, a space, and the site.
    row.tag = start.tag + QLatin1Char(' ') + row.aufstiegsort;
    row.steuererId = query.value(6).toInt();
    row.istFlugleiter = VariantToBool(query.value(7));
    // Open or not is judged on the raw start and end, not on their shown texts.
    row.istOffen = IstOffenesEnde(VariantToDateTime(query.value(1)), VariantToDateTime(query.value(2)));
    row.siteKey = query.value(8);
    // The keys keep their raw stored values, so a later read compares them in SQL exactly as the
    // index holds them.
    row.startKey = query.value(1);
    row.pilotKey = query.value(9);
    return row;
}

// "order by" the list's order, or its reverse (up), from the column given on.
QString orderFrom(int column, bool up) {
    // up flips every direction. column drops leading keys: 1 starts at Start when the site is
    // fixed by equality, and 2 starts at the pilot when the start is fixed as well.
    const QString asc = up ? QStringLiteral(" desc") : QString();
    const QString desc = up ? QString() : QStringLiteral(" desc");
    const QStringList keys = {kSite + asc, QStringLiteral("Start") + desc, kPilot + asc, QStringLiteral("ID") + asc};
    return QStringLiteral(" order by ") + keys.mid(column).join(QStringLiteral(", "));
}

}  // namespace

bool TOverviewLineReader::Run(const QString& starts, const QVariantList& startValues, const QString& conditions,
                              const QVariantList& values, int count, QList<TOverviewRow>& lines) {
    // A full page runs no query. Otherwise the limit is what is missing; for example count 50 with
    // 20 held gives limit 30.
    if (lines.size() >= count)
        return true;
    TSqlQuery query(fDb, kColumns + QStringLiteral("where ") + starts + fStatement.conditions + conditions +
                             QStringLiteral(" limit %1").arg(count - lines.size()));
    // Values are bound in the order their placeholders appear in the text: the start bounds, the
    // statement's conditions, then this call's conditions.
    int i = 1;
    for (const QVariant& value : startValues) query.bind(i++, value);
    for (const QVariant& value : fStatement.values) query.bind(i++, value);
    for (const QVariant& value : values) query.bind(i++, value);
    while (query.next()) lines << rowOf(fDb, query);
    if (!query.isValid() || !query.ok()) {
        fLastError = query.errorText();
        return false;
    }
    return true;
}

bool TOverviewLineReader::NextSite(const QVariant* site, bool up, QVariant& next) {
    QString sql = QStringLiteral("select ") + kSite + QStringLiteral(" from tbVantrelo");
    // Without a site the first site in order is read (the last, when up); with one, the next site
    // strictly beyond it.
    if (site)
        sql += QStringLiteral(" where ") + kSite + (up ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
    TSqlQuery query(fDb, sql + QStringLiteral(" order by ") + kSite + (up ? QStringLiteral(" desc") : QString()) +
                             QStringLiteral(" limit 1"));
    if (site)
        query.bind(1, *site);
    if (query.next()) {
        next = query.value(0);
        return true;
    }
    // false with fLastError still empty means there is no further site.
    if (!query.isValid() || !query.ok())
        fLastError = query.errorText();
    return false;
}

bool TOverviewLineReader::ReadDown(const TOverviewRow* after, bool inclusive, int count, QList<TOverviewRow>& lines) {
    return Read(after, false, inclusive, count, lines);
}

bool TOverviewLineReader::ReadUp(const TOverviewRow* before, int count, QList<TOverviewRow>& lines) {
    if (!Read(before, true, false, count, lines))
        return false;
    // The read runs against the list's order and is reversed here, so lines come in list order and
    // end next to the anchor.
    std::reverse(lines.begin(), lines.end());
    return true;
}

// The rest of the anchor's start, the rest of its site, then site after
// site: each a range of the index read from its beginning, in the list's
// order or (up) against it.
bool TOverviewLineReader::Read(const TOverviewRow* anchor, bool up, bool inclusive, int count,
                               QList<TOverviewRow>& lines) {
    lines.clear();
    fLastError.clear();
    const QString inSite = QStringLiteral(" and ") + kSite + QStringLiteral(" = ?");
    const QString period = QStringLiteral("(Start >= ?) and (Start < ?)");
    const QVariantList bounds = {fStatement.von, fStatement.bis};
    QVariant site;
    if (anchor) {
        site = anchor->siteKey;
        // Within the anchor's start and site, the row comparison on (pilot, ID) takes the rows
        // after the anchor, or the anchor too when inclusive; up takes the rows strictly before
        // it.
        const QString beyond = up ? QStringLiteral(", ID) < (?, ?)")
                                  : (inclusive ? QStringLiteral(", ID) >= (?, ?)") : QStringLiteral(", ID) > (?, ?)"));
        // The rest of the site's starts, bounded by the period's end that lies that way.
        const QString rest =
            up ? QStringLiteral("(Start > ?) and (Start < ?)") : QStringLiteral("(Start < ?) and (Start >= ?)");
        // Binds the anchor's start, the statement's values, then site, pilot key and id, matching
        // their placeholders in the text.
        if (!Run(QStringLiteral("(Start = ?)"), {anchor->startKey},
                 inSite + QStringLiteral(" and (") + kPilot + beyond + orderFrom(2, up),
                 {site, anchor->pilotKey, anchor->id}, count, lines) ||
            !Run(rest, {anchor->startKey, up ? fStatement.bis : fStatement.von}, inSite + orderFrom(1, up), {site},
                 count, lines))
            return false;
    } else {
        // A table with no site at all gives an empty page, a success unless the query failed.
        if (!NextSite(nullptr, up, site))
            return fLastError.isEmpty();
        if (!Run(period, bounds, inSite + orderFrom(1, up), {site}, count, lines))
            return false;
    }
    QVariant next;
    // Further sites are each read over the whole period until count is reached or no site is left.
    while (lines.size() < count && NextSite(&site, up, next)) {
        site = next;
        if (!Run(period, bounds, inSite + orderFrom(1, up), {site}, count, lines))
            return false;
    }
    return fLastError.isEmpty();
}

bool TOverviewLineReader::ReadLine(qint64 id, TOverviewRow& line, bool& found) {
    QList<TOverviewRow> lines;
    fLastError.clear();
    // Only finds the id inside the period and the statement's conditions. A line outside them sets
    // found to false but still returns true.
    if (!Run(QStringLiteral("(Start >= ?) and (Start < ?)"), {fStatement.von, fStatement.bis},
             QStringLiteral(" and ID = ?"), {id}, 1, lines))
        return false;
    found = !lines.isEmpty();
    if (found)
        line = lines.first();
    return true;
}
