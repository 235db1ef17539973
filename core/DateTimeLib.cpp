#include "core/DateTimeLib.h"

#include <cmath>
#include <cstdio>

namespace {
// 30 December 1899; constexpr, so globals elsewhere may convert dates while the program loads.
constexpr QDate kDayZero = QDate::fromJulianDay(2415019);
constexpr qint64 kMsPerDay = 86400000;

qint64 toMsecs(TDateTime value) {
    return std::llround(value * double(kMsPerDay));
}
}  // namespace

TDateTime EncodeDateTime(const QDate& date, const QTime& time) {
    const qint64 ms = kDayZero.daysTo(date) * kMsPerDay + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
    return double(ms) / double(kMsPerDay);
}

TDateTime DateTimeFromQt(const QDateTime& dt) {
    return EncodeDateTime(dt.date(), dt.time());
}

QDate DateOf(TDateTime value) {
    const qint64 ms = toMsecs(value);
    qint64 days = ms / kMsPerDay;
    if (ms % kMsPerDay < 0)
        --days;
    return kDayZero.addDays(days);
}

QTime TimeOf(TDateTime value) {
    qint64 rest = toMsecs(value) % kMsPerDay;
    if (rest < 0)
        rest += kMsPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(rest));
}

QDateTime DateTimeToQt(TDateTime value) {
    return QDateTime(DateOf(value), TimeOf(value), Qt::UTC);
}

bool HasNoTimeOfDay(TDateTime value) {
    return TimeOf(value).msecsSinceStartOfDay() == 0;
}

TDateTime Now() {
    return DateTimeFromQt(QDateTime::currentDateTime());
}
TDateTime Today() {
    return EncodeDateTime(QDate::currentDate());
}

QString DateTimeToDbText(TDateTime value) {
    // Formatted by hand, digit by digit: every stored and bound timestamp
    // passes here, and even snprintf costs a tenth of an imported line.
    const QDate d = DateOf(value);
    const int ms = TimeOf(value).msecsSinceStartOfDay();
    const int year = d.year();
    if (year < 0 || year > 9999) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, d.month(), d.day(), ms / 3600000,
                      ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
        return QString::fromLatin1(buf);
    }
    QString text(23, Qt::Uninitialized);
    QChar* out = text.data();
    const auto put = [&out](int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10) out[i] = QChar(u'0' + value % 10);
        out += digits;
    };
    const auto sep = [&out](char16_t c) { *out++ = QChar(c); };
    put(year, 4);
    sep(u'-');
    put(d.month(), 2);
    sep(u'-');
    put(d.day(), 2);
    sep(u' ');
    put(ms / 3600000, 2);
    sep(u':');
    put(ms / 60000 % 60, 2);
    sep(u':');
    put(ms / 1000 % 60, 2);
    sep(u'.');
    put(ms % 1000, 3);
    return text;
}

namespace {
// The digits at [from, from + count) as a number; -1 when one is not a digit.
int fixedDigits(QStringView s, int from, int count) {
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// Exactly the stored form "yyyy-MM-dd HH:mm:ss.zzz" (or the date alone),
// read by hand: every timestamp read from the logbook passes here, and the
// pattern parser costs more than reading the row. False for anything else,
// which the pattern parser then reads as before.
bool parseStoredForm(QStringView t, TDateTime& value) {
    if (t.size() != 10 && t.size() != 23)
        return false;
    const int y = fixedDigits(t, 0, 4), mo = fixedDigits(t, 5, 2), d = fixedDigits(t, 8, 2);
    if (y < 0 || mo < 0 || d < 0 || t[4] != u'-' || t[7] != u'-')
        return false;
    const QDate date(y, mo, d);
    QTime time(0, 0);
    if (t.size() == 23) {
        const int h = fixedDigits(t, 11, 2), mi = fixedDigits(t, 14, 2), sec = fixedDigits(t, 17, 2),
                  ms = fixedDigits(t, 20, 3);
        if ((t[10] != u' ' && t[10] != u'T') || t[13] != u':' || t[16] != u':' || t[19] != u'.' || h < 0 || mi < 0 ||
            sec < 0 || ms < 0)
            return false;
        time = QTime(h, mi, sec, ms);
    }
    if (!date.isValid() || !time.isValid())
        return false;
    value = EncodeDateTime(date, time);
    return true;
}
}  // namespace

bool DbTextToDateTime(const QString& text, TDateTime& value) {
    if (parseStoredForm(text, value))
        return true;
    const QString t = text.trimmed();
    const QDate date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return false;
    QTime time(0, 0);
    if (t.size() > 10) {
        const QString rest = t.mid(11);
        time = QTime::fromString(rest, QStringLiteral("HH:mm:ss.zzz"));
        if (!time.isValid())
            time = QTime::fromString(rest, QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(rest, QStringLiteral("HH:mm"));
        if (!time.isValid() || (t.at(10) != QLatin1Char(' ') && t.at(10) != QLatin1Char('T')))
            return false;
    }
    value = EncodeDateTime(date, time);
    return true;
}

QString DateToDbText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString FormatDate(TDateTime value) {
    return DateOf(value).toString(QStringLiteral("dd.MM.yyyy"));
}
QString FormatTime(TDateTime value) {
    return TimeOf(value).toString(QStringLiteral("HH:mm:ss"));
}
QString FormatDateTime(TDateTime value) {
    return FormatDate(value) + QLatin1Char(' ') + FormatTime(value);
}

QString FormatDateTimeAs(TDateTime value, const QString& pattern) {
    return DateTimeToQt(value).toString(pattern);
}

qint64 SecondsBetween(TDateTime from, TDateTime to) {
    return (toMsecs(to) - toMsecs(from)) / 1000;
}

QString FormatElapsed(TDateTime from, TDateTime to) {
    const qint64 seconds = qAbs(SecondsBetween(from, to)) % 86400;
    return QTime::fromMSecsSinceStartOfDay(int(seconds * 1000)).toString(QStringLiteral("HH:mm:ss"));
}

namespace {
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// minDigits to maxDigits digits at pos; false when fewer, or when yet another digit follows.
bool readNumber(QStringView s, qsizetype& pos, int minDigits, int maxDigits, int& out) {
    out = 0;
    int digits = 0;
    for (; pos < s.size() && digits < maxDigits && isAsciiDigit(s[pos]); ++pos, ++digits)
        out = out * 10 + (s[pos].unicode() - '0');
    return digits >= minDigits && (pos == s.size() || !s[pos].isDigit());
}

bool readChar(QStringView s, qsizetype& pos, char c) {
    if (pos >= s.size() || s[pos] != QLatin1Char(c))
        return false;
    ++pos;
    return true;
}

// "d.M.yyyy", alone or with one blank and "HH:mm" or "HH:mm:ss": the form
// of every exchange file line, read by hand because Qt's pattern parser
// costs more per imported line than storing the line. False for any other
// text, which the pattern parser then reads as before.
bool parseCommonGermanForm(QStringView t, TDateTime& value) {
    qsizetype pos = 0;
    int d = 0, m = 0, y = 0, hh = 0, mm = 0, ss = 0;
    if (!readNumber(t, pos, 1, 2, d) || !readChar(t, pos, '.') || !readNumber(t, pos, 1, 2, m) ||
        !readChar(t, pos, '.') || !readNumber(t, pos, 4, 4, y))
        return false;
    if (pos < t.size()) {
        if (!readChar(t, pos, ' ') || !readNumber(t, pos, 2, 2, hh) || !readChar(t, pos, ':') ||
            !readNumber(t, pos, 2, 2, mm))
            return false;
        if (pos < t.size() && (!readChar(t, pos, ':') || !readNumber(t, pos, 2, 2, ss) || pos != t.size()))
            return false;
    }
    const QDate date(y, m, d);
    const QTime time(hh, mm, ss);
    if (!date.isValid() || !time.isValid())
        return false;
    value = EncodeDateTime(date, time);
    return true;
}
}  // namespace

bool ParseGermanDateTime(const QString& text, TDateTime& value) {
    const QString t = text.trimmed();
    if (parseCommonGermanForm(t, value))
        return true;
    const QString datePart = t.section(QLatin1Char(' '), 0, 0);
    const QString timePart = t.section(QLatin1Char(' '), 1).trimmed();
    QDate date = QDate::fromString(datePart, QStringLiteral("d.M.yyyy"));
    if (!date.isValid()) {
        date = QDate::fromString(datePart, QStringLiteral("d.M.yy"));
        // Two-digit years mean this century, not the 1900s Qt assumes.
        if (date.isValid() && date.year() < 2000)
            date = date.addYears(100);
    }
    if (!date.isValid())
        return false;
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        time = QTime::fromString(timePart, QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(timePart, QStringLiteral("HH:mm"));
        if (!time.isValid())
            return false;
    }
    value = EncodeDateTime(date, time);
    return true;
}
