// The download pass against an exchange server that misbehaves on purpose
// (tests/servers/scripted_server.py): what it sends otherwise than it
// announced is never taken, and nothing it sends on and on fills the disk,
// the memory or the time of a pass.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>

#include "core/FtpAccounts.h"
#include "core/LogbookImport.h"
#include "core/VantreloDB_Lib.h"
#include "exchange/CurlSession.h"
#include "exchange/FtpLib.h"
#include "exchange/FtpListing.h"
#include "exchange/InstallImportServices.h"
#include "exchange/SFTPFolderReader.h"
#include "exchange/SFTPImporter.h"
#include "tests/common/ScopedService.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tests/exchange/FileImportFixture.h"
#include "tests/servers/TestServers.h"

using ::testing::HasSubstr;

namespace {

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

const QString Day = QStringLiteral("01.05.2026");

// n lines of one pilot in May 2026, as another installation writes them.
QByteArray vtdOf(int n, const QString& pilot = QStringLiteral("Anna")) {
    std::vector<Zeile> lines;
    for (int i = 0; i < n; ++i)
        lines.push_back({pilot + QString::number(i), At(1 + i % 28, 8 + i % 10, i % 60), At(1 + i % 28, 19), {}});
    return Vtd(lines);
}

}  // namespace

class ScriptedServerTest : public ExchangeTest, public ::testing::WithParamInterface<TTestServer::Kind> {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        const QString missing = TScriptedServer::Missing(GetParam());
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        InstallImportServices();
        v = installation(QStringLiteral("B"));
        v->setZeitraumVon(at(2026, 5, 1));
        v->setZeitraumBis(at(2026, 5, 1));
    }
    void TearDown() override {
        v.reset();
        server.reset();
        ExchangeTest::TearDown();
    }

    bool ftps() const { return GetParam() == TTestServer::Ftps; }

    // A server of this behaviour, serving what the test put there before
    // (files put into the day folder with putOnServer stay for the next).
    void start(const TScriptedServer::TBehaviour& behaviour = {}) {
        const QString root = server ? server->Root() : QString();
        // A new server may get the port of one before, with another host key.
        QFile::remove(QStringLiteral("known_hosts"));
        QString error;
        auto next = TScriptedServer::Start(GetParam(), behaviour, error);
        ASSERT_NE(next, nullptr) << error.toStdString();
        if (!root.isEmpty()) {
            QDir(next->Root()).removeRecursively();
            ASSERT_TRUE(QDir().rename(root, next->Root()));
        }
        server = std::move(next);
        TFTPRec rec;
        rec.Init();
        rec.HostName = QStringLiteral("127.0.0.1");
        rec.UserName = server->Account().User;
        rec.Password = server->Account().Password;
        rec.Port = QString::number(server->Port());
        rec.Dir = ftps() ? QStringLiteral("/") : server->Root();
        rec.UseFTPS = ftps();
        rec.OrtId = -1;
        ASSERT_TRUE(v->FtpAccounts().SaveFtpDaten(rec));
    }

    void putOnServer(const QString& name, const QByteArray& bytes) {
        writeFile(server->Root() + "/" + Day + "/" + name, bytes);
    }

    // One pass over 1 May 2026; its protocol lines.
    QStringList pass() {
        TSftpMode mode = ftp_More;
        QString protocol;
        StartSFTPImport(*v, mode, -1, {}, &protocol);
        return protocol.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    TImportRec import() {
        TImportRec last;
        v->Import().DoImport([&last](const TImportRec& r) { last = r; }, QString());
        return last;
    }

    int rows() {
        TSqlQuery q(v->DatabaseManager().Connection(), QStringLiteral("select count(*) from tbVantrelo"));
        return q.next() ? q.value(0).toInt() : -1;
    }

    std::unique_ptr<TVantrelo> v;
    std::unique_ptr<TScriptedServer> server;
};

INSTANTIATE_TEST_SUITE_P(Both, ScriptedServerTest, ::testing::Values(TTestServer::Ftps, TTestServer::Sftp),
                         [](const auto& info) { return info.param == TTestServer::Ftps ? "Ftps" : "Sftp"; });

// A transfer that ends early or brings more than the server announced is
// no download: nothing under the name, nothing in the backup, the file and
// both sizes in the protocol, and the next pass fetches the whole file.
// curl itself takes an SFTP file whose reads end early, an FTPS file sent
// short without SIZE, and with SIZE it stops reading at that size: only the
// download's own size check stops them. A file growing on the server while
// it is listed (another member's upload under its final name) is the
// harmful case: taken at its old size, half of its lines came in, the cut
// file was kept in the backup, and no later pass fetched the rest.
TEST_P(ScriptedServerTest, WhatDiffersFromTheAnnouncedSizeIsNoDownload) {
    const QByteArray file = vtdOf(40);
    const qint64 size = file.size();
    const QString halfSent = QStringLiteral("angekündigt %1 Bytes, empfangen %2 Bytes").arg(size).arg(size / 2);
    const struct {
        bool noSize;
        // File name, how the server sends it, and what the protocol says.
        std::vector<std::tuple<QString, QString, QString>> files;
    } servers[] = {
        {false,
         {{QStringLiteral("a_kurz.vtd"), QStringLiteral("short"), halfSent},
          // The listing says half the file's size, SIZE (or stat) too, and
          // all of it arrives.
          {QStringLiteral("b_waechst.vtd"), QStringLiteral("growing"),
           QStringLiteral("mehr als die angekündigten %1 Bytes").arg(size / 2)},
          // SIZE says another size than the listing: the file is being
          // written or replaced. (curl asks no stat before an SFTP
          // transfer: the listing's size counts, and more than that arrives.)
          {QStringLiteral("c_anders.vtd"), QStringLiteral("grow"),
           ftps() ? QStringLiteral("Die Datei ändert sich auf dem Server: Die Liste des Ordners nennt %1 Bytes, der "
                                   "Server jetzt %2 Bytes.")
                        .arg(size)
                        .arg(2 * size)
                  : QStringLiteral("mehr als die angekündigten %1 Bytes").arg(size)}}},
        // Without SIZE the listing's size counts. (SFTP has no SIZE to refuse.)
        {true,
         {{QStringLiteral("a_kurz.vtd"), QStringLiteral("short"), halfSent},
          {QStringLiteral("b_waechst.vtd"), QStringLiteral("growing"),
           QStringLiteral("mehr als die angekündigten %1 Bytes").arg(size / 2)},
          {QStringLiteral("c_anders.vtd"), QStringLiteral("grow"),
           QStringLiteral("mehr als die angekündigten %1 Bytes").arg(size)}}},
    };
    for (const auto& server : servers) {
        if (server.noSize && !ftps())
            continue;
        SCOPED_TRACE(server.noSize ? "without SIZE" : "with SIZE");
        TScriptedServer::TBehaviour behaviour;
        for (const auto& [name, how, says] : server.files) behaviour.Files[name] = how;
        behaviour.NoSize = server.noSize;
        ASSERT_NO_FATAL_FAILURE(start(behaviour));
        for (const auto& [name, how, says] : server.files) putOnServer(name, file);

        const QStringList protocol = pass();
        EXPECT_TRUE(filesIn(v->ImportPath()).isEmpty());
        EXPECT_TRUE(filesIn(v->BackupPath()).isEmpty());
        ASSERT_EQ(protocol.size(), qsizetype(server.files.size())) << protocol.join('\n').toStdString();
        for (std::size_t i = 0; i < server.files.size(); ++i) {
            const auto& [name, how, says] = server.files[i];
            EXPECT_TRUE(protocol[qsizetype(i)].startsWith(name + QStringLiteral(": Fehler beim Download: ")))
                << protocol[qsizetype(i)].toStdString();
            EXPECT_THAT(protocol[qsizetype(i)].toStdString(), HasSubstr(says.toStdString()));
        }
        EXPECT_EQ(import().AnzahlEintraege, 0);
    }
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(pass().isEmpty());
    EXPECT_EQ(filesIn(v->ImportPath()), (QStringList{"a_kurz.vtd", "b_waechst.vtd", "c_anders.vtd"}));
    EXPECT_TRUE(import().Fertig);
    EXPECT_EQ(rows(), 40);  // the same lines in each file
    EXPECT_EQ(filesIn(v->BackupPath()), (QStringList{"a_kurz.vtd", "b_waechst.vtd", "c_anders.vtd"}));
}

// A file that never ends (no SIZE over FTPS: the listing's size counts) is
// stopped right past its announced size, and nothing of it is kept; a file
// announced larger than the import reads is not fetched at all; a transfer
// of unknown size stops at that limit.
TEST_P(ScriptedServerTest, NoFileOutgrowsItsSizeOrTheLimit) {
    TScriptedServer::TBehaviour behaviour;
    behaviour.Files[QStringLiteral("endlos.vtd")] = QStringLiteral("endless");
    behaviour.NoSize = true;
    ASSERT_NO_FATAL_FAILURE(start(behaviour));
    putOnServer(QStringLiteral("endlos.vtd"), vtdOf(2));
    putOnServer(QStringLiteral("gross.vtd"), vtdOf(30));
    putOnServer(QStringLiteral("klein.vtd"), vtdOf(1, QStringLiteral("Udo")));
    TDownloadLimits limits;
    limits.MaxFileBytes = 2000;
    const TScopedService<SetDownloadLimits> small(limits);

    QStringList protocol = pass();
    EXPECT_EQ(filesIn(v->ImportPath()), QStringList{"klein.vtd"});
    ASSERT_EQ(protocol.size(), 2) << protocol.join('\n').toStdString();
    EXPECT_THAT(protocol[0].toStdString(), HasSubstr("endlos.vtd: Fehler beim Download: Der Server hat mehr als die "
                                                     "angekündigten"));
    EXPECT_THAT(protocol[1].toStdString(),
                HasSubstr(QStringLiteral("gross.vtd: Fehler beim Download: Die Datei ist größer als die 2000 Bytes, "
                                         "die ein Import liest (%1 Bytes).")
                              .arg(vtdOf(30).size())
                              .toStdString()));

    // Asked with an unknown size, the endless file stops at the limit.
    TFtpManager ftp(ftps(), QStringLiteral("127.0.0.1"), server->Account().User, server->Account().Password,
                    QString::number(server->Port()), ftps() ? QStringLiteral("/") : server->Root());
    ASSERT_TRUE(ftp.Connect(false)) << ftp.LastError().toStdString();
    ASSERT_TRUE(ftp.OpenDir(Day)) << ftp.LastError().toStdString();
    EXPECT_FALSE(ftp.DownloadFile(QStringLiteral("endlos.vtd"), path(QStringLiteral("endlos.vtd")), false, 100000, -1));
    EXPECT_THAT(ftp.LastError().toStdString(), HasSubstr("größer als die 100000 Bytes"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("endlos.vtd"))));
}

// A listing that never ends is read up to its limit, and of its endless
// files a pass tries only as many as it may, saying how many wait.
TEST_P(ScriptedServerTest, AnEndlessListingAndItsFilesAreCut) {
    TScriptedServer::TBehaviour behaviour;
    behaviour.EndlessListing = true;
    ASSERT_NO_FATAL_FAILURE(start(behaviour));
    QDir().mkpath(server->Root() + "/" + Day);
    TDownloadLimits limits;
    limits.MaxListingBytes = 64 * 1024;
    limits.MaxFiles = 3;
    const TScopedService<SetDownloadLimits> small(limits);

    const QStringList protocol = pass();
    // The listing's note, three files tried (the server lists what it has
    // not got), and the count of the others read, which is not all that
    // wait: the files past the cut cannot be counted.
    ASSERT_EQ(protocol.size(), 5) << protocol.join('\n').toStdString();
    EXPECT_THAT(protocol[0].toStdString(), HasSubstr("ist länger als 65536 Bytes; nur ihr Anfang wurde gelesen."));
    EXPECT_THAT(protocol[1].toStdString(), HasSubstr("datei_000000001.vtd: Fehler beim Download:"));
    EXPECT_THAT(protocol[4].toStdString(), HasSubstr("Ein Abruf holt höchstens 3 Dateien; "));
    EXPECT_THAT(protocol[4].toStdString(), HasSubstr(" weitere des gelesenen Teils der gekürzten Liste folgen beim "
                                                     "nächsten Abruf, danach die, die sie nicht enthielt."));
    const int weitere = protocol[4].section(QStringLiteral("; "), 1).section(u' ', 0, 0).toInt();
    // Every whole line of the 64 KB but the three tried, some 70 bytes each.
    EXPECT_GT(weitere, 64 * 1024 / 100);
    EXPECT_LT(weitere, 64 * 1024 / 60);
}

// Ten files that come a byte a second: the pass ends at its deadline
// with what arrived, keeps nothing cut off and says why. The deadline is
// passed once the server has begun to send the first of them.
TEST_P(ScriptedServerTest, APassEndsAtItsDeadline) {
    TScriptedServer::TBehaviour behaviour;
    behaviour.Mark = path(QStringLiteral("begonnen"));
    for (int i = 0; i < 10; ++i) behaviour.Files[QStringLiteral("langsam%1.vtd").arg(i)] = QStringLiteral("slow");
    ASSERT_NO_FATAL_FAILURE(start(behaviour));
    putOnServer(QStringLiteral("a_schnell.vtd"), vtdOf(1));
    for (int i = 0; i < 10; ++i) putOnServer(QStringLiteral("langsam%1.vtd").arg(i), vtdOf(40));
    TDownloadLimits limits;
    limits.Clock = [mark = behaviour.Mark] { return QFile::exists(mark) ? qint64(1) << 40 : 0; };
    const TScopedService<SetDownloadLimits> clock(limits);

    const QStringList protocol = pass();
    EXPECT_EQ(filesIn(v->ImportPath()), QStringList{"a_schnell.vtd"});
    EXPECT_EQ(protocol, QStringList{"Der Abruf wurde nach 300 Sekunden beendet; die übrigen Dateien folgen beim "
                                    "nächsten Abruf."});
}

// A transfer that runs just above the speed floor (2 KB a second: 256 MB
// would take 36 hours) is no stalled one; the deadline alone can end it,
// and it does while the bytes still come, not after the file: the file of
// 80 KB would take the server some 40 seconds.
TEST_P(ScriptedServerTest, TheDeadlineStopsATransferAboveTheSpeedFloor) {
    TScriptedServer::TBehaviour behaviour;
    behaviour.Mark = path(QStringLiteral("begonnen"));
    behaviour.Files[QStringLiteral("zaeh.vtd")] = QStringLiteral("trickle");
    ASSERT_NO_FATAL_FAILURE(start(behaviour));
    const QByteArray zaeh = vtdOf(400);
    ASSERT_GT(zaeh.size(), 80 * 1024);
    putOnServer(QStringLiteral("zaeh.vtd"), zaeh);
    TDownloadLimits limits;
    limits.Clock = [mark = behaviour.Mark] { return QFile::exists(mark) ? qint64(1) << 40 : 0; };
    const TScopedService<SetDownloadLimits> clock(limits);

    EXPECT_EQ(pass(), QStringList{"Der Abruf wurde nach 300 Sekunden beendet; die übrigen Dateien folgen beim "
                                  "nächsten Abruf."});
    EXPECT_TRUE(filesIn(v->ImportPath()).isEmpty());
}

// The pass's deadline is 300 seconds, counted in the milliseconds of its
// clock: a pass whose clock stands a millisecond short of it fetches, one
// whose clock has reached it fetches nothing.
TEST_P(ScriptedServerTest, ThePassEndsAfterThreeHundredSeconds) {
    ASSERT_NO_FATAL_FAILURE(start());
    putOnServer(QStringLiteral("a.vtd"), vtdOf(1));
    for (const qint64 later : {qint64(299999), qint64(300000)}) {
        SCOPED_TRACE(later);
        TDownloadLimits limits;
        // The first reading starts the pass; every later one is that much later.
        limits.Clock = [calls = std::make_shared<int>(0), later] { return (*calls)++ == 0 ? 0 : later; };
        const TScopedService<SetDownloadLimits> clock(limits);
        const QStringList protocol = pass();
        if (later < 300000) {
            EXPECT_TRUE(protocol.isEmpty()) << protocol.join('\n').toStdString();
            EXPECT_EQ(filesIn(v->ImportPath()), QStringList{"a.vtd"});
            QFile::remove(v->ImportPath() + QStringLiteral("/a.vtd"));
        } else {
            EXPECT_EQ(protocol, QStringList{"Der Abruf wurde nach 300 Sekunden beendet; die übrigen Dateien folgen "
                                            "beim nächsten Abruf."});
            EXPECT_TRUE(filesIn(v->ImportPath()).isEmpty());
        }
    }
}

// Eight files that never arrive, listed before a good one, each taking a
// minute of the pass (here on the pass's clock): the first pass ends at
// its deadline after five of them, the next tries the three it has not
// tried and the good file before those that failed, so the good file
// comes with the second pass and every file has been tried by then.
TEST_P(ScriptedServerTest, FilesThatNeverArriveHoldBackNoOtherFile) {
    TScriptedServer::TBehaviour behaviour;
    behaviour.Mark = path(QStringLiteral("begonnen"));
    for (int i = 1; i <= 8; ++i) behaviour.Files[QStringLiteral("a_%1.vtd").arg(i)] = QStringLiteral("stall");
    ASSERT_NO_FATAL_FAILURE(start(behaviour));
    for (int i = 1; i <= 8; ++i) putOnServer(QStringLiteral("a_%1.vtd").arg(i), vtdOf(40));
    putOnServer(QStringLiteral("ok.vtd"), vtdOf(3, QStringLiteral("Udo")));
    const auto begun = [mark = behaviour.Mark] {
        return QString::fromUtf8(readFile(mark)).split(u'\n', Qt::SkipEmptyParts);
    };
    TDownloadLimits limits;
    limits.Clock = [begun] { return qint64(begun().size()) * 60 * 1000; };
    const TScopedService<SetDownloadLimits> clock(limits);

    QStringList protocol = pass();
    EXPECT_TRUE(filesIn(v->ImportPath()).isEmpty());
    EXPECT_EQ(begun(), (QStringList{"a_1.vtd", "a_2.vtd", "a_3.vtd", "a_4.vtd", "a_5.vtd"}));
    ASSERT_FALSE(protocol.isEmpty());
    EXPECT_THAT(protocol.last().toStdString(), HasSubstr("Der Abruf wurde nach 300 Sekunden beendet"));

    protocol = pass();
    EXPECT_EQ(filesIn(v->ImportPath()), QStringList{"ok.vtd"});
    EXPECT_EQ(begun().mid(5), (QStringList{"a_6.vtd", "a_7.vtd", "a_8.vtd", "a_1.vtd", "a_2.vtd"}));
    EXPECT_TRUE(import().Fertig);
    EXPECT_EQ(rows(), 3);
}

// With more files than a pass takes, those that failed wait behind the
// ones not tried yet: of five failing files before a good one, a pass of
// three tries the first three, the next the two others and the good file.
// Files that fail alike in numbers share one protocol line.
TEST_P(ScriptedServerTest, FilesNotTriedComeBeforeThoseThatFailed) {
    TScriptedServer::TBehaviour behaviour;
    for (int i = 1; i <= 5; ++i) behaviour.Files[QStringLiteral("a_%1.vtd").arg(i)] = QStringLiteral("stall");
    ASSERT_NO_FATAL_FAILURE(start(behaviour));
    for (int i = 1; i <= 5; ++i) putOnServer(QStringLiteral("a_%1.vtd").arg(i), vtdOf(40));
    putOnServer(QStringLiteral("ok.vtd"), vtdOf(3, QStringLiteral("Udo")));
    TDownloadLimits limits;
    limits.MaxFiles = 3;
    {
        const TScopedService<SetDownloadLimits> three(limits);
        QStringList protocol = pass();
        EXPECT_TRUE(filesIn(v->ImportPath()).isEmpty());
        ASSERT_EQ(protocol.size(), 4) << protocol.join('\n').toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(protocol[i].startsWith(QStringLiteral("a_%1.vtd: Fehler beim Download: ").arg(i + 1)))
                << protocol[i].toStdString();
        EXPECT_EQ(protocol[3], "Ein Abruf holt höchstens 3 Dateien; 3 weitere folgen beim nächsten Abruf.");

        protocol = pass();
        EXPECT_EQ(filesIn(v->ImportPath()), QStringList{"ok.vtd"});
        ASSERT_EQ(protocol.size(), 3) << protocol.join('\n').toStdString();
        EXPECT_TRUE(protocol[0].startsWith(QStringLiteral("a_4.vtd: "))) << protocol[0].toStdString();
        EXPECT_TRUE(protocol[1].startsWith(QStringLiteral("a_5.vtd: "))) << protocol[1].toStdString();
        EXPECT_EQ(protocol[2], "Ein Abruf holt höchstens 3 Dateien; 3 weitere folgen beim nächsten Abruf.");
    }
    // Without the cap all five fail alike: one line with their count and
    // the first names, the one that failed longest ago first.
    const QStringList protocol = pass();
    ASSERT_EQ(protocol.size(), 1) << protocol.join('\n').toStdString();
    EXPECT_THAT(protocol[0].toStdString(), HasSubstr("5 Dateien, darunter a_1.vtd, a_2.vtd, a_3.vtd: Fehler beim "
                                                     "Download: "));
}

// A file that would leave less than the margin free stays on the server
// and the protocol says how much room it needs; with room it comes.
TEST_P(ScriptedServerTest, AFileWithoutRoomStaysOnTheServer) {
    ASSERT_NO_FATAL_FAILURE(start());
    putOnServer(QStringLiteral("a.vtd"), vtdOf(3));
    TDownloadLimits limits;
    const qint64 free = QStorageInfo(v->ImportPath()).bytesAvailable();
    ASSERT_GT(free, 0);
    limits.FreeSpaceMargin = free * 2;
    {
        const TScopedService<SetDownloadLimits> noRoom(limits);
        const QStringList protocol = pass();
        EXPECT_TRUE(filesIn(v->ImportPath()).isEmpty());
        ASSERT_EQ(protocol.size(), 1);
        EXPECT_THAT(protocol[0].toStdString(), HasSubstr("a.vtd: Nicht genug Platz auf dem Gerät: Die Datei braucht "
                                                         "mit Reserve "));
        EXPECT_THAT(protocol[0].toStdString(), HasSubstr("Sie bleibt für einen späteren Abruf auf dem Server."));
    }
    EXPECT_TRUE(pass().isEmpty());
    EXPECT_EQ(filesIn(v->ImportPath()), QStringList{"a.vtd"});
}

// A listed name of 10,000 characters hides no other file of the day: the
// good file beside it comes, and the protocol names the one left out,
// shortened. (curl's own SFTP listing fails as a whole on such a name.)
TEST_P(ScriptedServerTest, AnOverlongNameHidesNoOtherFile) {
    TScriptedServer::TBehaviour behaviour;
    behaviour.LongName = true;
    ASSERT_NO_FATAL_FAILURE(start(behaviour));
    putOnServer(QStringLiteral("ok.vtd"), vtdOf(3));

    const QStringList protocol = pass();
    EXPECT_EQ(filesIn(v->ImportPath()), QStringList{"ok.vtd"});
    ASSERT_EQ(protocol.size(), 1) << protocol.join('\n').toStdString();
    EXPECT_THAT(protocol[0].toStdString(), HasSubstr("LLLLLLLL"));
    EXPECT_THAT(protocol[0].toStdString(), HasSubstr(".vtd"));
    EXPECT_LT(protocol[0].size(), 300);
    EXPECT_TRUE(import().Fertig);
    EXPECT_EQ(rows(), 3);
}

// The listing read past curl checks the host key as curl does: a key met
// first is recorded and taken, a changed one refused; it keeps to the
// listing limit and stops when asked.
TEST(ScriptedSftpServerTest, TheDirectListingChecksTheHostKeyAndItsLimits) {
    if (const QString missing = TScriptedServer::Missing(TTestServer::Sftp); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    QTemporaryDir dir;
    TScriptedServer::TBehaviour behaviour;
    behaviour.LongName = true;
    QString error;
    const auto server = TScriptedServer::Start(TTestServer::Sftp, behaviour, error);
    ASSERT_NE(server, nullptr) << error.toStdString();
    QDir().mkpath(server->Root() + "/" + Day);
    TServerAccess access;
    access.Host = QStringLiteral("127.0.0.1");
    access.Port = server->Port();
    access.User = server->Account().User;
    access.Password = server->Account().Password;
    access.KnownHostsFile = dir.filePath(QStringLiteral("known_hosts"));
    TCurlSession session(access);
    const auto list = [&](qint64 maxBytes, const std::function<bool()>& cancel, TSftpFolderListing& listing) {
        error.clear();
        return ReadSftpFolder(session, server->Root(), maxBytes, cancel, QStringLiteral("gestoppt"), listing, &error);
    };

    TSftpFolderListing listing;
    ASSERT_TRUE(list(-1, {}, listing)) << error.toStdString();
    EXPECT_FALSE(listing.OverLimit);
    const QList<TFtpListEntry> entries = ParseFtpListing(listing.Lines, false);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].Name.size(), 10000);
    EXPECT_EQ(entries[1].Name, Day);
    EXPECT_TRUE(entries[1].IsDir);
    const QByteArray known = readFile(access.KnownHostsFile);
    EXPECT_TRUE(known.startsWith(QStringLiteral("[127.0.0.1]:%1 ssh-ed25519 ").arg(access.Port).toUtf8()))
        << known.toStdString();

    EXPECT_TRUE(list(5000, {}, listing)) << error.toStdString();
    EXPECT_TRUE(listing.OverLimit);
    EXPECT_TRUE(listing.Lines.isEmpty());  // the long entry alone is over the limit

    EXPECT_FALSE(list(
        -1, [] { return true; }, listing));
    EXPECT_EQ(error, QStringLiteral("gestoppt"));
    EXPECT_TRUE(listing.Lines.isEmpty());

    // Another ed25519 key for the same host and port.
    const QByteArray type = "ssh-ed25519";
    const QByteArray blob =
        QByteArray::fromHex("0000000b") + type + QByteArray::fromHex("00000020") + QByteArray(32, 7);
    writeFile(access.KnownHostsFile,
              QStringLiteral("[127.0.0.1]:%1 ssh-ed25519 ").arg(access.Port).toUtf8() + blob.toBase64() + "\n");
    EXPECT_FALSE(list(-1, {}, listing));
    EXPECT_THAT(error.toStdString(), HasSubstr("anderen Schlüssel"));
    EXPECT_TRUE(listing.Lines.isEmpty());
}
