// The export and import pages tried as a new user would, against a real
// SFTP server on loopback: an export of the period with every format and
// an upload into the day folder, a pull-to-refresh that fetches and imports
// today's files, and an import from the import page over several days.

#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QToolButton>

#include "core/FtpAccounts.h"
#include "exchange/VantreloExporter.h"
#include "tests/servers/TestServers.h"
#include "tests/ui/ExchangePagesFixture.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/OverviewListModel.h"
#include "ui/widgets/DelayTimer.h"
#include "ui/widgets/Expander.h"
#include "ui/window/Selection.h"

namespace {
// Another installation's id, as its uploads carry it.
const QString kFremdeId = QStringLiteral("0F1E2D3C4B5A69788796A5B4C3D2E1F0");

// Returns the archive's entry names sorted, or an empty list when libzip cannot open the file.
QStringList ZipEntries(const QString& file) {
    QStringList names;
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &code);
    if (!z)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    // zip_discard closes the read-only archive without writing anything back.
    zip_discard(z);
    names.sort();
    return names;
}
}  // namespace

class ExchangePagesServerTest : public ExchangePagesFixture {
protected:
    // The shared server is stopped once, after the last test of the suite.
    static void TearDownTestSuite() { TTestServer::StopShared(); }

    void SetUp() override {
        QString why;
        bool skip = false;
        // Shared can ask to skip, with its reason in why. Skipping and the null check both come
        // before the base SetUp, so MakeClub never runs with a null server.
        server = TTestServer::Shared(TTestServer::Sftp, why, skip);
        if (skip)
            GTEST_SKIP() << why.toStdString();
        ASSERT_NE(server, nullptr) << why.toStdString();
        ExchangePagesFixture::SetUp();
    }

    // The server's account as the club's standard account.
    void MakeClub(TClubBuilder& club) override {
        // The base club is built first; the server's credentials, port and root are then saved as
        // a plain SFTP account with site id -1.
        ExchangePagesFixture::MakeClub(club);
        TVantrelo& v = club.Vantrelo();
        TFTPRec rec;
        rec.HostName = TTestServer::Host();
        rec.UserName = server->Account().User;
        rec.Password = server->Account().Password;
        rec.Port = QString::number(server->Port());
        rec.Dir = server->Root();
        rec.UseFTPS = false;
        rec.OrtId = -1;
        ASSERT_TRUE(v.FtpAccounts().SaveFtpDaten(rec));
    }

    QString serverPath(const QString& relative) const { return server->Root() + "/" + relative; }
    void putOnServer(const QString& relative, const QByteArray& bytes) {
        writeFile(serverPath(relative), bytes);
        // Each parent folder is walked up to ".", so for "a/b/f.VTD" it grants "a/b" and then "a",
        // then the file itself. The account can then reach files written by the test process.
        for (QString part = QFileInfo(relative).path(); part != "."; part = QFileInfo(part).path())
            server->GiveToAccount(serverPath(part));
        server->GiveToAccount(serverPath(relative));
    }
    QStringList onServer(const QString& folder) const {
        // Reads the server's folder straight from the local disk, sorted by name.
        return QDir(serverPath(folder)).entryList(QDir::Files, QDir::Name);
    }
    QStringList filesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    TTestServer* server = nullptr;
};

TEST_F(ExchangePagesServerTest, ExportOfThePeriodAndUploadIntoTheDayFolder) {
    // Two entries of today, so the period's export has something to write.
    addEintrag(vantrelo(), Now(), Now());
    addEintrag(vantrelo(), Today() + 1.0 / 3, Today() + 0.4);
    window->ShowExportPage();
    TExportPage* page = exportPage();
    // Opens the entries' settings so the format boxes can be checked.
    click(page->ExpanderExportEintraege()->Header());
    for (QCheckBox* box : {page->cbExportPDF(), page->cbExportCSV(), page->cbExportXML(), page->cbExportZip()})
        box->setChecked(true);
    click(page->btBackupEintraege());
    // The export job must end before its files and its notice are checked.
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(prompter().messages(), QStringList{"Daten wurden exportiert."});
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
    // PDF, CSV and VTD went into one archive.
    const QStringList exported = filesIn(vantrelo().ExportPath());
    ASSERT_EQ(exported.size(), 1) << exported.join(' ').toStdString();
    EXPECT_TRUE(exported[0].endsWith(QStringLiteral(".ZIP")));
    const QStringList packed = ZipEntries(QDir(vantrelo().ExportPath()).filePath(exported[0]));
    ASSERT_EQ(packed.size(), 3) << packed.join(' ').toStdString();
    // The names are sorted, so the archive's three entries come in the order CSV, PDF, VTD.
    EXPECT_TRUE(packed[0].endsWith(QStringLiteral(".CSV")));
    EXPECT_TRUE(packed[1].endsWith(QStringLiteral(".PDF")));
    EXPECT_TRUE(packed[2].endsWith(QStringLiteral(".VTD")));

    prompter().clear();
    // The finished export left the window on the overview, so the page is opened again for the
    // upload.
    window->ShowExportPage();
    click(page->btSFTPUpload());
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(prompter().messages(), QStringList{"Upload erfolgreich"});
    // The day folder is named by today's date in DDMMYYYY form. The uploaded file's name must
    // carry the installation id without its minus signs.
    const QStringList uploaded = onServer(DateToDDMMYYYY(Now()));
    ASSERT_EQ(uploaded.size(), 1) << uploaded.join(' ').toStdString();
    EXPECT_TRUE(uploaded[0].endsWith(QStringLiteral(".VTD")));
    EXPECT_TRUE(uploaded[0].contains(RemoveMinus(vantrelo().AppGuid())));
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
}

TEST_F(ExchangePagesServerTest, PullToRefreshFetchesTodaysFilesAndTheOverviewShowsThem) {
    const QString heute = DateToDDMMYYYY(Now());
    // A file of another installation in today's folder, with two pilots, both in today's list.
    putOnServer(heute + "/Vantrelo_" + DateToDDMMYY(Now()) + "_" + kFremdeId + ".VTD",
                ForeignVtd({"Zander, Zoe", "Yilmaz, Yusuf"}));
    // Yesterday's folder is not today's.
    putOnServer(DateToDDMMYYYY(Now() - 1) + "/gestern.VTD", ForeignVtd({"Xaver, Xenia"}));
    // Nothing is listed before the pull, so the later list can only come from the import.
    EXPECT_TRUE(listedPilots().isEmpty());

    pullList();
    // The pull switches to the import page at once, before the job has finished.
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabImport"));
    ASSERT_TRUE(waitForJob());
    // Only the two entries of today's file are counted; yesterday's folder is not fetched.
    EXPECT_EQ(importPage()->lbImportAnzEintraege()->text(), QStringLiteral("2"));
    EXPECT_TRUE(prompter().messages().isEmpty()) << prompter().messages().join('\n').toStdString();
    // A second later the overview is back with the new lines.
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabImport"));
    // The return to the overview is delayed, so the wait allows up to 3000 ms.
    ASSERT_TRUE(waitFor([&] { return currentPageName(*window) == QStringLiteral("tabUebersicht"); }, 3000));
    EXPECT_EQ(listedPilots(), (QStringList{"Yilmaz, Yusuf", "Zander, Zoe"}));
    // The import leaves exactly one file in the backup folder.
    EXPECT_EQ(filesIn(vantrelo().BackupPath()).size(), 1);
    // The list's pull state is cleared once the refresh is done.
    EXPECT_FALSE(window->OverviewPage()->lvVantrelo()->IsPullRefreshing());
}

TEST_F(ExchangePagesServerTest, ImportPageFetchesEveryDayOfThePeriodAndShowsTheProtocol) {
    const TDateTime gestern = Now() - 1;
    // -24*60 minutes places this pilot's flight at 8:00 yesterday, inside yesterday's folder.
    putOnServer(DateToDDMMYYYY(gestern) + "/a_" + kFremdeId + ".VTD", ForeignVtd({"Xaver, Xenia"}, -24 * 60));
    putOnServer(DateToDDMMYYYY(Now()) + "/b_" + kFremdeId + ".VTD", ForeignVtd({"Zander, Zoe"}));
    // The overview shows yesterday and today.
    window->Selection().SetZeitraum(gestern, Now());

    // The import is started from the menu, not by pulling the list.
    clickMenu("lbMenuImportXML");
    ASSERT_TRUE(waitForJob());
    TImportPage* page = importPage();
    EXPECT_EQ(page->lbImportAnzDateien()->text(), QStringLiteral("2"));
    EXPECT_EQ(page->lbImportAnzEintraege()->text(), QStringLiteral("2"));
    // lbImportVom shows the period's first day in the locale's short format.
    EXPECT_EQ(page->lbImportVom()->text(), QLocale().toString(DateOf(gestern), QLocale::ShortFormat));
    const QString protocol = page->memImportProtokoll()->toPlainText();
    EXPECT_TRUE(protocol.contains(QStringLiteral("Importiere VTD Dateien..."))) << protocol.toStdString();
    EXPECT_TRUE(protocol.contains(QStringLiteral("Import beendet."))) << protocol.toStdString();
    // Not today's folder only: the page stays, once whatever was put off has run.
    ASSERT_TRUE(waitFor([] { return DelayTimerList().Count() == 0; }));
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabImport"));
    window->ShowUebersicht();
    // Both days' pilots appear, sorted, once the overview is shown again.
    EXPECT_EQ(listedPilots(), (QStringList{"Xaver, Xenia", "Zander, Zoe"}));
}
