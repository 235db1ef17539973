#include "DateTimeLib.h"

#include <cmath>
#include <cstdio>

namespace {
// 30 December 1899; constexpr, so globals elsewhere may convert dates while the program loads.
constexpr QDate kDayZero = QDate::fromJulianDay(2415019);
constexpr qint64 kMsPerDay = 86400000;

qint64 toMsecs(TDateTime value) { return std::llround(value * double(kMsPerDay)); }
}

TDateTime EncodeDateTime(const QDate& date, const QTime& time) {
    const qint64 ms = kDayZero.daysTo(date) * kMsPerDay + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
    return double(ms) / double(kMsPerDay);
}

TDateTime DateTimeFromQt(const QDateTime& dt) { return EncodeDateTime(dt.date(), dt.time()); }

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

QDateTime DateTimeToQt(TDateTime value) { return QDateTime(DateOf(value), TimeOf(value)); }

bool HasNoTimeOfDay(TDateTime value) { return TimeOf(value).msecsSinceStartOfDay() == 0; }

TDateTime Now() { return DateTimeFromQt(QDateTime::currentDateTime()); }
TDateTime Today() { return EncodeDateTime(QDate::currentDate()); }

QString DateTimeToDbText(TDateTime value) {
    // Formatted by hand: every stored and bound timestamp passes here, and
    // Qt's pattern formatter costs more than the insert it feeds.
    const QDate d = DateOf(value);
    const int ms = TimeOf(value).msecsSinceStartOfDay();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(), d.month(), d.day(),
                  ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    return QString::fromLatin1(buf);
}

bool DbTextToDateTime(const QString& text, TDateTime& value) {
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

QString DateToDbText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString FormatDate(TDateTime value) { return DateOf(value).toString(QStringLiteral("dd.MM.yyyy")); }
QString FormatTime(TDateTime value) { return TimeOf(value).toString(QStringLiteral("HH:mm:ss")); }
QString FormatDateTime(TDateTime value) { return FormatDate(value) + QLatin1Char(' ') + FormatTime(value); }

bool ParseGermanDateTime(const QString& text, TDateTime& value) {
    const QString t = text.trimmed();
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
