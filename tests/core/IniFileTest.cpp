#include <gtest/gtest.h>
#include <sys/stat.h>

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

// A start or a batch run that changes no setting leaves the file alone: no
// new file takes its place. A changed value is written, and so is a value
// that a refused write still owes the file.
TEST_F(IniFileTest, OnlyAChangedOrOwedValueIsWritten) {
    const QString file = path("Vantrelo.ini");
    const auto inode = [&file] {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    TIniFile ini(file);
    ASSERT_TRUE(ini.WriteBool("Global", "FirstRun", false));
    const ino_t written = inode();
    ASSERT_NE(written, ino_t(0));
    // Each checked on its own: a file system may give a freed inode to the
    // next new file, so two replacements in a row can end on the same one.
    EXPECT_TRUE(ini.WriteBool("global", "firstrun", false));
    EXPECT_EQ(inode(), written) << "an unchanged value replaced the file";
    EXPECT_TRUE(TIniFile(file).WriteString("Global", "FirstRun", "0"));
    EXPECT_EQ(inode(), written) << "an unchanged value replaced the file";

    ASSERT_TRUE(ini.WriteInteger("Global", "LastPilot", 7));
    EXPECT_EQ(readFile(file), QByteArray("[Global]\r\nFirstRun=0\r\nLastPilot=7\r\n\r\n"));
    // Keys compare without regard to case, values never: a server folder
    // changed from /Daten to /daten came back after a restart.
    ASSERT_TRUE(ini.WriteString("Global", "Ordner", "/Daten"));
    ASSERT_TRUE(ini.WriteString("global", "ordner", "/daten"));
    EXPECT_EQ(TIniFile(file).ReadString("Global", "Ordner", ""), QStringLiteral("/daten"));

    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));  // refuses the next write
    EXPECT_FALSE(ini.WriteInteger("Global", "LastPilot", 8));
    ASSERT_TRUE(QDir().rmdir(file));
    EXPECT_TRUE(ini.WriteInteger("Global", "LastPilot", 8));
    EXPECT_EQ(readFile(file), QByteArray("[Global]\r\nFirstRun=0\r\nLastPilot=8\r\nOrdner=/daten\r\n\r\n"));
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
