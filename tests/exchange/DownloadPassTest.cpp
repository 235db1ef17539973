// The server download pass against real FTPS and SFTP servers on loopback,
// and two installations exchanging their logbooks through one server.

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "core/FtpAccounts.h"
#include "core/ImportJournal.h"
#include "core/LogbookExport.h"
#include "core/LogbookImport.h"
#include "exchange/FtpListing.h"
#include "exchange/SFTPImporter.h"
#include "tests/exchange/ServerExchangeFixture.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

const QString NetworkHint = QStringLiteral("Prüfen Sie Ihre Internet/Wlan Verbindung!");

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A loopback server that answers every connection with lines of nonsense
// and then hangs up.
class GarbageServer {
public:
    GarbageServer() {
        fSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fSocket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fSocket, 4);
        socklen_t len = sizeof addr;
        ::getsockname(fSocket, reinterpret_cast<sockaddr*>(&addr), &len);
        fPort = ntohs(addr.sin_port);
        fThread = std::thread([this] { Serve(); });
    }
    ~GarbageServer() {
        fStop = true;
        fThread.join();
        ::close(fSocket);
    }
    int Port() const { return fPort; }

private:
    void Serve() {
        while (!fStop) {
            pollfd p{fSocket, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int peer = ::accept(fSocket, nullptr, nullptr);
            if (peer < 0)
                continue;
            const char garbage[] = "hello there\r\n\x01\x02 nothing to see ##\r\n999 nonsense\r\n";
            (void)!::write(peer, garbage, sizeof garbage - 1);
            pollfd q{peer, POLLIN, 0};
            char buffer[256];
            if (::poll(&q, 1, 3000) > 0)
                (void)!::read(peer, buffer, sizeof buffer);
            ::close(peer);
        }
    }
    int fSocket = -1;
    int fPort = 0;
    std::atomic<bool> fStop = false;
    std::thread fThread;
};

}  // namespace

class DownloadPassTest : public ServerExchangeTest {
protected:
    void SetUp() override {
        ServerExchangeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        v = installation(QStringLiteral("B"));
        TFTPRec standard = account();
        ASSERT_TRUE(v->FtpAccounts().SaveFtpDaten(standard));
        v->setZeitraumVon(at(2026, 5, 1, 10));
        v->setZeitraumBis(at(2026, 5, 3, 8));
    }
    void TearDown() override {
        v.reset();
        ServerExchangeTest::TearDown();
    }

    // One pass; the progress reports it gave. The protocol of a pass that
    // met problems, which the caller tells the user, goes into failures.
    std::vector<TImportRec> pass(TSftpMode mode, TVantrelo* inst = nullptr) {
        std::vector<TImportRec> reports;
        QString protocol;
        if (!StartSFTPImport(
                inst ? *inst : *v, mode, -1, [&reports](const TImportRec& r) { reports.push_back(r); }, &protocol))
            failures << protocol;
        EXPECT_EQ(mode, ftp_None);
        return reports;
    }
    QStringList failures;

    QString importDir() const { return v->ImportPath(); }
    QString ownId() const { return RemoveMinus(v->AppGuid()); }

    std::unique_ptr<TVantrelo> v;
};

INSTANTIATE_TEST_SUITE_P(Both, DownloadPassTest, ::testing::Values(TTestServer::Ftps, TTestServer::Sftp),
                         ServerKindName);

// A file waiting in the Import folder arrived whole by an earlier pass (one
// killed before its import, say): it is not fetched a second time (before,
// a pass after a kill fetched 15 to 37 of 40 such files again).
TEST_P(DownloadPassTest, FetchesTheDaysSkippingOwnAndBackedUpFiles) {
    putOnServer("01.05.2026/andere_1.vtd", "a1");
    putOnServer("01.05.2026/Vantrelo_010526_" + ownId() + ".VTD", "own");
    putOnServer("01.05.2026/" + v->AppGuid() + ".zip", "own too");
    putOnServer("03.05.2026/andere_3.vtd", "a3");
    putOnServer("03.05.2026/schon.vtd", "seen");
    putOnServer("03.05.2026/wieder.vtd", "new");
    putOnServer("03.05.2026/" + UploadTempName("unterwegs.vtd"), "cut off");
    putOnServer("1.5.2026/falsch.vtd", "x");
    putOnServer("04.05.2026/spaeter.vtd", "x");
    writeFile(v->BackupPath() + "/schon.vtd", "imported before");
    writeFile(importDir() + "/wieder.vtd", "old");

    const std::vector<TImportRec> reports = pass(ftp_More);
    EXPECT_EQ(filesIn(importDir()), QStringList({"andere_1.vtd", "andere_3.vtd", "wieder.vtd"}));
    EXPECT_EQ(readFile(importDir() + "/andere_3.vtd"), "a3");
    EXPECT_EQ(readFile(importDir() + "/wieder.vtd"), "old");
    EXPECT_EQ(filesIn(v->BackupPath()), QStringList{"schon.vtd"});
    // The server keeps everything.
    EXPECT_EQ(onServer("01.05.2026").size(), 3);
    EXPECT_EQ(onServer("03.05.2026").size(), 4);

    ASSERT_EQ(reports.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reports[i].AnzahlDateien, i + 1);
        EXPECT_EQ(reports[i].maxDateien, 3);
        EXPECT_TRUE(reports[i].ImportSFTP);
        EXPECT_EQ(reports[i].Protokoll, "Lade Dateien vom FTP Server ...");
    }
    EXPECT_TRUE(failures.isEmpty());
}

TEST_P(DownloadPassTest, FailedDaysAndFilesAreReportedAndThePassGoesOn) {
    putOnServer("01.05.2026/x.vtd", "x");
    putOnServer("02.05.2026/gesperrt.vtd", "locked");
    putOnServer("03.05.2026/gut.vtd", "good");
    ASSERT_TRUE(QFile::setPermissions(serverPath("01.05.2026"), {}));
    ASSERT_TRUE(QFile::setPermissions(serverPath("02.05.2026/gesperrt.vtd"), {}));

    pass(ftp_More);
    EXPECT_EQ(filesIn(importDir()), QStringList{"gut.vtd"});
    const QStringList messages = failures;
    ASSERT_EQ(messages.size(), 1);
    const std::string m = messages[0].toStdString();
    EXPECT_THAT(m, StartsWith("Fehler beim FTP-Abruf: 01.05.2026: "));
    EXPECT_THAT(m, HasSubstr("gesperrt.vtd: Fehler beim Download: "));
}

TEST_P(DownloadPassTest, ListedNamesNeverLeaveTheImportFolder) {
    putOnServer("01.05.2026/ok.vtd", "ok");
    putOnServer("01.05.2026/Backup", "not a folder");
    putOnServer("01.05.2026/..\\boese.vtd", "evil");
    putOnServer("01.05.2026/link.vtd", "evil");
    putOnServer("01.05.2026/unter/tief.vtd", "deep");
    writeFile(path("aussen.txt"), "keep");
    ASSERT_TRUE(QFile::link(path("aussen.txt"), importDir() + "/link.vtd"));

    pass(ftp_More);
    EXPECT_EQ(filesIn(importDir()), QStringList({"link.vtd", "ok.vtd"}));
    EXPECT_TRUE(QFileInfo(importDir() + "/link.vtd").isSymLink());
    EXPECT_EQ(readFile(path("aussen.txt")), "keep");
    EXPECT_TRUE(QFileInfo(v->BackupPath()).isDir());
    EXPECT_TRUE(filesIn(v->BackupPath()).isEmpty());
    for (QDirIterator it(dir(), QDir::AllEntries | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();)
        EXPECT_FALSE(it.next().contains(QStringLiteral("boese"))) << it.filePath().toStdString();
    const QStringList messages = failures;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_THAT(messages[0].toStdString(), HasSubstr("Backup: Fehler beim Download:"));
    EXPECT_THAT(messages[0].toStdString(), HasSubstr("link.vtd: Fehler beim Download:"));
}

TEST_P(DownloadPassTest, BadServersAndAccountsGiveAClearMessageAndTouchNothing) {
    GarbageServer garbage;
    struct Case {
        QString port;
        QString expectedPort;
        bool networkHint;
    };
    const QString standardPort = ftps() ? QStringLiteral("21") : QStringLiteral("22");
    for (const Case& k : {Case{QString::number(garbage.Port()), QString::number(garbage.Port()), false},
                          Case{QString::number(TTestServer::FreePort()), {}, true}, Case{QString(), standardPort, true},
                          Case{QStringLiteral("abc"), QStringLiteral("abc"), true}}) {
        SCOPED_TRACE(k.port.toStdString());
        failures.clear();
        TFTPRec rec = account();
        rec.Port = k.port;
        ASSERT_TRUE(v->FtpAccounts().SaveFtpDaten(rec));
        putOnServer(today() + "/da.vtd", "x");

        const std::vector<TImportRec> reports = pass(ftp_Today);
        EXPECT_TRUE(filesIn(importDir()).isEmpty());
        ASSERT_EQ(reports.size(), 1u);
        if (!k.expectedPort.isEmpty()) {
            EXPECT_EQ(reports[0].FtpRec.Port, k.expectedPort);
        }
        EXPECT_FALSE(reports[0].Protokoll.trimmed().isEmpty());
        const QStringList messages = failures;
        ASSERT_EQ(messages.size(), 1);
        EXPECT_FALSE(messages[0].trimmed().isEmpty());
        EXPECT_EQ(messages[0].contains(NetworkHint), k.networkHint) << messages[0].toStdString();
    }
}

TEST_P(DownloadPassTest, AGuestAccessValidTodayBlocksTheDownload) {
    putOnServer(today() + "/fremd.vtd", "x");
    TFTPRec gast = account();
    gast.Gueltigkeit = Today();
    ASSERT_TRUE(v->FtpAccounts().SaveFtpDaten(gast));
    EXPECT_TRUE(pass(ftp_Today).empty());
    EXPECT_TRUE(pass(ftp_None).empty());
    EXPECT_TRUE(filesIn(importDir()).isEmpty());

    // Without it, today's folder is fetched; a server without today's folder gives 1 of 1 day and no notice.
    v->FtpAccounts().DeleteFTPdatenByOrtId(-2);
    std::vector<TImportRec> reports = pass(ftp_Today);
    EXPECT_EQ(filesIn(importDir()), QStringList{"fremd.vtd"});
    server->ClearRoot();
    QFile::remove(importDir() + "/fremd.vtd");
    reports = pass(ftp_Today);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].AnzahlDateien, 1);
    EXPECT_EQ(reports[0].maxDateien, 1);
    EXPECT_TRUE(filesIn(importDir()).isEmpty());
    EXPECT_TRUE(failures.isEmpty());
}

TEST_P(DownloadPassTest, ABrokenTransferLeavesNothingAndTheNextPassFetchesTheWholeFile) {
    // The first pass's session halts after its 64th read of the file, more
    // than a megabyte sent, and is ended there; the next one's runs through.
    ASSERT_NO_FATAL_FAILURE(useHaltingServer("read 64 " + today() + "/gross.vtd"));
    TFTPRec standard = account();
    ASSERT_TRUE(v->FtpAccounts().SaveFtpDaten(standard));
    const qint64 size = qint64(16) * 1024 * 1024;
    makeServerDir(today());
    {
        // Sparse: large on the wire, nothing on the disk.
        QFile big(serverPath(today() + "/gross.vtd"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(size));
    }
    RunHalting(
        *server, [&] { pass(ftp_Today); }, [&] { server->KillSessions(); });
    EXPECT_TRUE(filesIn(importDir()).isEmpty());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures[0].toStdString(), HasSubstr("gross.vtd: Fehler beim Download: "));

    pass(ftp_Today);
    EXPECT_EQ(filesIn(importDir()), QStringList{"gross.vtd"});
    EXPECT_EQ(QFileInfo(importDir() + "/gross.vtd").size(), size);
}

// An import cut short goes on from the copy in the backup folder: the pass
// fetches the file no second time, the import stores its lines once and
// keeps one copy.
TEST_P(DownloadPassTest, AnUnfinishedImportGoesOnFromItsBackupCopyWithoutADownload) {
    const QByteArray vtd =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Vantrelo>\n<Eintrag><PilotenName>Anna</PilotenName>"
        "<Start>01.05.2026 09:00:00</Start><Ende>01.05.2026 10:00:00</Ende></Eintrag>\n</Vantrelo>\n";
    putOnServer("01.05.2026/offen.vtd", vtd);
    writeFile(v->BackupPath() + "/offen.vtd", vtd);
    ASSERT_TRUE(TImportJournal(v->Import().ImportJournalFileName())
                    .Write({TImportJournal::TKind::Exchange, QStringLiteral("offen.vtd"), sa_None}, nullptr));

    pass(ftp_More);
    EXPECT_TRUE(filesIn(importDir()).isEmpty());
    TImportRec last;
    v->Import().DoImport([&last](const TImportRec& r) { last = r; }, QString());
    EXPECT_TRUE(last.Fertig) << last.Protokoll.toStdString();
    EXPECT_EQ(count(*v), 1);
    EXPECT_FALSE(QFile::exists(v->Import().ImportJournalFileName()));
    EXPECT_EQ(filesIn(v->BackupPath()), QStringList{"offen.vtd"});
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
}

// What one installation uploads, the other's download pass fetches and its
// file import stores: nothing twice, nothing of its own fetched back.
TEST_P(DownloadPassTest, TwoInstallationsExchangeTheirLogbooksThroughTheServer) {
    auto a = installation(QStringLiteral("A"));
    TFTPRec standard = account();
    ASSERT_TRUE(a->FtpAccounts().SaveFtpDaten(standard));
    store(*a, flug(QStringLiteral("Anna"), Today() + 9 / 24.0, Today() + 10 / 24.0));
    store(*a, flug(QStringLiteral("Arne"), Today() + 11 / 24.0, Today() + 12 / 24.0));
    store(*v, flug(QStringLiteral("Bert"), Today() + 13 / 24.0, Today() + 14 / 24.0));

    const TExportEinstRec upload = UploadEinst(account());
    const auto exportFrom = [&](TVantrelo& inst) {
        TExportResultRec r;
        inst.Export().DoExport(upload, r);
        EXPECT_EQ(r.resultStr, "Upload erfolgreich");
    };
    // A pass of today and the import after it; whether that import ended well.
    const auto fetchAndImport = [&](TVantrelo& inst) {
        pass(ftp_Today, &inst);
        TImportRec last;
        inst.Import().DoImport([&last](const TImportRec& r) { last = r; }, QString());
        EXPECT_TRUE(last.Fertig) << last.Protokoll.toStdString();
        return last;
    };
    const auto importFiles = [](TVantrelo& inst) { return filesIn(inst.BackupPath()); };

    exportFrom(*a);
    exportFrom(*v);
    ASSERT_EQ(onServer(today()).size(), 2);

    TImportRec b = fetchAndImport(*v);
    EXPECT_EQ(b.AnzahlEintraege, 2);
    EXPECT_EQ(count(*v), 3);
    ASSERT_EQ(importFiles(*v).size(), 1);
    EXPECT_TRUE(importFiles(*v)[0].contains(RemoveMinus(a->AppGuid())));

    // A second pass finds nothing new.
    b = fetchAndImport(*v);
    EXPECT_EQ(b.AnzahlEintraege, 0);
    EXPECT_EQ(count(*v), 3);

    TImportRec r = fetchAndImport(*a);
    EXPECT_EQ(r.AnzahlEintraege, 1);
    EXPECT_EQ(count(*a), 3);
    ASSERT_EQ(importFiles(*a).size(), 1);
    EXPECT_TRUE(importFiles(*a)[0].contains(RemoveMinus(v->AppGuid())));

    // A uploads its own lines again (under a new name): B finds them stored.
    exportFrom(*a);
    b = fetchAndImport(*v);
    EXPECT_EQ(b.AnzahlEintraege, 2);
    EXPECT_EQ(b.AnzahlDuplikate, 2);
    EXPECT_EQ(count(*v), 3);
    EXPECT_EQ(lines(*a, false), lines(*v, false));

    // A's data cleaning empties its Export folder, so its next file has the
    // name of its first one again. On the server it takes a name of its own:
    // replacing the first would hide the new line from B, which knows that
    // name already.
    store(*a, flug(QStringLiteral("Anja"), Today() + 15 / 24.0, Today() + 16 / 24.0));
    for (const QString& name : filesIn(a->ExportPath())) QFile::remove(a->ExportPath() + "/" + name);
    std::map<QString, QByteArray> before;
    for (const QString& name : onServer(today())) before[name] = readFile(serverPath(today() + "/" + name));
    exportFrom(*a);
    ASSERT_EQ(onServer(today()).size(), before.size() + 1);
    for (const auto& [name, bytes] : before) EXPECT_EQ(readFile(serverPath(today() + "/" + name)), bytes);
    b = fetchAndImport(*v);
    EXPECT_EQ(b.AnzahlEintraege, 3);
    EXPECT_EQ(b.AnzahlDuplikate, 2);
    EXPECT_EQ(count(*v), 4);
    EXPECT_EQ(lines(*a, false), lines(*v, false));
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
}
