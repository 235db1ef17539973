/*
 * Turns raw LIST output or SFTP long names into entries, and decides which server names may be
 * used and which mark an unfinished upload. ParseFtpListing splits the bytes into lines and tries
 * the Unix pattern before the DOS one. The helpers in the unnamed namespace convert the fields,
 * and each entry must pass IsSafeRemoteName to be kept. Times end in local time through toLocal,
 * whichever zone the listing used.
 */
#include "exchange/FtpListing.h"

#include <QRegularExpression>
#include <QStringList>

// Refuses on the first slash, backslash or control character; names such as "..." or ones with
// blanks pass.
bool IsSafeRemoteName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

namespace {

const QLatin1String UploadTempSuffix(".part");

}  // namespace

QString UploadTempName(const QString& name) {
    return QLatin1Char('.') + name + UploadTempSuffix;
}

// The length test needs at least one character between the leading dot and the suffix: ".a.part"
// (7 characters) counts, ".part" and "..part" do not.
bool IsUploadTempName(const QString& name) {
    return name.size() > UploadTempSuffix.size() + 1 && name.startsWith(QLatin1Char('.')) &&
           name.endsWith(UploadTempSuffix);
}

namespace {

// Takes a time read in the listing's zone into local time.
QDateTime toLocal(const QDate& date, const QTime& time, bool timesInUtc) {
    // A field the patterns matched but that names no real day or time ("31" in a 30-day month)
    // leaves Modified invalid.
    if (!date.isValid() || !time.isValid())
        return {};
    const QDateTime dt(date, time, timesInUtc ? Qt::UTC : Qt::LocalTime);
    return dt.toLocalTime();
}

qint64 sizeOf(const QString& digits) {
    bool ok = false;
    const qint64 size = digits.toLongLong(&ok);
    return ok ? size : -1;
}

int monthNumber(const QString& abbreviation) {
    static const QStringList months = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    // An unknown abbreviation gives indexOf -1 and so 0, which unixTime treats as unreadable.
    return months.indexOf(abbreviation.toLower()) + 1;
}

// "Mon dd HH:mm" (within the last half year, year left out) or "Mon dd  yyyy".
QDateTime unixTime(const QString& mon, const QString& day, const QString& yearOrTime, bool timesInUtc,
                   const QDateTime& now) {
    const int month = monthNumber(mon);
    if (month == 0)
        return {};
    // The year comes from today in the listing's zone. A date more than one day past today moves
    // back a year, so an entry of late December read early in January lands in the year before.
    const QDateTime nowInZone = timesInUtc ? now.toUTC() : now.toLocalTime();
    if (yearOrTime.contains(u':')) {
        const QTime time = QTime::fromString(yearOrTime, "H:mm");
        QDate date(nowInZone.date().year(), month, day.toInt());
        // A date ahead of now belongs to last year.
        if (date.isValid() && date > nowInZone.date().addDays(1))
            date = QDate(date.year() - 1, month, day.toInt());
        return toLocal(date, time, timesInUtc);
    }
    return toLocal(QDate(yearOrTime.toInt(), month, day.toInt()), QTime(0, 0), timesInUtc);
}

QDateTime dosTime(const QStringList& c, bool timesInUtc) {
    int year = c[3].toInt();
    // Two-digit years pivot at 70: "23" becomes 2023, "85" becomes 1985.
    if (c[3].size() == 2)
        year += year < 70 ? 2000 : 1900;
    int hour = c[4].toInt();
    const QString half = c[6].toUpper();
    // 12-hour clock: 3 PM gives 15, 12 AM gives 0, 12 PM stays 12; without AM or PM the hour
    // stands as read.
    if (half == QLatin1String("PM") && hour < 12)
        hour += 12;
    if (half == QLatin1String("AM") && hour == 12)
        hour = 0;
    // Index 0 of c is the whole match, so 1 is the month and 2 the day.
    return toLocal(QDate(year, c[1].toInt(), c[2].toInt()), QTime(hour, c[5].toInt()), timesInUtc);
}

}  // namespace

QList<TFtpListEntry> ParseFtpListing(const QByteArray& listing, bool timesInUtc, const QDateTime& now) {
    // Type and mode, links, owner, group, size, month, day, time or year, one
    // blank, then the name to the end of the line (blanks included).
    static const QRegularExpression unixLine(
        R"(^([-dlbcps])\S*\s+\d+\s+\S+\s+(?:\S+\s+)?(\d+)\s+([A-Za-z]{3})\s+(\d{1,2})\s+(\d{1,2}:\d{2}|\d{4}) (.*)$)");
    static const QRegularExpression dosLine(
        R"(^(\d{2})-(\d{2})-(\d{2}|\d{4})\s+(\d{1,2}):(\d{2})\s*([AaPp][Mm])?\s+(<DIR>|\d+)\s+(.*)$)");

    QList<TFtpListEntry> entries;
    // A CRLF ending is cut so that no name keeps a carriage return; lines such as a leading
    // "total" match neither pattern and are dropped.
    for (QByteArray raw : listing.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        TFtpListEntry entry;
        if (const auto m = unixLine.match(line); m.hasMatch()) {
            const QString type = m.captured(1);
            if (type != QLatin1String("-") && type != QLatin1String("d"))
                continue;
            entry.IsDir = type == QLatin1String("d");
            // The name is everything after the single blank, so leading and inner blanks survive.
            entry.Name = m.captured(6);
            entry.Size = sizeOf(m.captured(2));
            entry.Modified = unixTime(m.captured(3), m.captured(4), m.captured(5), timesInUtc, now);
        } else if (const auto d = dosLine.match(line); d.hasMatch()) {
            entry.IsDir = d.captured(7) == QLatin1String("<DIR>");
            entry.Size = entry.IsDir ? -1 : sizeOf(d.captured(7));
            entry.Name = d.captured(8);
            entry.Modified = dosTime(d.capturedTexts(), timesInUtc);
        } else {
            continue;
        }
        if (IsSafeRemoteName(entry.Name))
            entries.append(entry);
    }
    return entries;
}
