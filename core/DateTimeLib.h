#pragma once
// Date-times are day counts from 30 December 1899, 00:00 local time, with
// the time of day as the fraction. Every conversion goes through here, in
// whole milliseconds and without any time zone, so that a value read back
// is the value written.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

using TDateTime = double;

// The day count of a calendar date and time of day.
TDateTime EncodeDateTime(const QDate& date, const QTime& time = QTime(0, 0));
TDateTime DateTimeFromQt(const QDateTime& dt);
// The wall-clock value as a QDateTime without a time zone (UTC, which has
// no daylight-saving gaps): a local QDateTime of a time inside the spring
// gap is invalid and prints as nothing. For printing and wall-clock spans
// only; it is no instant.
QDateTime DateTimeToQt(TDateTime value);
QDate DateOf(TDateTime value);
QTime TimeOf(TDateTime value);
// True when the value has no time of day (whole days, e.g. an open entry's end 0).
bool HasNoTimeOfDay(TDateTime value);
// Local now and today (midnight).
TDateTime Now();
TDateTime Today();

// The stored form of a timestamp: "yyyy-MM-dd HH:mm:ss.zzz" in local time;
// day 0 is "1899-12-30 00:00:00.000". SQLite's date(), time() and
// strftime() read this form, and a bound parameter in the same form
// compares equal to the stored value.
QString DateTimeToDbText(TDateTime value);
// Reads the stored form (also without milliseconds, or a date alone);
// false when the text is not a timestamp.
bool DbTextToDateTime(const QString& text, TDateTime& value);
// The "yyyy-mm-dd" text of a date, as statements bind their date filters.
QString DateToDbText(const QDate& date);

// The German display forms used everywhere, whatever the machine's locale,
// so that files move between installations.
QString FormatDate(TDateTime value);      // "dd.MM.yyyy"
QString FormatTime(TDateTime value);      // "HH:mm:ss"
QString FormatDateTime(TDateTime value);  // "dd.MM.yyyy HH:mm:ss"
// Reads "dd.MM.yyyy" and "dd.MM.yy" (with an optional " HH:mm[:ss]"); false when unreadable.
bool ParseGermanDateTime(const QString& text, TDateTime& value);
// The value in a QDateTime pattern of dates and times ("dd.MM.yy HH:mm"),
// as the wall clock read it; never empty for a valid day.
QString FormatDateTimeAs(TDateTime value, const QString& pattern);
// Whole seconds from one wall-clock value to another (negative when to lies
// before from); a daylight-saving switch between them does not count.
qint64 SecondsBetween(TDateTime from, TDateTime to);
// The running time of a timed entry, "HH:mm:ss": the span between the two
// values whichever comes first, its hours wrapping after 23.
QString FormatElapsed(TDateTime from, TDateTime to);
