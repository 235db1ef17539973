/*
 * Checks that gtest's PrintToString shows Qt strings, byte arrays, string lists, dates, times,
 * date-times, date pairs and the program's enums as readable text, so a failing check names its
 * values. Each case pairs the printed text with the text it must equal.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <utility>

#include "core/StatisticsTables.h"
#include "lang/SprachenBasisLib.h"

// A failing check names the values it compared, not their bytes.
TEST(QtPrintersTest, ValuesArePrintedAsTheyRead) {
    // Expected forms: an invalid QDate prints as '(no date)', a UTC date-time ends in Z, a local
    // one ends in ' local', and both enums print as their integer value.
    const struct {
        std::string printed;
        std::string expected;
    } cases[] = {
        {::testing::PrintToString(QString::fromUtf8("Müller, Jürgen")), "\"Müller, Jürgen\""},
        {::testing::PrintToString(QByteArray("abc")), "\"abc\""},
        {::testing::PrintToString(QStringList{"a", "b"}), "{\"a\", \"b\"}"},
        {::testing::PrintToString(QDate(2024, 12, 31)), "2024-12-31"},
        {::testing::PrintToString(QDate()), "(no date)"},
        {::testing::PrintToString(QTime(23, 59, 30, 500)), "23:59:30.500"},
        {::testing::PrintToString(QDateTime(QDate(2026, 3, 29), QTime(3, 30), Qt::UTC)), "2026-03-29T03:30:00.000Z"},
        {::testing::PrintToString(QDateTime(QDate(2026, 3, 29), QTime(3, 30))), "2026-03-29T03:30:00.000 local"},
        {::testing::PrintToString(std::pair(QDate(2024, 1, 1), QDate(2024, 12, 31))), "(2024-01-01, 2024-12-31)"},
        {::testing::PrintToString(TStatisticsGrouping::Stunde), "2"},
        {::testing::PrintToString(TAppLanguage::en), std::to_string(int(TAppLanguage::en))},
    };
    // EXPECT rather than ASSERT, so every wrong case is reported, not only the first.
    for (const auto& c : cases) EXPECT_EQ(c.printed, c.expected);
}
