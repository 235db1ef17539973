// What only one kind of server does: an FTPS server's certificate, an SFTP
// server's host key and its logins.

#include "tests/exchange/FtpServerFixture.h"

// ---------------------------------------------------------------------------
// FTPS only

class FtpsServerTest : public FtpServerTest {};
INSTANTIATE_TEST_SUITE_P(Ftps, FtpsServerTest, ::testing::Values(TTestServer::Ftps), ServerKindName);

TEST_P(FtpsServerTest, AnUntrustedCertificateIsRefused) {
    qunsetenv("VANTRELO_CA_FILE");
    auto ftp = client();
    EXPECT_FALSE(ftp->Connect(true));
    EXPECT_THAT(lastErrorOf(*ftp), HasSubstr("certificate"));
    EXPECT_THAT(lastErrorOf(*ftp), ::testing::Not(HasSubstr(NetworkHint.toStdString())));
}

// ---------------------------------------------------------------------------
// SFTP only

class SftpServerTest : public FtpServerTest {};
INSTANTIATE_TEST_SUITE_P(Sftp, SftpServerTest, ::testing::Values(TTestServer::Sftp), ServerKindName);

TEST_P(SftpServerTest, AHostKeyIsRecordedAndAChangedOneRefused) {
    {
        auto first = client();
        ASSERT_TRUE(first->Connect(false)) << lastErrorOf(*first);
    }
    const QByteArray known = readFile(path("known_hosts"));
    const QByteArray publicKey = readFile(server->HostKeyFile()).split(' ').value(1);
    EXPECT_TRUE(known.contains("127.0.0.1"));
    EXPECT_TRUE(known.contains(publicKey));
    {
        auto second = client();
        ASSERT_TRUE(second->Connect(false)) << lastErrorOf(*second);
    }

    const QString oldPrint = sshFingerprint(server->HostKeyFile());
    QString error;
    ASSERT_TRUE(server->ReplaceHostKey(error)) << error.toStdString();
    const QString newPrint = sshFingerprint(server->HostKeyFile());
    ASSERT_NE(oldPrint, newPrint);
    const qsizetype logBefore = server->Log().size();

    auto ftp = client();
    EXPECT_FALSE(ftp->Connect(true));
    EXPECT_THAT(lastErrorOf(*ftp), HasSubstr("127.0.0.1"));
    EXPECT_THAT(lastErrorOf(*ftp), HasSubstr(oldPrint.toStdString()));
    EXPECT_THAT(lastErrorOf(*ftp), HasSubstr(newPrint.toStdString()));
    EXPECT_EQ(readFile(path("known_hosts")), known);
    // No login was tried: the server saw no user and no password.
    const QByteArray log = server->Log().mid(logBefore);
    EXPECT_FALSE(log.contains("password") || log.contains("Accepted") || log.contains("Failed")) << log.constData();
}

// Two servers on one host, each with its own key, as a club may run them:
// each is known by "[host]:port", as OpenSSH writes it, and neither is
// taken for the other.
TEST_P(SftpServerTest, ServersOnOneHostAreKnownByTheirPorts) {
    QString error;
    const std::unique_ptr<TTestServer> other = TTestServer::Start(TTestServer::Sftp, error);
    ASSERT_NE(other, nullptr) << error.toStdString();
    const auto connectTo = [&](const TTestServer& s) {
        TFtpManager ftp(false, TTestServer::Host(), s.Account().User, s.Account().Password, QString::number(s.Port()),
                        s.Root());
        const bool ok = ftp.Connect(true);
        EXPECT_TRUE(ok) << lastErrorOf(ftp);
        return ok;
    };
    for (int round = 0; round < 2; ++round) {
        connectTo(*server);
        connectTo(*other);
    }

    const auto entry = [](const TTestServer& s) {
        const QList<QByteArray> key = readFile(s.HostKeyFile()).trimmed().split(' ');
        return QStringLiteral("[127.0.0.1]:%1 %2 %3")
            .arg(s.Port())
            .arg(QString::fromLatin1(key.value(0)), QString::fromLatin1(key.value(1)));
    };
    EXPECT_EQ(QString::fromUtf8(readFile(path("known_hosts"))).split('\n', Qt::SkipEmptyParts),
              QStringList({entry(*server), entry(*other)}));
    // OpenSSH itself finds both.
    for (const TTestServer* s : {server, other.get()}) {
        QProcess keygen;
        keygen.start("ssh-keygen", {"-F", QStringLiteral("[127.0.0.1]:%1").arg(s->Port()), "-f", path("known_hosts")});
        keygen.waitForFinished();
        EXPECT_EQ(keygen.exitCode(), 0) << s->Port();
    }
}

// Earlier versions recorded every server under its plain host name, which
// OpenSSH keeps for port 22.
TEST_P(SftpServerTest, APlainHostEntryStillLetsItsServerInAndBlocksNoOtherPort) {
    const QByteArray ownKey = readFile(server->HostKeyFile()).trimmed();
    const QByteArray plainEntry = "127.0.0.1 " + ownKey.split(' ').mid(0, 2).join(' ') + "\n";
    writeFile(path("known_hosts"), plainEntry);
    {
        auto ftp = client();
        ASSERT_TRUE(ftp->Connect(false)) << lastErrorOf(*ftp);
    }
    EXPECT_EQ(readFile(path("known_hosts")), plainEntry);

    // A plain entry with another key is the port-22 server's, not this one's.
    QProcess keygen;
    keygen.start("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", path("port22key")});
    ASSERT_TRUE(keygen.waitForFinished());
    const QByteArray port22Entry =
        "127.0.0.1 " + readFile(path("port22key.pub")).trimmed().split(' ').mid(0, 2).join(' ');
    writeFile(path("known_hosts"), port22Entry);  // no line end: the next entry still gets a line of its own
    {
        auto ftp = client();
        ASSERT_TRUE(ftp->Connect(false)) << lastErrorOf(*ftp);
    }
    const QList<QByteArray> lines = readFile(path("known_hosts")).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], port22Entry);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("[127.0.0.1]:%1 ").arg(server->Port()).toUtf8()))
        << lines[1].constData();
    EXPECT_TRUE(lines[2].isEmpty());

    // From now on this server's own entry counts: a changed key is refused.
    QString error;
    ASSERT_TRUE(server->ReplaceHostKey(error)) << error.toStdString();
    auto ftp = client();
    EXPECT_FALSE(ftp->Connect(false));
    EXPECT_THAT(lastErrorOf(*ftp), HasSubstr("anderen Schlüssel"));
}

TEST_P(SftpServerTest, KeyboardInteractiveLoginAnswersThePasswordPrompt) {
    auto ftp = client();
    ftp->SetSFTP_KeyboardInteractive("Password:");
    ASSERT_TRUE(ftp->Connect(true)) << lastErrorOf(*ftp);
    EXPECT_EQ(ftp->AktDir(), server->Root() + "/");
}

TEST_P(SftpServerTest, ARelativeAccountFolderCountsFromTheStartFolder) {
    auto missing = client({}, "upload");
    EXPECT_FALSE(missing->Connect(true));
    EXPECT_FALSE(missing->LastError().isEmpty());

    putOnServer("upload/x.vtd", "x");
    auto ftp = client({}, "upload");
    ASSERT_TRUE(ftp->Connect(true)) << lastErrorOf(*ftp);
    EXPECT_EQ(ftp->AktDir(), serverPath("upload/"));
    EXPECT_EQ(fileNames(*ftp), QSet<QString>({"x.vtd"}));
}
