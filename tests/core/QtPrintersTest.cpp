#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

// A failing check names the texts it compared, not their bytes.
TEST(QtPrintersTest, TextsArePrintedAsText) {
    EXPECT_EQ(::testing::PrintToString(QString::fromUtf8("Müller, Jürgen")), "\"Müller, Jürgen\"");
    EXPECT_EQ(::testing::PrintToString(QByteArray("abc")), "\"abc\"");
    EXPECT_EQ(::testing::PrintToString(QStringList{"a", "b"}), "{\"a\", \"b\"}");
}
