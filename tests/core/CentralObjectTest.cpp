/*
 * Drives the central application object through its start in a temporary folder and checks what it
 * leaves on disk: the settings file, the remark-text file, the export, import and PDF folders and
 * the installation id. Each test builds the object, often in an inner scope so it is destroyed
 * before files are read back. It then checks settings through Settings(), export settings through
 * Export() and remark texts through BemerkungsTexte(). Three tests mount a small filesystem and
 * fill it or freeze its folder. They check that refused writes leave the files unchanged and are
 * reported to the caller rather than shown through prompter().
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>
#include <cerrno>
#include <tuple>
#include <utility>

#include "core/FileWriting.h"
#include "core/IniFile.h"
#include "core/LogbookExport.h"
#include "core/SaveErrorText.h"
#include "core/Settings.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "core/VantreloRecords.h"
#include "tests/common/SmallFilesystem.h"
#include "tests/common/TestSupport.h"

// Adds nothing to TempDirTest. A default-built central object works in the folder reached through
// path() and dir(), which starts empty for each test.
class CentralObjectTest : public TempDirTest {};

// With no settings file and an empty database, the first start switches ExportOrderByFlugleiter
// and AutomatischerFtpUpload on, writes FirstRun and a new id, seeds four remark texts and creates
// the data folders.
TEST_F(CentralObjectTest, FirstStartInEmptyFolder) {
    QString guid;
    {
        // The inner scope ends the object's life before the files are read below, so whatever it
        // writes up to its destruction is on disk for the checks.
        TVantrelo v;
        ASSERT_TRUE(v.HasDBConnection());
        guid = v.AppGuid();
        EXPECT_TRUE(v.Settings().Bool(TIniKey::ExportOrderByFlugleiter));
        EXPECT_TRUE(v.Settings().Bool(TIniKey::AutomatischerFtpUpload));
        EXPECT_TRUE(v.Settings().Bool(TIniKey::LastAuswahlExpanded));
        // LastPilot has no stored value yet, so it reads as its default -1.
        EXPECT_EQ(v.Settings().Integer(TIniKey::LastPilot), -1);
        EXPECT_EQ(v.BemerkungsTexte(), (QStringList{"Flug in der offenen Kategorie", "Flugleiter im Wechsel",
                                                    "Gastpilot", "+ Luftraumbeobachter"}));
    }
    // The id must be uppercase hex in 8-4-4-4-12 groups; the streamed text prints the id when the
    // match fails.
    EXPECT_TRUE(
        QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$").match(guid).hasMatch())
        << guid.toStdString();
    TIniFile ini(path("Vantrelo.ini"));
    // FirstRun=0 is also what the other tests write into a staged settings file to set up a start
    // that is not the first.
    EXPECT_EQ(ini.ReadString("Global", "FirstRun", ""), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString("Global", "ExportOrderByFlugleiter", ""), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString("Global", "AutomatischerFtpUpload", ""), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString("Global", "AppGuid", ""), guid);
    // Remark texts are written with CRLF after every line, the last one included.
    EXPECT_EQ(readFile(path("VantreloTexte.txt")),
              QByteArray("Flug in der offenen Kategorie\r\nFlugleiter im Wechsel\r\nGastpilot\r\n"
                         "+ Luftraumbeobachter\r\n"));
    // The nested Import/Backup and Import/tmpZip exist as well, not just their parent.
    for (const char* folder : {"Export", "Import", "Import/Backup", "Import/tmpZip", "Pdf"})
        EXPECT_TRUE(QFileInfo(path(folder)).isDir()) << folder;

    // A second start keeps what the user set since, and the id.
    {
        TVantrelo v;
        // Changed while the first object lives. The object below must read false back, not the
        // first-start default true, while the untouched key keeps true.
        v.Settings().setValue(TIniKey::AutomatischerFtpUpload, false);
    }
    TVantrelo v;
    EXPECT_FALSE(v.Settings().Bool(TIniKey::AutomatischerFtpUpload));
    EXPECT_TRUE(v.Settings().Bool(TIniKey::ExportOrderByFlugleiter));
    EXPECT_EQ(v.AppGuid(), guid);
}

// A database that already holds a row in tbOrte counts as existing data. The first start then
// leaves both switches off, yet still records FirstRun as 0.
TEST_F(CentralObjectTest, FirstStartWithMasterDataLeavesSettingsOff) {
    {
        // The database manager alone adds the row and is destroyed before the central object opens
        // the same database.
        TVantreloDBManager db;
        db.tbOrte()->append();
        db.tbOrte()->setValue("Bezeichnung", QStringLiteral("Platz"));
        ASSERT_TRUE(db.tbOrte()->post());
    }
    TVantrelo v;
    EXPECT_FALSE(v.Settings().Bool(TIniKey::ExportOrderByFlugleiter));
    EXPECT_FALSE(v.Settings().Bool(TIniKey::AutomatischerFtpUpload));
    EXPECT_EQ(TIniFile(path("Vantrelo.ini")).ReadString("Global", "FirstRun", ""), QStringLiteral("0"));
}

// Values the settings reject read as their defaults: abc for LastPilot gives -1, Sprache=9 gives 0
// and LtEintragGKlasse=77 gives 2.
TEST_F(CentralObjectTest, IniValuesFallBackToDefaults) {
    writeFile(path("Vantrelo.ini"), "[Global]\r\nFirstRun=0\r\nLastPilot=abc\r\nSprache=9\r\nLtEintragGKlasse=77\r\n");
    // An empty texts file on a start that is not the first stays empty: no default texts are
    // seeded and nothing is written into it.
    writeFile(path("VantreloTexte.txt"), "");
    TVantrelo v;
    EXPECT_EQ(v.Settings().Integer(TIniKey::LastPilot), -1);
    EXPECT_EQ(v.Settings().Integer(TIniKey::Sprache), 0);
    EXPECT_EQ(v.Settings().Integer(TIniKey::LtEintragGKlasse), 2);
    EXPECT_TRUE(v.BemerkungsTexte().isEmpty());
    EXPECT_EQ(readFile(path("VantreloTexte.txt")), QByteArray());
    // The file has no ExportSettings section, so XML reads as on and PDF as off.
    const TExportEinstRec e = v.Export().LoadIniDatenExport();
    EXPECT_TRUE(e.ExXML);
    EXPECT_FALSE(e.ExPDF);
}

// Texts read from a single-byte file are written back in that same single-byte form, as long as
// every character fits it.
TEST_F(CentralObjectTest, RemarkTextsKeepTheEightBitCodePage) {
    writeFile(path("VantreloTexte.txt"), QByteArray("Gr\xfc\xdf"
                                                    "e\r\nZweite\r\n"));
    TVantrelo v;
    EXPECT_EQ(v.BemerkungsTexte(), (QStringList{QString::fromUtf8("Grüße"), "Zweite"}));
    // BemerkungsTexte() hands out the list itself; SaveBemerkungsTexte() writes it as it stands
    // after this append.
    v.BemerkungsTexte().append(QString::fromUtf8("Höhe"));
    ASSERT_TRUE(v.SaveBemerkungsTexte());
    EXPECT_EQ(readFile(path("VantreloTexte.txt")), QByteArray("Gr\xfc\xdf"
                                                              "e\r\nZweite\r\nH\xf6he\r\n"));
}

// Export settings saved through SaveIniDatenExport come back unchanged from LoadIniDatenExport on
// the same object.
TEST_F(CentralObjectTest, ExportSettingsRoundTripAndFoldersComeBack) {
    TVantrelo v;
    TExportEinstRec e = v.Export().LoadIniDatenExport();
    e.ExPDF = true;
    e.ExXML = false;
    e.ExEmailAn = QStringLiteral("club@example.org");
    ASSERT_TRUE(v.Export().SaveIniDatenExport(e));
    const TExportEinstRec back = v.Export().LoadIniDatenExport();
    EXPECT_TRUE(back.ExPDF);
    EXPECT_FALSE(back.ExXML);
    EXPECT_EQ(back.ExEmailAn, QStringLiteral("club@example.org"));

    // Removing Import takes Backup and tmpZip with it. Calling ZipPath() must build the zip folder
    // and Import/Backup again.
    ASSERT_TRUE(QDir(path("Import")).removeRecursively());
    EXPECT_TRUE(QFileInfo(v.ZipPath()).isDir());
    EXPECT_TRUE(QFileInfo(path("Import/Backup")).isDir());
    // GetAppVersion is static; its text has a fixed prefix and ends in a space.
    EXPECT_TRUE(TVantrelo::GetAppVersion().startsWith("Version: "));
    EXPECT_TRUE(TVantrelo::GetAppVersion().endsWith(' '));
}

// A file that is no database makes the start fail without writing anything: no id, no settings
// file, no texts file and no folders.
TEST_F(CentralObjectTest, WithoutDatabaseNothingIsCreated) {
    // Repeating the text gives a non-empty file that still cannot open as a database.
    writeFile(path("Vantrelo.db"), QByteArray("no database here, just text ").repeated(50));
    {
        TVantrelo v;
        EXPECT_FALSE(v.HasDBConnection());
        EXPECT_TRUE(v.AppGuid().isEmpty());
    }
    // Only the planted file may remain; any settings file, texts file or created folder would show
    // up in this listing.
    EXPECT_EQ(QDir(dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Vantrelo.db"});
}

// A settings file in UTF-16 with a byte-order mark, in either byte order, is read. Both the id and
// Sprache come through unchanged.
TEST_F(CentralObjectTest, ASettingsFileInUtf16KeepsItsInstallationId) {
    const QString guid = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    const QString text =
        QStringLiteral("[Global]\r\nFirstRun=0\r\nAppGuid=") + guid + QStringLiteral("\r\nSprache=1\r\n");
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        // WriteBom makes each file begin with the mark for its byte order.
        QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
        writeFile(path("Vantrelo.ini"), encoder.encode(text));
        TVantrelo v;
        EXPECT_EQ(v.AppGuid(), guid);
        EXPECT_EQ(v.Settings().Integer(TIniKey::Sprache), 1);
    }
}

// An id that is no GUID would end up in every export name; it is replaced.
TEST_F(CentralObjectTest, AnIdThatIsNoGuidIsMadeAnew) {
    // A lowercase id is kept as stored; only ids that are made anew are checked for uppercase
    // below.
    const QString valid = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    struct Case {
        QByteArray stored;
        bool kept;
    };
    // Only 36-character ids in 8-4-4-4-12 hex groups are kept. A control byte, an embedded NUL,
    // braces, missing dashes, free text and an empty value each lead to a new id. The explicit
    // length 36 keeps the trailing control byte and the bytes after the NUL inside the stored
    // value.
    const Case cases[] = {
        {valid.toLatin1(), true},
        {"931A8AC9-44EC-4C3B-9D1E-6C0A5B7E2F10", true},
        {QByteArray("931A8AC9-44EC-4C3B-9D1E-6C0A5B7E2F1\x01", 36), false},
        {QByteArray("931A8AC9\0"
                    "44EC-4C3B-9D1E-6C0A5B7E2F10",
                    36),
         false},
        {"{931A8AC9-44EC-4C3B-9D1E-6C0A5B7E2F10}", false},
        {"931A8AC944EC4C3B9D1E6C0A5B7E2F10", false},
        {"keine Kennung", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Each case overwrites the whole file, so no id from an earlier case carries over.
        writeFile(path("Vantrelo.ini"), "[Global]\r\nFirstRun=0\r\nAppGuid=" + c.stored + "\r\n");
        QString id;
        {
            // The object is destroyed before the file is read, so the id it wrote is on disk for
            // the check below.
            TVantrelo v;
            id = v.AppGuid();
        }
        const QString stored = QString::fromUtf8(c.stored);
        if (c.kept) {
            EXPECT_EQ(id, stored);
            continue;
        }
        // A rejected id must be replaced rather than echoed, and the replacement written back to
        // the settings file.
        EXPECT_NE(id, stored);
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(id).hasMatch())
            << id.toStdString();
        EXPECT_EQ(TIniFile(path("Vantrelo.ini")).ReadString("Global", "AppGuid", ""), id);
    }
}

// Every key in the spelling and section of the file format reads into the
// value it stands for.
TEST_F(CentralObjectTest, EveryKeyOfTheFileIsRead) {
    // Every value differs from its default, for example LastAuswahlExpanded=0 against true,
    // LastPilot=4 against -1 and XML=0 against on. A key read from a wrong name or section would
    // therefore fail.
    writeFile(path("Vantrelo.ini"),
              "[Global]\r\nLastPilot=4\r\nLastModell=5\r\nLastOrt=6\r\nLastAuswahlExpanded=0\r\n"
              "AppGuid=3F2504E0-4F89-11D3-9A0C-0305E82C3301\r\nShowTimerMode=1\r\nShowDlgByNewFlugleiter=1\r\n"
              "ExportOrderByFlugleiter=1\r\nAutomatischerFtpUpload=1\r\nSprache=5\r\nLtEintragModellBez=Cub\r\n"
              "LtEintragModellCodes=1, 3\r\nLtEintragMotorCodes=2\r\nLtEintragGKlasse=4\r\nLtEintragFreq=7\r\n"
              "LtEintragKanal=K9\r\nPrintModellbezeichnung=1\r\nFirstRun=0\r\n\r\n"
              "[ExportSettings]\r\nXML=0\r\nPDF=1\r\nCSV=1\r\nZIP=1\r\nEmailAn=an@x.de\r\nEmailCC=cc@x.de\r\n");
    TVantrelo v;
    const TSettings& i = v.Settings();
    using K = TIniKey;
    // Comparing tuples checks several keys in one expectation and prints all of them on failure.
    EXPECT_EQ(std::tuple(i.Integer(K::LastPilot), i.Integer(K::LastModell), i.Integer(K::LastOrt),
                         i.Bool(K::LastAuswahlExpanded)),
              std::tuple(4, 5, 6, false));
    EXPECT_EQ(i.Text(K::AppGuid), QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
    EXPECT_TRUE(i.Bool(K::ShowTimerMode) && i.Bool(K::ShowDlgByNewFlugleiter) && i.Bool(K::ExportOrderByFlugleiter) &&
                i.Bool(K::AutomatischerFtpUpload) && i.Bool(K::PrintModellbezeichnung));
    EXPECT_EQ(i.Integer(K::Sprache), 5);
    EXPECT_EQ(std::tuple(i.Text(K::LtEintragModellBez), i.Text(K::LtEintragModellCodes), i.Text(K::LtEintragMotorCodes),
                         i.Text(K::LtEintragKanal)),
              std::tuple(QStringLiteral("Cub"), QStringLiteral("1, 3"), QStringLiteral("2"), QStringLiteral("K9")));
    EXPECT_EQ(std::tuple(i.Integer(K::LtEintragGKlasse), i.Integer(K::LtEintragFreq)), std::tuple(4, 7));
    const TExportEinstRec e = v.Export().LoadIniDatenExport();
    EXPECT_EQ(std::tuple(e.ExXML, e.ExPDF, e.ExCSV, e.ExZip), std::tuple(false, true, true, true));
    EXPECT_EQ(std::tuple(e.ExEmailAn, e.ExEmailCC), std::tuple(QStringLiteral("an@x.de"), QStringLiteral("cc@x.de")));
}

// Texts with a character outside Windows-1252 are saved as UTF-8 with a byte-order mark. Reading
// accepts UTF-8 with or without the mark, with LF or CRLF endings.
TEST_F(CentralObjectTest, RemarkTextsBeyondWindows1252GoAsUtf8AndUtf8FilesReadBack) {
    {
        TVantrelo v;
        v.BemerkungsTexte() = QStringList{QString::fromUtf8("Flugplatz Łódź"), QString::fromUtf8("Grüße")};
        ASSERT_TRUE(v.SaveBemerkungsTexte());
    }
    // The saved file starts with the UTF-8 byte-order mark and still ends each line with CRLF.
    EXPECT_EQ(readFile(path("VantreloTexte.txt")), QByteArray("\xEF\xBB\xBF") +
                                                       "Flugplatz \xC5\x81\xC3\xB3"
                                                       "d\xC5\xBA\r\nGr\xC3\xBC\xC3\x9F"
                                                       "e\r\n");
    // What a Linux editor writes: UTF-8 without a byte-order mark.
    for (const QByteArray& bytes : {QByteArray("Flugplatz \xC5\x81\xC3\xB3"
                                               "d\xC5\xBA\nGr\xC3\xBC\xC3\x9F"
                                               "e\n"),
                                    QByteArray("\xEF\xBB\xBF") + "Flugplatz \xC5\x81\xC3\xB3"
                                                                 "d\xC5\xBA\r\nGr\xC3\xBC\xC3\x9F"
                                                                 "e\r\n"}) {
        writeFile(path("VantreloTexte.txt"), bytes);
        TVantrelo v;
        EXPECT_EQ(v.BemerkungsTexte(), (QStringList{QString::fromUtf8("Flugplatz Łódź"), QString::fromUtf8("Grüße")}));
    }
}

// A working folder that takes no new files while its files stay writable
// (mode 555 with files of mode 666) is no usable logbook folder, though its
// database opens: every save would fail there one by one. Nothing is
// written, and the window shows its failure panel.
TEST_F(CentralObjectTest, AWorkingFolderThatTakesNoNewFilesCountsAsNoDatabase) {
    TSmallFilesystem fs;
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 1024 * 1024);
    {
        // The first start on the mount creates the settings file and the database that the later
        // start finds.
        TVantrelo v(fs.Path());
        ASSERT_TRUE(v.HasDBConnection());
    }
    const QByteArray ini = readFile(fs.FilePath("Vantrelo.ini"));
    QString why;
    // When the modes cannot be set, the test is skipped with the reason instead of failing.
    if (!fs.FreezeFolderKeepingFiles(&why))
        GTEST_SKIP() << why.toStdString();
    // These two preconditions show that only the folder refuses: the settings file still opens for
    // writing, and the database opens.
    ASSERT_TRUE(QFile(fs.FilePath("Vantrelo.ini")).open(QIODevice::ReadWrite)) << "the files stay writable";
    ASSERT_TRUE(TVantreloDBManager(fs.Path()).HasConnection()) << "the database itself opens";
    // The start must see that the folder takes no new files and report no connection, leaving the
    // settings file byte for byte as it was.
    TVantrelo v(fs.Path());
    EXPECT_FALSE(v.HasDBConnection());
    EXPECT_TRUE(v.AppGuid().isEmpty());
    EXPECT_EQ(readFile(fs.FilePath("Vantrelo.ini")), ini);
}

// A full disk still takes an empty file, but no byte of content: it counts
// as a folder that takes no new files, says why and leaves no probe behind.
TEST_F(CentralObjectTest, AFullDiskCountsAsNoDatabaseAndSaysWhy) {
    TSmallFilesystem fs;
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 1024 * 1024);
    {
        TVantrelo v(fs.Path());
        QString why;
        // On success the reason stays empty; it is filled only on failure.
        ASSERT_TRUE(v.HasDBConnection(&why));
        EXPECT_TRUE(why.isEmpty());
    }
    // The listing taken after FillUp is the baseline: a probe file left by the start would add an
    // entry to it.
    fs.FillUp();
    const QStringList files = QDir(fs.Path()).entryList(QDir::Files | QDir::Hidden);
    TVantrelo v(fs.Path());
    QString why;
    EXPECT_FALSE(v.HasDBConnection(&why));
    // The reason is the folder path, a colon and a space, then the system text for ENOSPC.
    EXPECT_EQ(why.toStdString(), (fs.Path() + QStringLiteral(": ") + SystemErrorText(ENOSPC)).toStdString());
    EXPECT_EQ(QDir(fs.Path()).entryList(QDir::Files | QDir::Hidden), files);
}

// On a full disk every setting refused says so (once for a row of keys),
// the file keeps what it held, and the values reach it with the next write
// that succeeds.
TEST_F(CentralObjectTest, SettingsRefusedByAFullDiskAreReportedOnceAndKept) {
    TSmallFilesystem fs;
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 1024 * 1024);
    auto v = std::make_unique<TVantrelo>(fs.Path());
    ASSERT_TRUE(v->HasDBConnection());
    const QString guid = v->AppGuid();
    const QByteArray ini = readFile(fs.FilePath("Vantrelo.ini"));
    const QByteArray texte = readFile(fs.FilePath("VantreloTexte.txt"));
    // Cleared so the final check on prompter() sees only what the refused writes might have shown.
    prompter().clear();

    fs.FillUp();
    // What a caller tells of each refusal: only the first of the spell has a reason.
    QStringList told;
    const auto tell = [&told](const QString& reason) {
        if (const QString notice = SaveErrorText(reason); !notice.isEmpty())
            told << notice;
    };
    QString reason;
    EXPECT_FALSE(v->Settings().setValue(TIniKey::ShowTimerMode, true, &reason));
    // std::exchange hands the reason over and empties it, so each refused write fills a fresh
    // string.
    tell(std::exchange(reason, QString()));
    EXPECT_FALSE(v->Settings().setValue(TIniKey::LastPilot, 42, &reason));
    tell(std::exchange(reason, QString()));
    TExportEinstRec e = v->Export().LoadIniDatenExport();
    e.ExEmailAn = QStringLiteral("club@example.org");
    EXPECT_FALSE(v->Export().SaveIniDatenExport(e, &reason));
    tell(std::exchange(reason, QString()));
    v->BemerkungsTexte() << QStringLiteral("Neu");
    QString error;
    // The remark texts report through their own error string, outside the notices gathered by
    // tell.
    EXPECT_FALSE(v->SaveBemerkungsTexte(&error));
    EXPECT_FALSE(error.isEmpty());

    // Refused writes leave both files exactly as they were, with no partial content.
    EXPECT_EQ(readFile(fs.FilePath("Vantrelo.ini")), ini);
    EXPECT_EQ(readFile(fs.FilePath("VantreloTexte.txt")), texte);
    ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(told.first().startsWith("Fehler beim Speichern: ")) << told.first().toStdString();
    EXPECT_TRUE(prompter().messages().isEmpty()) << "the caller tells the user";
    // The patterns also match temporary siblings of either file; only the two originals may
    // remain.
    EXPECT_EQ(QDir(fs.Path()).entryList({"*.ini*", "*.txt*", "*Vantrelo*.tmp"}, QDir::Files | QDir::Hidden),
              (QStringList{"Vantrelo.ini", "VantreloTexte.txt"}))
        << "no temporary file left behind";

    // Removing the filler frees room. The next successful write of LastOrt must also carry the
    // values refused earlier, as the reopened object shows.
    ASSERT_TRUE(QFile::remove(fs.FilePath("filler")));
    EXPECT_TRUE(v->Settings().setValue(TIniKey::LastOrt, 7));
    // reset() destroys the first object before a second one reads the files back.
    v.reset();
    TVantrelo again(fs.Path());
    EXPECT_TRUE(again.Settings().Bool(TIniKey::ShowTimerMode));
    EXPECT_EQ(again.Settings().Integer(TIniKey::LastPilot), 42);
    EXPECT_EQ(again.Settings().Integer(TIniKey::LastOrt), 7);
    EXPECT_EQ(again.Export().LoadIniDatenExport().ExEmailAn, QStringLiteral("club@example.org"));
    EXPECT_EQ(again.AppGuid(), guid);
}

// A start whose settings file cannot be written still starts; what it could
// not write goes to the caller, once for the spell of refused keys, and the
// central object shows nothing itself.
TEST_F(CentralObjectTest, AStartThatCannotWriteItsSettingsTellsTheCallerOnce) {
    // A folder with the settings file's name makes every write of that file fail, while the
    // database still opens.
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("Vantrelo.ini")));  // a folder in the file's place
    QStringList notices;
    // An empty path keeps the test folder; start-up failures go into the notices list instead of
    // being shown.
    TVantrelo v(QString(), &notices);
    ASSERT_TRUE(v.HasDBConnection());
    // The first-start value is held in memory although it could not be written.
    EXPECT_TRUE(v.Settings().Bool(TIniKey::ExportOrderByFlugleiter)) << "the value is held";
    ASSERT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("Fehler beim Speichern: "))) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(QStringLiteral("Vantrelo.ini"))) << notices[0].toStdString();
    EXPECT_TRUE(prompter().messages().isEmpty());
}
