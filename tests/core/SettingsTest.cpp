#include <gtest/gtest.h>

#include "core/IniFile.h"
#include "core/Settings.h"
#include "tests/common/TestSupport.h"

class SettingsTest : public TempDirTest {};

// A start without a database loads nothing: every cached key holds the zero
// of its type, not its default. The keys read on request come from the
// file all the same, and a value held for the session is not written.
TEST_F(SettingsTest, CachedKeysHoldZeroUntilLoadedAndAHeldValueStaysInMemory) {
    const QByteArray ini = "[Global]\r\nLastPilot=4\r\nFirstRun=0\r\n\r\n[ExportSettings]\r\nPDF=1\r\n\r\n";
    writeFile(path("Vantrelo.ini"), ini);
    TSettings settings(path("Vantrelo.ini"));
    EXPECT_EQ(settings.Integer(TIniKey::LastPilot), 0);
    EXPECT_FALSE(settings.Bool(TIniKey::LastAuswahlExpanded));
    EXPECT_EQ(settings.Text(TIniKey::LtEintragModellCodes), QString());
    EXPECT_FALSE(settings.Bool(TIniKey::FirstRun));
    EXPECT_TRUE(settings.Bool(TIniKey::ExportPDF));
    EXPECT_TRUE(settings.Bool(TIniKey::ExportXML)) << "its default";

    settings.Load();
    EXPECT_EQ(settings.Integer(TIniKey::LastPilot), 4);
    EXPECT_TRUE(settings.Bool(TIniKey::LastAuswahlExpanded));
    EXPECT_EQ(settings.Text(TIniKey::LtEintragModellCodes), QStringLiteral("0"));

    settings.Hold(TIniKey::LastPilot, 9);
    EXPECT_EQ(settings.Integer(TIniKey::LastPilot), 9);
    EXPECT_EQ(readFile(path("Vantrelo.ini")), ini);
    ASSERT_TRUE(settings.setValue(TIniKey::ShowTimerMode, true));
    EXPECT_EQ(TSettings(path("Vantrelo.ini")).IniFile().ReadString("Global", "ShowTimerMode", ""), QStringLiteral("1"));
}
