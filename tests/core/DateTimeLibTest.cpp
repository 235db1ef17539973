/*
 * Checks the TDateTime helpers. A value counts days, with 0 at 1899-12-30 midnight. The tests
 * cover its stored text form with milliseconds, the German input forms, fixed-format printing, and
 * wall-clock behaviour across the Berlin spring-forward gap under a scoped time zone.
 */
#include <gtest/gtest.h>

#include "core/DateTimeLib.h"
#include "tests/common/ScopedTimeZone.h"

TEST(DateTimeLib, DayZeroAndRoundTrip) {
    EXPECT_EQ(DateTimeToDbText(0), QStringLiteral("1899-12-30 00:00:00.000"));
    // The round trip through the stored text keeps the milliseconds: 13:45:07.123 comes back as
    // .123.
    const TDateTime t = EncodeDateTime(QDate(2026, 5, 1), QTime(13, 45, 7, 123));
    EXPECT_EQ(DateTimeToDbText(t), QStringLiteral("2026-05-01 13:45:07.123"));
    TDateTime back = -1;
    ASSERT_TRUE(DbTextToDateTime(DateTimeToDbText(t), back));
    EXPECT_EQ(DateTimeToDbText(back), DateTimeToDbText(t));
    EXPECT_EQ(DateOf(t), QDate(2026, 5, 1));
    EXPECT_EQ(TimeOf(t), QTime(13, 45, 7, 123));
    // A date encoded without a time is midnight, which HasNoTimeOfDay accepts.
    EXPECT_TRUE(HasNoTimeOfDay(EncodeDateTime(QDate(2026, 5, 1))));
    EXPECT_FALSE(HasNoTimeOfDay(t));
}

TEST(DateTimeLib, ReadsStoredAndGermanForms) {
    struct Case {
        const char* text;
        bool german;
        bool ok;
        const char* stored;
    } cases[] = {
        {"2026-05-01", false, true, "2026-05-01 00:00:00.000"},
        {"2026-05-01 08:30:00", false, true, "2026-05-01 08:30:00.000"},
        {"garbage", false, false, ""},
        {"01.05.2026", true, true, "2026-05-01 00:00:00.000"},
        {"1.5.26", true, true, "2026-05-01 00:00:00.000"},
        {"31.05.26 17:05", true, true, "2026-05-31 17:05:00.000"},
        {"32.05.2026", true, false, ""},
        {"", true, false, ""},
    };
    for (const auto& c : cases) {
        TDateTime v = 0;
        // German forms accept one-digit days and months and two-digit years (1.5.26 gives
        // 2026-05-01); day 32 and empty text fail.
        const bool ok = c.german ? ParseGermanDateTime(QString::fromLatin1(c.text), v)
                                 : DbTextToDateTime(QString::fromLatin1(c.text), v);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok) {
            EXPECT_EQ(DateTimeToDbText(v), QString::fromLatin1(c.stored)) << c.text;
        }
    }
    const TDateTime t = EncodeDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    // FormatDateTime prints dd.MM.yyyy HH:mm:ss with leading zeros.
    EXPECT_EQ(FormatDateTime(t), QStringLiteral("02.01.2026 03:04:05"));
}

// 29 March 2026, 02:00 to 03:00 does not exist in Berlin: clocks jump from
// 02:00 to 03:00. A time stored there (typed in, or from a device in another
// zone) must still print, and spans across it count wall-clock time.
TEST(DateTimeLib, WallClockTimesInsideTheDaylightSavingGap) {
    // Switches the local zone for this scope only, so the gap falls on that date whatever zone the
    // machine uses.
    TScopedTimeZone berlin("Europe/Berlin");
    const TDateTime gap = EncodeDateTime(QDate(2026, 3, 29), QTime(2, 30, 15));
    EXPECT_EQ(DateTimeToQt(gap).toString(QStringLiteral("dd.MM.yy HH:mm:ss")), QStringLiteral("29.03.26 02:30:15"));
    EXPECT_EQ(FormatDateTimeAs(gap, QStringLiteral("dd.MM.yyyy HH:mm")), QStringLiteral("29.03.2026 02:30"));
    // Converting to QDateTime and back returns the same value, so a time in the skipped hour
    // survives.
    EXPECT_EQ(DateTimeFromQt(DateTimeToQt(gap)), gap);

    const TDateTime before = EncodeDateTime(QDate(2026, 3, 29), QTime(1, 50));
    // 01:50 to 02:30:15 counts as 40 min 15 s = 2415 s on the wall clock; the reverse order gives
    // the negative.
    EXPECT_EQ(SecondsBetween(before, gap), 40 * 60 + 15);
    EXPECT_EQ(SecondsBetween(gap, before), -(40 * 60 + 15));
    EXPECT_EQ(FormatElapsed(before, gap), QStringLiteral("00:40:15"));
    // A timed entry running over midnight shows the time of day it has run, as the label always did.
    EXPECT_EQ(FormatElapsed(EncodeDateTime(QDate(2026, 3, 28), QTime(23, 0)), EncodeDateTime(QDate(2026, 3, 30))),
              QStringLiteral("01:00:00"));
}
