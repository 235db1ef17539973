#include <gtest/gtest.h>

#include <QStringEncoder>

#include "core/IniFile.h"
#include "tests/common/TestSupport.h"

class IniFileTest : public TempDirTest {};

TEST_F(IniFileTest, WritesThroughInTheFileFormAndReadsBack) {
    TIniFile ini(path("Vantrelo.ini"));
    ASSERT_TRUE(ini.WriteBool("Global", "FirstRun", false));
    ASSERT_TRUE(ini.WriteInteger("Global", "LastPilot", 7));
    ASSERT_TRUE(ini.WriteString("ExportSettings", "EmailAn", "a@b.de"));
    ASSERT_TRUE(ini.WriteBool("Global", "FirstRun", true));
    EXPECT_EQ(readFile(path("Vantrelo.ini")),
              QByteArray("[Global]\r\nFirstRun=1\r\nLastPilot=7\r\n\r\n[ExportSettings]\r\nEmailAn=a@b.de\r\n\r\n"));
    TIniFile again(path("Vantrelo.ini"));
    EXPECT_EQ(again.ReadInteger("global", "lastpilot", -1), 7);
    EXPECT_TRUE(again.ReadBool("Global", "FirstRun", false));
    EXPECT_EQ(again.ReadString("ExportSettings", "EmailAn", ""), QStringLiteral("a@b.de"));
}

TEST_F(IniFileTest, GarbledValuesReadAsDefaults) {
    writeFile(path("Vantrelo.ini"),
              "garbage line\r\n[Global]\r\nLastPilot=abc\r\nno equals sign\r\nShowTimerMode=2\r\n=x\r\n[Broken\r\n");
    TIniFile ini(path("Vantrelo.ini"));
    EXPECT_EQ(ini.ReadInteger("Global", "LastPilot", -1), -1);
    EXPECT_TRUE(ini.ReadBool("Global", "ShowTimerMode", false));
    EXPECT_TRUE(ini.ReadBool("Global", "LastAuswahlExpanded", true));
    EXPECT_EQ(ini.ReadString("Global", "Missing", "d"), QStringLiteral("d"));
}

TEST_F(IniFileTest, UnwritableFileReportsFailure) {
    QDir().mkdir(path("Vantrelo.ini"));  // a folder in its place
    TIniFile ini(path("Vantrelo.ini"));
    EXPECT_FALSE(ini.WriteBool("Global", "FirstRun", false));
    EXPECT_FALSE(ini.UpdateFile());
}

// Editors save the file in the forms they like; a byte-order mark tells
// which, and without one the bytes are UTF-8 or windows-1252.
TEST_F(IniFileTest, ReadsEveryEncodingAnEditorMayHaveSaved) {
    const QString text = QString::fromUtf8("[Global]\r\nLtEintragModellBez=Fläche\r\n");
    const QByteArray forms[] = {
        text.toUtf8(),
        QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
        QStringEncoder(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom).encode(text),
        QStringEncoder(QStringConverter::Utf16BE, QStringEncoder::Flag::WriteBom).encode(text),
        QStringEncoder("windows-1252").encode(text),
    };
    for (const QByteArray& bytes : forms) {
        writeFile(path("Vantrelo.ini"), bytes);
        EXPECT_EQ(TIniFile(path("Vantrelo.ini")).ReadString("global", "LTEINTRAGMODELLBEZ", ""),
                  QString::fromUtf8("Fläche"))
            << bytes.toHex().toStdString();
    }
}
