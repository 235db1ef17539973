/*
 * Checks that coordinates read with a comma or a point under a German and an English default
 * locale, and are written with a point and six decimals.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "core/CoordLib.h"

// Either separator reads on any platform setting; the text always has a point.
TEST(CoordLibTest, CoordinatesReadWithEitherSeparatorAndWriteWithAPoint) {
    // Holds the current default so it can be set back at the end for later tests.
    const QLocale old;
    for (const QLocale& locale : {QLocale(QLocale::German), QLocale(QLocale::English)}) {
        QLocale::setDefault(locale);
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_DOUBLE_EQ(StrToCoord(QStringLiteral("48,1234")), 48.1234);
        EXPECT_DOUBLE_EQ(StrToCoord(QStringLiteral("48.1234")), 48.1234);
        EXPECT_DOUBLE_EQ(StrToCoord(QStringLiteral("-7.5")), -7.5);
        EXPECT_EQ(StrToCoord(QString()), 0);
        EXPECT_EQ(StrToCoord(QStringLiteral("abc")), 0);
        EXPECT_EQ(CoordToStr(7.5), QStringLiteral("7.500000"));
        EXPECT_EQ(CoordToStr(-0.25), QStringLiteral("-0.250000"));
        // Written with six decimals, so 48.1234567 rounds to 48.123457.
        EXPECT_EQ(CoordToStr(48.1234567), QStringLiteral("48.123457"));
        // Zero is written as an empty text, and so is 1e-13.
        EXPECT_EQ(CoordToStr(0), QString());
        EXPECT_EQ(CoordToStr(1e-13), QString());
        EXPECT_DOUBLE_EQ(StrToCoord(CoordToStr(11.654321)), 11.654321);
    }
    QLocale::setDefault(old);
}
