/*
 * Tests the FTP account store kept in the settings table tbEinstellungen, reached through
 * TVantrelo's FtpAccounts(). Each FtpAccountsTest builds a fresh TVantrelo over a temporary
 * folder, stores records with SaveFtpDaten and checks them twice: through GetFtpDaten and the Hat…
 * queries, and by plain SQL on the settings connection, which shows what the row really holds.
 * Lookups take a guest access valid today first, then the site's own account, then the standard
 * account with OrtId -1; guest rows use ID and OrtId -2. Other tests cover id assignment, threads
 * sharing one store, and the files written by the access-code export; a last fixture shows every
 * call failing quietly when the settings database cannot be opened.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <thread>

#include "core/FtpAccounts.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "core/VantreloRecords.h"
#include "tests/common/SmallFilesystem.h"
#include "tests/common/TestSupport.h"

namespace {

// A complete account for one site; ortId -1 makes it the standard account. Reads are compared
// against the fixed user, port, folder and default password set here.
TFTPRec account(const QString& host, int ortId, const QString& password = QStringLiteral("geheim")) {
    TFTPRec rec;
    rec.HostName = host;
    rec.UserName = QStringLiteral("verein");
    rec.Password = password;
    rec.Port = QStringLiteral("2121");
    rec.Dir = QStringLiteral("/logbuch");
    rec.UseFTPS = true;
    rec.OrtId = ortId;
    return rec;
}

// A guest access valid on the given day. It is built with OrtId -1, and saving turns both ID and
// OrtId into -2. Now() gives a guest access for today, Now() - 1 one whose day has passed, and
// Now() + 1 one for tomorrow.
TFTPRec guest(TDateTime day, const QString& password = QStringLiteral("gast")) {
    TFTPRec rec = account(QStringLiteral("gast.example.org"), -1, password);
    rec.Gueltigkeit = day;
    return rec;
}

// A plain white 50 x 50 picture; the export test checks that the written PNG has this size.
QImage qrImage() {
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

}  // namespace

class FtpAccountsTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        v = std::make_unique<TVantrelo>();
        // Without the settings table every FTP call fails, as DamagedSettingsTest shows, so the
        // tests stop here.
        ASSERT_TRUE(v->HasDBConnection());
        ASSERT_NE(v->DatabaseManager().tbEinstellungen(), nullptr);
    }

    void store(TFTPRec rec) { ASSERT_TRUE(v->FtpAccounts().SaveFtpDaten(rec)); }

    // What the row of this id holds, read past the cursor.
    QVariant column(int id, const char* name) {
        // The column name is put into the SQL text and the id is bound. A missing row gives the
        // text "<no row>", which is not the same as a null value: the test at the end of
        // NewAccountsGetIdsAboveEveryIdInUse expects QVariant() for an empty Gueltig.
        TSqlQuery q(*v->DatabaseManager().EinstConnection(),
                    QStringLiteral("SELECT \"%1\" FROM tbEinstellungen WHERE ID = ?").arg(QString::fromLatin1(name)));
        q.bind(1, id);
        return q.next() ? q.value(0) : QVariant(QStringLiteral("<no row>"));
    }

    int rowCount() {
        TSqlQuery q(*v->DatabaseManager().EinstConnection(), QStringLiteral("SELECT count(*) FROM tbEinstellungen"));
        // -1 stands for a query that returned no row.
        return q.next() ? q.value(0).toInt() : -1;
    }

    QString hostFor(int ortId, bool onlyFromOrt) {
        TFTPRec rec;
        const bool found = v->FtpAccounts().GetFtpDaten(rec, ortId, onlyFromOrt);
        return found ? rec.HostName : QStringLiteral("<none>");
    }

    std::unique_ptr<TVantrelo> v;
};

TEST_F(FtpAccountsTest, LookupTakesSiteAccountThenStandardAccount) {
    store(account(QStringLiteral("standard.example.org"), -1));
    store(account(QStringLiteral("platz5.example.org"), 5));
    struct {
        int ortId;
        bool onlyFromOrt;
        const char* host;
    } cases[] = {{5, false, "platz5.example.org"},
                 {7, false, "standard.example.org"},
                 {7, true, "<none>"},
                 {-1, true, "standard.example.org"},
                 {5, true, "platz5.example.org"}};
    for (const auto& c : cases)
        EXPECT_EQ(hostFor(c.ortId, c.onlyFromOrt), QString::fromLatin1(c.host)) << c.ortId << " " << c.onlyFromOrt;

    TFTPRec rec;
    ASSERT_TRUE(v->FtpAccounts().GetFtpDaten(rec, 5, false));
    EXPECT_EQ(rec.UserName, QStringLiteral("verein"));
    EXPECT_EQ(rec.Password, QStringLiteral("geheim"));
    EXPECT_EQ(rec.Port, QStringLiteral("2121"));
    EXPECT_EQ(rec.Dir, QStringLiteral("/logbuch"));
    EXPECT_TRUE(rec.UseFTPS);
    EXPECT_EQ(rec.OrtId, 5);
    // A site or standard account carries no day.
    EXPECT_EQ(rec.Gueltigkeit, 0);
    EXPECT_FALSE(v->FtpAccounts().HatAktivenGastzugang());
}

TEST_F(FtpAccountsTest, GuestAccessOfTodayOverridesEveryAccount) {
    store(account(QStringLiteral("standard.example.org"), -1));
    store(account(QStringLiteral("platz5.example.org"), 5));
    TFTPRec g = guest(Now());
    ASSERT_TRUE(v->FtpAccounts().SaveFtpDaten(g));
    // SaveFtpDaten writes the id it used back into the record, and for a guest access it also sets
    // OrtId.
    EXPECT_EQ(g.ID, -2);
    EXPECT_EQ(g.OrtId, -2);

    for (int ortId : {5, 7, -1}) EXPECT_EQ(hostFor(ortId, false), QStringLiteral("gast.example.org")) << ortId;
    // onlyFromOrt skips the guest row even while it is valid.
    EXPECT_EQ(hostFor(-1, true), QStringLiteral("standard.example.org"));
    TFTPRec rec;
    ASSERT_TRUE(v->FtpAccounts().GetFtpDaten(rec, 5, false));
    EXPECT_TRUE(rec.istGastZugang());
    // A lookup returns the guest day as the day alone, even though the row stores its time of day.
    EXPECT_EQ(rec.Gueltigkeit, Today()) << "the day without its time";
    EXPECT_TRUE(v->FtpAccounts().HatAktivenGastzugang());
    // The stored day keeps its time of day.
    EXPECT_EQ(column(-2, "Gueltig").toString(), DateTimeToDbText(g.Gueltigkeit));
}

TEST_F(FtpAccountsTest, GuestAccessWhoseDayHasPassedIsDeletedWhenMet) {
    store(account(QStringLiteral("standard.example.org"), -1));
    store(account(QStringLiteral("platz5.example.org"), 5));
    store(guest(Now() - 1));
    // A lookup of the site's own row alone does not meet the guest row.
    EXPECT_EQ(hostFor(5, true), QStringLiteral("platz5.example.org"));
    // The restricted lookup left all three rows in place.
    EXPECT_EQ(rowCount(), 3);

    EXPECT_EQ(hostFor(5, false), QStringLiteral("platz5.example.org"));
    // The unrestricted lookup met the expired guest row, removed it, and then answered with the
    // site's own account.
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(column(-2, "ID").toString(), QStringLiteral("<no row>"));
    EXPECT_EQ(hostFor(7, false), QStringLiteral("standard.example.org"));
    EXPECT_FALSE(v->FtpAccounts().HatAktivenGastzugang());
}

TEST_F(FtpAccountsTest, GuestAccessOfTomorrowIsNeitherUsedNorDeleted) {
    store(account(QStringLiteral("standard.example.org"), -1));
    store(guest(Now() + 1));
    // A guest access for a later day is passed over, so the lookup falls back to the standard
    // account.
    EXPECT_EQ(hostFor(5, false), QStringLiteral("standard.example.org"));
    EXPECT_FALSE(v->FtpAccounts().HatAktivenGastzugang());
    EXPECT_EQ(rowCount(), 2);
    // Asked for by its own id, the guest row is found whatever its day.
    EXPECT_EQ(hostFor(-2, true), QStringLiteral("gast.example.org"));
}

TEST_F(FtpAccountsTest, IncompleteGuestAccessOfTodayStopsTheLookup) {
    store(account(QStringLiteral("standard.example.org"), -1));
    store(account(QStringLiteral("platz5.example.org"), 5));
    store(guest(Now(), QString()));
    TFTPRec rec;
    // The valid but incomplete guest row, which has an empty password, ends the lookup with false.
    // There is no fallback to site 5 even though site 5 has a complete account.
    EXPECT_FALSE(v->FtpAccounts().GetFtpDaten(rec, 5, false));
    EXPECT_EQ(rec.HostName, QStringLiteral("gast.example.org")) << "filled, but not complete";
    EXPECT_FALSE(v->FtpAccounts().HatAktivenGastzugang());
}

TEST_F(FtpAccountsTest, EmptyPortAndDirectoryReadAsProtocolDefaults) {
    struct {
        bool ftps;
        const char* port;
    } cases[] = {{true, "21"}, {false, "22"}};
    for (const auto& c : cases) {
        // Both rounds save to site 3, so the row count at the end shows whether the second save
        // edited the first row or added one.
        TFTPRec rec = account(QStringLiteral("h"), 3);
        rec.Port.clear();
        rec.Dir.clear();
        rec.UseFTPS = c.ftps;
        store(rec);
        TFTPRec read;
        ASSERT_TRUE(v->FtpAccounts().GetFtpDaten(read, 3, true));
        EXPECT_EQ(read.Port, QString::fromLatin1(c.port));
        EXPECT_EQ(read.Dir, QStringLiteral("/"));
        EXPECT_EQ(read.UseFTPS, c.ftps);
        EXPECT_EQ(column(read.ID, "FTPPort").toString(), QString()) << "the row keeps the empty port";
        EXPECT_EQ(column(read.ID, "FTPVerzeichnis").toString(), QString());
    }
    EXPECT_EQ(rowCount(), 1) << "the second save edits the site's row";
}

TEST_F(FtpAccountsTest, AccountWithoutPasswordIsReadButNotComplete) {
    store(account(QStringLiteral("standard.example.org"), -1, QString()));
    TFTPRec rec;
    // The row is read into rec, but a missing password makes the result false.
    EXPECT_FALSE(v->FtpAccounts().GetFtpDaten(rec, -1, false));
    EXPECT_EQ(rec.HostName, QStringLiteral("standard.example.org"));
    EXPECT_FALSE(v->FtpAccounts().HatStandardFTPDaten());
    // Site 4 has no row of its own, and the standard row it falls back to is incomplete.
    EXPECT_FALSE(v->FtpAccounts().HatFTPDaten(4));
}

TEST_F(FtpAccountsTest, NewAccountsGetIdsAboveEveryIdInUse) {
    store(guest(Now() + 2));
    TFTPRec site = account(QStringLiteral("a"), 4);
    ASSERT_TRUE(v->FtpAccounts().SaveFtpDaten(site));
    // The guest row's -2 does not raise the next id, so the first new row gets 1.
    EXPECT_EQ(site.ID, 1) << "after the guest row alone";
    TFTPRec standard = account(QStringLiteral("b"), -1);
    ASSERT_TRUE(v->FtpAccounts().SaveFtpDaten(standard));
    EXPECT_EQ(standard.ID, 2);
    // The second guest access reuses -2 and adds no row. The total of 4 is the guest row plus ids
    // 1, 2 and 3.
    store(guest(Now() + 3));  // the guest row edited, not appended
    TFTPRec other = account(QStringLiteral("c"), 9);
    ASSERT_TRUE(v->FtpAccounts().SaveFtpDaten(other));
    EXPECT_EQ(other.ID, 3);
    EXPECT_EQ(rowCount(), 4);

    site.HostName = QStringLiteral("a2");
    // A record that already has an id updates its row in place and keeps that id.
    ASSERT_TRUE(v->FtpAccounts().SaveFtpDaten(site));
    EXPECT_EQ(site.ID, 1);
    EXPECT_EQ(column(1, "FTPServer").toString(), QStringLiteral("a2"));
    EXPECT_EQ(column(1, "Gueltig"), QVariant()) << "no day for a site account";
}

TEST_F(FtpAccountsTest, StoredAccountIsRecognisedWithHostInAnyCaseButExactCredentials) {
    store(account(QStringLiteral("ftp.example.org"), 5));
    const int storedId = [&] {
        TFTPRec r;
        v->FtpAccounts().GetFtpDaten(r, 5, true);
        return r.ID;
    }();

    TFTPRec sameHost = account(QStringLiteral("FTP.Example.ORG"), 5);
    // The host matches whatever its case. On a match FTPValueExists writes the stored row's id
    // into the record.
    EXPECT_TRUE(v->FtpAccounts().FTPValueExists(sameHost));
    EXPECT_EQ(sameHost.ID, storedId);

    // A corrected password or user name from an access code is a change.
    TFTPRec newPassword = account(QStringLiteral("ftp.example.org"), 5, QStringLiteral("Geheim"));
    EXPECT_FALSE(v->FtpAccounts().FTPValueExists(newPassword));
    // No match sets the record's id to -1.
    EXPECT_EQ(newPassword.ID, -1);
    TFTPRec newUser = account(QStringLiteral("ftp.example.org"), 5);
    newUser.UserName = QStringLiteral("Verein");
    EXPECT_FALSE(v->FtpAccounts().FTPValueExists(newUser));

    // Saving the record that has the changed password gives site 5 that password, as the
    // restricted read below shows.
    ASSERT_TRUE(v->FtpAccounts().SaveFtpDaten(newPassword));
    TFTPRec read;
    ASSERT_TRUE(v->FtpAccounts().GetFtpDaten(read, 5, true));
    EXPECT_EQ(read.Password, QStringLiteral("Geheim"));

    TFTPRec byId;
    byId.ID = storedId;
    // A record with an id set is found by that id alone, with no host or user filled in.
    EXPECT_TRUE(v->FtpAccounts().FTPValueExists(byId));
    byId.ID = 77;
    EXPECT_FALSE(v->FtpAccounts().FTPValueExists(byId));
    TFTPRec otherSite = account(QStringLiteral("ftp.example.org"), 6);
    // Same host and credentials but another site is not a match, so OrtId is part of the
    // comparison.
    EXPECT_FALSE(v->FtpAccounts().FTPValueExists(otherSite));
}

TEST_F(FtpAccountsTest, AvailabilityQueriesAndDeletion) {
    EXPECT_FALSE(v->FtpAccounts().HatGelaendeAbhaengigeFTPDaten());
    store(guest(Now() + 1));
    // HatGelaendeAbhaengigeFTPDaten counts the guest row even though its day has not come.
    EXPECT_TRUE(v->FtpAccounts().HatGelaendeAbhaengigeFTPDaten()) << "a stored guest access alone counts";
    EXPECT_FALSE(v->FtpAccounts().HatFTPDaten(5)) << "the guest access is not considered";

    store(account(QStringLiteral("standard.example.org"), -1));
    EXPECT_TRUE(v->FtpAccounts().HatStandardFTPDaten());
    // HatFTPDaten counts the standard account as a fallback; HatGelaendeFTPDaten counts only the
    // site's own row.
    EXPECT_TRUE(v->FtpAccounts().HatFTPDaten(5)) << "falls back to the standard account";
    EXPECT_FALSE(v->FtpAccounts().HatGelaendeFTPDaten(5));
    store(account(QStringLiteral("platz5.example.org"), 5));
    EXPECT_TRUE(v->FtpAccounts().HatGelaendeFTPDaten(5));

    v->FtpAccounts().DeleteFTPdatenByOrtId(5);
    EXPECT_FALSE(v->FtpAccounts().HatGelaendeFTPDaten(5));
    // OrtId -2 removes the guest row.
    v->FtpAccounts().DeleteFTPdatenByOrtId(-2);
    v->FtpAccounts().DeleteFTPdatenByOrtId(42);  // none: nothing happens
    EXPECT_FALSE(v->FtpAccounts().HatGelaendeAbhaengigeFTPDaten());
    // Only the standard row is left.
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(FtpAccountsTest, WorkersAndWindowLookUpAndStoreAtTheSameTime) {
    store(account(QStringLiteral("standard.example.org"), -1));
    store(account(QStringLiteral("platz5.example.org"), 5));
    // Counted atomically, because two readers and the writer all record failures here.
    std::atomic<int> wrong = 0;
    auto reader = [&] {
        for (int i = 0; i < 200; ++i) {
            TFTPRec rec;
            if (!v->FtpAccounts().GetFtpDaten(rec, 5, false) || rec.HostName != QStringLiteral("platz5.example.org"))
                ++wrong;
        }
    };
    auto writer = [&] {
        for (int i = 0; i < 200; ++i) {
            // The writer saves the standard account again and again with a new password each time.
            // Readers ask for site 5, whose row it never touches, so any other host or any failure
            // counts as wrong.
            TFTPRec rec = account(QStringLiteral("standard.example.org"), -1, QString::number(i));
            if (!v->FtpAccounts().SaveFtpDaten(rec) || !v->FtpAccounts().HatStandardFTPDaten())
                ++wrong;
        }
    };
    std::thread a(reader), b(writer), c(reader);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(wrong, 0);
    // The 200 saves updated the standard row and added no rows.
    EXPECT_EQ(rowCount(), 2);
}

TEST_F(FtpAccountsTest, ServerAccessCodeFilesAreWrittenForTheOwnerOnly) {
    const QString text = QStringLiteral("VKR_FtpQR#abc;def\nzweite Zeile\n");
    QString error;
    // true chooses the guest file name; an empty name means the default name in the Export folder.
    ASSERT_TRUE(v->FtpAccounts().ExportFtpQrCode(qrImage(), text, true, QString(), &error)) << error.toStdString();
    const QString png = path(QStringLiteral("Export/VTD_Gast_FTP_Qr_Code.png"));
    const QString txt = path(QStringLiteral("Export/VTD_Gast_FTP_Qr_Code.txt"));
    EXPECT_EQ(QImage(png).size(), QSize(50, 50));
    // The text file starts with a UTF-8 byte order mark and has its line ends turned into CRLF.
    EXPECT_EQ(readFile(txt), QByteArray("\xEF\xBB\xBFVKR_FtpQR#abc;def\r\nzweite Zeile\r\n"));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto othersAndGroup = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    for (const QString& f : {png, txt}) {
        EXPECT_EQ(QFileInfo(f).permissions() & ownerOnly, ownerOnly) << f.toStdString();
        // Neither file has any group or other permission bits.
        EXPECT_EQ(QFileInfo(f).permissions() & othersAndGroup, 0) << f.toStdString();
    }

    // An older, readable copy is replaced; a blank text writes the picture alone.
    const QString plain = path(QStringLiteral("Export/VTD_FTP_Qr_Code.png"));
    writeFile(plain, "old");
    // The older copy is readable by group and others before the export.
    QFile(plain).setPermissions(ownerOnly | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    ASSERT_TRUE(v->FtpAccounts().ExportFtpQrCode(qrImage(), QStringLiteral("  "), false, QString()));
    EXPECT_FALSE(QImage(plain).isNull());
    // Replacing the file drops those read rights.
    EXPECT_EQ(QFileInfo(plain).permissions() & othersAndGroup, 0);
    // Text of blanks only writes no text file.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Export/VTD_FTP_Qr_Code.txt"))));
}

TEST_F(FtpAccountsTest, ServerAccessCodeExportKeepsItsFilesInTheExportFolder) {
    // The "../" is dropped: only the file name is kept, inside Export, and the text file gets the
    // same base name with .txt.
    ASSERT_TRUE(v->FtpAccounts().ExportFtpQrCode(qrImage(), QStringLiteral("x"), false,
                                                 QStringLiteral("../Gelaende_QRCode.png")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Export/Gelaende_QRCode.png"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Export/Gelaende_QRCode.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Gelaende_QRCode.png"))));

    QString error;
    // A null image fails and fills the error text.
    EXPECT_FALSE(v->FtpAccounts().ExportFtpQrCode(QImage(), QStringLiteral("x"), false, QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    // A folder standing where the picture belongs: a clear error, nothing lost.
    QDir().mkpath(path(QStringLiteral("Export/Block.png/inner")));
    EXPECT_FALSE(
        v->FtpAccounts().ExportFtpQrCode(qrImage(), QStringLiteral("x"), false, QStringLiteral("Block.png"), &error));
    // A folder where the picture should go makes the export fail, with the file name in the error,
    // and leaves the folder and its contents in place.
    EXPECT_TRUE(error.contains(QStringLiteral("Block.png")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Export/Block.png/inner"))).isDir());
}

// The new files go in beside the old ones: a disk that fills up while
// they are written leaves the codes exported before as they were.
TEST_F(FtpAccountsTest, ServerAccessCodeExportOnAFullDiskKeepsTheOldFiles) {
    TSmallFilesystem disk;
    // A 64 KiB filesystem; the test is skipped where it cannot be mounted.
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(disk, 64 * 1024);
    ASSERT_TRUE(QDir(path(QStringLiteral("Export"))).removeRecursively());
    // Export becomes a link onto the small disk, so the export writes there.
    ASSERT_TRUE(QFile::link(disk.Path(), path(QStringLiteral("Export"))));
    const QString png = path(QStringLiteral("Export/VTD_FTP_Qr_Code.png"));
    const QString txt = path(QStringLiteral("Export/VTD_FTP_Qr_Code.txt"));
    writeFile(png, "old picture");
    writeFile(txt, "old text");
    // The old files are written before the disk is filled, so they are complete.
    disk.FillUp();
    QImage big(600, 600, QImage::Format_ARGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) big.setPixel(x, y, qRgba(x * 7, y * 13, x ^ y, 255));
    QString error;
    EXPECT_FALSE(v->FtpAccounts().ExportFtpQrCode(big, QStringLiteral("VKR_FtpQR#neu"), false, QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    // The failed export left both old files as they were.
    EXPECT_EQ(readFile(png), QByteArray("old picture"));
    EXPECT_EQ(readFile(txt), QByteArray("old text"));
}

class DamagedSettingsTest : public TempDirTest {};

TEST_F(DamagedSettingsTest, NoAccountAndNoCrashWithoutSettingsDatabase) {
    // 4096 bytes of 'x' where the settings database belongs, so the file is not a usable database.
    // TVantrelo still reports a connection, but the settings table is null.
    writeFile(path(QStringLiteral("Vantrelo_Einstellungen.db")), QByteArray(4096, 'x'));
    TVantrelo v;
    ASSERT_TRUE(v.HasDBConnection());
    ASSERT_EQ(v.DatabaseManager().tbEinstellungen(), nullptr);

    TFTPRec rec = account(QStringLiteral("h"), -1);
    EXPECT_FALSE(v.FtpAccounts().SaveFtpDaten(rec));
    // A failed save does not set an id.
    EXPECT_EQ(rec.ID, -1);
    EXPECT_FALSE(v.FtpAccounts().GetFtpDaten(rec, -1, false));
    // The failed read clears the record: it held host "h" before the call.
    EXPECT_TRUE(rec.HostName.isEmpty());
    EXPECT_FALSE(v.FtpAccounts().LocateFtpEinstellung(-1, false));
    EXPECT_FALSE(v.FtpAccounts().FTPValueExists(rec));
    // Deleting without the table must neither fail loudly nor crash.
    v.FtpAccounts().DeleteFTPdatenByOrtId(-1);
    EXPECT_FALSE(v.FtpAccounts().HatFTPDaten(-1));
    EXPECT_FALSE(v.FtpAccounts().HatGelaendeFTPDaten(3));
    EXPECT_FALSE(v.FtpAccounts().HatStandardFTPDaten());
    EXPECT_FALSE(v.FtpAccounts().HatGelaendeAbhaengigeFTPDaten());
    EXPECT_FALSE(v.FtpAccounts().HatAktivenGastzugang());
}
