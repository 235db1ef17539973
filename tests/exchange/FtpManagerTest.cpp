// The server client against real FTPS (vsftpd) and SFTP (OpenSSH) servers on
// loopback, plus the parts that need no server.

#include "tests/exchange/FtpServerFixture.h"

// ---------------------------------------------------------------------------
// Without a server

TEST(FtpListingTest, KeepsFoldersAndFilesWithTheirNamesAndTimes) {
    const QDateTime now(QDate(2026, 12, 13), QTime(14, 0), Qt::UTC);
    const QByteArray listing =
        "total 12\r\n"
        "drwxr-xr-x    2 1001     0            4096 Dec 13 13:55 12.05.2024\r\n"
        "-rw-r--r--    1 club     club           42 Dec 31 23:10 Jahres Ende.vtd\r\n"
        "-rw-r--r--    1 0        0               0 May 12  2024  lead space\r\n"
        "lrwxrwxrwx    1 0        0               4 Dec 13 13:55 escape -> /etc\r\n"
        "crw-rw-rw-    1 0        0            1, 3 Dec 13 13:55 null\r\n"
        "drwxr-xr-x    3 club     club         4096 Dec 13 13:55 .\r\n"
        "drwxr-xr-x    3 club     club         4096 Dec 13 13:55 ..\r\n"
        "12-13-26  01:52PM       <DIR>          13.12.2026\r\n"
        "12-13-2026  09:05      1234 dos file.zip\r\n"
        "not a listing line\r\n";
    const QList<TFtpListEntry> entries = ParseFtpListing(listing, true, now);
    QStringList names;
    for (const TFtpListEntry& e : entries) names << (e.IsDir ? "d:" : "f:") + e.Name;
    EXPECT_EQ(names,
              QStringList({"d:12.05.2024", "f:Jahres Ende.vtd", "f: lead space", "d:13.12.2026", "f:dos file.zip"}));
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0].Modified.toUTC(), QDateTime(QDate(2026, 12, 13), QTime(13, 55), Qt::UTC));
    // "Dec 31" ahead of 13 December belongs to the year before.
    EXPECT_EQ(entries[1].Modified.toUTC(), QDateTime(QDate(2025, 12, 31), QTime(23, 10), Qt::UTC));
    EXPECT_EQ(entries[2].Modified.toUTC(), QDateTime(QDate(2024, 5, 12), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(entries[3].Modified.toUTC(), QDateTime(QDate(2026, 12, 13), QTime(13, 52), Qt::UTC));
    EXPECT_EQ(entries[4].Modified.toUTC(), QDateTime(QDate(2026, 12, 13), QTime(9, 5), Qt::UTC));
    // A download counts only when the listed size arrives (no SIZE), so the sizes must be read right.
    EXPECT_EQ(entries[1].Size, 42);
    EXPECT_EQ(entries[2].Size, 0);
    EXPECT_EQ(entries[4].Size, 1234);
}

TEST(FtpListingTest, NamesThatCouldLeaveTheFolderAreUnsafe) {
    for (const QString& bad : {QString(), QString("."), QString(".."), QString("a/b"), QString("a\\b"),
                               QString("new\nline"), QString("bell\x07"), QString("tab\tname")})
        EXPECT_FALSE(IsSafeRemoteName(bad)) << bad.toStdString();
    for (const QString& good :
         {QString("x.vtd"), QString("..."), QString("12.05.2024"), QString(" blank "), QString("Übersicht.pdf")})
        EXPECT_TRUE(IsSafeRemoteName(good)) << good.toStdString();
}

TEST(FtpManagerTest, PortFallsBackToTheProtocolDefault) {
    struct Case {
        bool ftps;
        QString port;
        int expected;
    };
    for (const Case& c : {Case{true, "", 21}, Case{true, "abc", 21}, Case{false, "", 22}, Case{false, "abc", 22},
                          Case{true, "2121", 2121}, Case{false, " 2222 ", 2222}, Case{false, "70000", 22}})
        EXPECT_EQ(TFtpManager(c.ftps, "h", "u", "p", c.port, "/").Port(), c.expected) << c.port.toStdString();
}

TEST(FtpManagerTest, CurrentFolderAlwaysEndsInASeparator) {
    EXPECT_EQ(TFtpManager(false, "h", "u", "p", "", "").AktDir(), "/");
    EXPECT_EQ(TFtpManager(false, "h", "u", "p", "", "upload").AktDir(), "upload/");
    EXPECT_EQ(TFtpManager(false, "h", "u", "p", "", "/club/").AktDir(), "/club/");
    EXPECT_EQ(TFtpManager(false, "h", "u", "p", "", "club\\").AktDir(), "club\\");
}

class FtpManagerLocalTest : public TempDirTest {};

TEST_F(FtpManagerLocalTest, KnownHostsNamesCarryTheirPortAsOpenSshWritesThem) {
    EXPECT_EQ(TCurlSession::KnownHostName("sftp.example.org", 22), "sftp.example.org");
    EXPECT_EQ(TCurlSession::KnownHostName("sftp.example.org", 2222), "[sftp.example.org]:2222");
    EXPECT_EQ(TCurlSession::KnownHostName("::1", 2222), "[::1]:2222");

    const QByteArray key = "AAAAC3NzaC1lZDI1NTE5AAAAIHyvY6dVQn1p1cYzWq1zgqQp7lBfNn0xkYwqyLxKo7sP";
    // OpenSSH hashes the names of one file; the plain entries follow.
    writeFile(path("hashed"), "[hashed.example.org]:2222 ssh-ed25519 " + key + "\n");
    QProcess keygen;
    keygen.start("ssh-keygen", {"-H", "-f", path("hashed")});
    ASSERT_TRUE(keygen.waitForFinished()) << "ssh-keygen is needed";
    const QByteArray hashed = readFile(path("hashed"));
    ASSERT_TRUE(hashed.startsWith("|1|")) << hashed.constData();
    writeFile(path("known_hosts"), hashed +
                                       "# comment\n"
                                       "alpha.example.org,[beta.example.org]:2200 ssh-ed25519 " +
                                       key +
                                       "\n"
                                       "@revoked gamma.example.org ssh-ed25519 " +
                                       key +
                                       "\n"
                                       "[delta.example.org]:2222 ssh-ed25519 " +
                                       key);
    for (const char* known : {"alpha.example.org", "ALPHA.example.org", "[beta.example.org]:2200", "gamma.example.org",
                              "[hashed.example.org]:2222", "[delta.example.org]:2222"})
        EXPECT_TRUE(TCurlSession::KnownHostsHasEntry(path("known_hosts"), known)) << known;
    for (const char* unknown :
         {"beta.example.org", "[alpha.example.org]:2222", "hashed.example.org", "comment", "[hashed.example.org]:2200"})
        EXPECT_FALSE(TCurlSession::KnownHostsHasEntry(path("known_hosts"), unknown)) << unknown;
    EXPECT_FALSE(TCurlSession::KnownHostsHasEntry(path("missing"), "alpha.example.org"));
}

TEST_F(FtpManagerLocalTest, FailuresBeforeAnyServerContactCarryAText) {
    TFtpManager ftp(true, "127.0.0.1", "u", "p", "21", "/");
    // A local file that cannot be read is a failed upload, not an exception.
    EXPECT_FALSE(ftp.UploadFileStream(path("missing.vtd")));
    EXPECT_THAT(lastErrorOf(ftp), StartsWith("Fehler beim Upload: "));
    EXPECT_GT(ftp.LastError().size(), QString("Fehler beim Upload: ").size());

    TFtpManager badHost(true, "bad host/name", "u", "p", "21", "/");
    EXPECT_FALSE(badHost.Connect(true));
    EXPECT_THAT(lastErrorOf(badHost), HasSubstr("bad host/name"));
    EXPECT_TRUE(prompter().messages().isEmpty());
}

// ---------------------------------------------------------------------------
// Against real servers (the fixture: FtpServerFixture.h)

INSTANTIATE_TEST_SUITE_P(Both, FtpServerTest, ::testing::Values(TTestServer::Ftps, TTestServer::Sftp), ServerKindName);

TEST_P(FtpServerTest, UploadsIntoANewAndThenAnExistingDayFolder) {
    const QString day = "13.12.2026";
    const QDateTime stamp(QDate(2026, 5, 1), QTime(10, 0, 0));
    writeFile(path("export_1.vtd"), "first");
    setModified(path("export_1.vtd"), stamp);

    auto ftp = client();
    ASSERT_TRUE(ftp->Connect(true)) << lastErrorOf(*ftp);
    EXPECT_TRUE(ftp->isConnected());
    EXPECT_FALSE(ftp->DirExists(day));
    ASSERT_TRUE(ftp->CreateDir(day)) << lastErrorOf(*ftp);
    ASSERT_TRUE(ftp->OpenDir(day)) << lastErrorOf(*ftp);
    EXPECT_EQ(ftp->AktDir(), serverPath(day) + "/");
    ASSERT_TRUE(ftp->UploadFileStream(path("export_1.vtd"))) << lastErrorOf(*ftp);
    EXPECT_EQ(readFile(serverPath(day + "/export_1.vtd")), "first");
    if (!ftps()) {  // SFTP keeps the file's time
        EXPECT_EQ(QFileInfo(serverPath(day + "/export_1.vtd")).lastModified(), stamp);
    }
    ftp->Disconnect();
    EXPECT_FALSE(ftp->isConnected());

    // The next upload of the day finds the folder and replaces a file of the same name.
    writeFile(path("export_1.vtd"), "second");
    auto again = client();
    ASSERT_TRUE(again->Connect(true)) << lastErrorOf(*again);
    EXPECT_TRUE(again->DirExists(day));
    EXPECT_TRUE(again->DirExists("a/" + day));
    EXPECT_FALSE(again->DirExists(day + "/"));
    EXPECT_TRUE(again->CreateDir(day));
    ASSERT_TRUE(again->OpenDir(day)) << lastErrorOf(*again);
    ASSERT_TRUE(again->UploadFileStream(path("export_1.vtd"))) << lastErrorOf(*again);
    EXPECT_EQ(readFile(serverPath(day + "/export_1.vtd")), "second");

    // A failed folder stays visible in LastError.
    EXPECT_FALSE(again->CreateDir("missing/child"));
    EXPECT_THAT(lastErrorOf(*again), StartsWith("Verzeichnis konnte nicht erstellt werden: "));
    EXPECT_GT(again->LastError().size(), QString("Verzeichnis konnte nicht erstellt werden: ").size());
}

TEST_P(FtpServerTest, ListsDownloadsAndReturnsStraightToTheBaseFolder) {
    putOnServer("12.05.2024/a.vtd", "alpha");
    putOnServer("12.05.2024/b.zip", "beta");
    putOnServer("12.05.2024 /other.vtd", "blank");
    putOnServer("top.vts", "top");
    const QDateTime stamp(QDate(2024, 5, 12), QTime(8, 30, 0));
    setModified(serverPath("12.05.2024/a.vtd"), stamp);

    // The account folder "/" is not where the login starts: the base is the
    // folder the connection started in, and ResetDir goes straight back there.
    auto ftp = client();
    ASSERT_TRUE(ftp->Connect(true)) << lastErrorOf(*ftp);
    EXPECT_EQ(ftp->AktDir(), server->Root() + "/");
    EXPECT_EQ(dirNames(*ftp), QSet<QString>({"12.05.2024", "12.05.2024 "}));
    EXPECT_EQ(fileNames(*ftp), QSet<QString>({"top.vts"}));

    ASSERT_TRUE(ftp->OpenDir("12.05.2024")) << lastErrorOf(*ftp);
    EXPECT_EQ(ftp->AktDir(), serverPath("12.05.2024/"));
    EXPECT_EQ(fileNames(*ftp), QSet<QString>({"a.vtd", "b.zip"}));
    const TFtpFileData* a = ftp->GetFileData("A.VTD");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Path, serverPath("12.05.2024"));
    EXPECT_EQ(FormatDate(a->LastModify), "12.05.2024");

    writeFile(path("a.vtd"), "stale local copy");
    ASSERT_TRUE(ftp->DownloadFile("a.vtd", path("a.vtd"), false)) << lastErrorOf(*ftp);
    EXPECT_EQ(readFile(path("a.vtd")), "alpha");
    EXPECT_EQ(QFileInfo(path("a.vtd")).lastModified(), stamp);
    EXPECT_TRUE(QFile::exists(serverPath("12.05.2024/a.vtd")));

    ASSERT_TRUE(ftp->DownloadFile("b.zip", path("b.zip"), true)) << lastErrorOf(*ftp);
    EXPECT_EQ(readFile(path("b.zip")), "beta");
    EXPECT_FALSE(QFile::exists(serverPath("12.05.2024/b.zip")));

    EXPECT_FALSE(ftp->DownloadFile("gone.vtd", path("gone.vtd"), false));
    EXPECT_THAT(lastErrorOf(*ftp), StartsWith("Fehler beim Download: "));
    EXPECT_FALSE(QFile::exists(path("gone.vtd")));

    ASSERT_TRUE(ftp->ResetDir(false));
    EXPECT_EQ(ftp->AktDir(), server->Root() + "/");
    ASSERT_TRUE(ftp->OpenDir("12.05.2024 ")) << lastErrorOf(*ftp);
    EXPECT_EQ(fileNames(*ftp), QSet<QString>({"other.vtd"}));
    ASSERT_TRUE(ftp->ResetDir(true)) << lastErrorOf(*ftp);
    EXPECT_EQ(ftp->AktDir(), server->Root() + "/");
    EXPECT_TRUE(ftp->DirExists("12.05.2024"));
}

// The FTPS server runs with vsftpd's default, which wants every data
// connection to resume the control connection's TLS session.
TEST_P(FtpServerTest, SeveralTransfersInTurnOnOneConnection) {
    const QStringList names{"a.vtd", "b.csv", "c.pdf"};
    for (const QString& name : names) writeFile(path(name), name.toUtf8() + " content");
    QDir().mkpath(path("down"));

    auto ftp = client();
    ASSERT_TRUE(ftp->Connect(true)) << lastErrorOf(*ftp);
    for (const QString& name : names) ASSERT_TRUE(ftp->UploadFileStream(path(name))) << lastErrorOf(*ftp);
    ASSERT_TRUE(ftp->OpenDir(QString())) << lastErrorOf(*ftp);
    EXPECT_EQ(fileNames(*ftp), QSet<QString>(names.begin(), names.end()));
    for (const QString& name : names) {
        ASSERT_TRUE(ftp->DownloadFile(name, path("down/" + name), false)) << lastErrorOf(*ftp);
        EXPECT_EQ(readFile(path("down/" + name)), name.toUtf8() + " content");
    }
    ASSERT_TRUE(ftp->UploadFileStream(path("a.vtd"), "d.vtd")) << lastErrorOf(*ftp);
    ASSERT_TRUE(ftp->OpenDir(QString())) << lastErrorOf(*ftp);
    EXPECT_TRUE(fileNames(*ftp).contains("d.vtd"));
}

TEST_P(FtpServerTest, WrongPasswordIsRefusedWithoutTheNetworkHint) {
    const QString wrong = "not-the-Password-42";
    auto ftp = client(wrong);
    EXPECT_FALSE(ftp->Connect(true));
    EXPECT_FALSE(ftp->isConnected());
    EXPECT_FALSE(ftp->LastError().trimmed().isEmpty());
    EXPECT_THAT(lastErrorOf(*ftp), ::testing::Not(HasSubstr(NetworkHint.toStdString())));
    EXPECT_THAT(lastErrorOf(*ftp), ::testing::Not(HasSubstr(wrong.toStdString())));
    // The client only keeps the reason; its caller tells the user.
    EXPECT_TRUE(prompter().messages().isEmpty());
}

TEST_P(FtpServerTest, DeadPortFailsWithTheNetworkHint) {
    auto ftp = client({}, {}, QString::number(TTestServer::FreePort()));
    EXPECT_FALSE(ftp->Connect(true));
    const QStringList lines = ftp->LastError().split("\r\n");
    ASSERT_EQ(lines.size(), 2) << lastErrorOf(*ftp);
    EXPECT_FALSE(lines[0].trimmed().isEmpty());
    EXPECT_EQ(lines[1], NetworkHint);
    EXPECT_TRUE(prompter().messages().isEmpty());
}

TEST_P(FtpServerTest, HostileListingNamesAreSkipped) {
    putOnServer("ok.vtd", "ok");
    putOnServer("back\\slash.vtd", "x");
    putOnServer("ctl\x01.vtd", "x");
    putOnServer("new\nline.vtd", "x");
    ASSERT_TRUE(QFile::link("/etc", serverPath("escape")));
    ASSERT_TRUE(QFile::link(serverPath("ok.vtd"), serverPath("link.vtd")));

    auto ftp = client();
    ASSERT_TRUE(ftp->Connect(true)) << lastErrorOf(*ftp);
    for (const QString& name : fileNames(*ftp) + dirNames(*ftp))
        EXPECT_TRUE(IsSafeRemoteName(name)) << name.toStdString();
    EXPECT_TRUE(fileNames(*ftp).contains("ok.vtd"));
    for (const char* left : {"escape", "link.vtd", "back\\slash.vtd", "ctl\x01.vtd", "new\nline.vtd"})
        EXPECT_FALSE(fileNames(*ftp).contains(left) || dirNames(*ftp).contains(left)) << left;

    // A name that is not one entry of the folder is not fetched.
    EXPECT_FALSE(ftp->DownloadFile("../ok.vtd", path("x.vtd"), false));
    EXPECT_THAT(lastErrorOf(*ftp), StartsWith("Fehler beim Download: "));
    EXPECT_FALSE(QFile::exists(path("x.vtd")));
}

// Whether a file below folder that the process has open (the partial
// download, which may have no name yet), other than except, has reached
// size bytes; waits for it up to a minute.
bool PartialFileReaches(const QString& folder, const QString& except, qint64 size) {
    for (int waited = 0; waited < 60000; waited += 5) {
        for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files)) {
            const QString target = fd.symLinkTarget();
            struct stat info {};
            if (target.startsWith(folder + "/") && target != except &&
                ::stat(QFile::encodeName(fd.filePath()).constData(), &info) == 0 && info.st_size >= size)
                return true;
        }
        QThread::msleep(5);
    }
    return false;
}

TEST_P(FtpServerTest, ABrokenTransferLeavesNothingPartialBehind) {
    // The session halts after its 64th read of the file, more than a
    // megabyte sent, and is ended there once that has arrived.
    ASSERT_NO_FATAL_FAILURE(useHaltingServer("read 64 big.vtd"));
    ASSERT_NO_FATAL_FAILURE(sparseFile(serverPath("big.vtd"), qint64(64) * 1024 * 1024));
    server->GiveToAccount(serverPath("big.vtd"));
    writeFile(path("big.vtd"), "older copy");
    auto ftp = client();
    ASSERT_TRUE(ftp->Connect(false)) << lastErrorOf(*ftp);

    const bool ok = RunHalting(
        *server, [&] { return ftp->DownloadFile("big.vtd", path("big.vtd"), false); },
        [&] {
            EXPECT_TRUE(PartialFileReaches(dir(), path("big.vtd"), 1024 * 1024));
            server->KillSessions();
        });
    EXPECT_FALSE(ok);
    EXPECT_THAT(lastErrorOf(*ftp), StartsWith("Fehler beim Download: "));
    EXPECT_GT(ftp->LastError().size(), QString("Fehler beim Download: ").size());
    EXPECT_EQ(readFile(path("big.vtd")), "older copy");
    QStringList left = QDir(dir()).entryList(QDir::Files | QDir::Hidden);
    left.removeOne("known_hosts");
    EXPECT_EQ(left, QStringList{"big.vtd"});
}

TEST_P(FtpServerTest, ABrokenUploadLeavesNoFileUnderItsName) {
    ASSERT_NO_FATAL_FAILURE(sparseFile(path("big.vtd"), qint64(64) * 1024 * 1024));
    // The session halts at its 64th write into the folder and is ended there.
    ASSERT_NO_FATAL_FAILURE(useHaltingServer("write 64 "));
    auto ftp = client();
    ASSERT_TRUE(ftp->Connect(true)) << lastErrorOf(*ftp);

    const bool ok = RunHalting(
        *server, [&] { return ftp->UploadFileStream(path("big.vtd")); }, [&] { server->KillSessions(); });
    EXPECT_FALSE(ok);
    EXPECT_THAT(lastErrorOf(*ftp), StartsWith("Fehler beim Upload: "));
    // What may be left carries the temporary name, which no download takes.
    for (const QString& name : QDir(server->Root()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(IsUploadTempName(name)) << name.toStdString();
    EXPECT_FALSE(QFile::exists(serverPath("big.vtd")));
}

// The server announces the whole file, reads its first part and then finds
// it cut short behind its back: it sends less than it announced and ends
// the transfer as if all were sent. That is no download.
TEST_P(FtpServerTest, ADownloadTheServerCutsShortIsNoDownload) {
    ASSERT_NO_FATAL_FAILURE(useHaltingServer("read 1 cut.vtd"));
    putOnServer("cut.vtd", QByteArray(4 * 1024 * 1024, 'x'));
    server->GiveToAccount(serverPath("cut.vtd"));
    writeFile(path("cut.vtd"), "older copy");
    auto ftp = client();
    ASSERT_TRUE(ftp->Connect(false)) << lastErrorOf(*ftp);

    const bool ok = RunHalting(
        *server, [&] { return ftp->DownloadFile("cut.vtd", path("cut.vtd"), false); },
        [&] { EXPECT_TRUE(QFile(serverPath("cut.vtd")).resize(64 * 1024)); });
    EXPECT_FALSE(ok);
    EXPECT_THAT(lastErrorOf(*ftp), StartsWith("Fehler beim Download: "));
    EXPECT_GT(ftp->LastError().size(), QString("Fehler beim Download: ").size());
    EXPECT_EQ(readFile(path("cut.vtd")), "older copy");
    QStringList left = QDir(dir()).entryList(QDir::Files | QDir::Hidden);
    left.removeOne("known_hosts");
    EXPECT_EQ(left, QStringList{"cut.vtd"});
}

// A file that ends before the size it had when its upload began (cut short
// meanwhile) is no upload: no part of it lies on the server afterwards.
TEST_P(FtpServerTest, AnUploadThatEndsShortLeavesNoFileOnTheServer) {
    // Far larger than all the buffers between client and server.
    ASSERT_NO_FATAL_FAILURE(sparseFile(path("big.vtd"), qint64(256) * 1024 * 1024));
    // The session halts at its first write into the folder.
    ASSERT_NO_FATAL_FAILURE(useHaltingServer("write 1 "));
    auto ftp = client();
    ASSERT_TRUE(ftp->Connect(true)) << lastErrorOf(*ftp);

    const bool ok = RunHalting(
        *server, [&] { return ftp->UploadFileStream(path("big.vtd")); },
        [&] { EXPECT_TRUE(QFile(path("big.vtd")).resize(0)); });
    EXPECT_FALSE(ok);
    EXPECT_THAT(lastErrorOf(*ftp), StartsWith("Fehler beim Upload: "));
    EXPECT_GT(ftp->LastError().size(), QString("Fehler beim Upload: ").size());
    EXPECT_EQ(QDir(server->Root()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A server that keeps a transfer alive at a few bytes per second, either
// way: the client gives up once the low-speed time (shortened here) has
// passed, says what happened and leaves no part of the file under its name.
TEST_P(FtpServerTest, ATricklingTransferIsGivenUpWithItsReason) {
    QString error;
    const std::unique_ptr<TTestServer> slow = TTestServer::Start(GetParam(), error, 200);
    ASSERT_NE(slow, nullptr) << error.toStdString();
    writeFile(slow->Root() + "/slow.vtd", QByteArray(256 * 1024, 'x'));
    slow->GiveToAccount(slow->Root() + "/slow.vtd");
    // Larger than what the socket buffers take in at once.
    ASSERT_NO_FATAL_FAILURE(sparseFile(path("big.vtd"), qint64(64) * 1024 * 1024));
    if (ftps())
        qputenv("VANTRELO_CA_FILE", slow->CaFile().toLocal8Bit());
    qputenv("VANTRELO_LOW_SPEED_TIME", "2");
    const auto slowClient = [&] {
        auto ftp =
            std::make_unique<TFtpManager>(ftps(), TTestServer::Host(), slow->Account().User, slow->Account().Password,
                                          QString::number(slow->Port()), ftps() ? QStringLiteral("/") : slow->Root());
        return ftp;
    };
    const QString reason = QStringLiteral(
        "Übertragung abgebrochen: Der Server hat 2 Sekunden lang weniger als 1024 Bytes pro Sekunde übertragen.");

    const auto downloader = slowClient();
    const auto uploader = slowClient();
    ASSERT_TRUE(downloader->Connect(false)) << lastErrorOf(*downloader);
    ASSERT_TRUE(uploader->Connect(false)) << lastErrorOf(*uploader);
    // Both ways wait out their low-speed time side by side.
    bool uploaded = true;
    qint64 uploadTime = 0;
    std::thread upload([&] {
        QElapsedTimer timer;
        timer.start();
        uploaded = uploader->UploadFileStream(path("big.vtd"));
        uploadTime = timer.elapsed();
    });
    QElapsedTimer timer;
    timer.start();
    const bool downloaded = downloader->DownloadFile("slow.vtd", path("slow.vtd"), false);
    const qint64 downloadTime = timer.elapsed();
    upload.join();
    qunsetenv("VANTRELO_LOW_SPEED_TIME");

    EXPECT_FALSE(downloaded);
    EXPECT_LT(downloadTime, 20000);
    EXPECT_EQ(downloader->LastError(), "Fehler beim Download: " + reason);
    EXPECT_FALSE(QFile::exists(path("slow.vtd")));
    EXPECT_FALSE(uploaded);
    EXPECT_LT(uploadTime, 20000);
    EXPECT_EQ(uploader->LastError(), "Fehler beim Upload: " + reason);
    EXPECT_FALSE(QFile::exists(slow->Root() + "/big.vtd"));
}
