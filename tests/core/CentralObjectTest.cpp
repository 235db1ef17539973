#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "IniFile.h"
#include "TestSupport.h"
#include "VantreloObjects.h"

class CentralObjectTest : public TempDirTest {};

TEST_F(CentralObjectTest, FirstStartInEmptyFolder) {
    QString guid;
    {
        TVantrelo v;
        ASSERT_TRUE(v.HasDBConnection());
        guid = v.AppGuid();
        EXPECT_TRUE(v.ExOrderByFlugleiter());
        EXPECT_TRUE(v.AutomatischerFtpUpload());
        EXPECT_TRUE(v.ShowAuswahl());
        EXPECT_EQ(v.AuswahlPilot(), -1);
        EXPECT_EQ(v.BemerkungsTexte(), (QStringList{"Flug in der offenen Kategorie", "Flugleiter im Wechsel",
                                                    "Gastpilot", "+ Luftraumbeobachter"}));
    }
    EXPECT_TRUE(
        QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$").match(guid).hasMatch())
        << guid.toStdString();
    TIniFile ini(path("Vantrelo.ini"));
    EXPECT_EQ(ini.ReadString("Global", "FirstRun", ""), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString("Global", "ExportOrderByFlugleiter", ""), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString("Global", "AutomatischerFtpUpload", ""), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString("Global", "AppGuid", ""), guid);
    EXPECT_EQ(readFile(path("VantreloTexte.txt")),
              QByteArray("Flug in der offenen Kategorie\r\nFlugleiter im Wechsel\r\nGastpilot\r\n"
                         "+ Luftraumbeobachter\r\n"));
    for (const char* folder : {"Export", "Import", "Import/Backup", "Import/tmpZip", "Pdf"})
        EXPECT_TRUE(QFileInfo(path(folder)).isDir()) << folder;

    // A second start keeps what the user set since, and the id.
    {
        TVantrelo v;
        v.setAutomatischerFtpUpload(false);
    }
    TVantrelo v;
    EXPECT_FALSE(v.AutomatischerFtpUpload());
    EXPECT_TRUE(v.ExOrderByFlugleiter());
    EXPECT_EQ(v.AppGuid(), guid);
}

TEST_F(CentralObjectTest, FirstStartWithMasterDataLeavesSettingsOff) {
    {
        TVantreloDBManager db;
        db.tbOrte()->append();
        db.tbOrte()->setValue("Bezeichnung", QStringLiteral("Platz"));
        ASSERT_TRUE(db.tbOrte()->post());
    }
    TVantrelo v;
    EXPECT_FALSE(v.ExOrderByFlugleiter());
    EXPECT_FALSE(v.AutomatischerFtpUpload());
    EXPECT_EQ(TIniFile(path("Vantrelo.ini")).ReadString("Global", "FirstRun", ""), QStringLiteral("0"));
}

TEST_F(CentralObjectTest, IniValuesFallBackToDefaults) {
    writeFile(path("Vantrelo.ini"), "[Global]\r\nFirstRun=0\r\nLastPilot=abc\r\nSprache=9\r\nLtEintragGKlasse=77\r\n");
    writeFile(path("VantreloTexte.txt"), "");
    TVantrelo v;
    EXPECT_EQ(v.AuswahlPilot(), -1);
    EXPECT_EQ(v.Sprache(), 0);
    EXPECT_EQ(v.IniValues().LtE_GewichtsKlasse, 2);
    EXPECT_TRUE(v.BemerkungsTexte().isEmpty());
    EXPECT_EQ(readFile(path("VantreloTexte.txt")), QByteArray());
    const TExportEinstRec e = v.LoadIniDatenExport();
    EXPECT_TRUE(e.ExXML);
    EXPECT_FALSE(e.ExPDF);
}

TEST_F(CentralObjectTest, RemarkTextsKeepTheEightBitCodePage) {
    writeFile(path("VantreloTexte.txt"), QByteArray("Gr\xfc\xdf"
                                                    "e\r\nZweite\r\n"));
    TVantrelo v;
    EXPECT_EQ(v.BemerkungsTexte(), (QStringList{QString::fromUtf8("Grüße"), "Zweite"}));
    v.BemerkungsTexte().append(QString::fromUtf8("Höhe"));
    ASSERT_TRUE(v.SaveBemerkungsTexte());
    EXPECT_EQ(readFile(path("VantreloTexte.txt")), QByteArray("Gr\xfc\xdf"
                                                              "e\r\nZweite\r\nH\xf6he\r\n"));
}

TEST_F(CentralObjectTest, ExportSettingsRoundTripAndFoldersComeBack) {
    TVantrelo v;
    TExportEinstRec e = v.LoadIniDatenExport();
    e.ExPDF = true;
    e.ExXML = false;
    e.ExEmailAn = QStringLiteral("club@example.org");
    ASSERT_TRUE(v.SaveIniDatenExport(e));
    const TExportEinstRec back = v.LoadIniDatenExport();
    EXPECT_TRUE(back.ExPDF);
    EXPECT_FALSE(back.ExXML);
    EXPECT_EQ(back.ExEmailAn, QStringLiteral("club@example.org"));

    ASSERT_TRUE(QDir(path("Import")).removeRecursively());
    EXPECT_TRUE(QFileInfo(v.ZipPath()).isDir());
    EXPECT_TRUE(QFileInfo(path("Import/Backup")).isDir());
    EXPECT_TRUE(TVantrelo::GetAppVersion().startsWith("Version: "));
    EXPECT_TRUE(TVantrelo::GetAppVersion().endsWith(' '));
}

TEST_F(CentralObjectTest, WithoutDatabaseNothingIsCreated) {
    writeFile(path("Vantrelo.db"), QByteArray("no database here, just text ").repeated(50));
    {
        TVantrelo v;
        EXPECT_FALSE(v.HasDBConnection());
        EXPECT_TRUE(v.AppGuid().isEmpty());
    }
    EXPECT_EQ(QDir(dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Vantrelo.db"});
}
