#pragma once
// The server client's tests against real FTPS (vsftpd) and SFTP (OpenSSH)
// servers on loopback: the fixture, parameterised by the kind of server,
// and what the tests read off the client.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "exchange/CurlSession.h"
#include "exchange/FtpLib.h"
#include "exchange/FtpListing.h"
#include "tests/common/TestSupport.h"
#include "tests/servers/TestServers.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

inline const QString NetworkHint = QStringLiteral("Prüfen Sie Ihre Internet/Wlan Verbindung!");

inline QSet<QString> fileNames(const TFtpManager& ftp) {
    QSet<QString> names;
    for (const TFtpFileData& f : ftp.FileList()) names.insert(f.Filename);
    return names;
}

inline QSet<QString> dirNames(const TFtpManager& ftp) {
    QSet<QString> names;
    for (const TFtpDirData& d : ftp.DirList()) names.insert(d.Dirname);
    return names;
}

inline void setModified(const QString& file, const QDateTime& when) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// The fingerprint as OpenSSH itself shows it.
inline QString sshFingerprint(const QString& publicKeyFile) {
    QProcess keygen;
    keygen.start("ssh-keygen", {"-l", "-E", "sha256", "-f", publicKeyFile});
    keygen.waitForFinished();
    return QString::fromLatin1(keygen.readAllStandardOutput()).section(' ', 1, 1);
}

inline std::string lastErrorOf(const TFtpManager& ftp) {
    return ftp.LastError().toStdString();
}

class FtpServerTest : public TempDirTest, public ::testing::WithParamInterface<TTestServer::Kind> {
protected:
    static void TearDownTestSuite() { TTestServer::StopShared(); }

    void SetUp() override {
        TempDirTest::SetUp();
        QString why;
        bool skip = false;
        server = TTestServer::Shared(GetParam(), why, skip);
        if (skip)
            GTEST_SKIP() << why.toStdString();
        ASSERT_NE(server, nullptr) << why.toStdString();
    }
    void TearDown() override {
        qunsetenv("VANTRELO_CA_FILE");
        TempDirTest::TearDown();
    }

    bool ftps() const { return GetParam() == TTestServer::Ftps; }

    // The account folder: "/" for FTPS, whose base is the login folder
    // whatever the account names; the server's folder for SFTP.
    std::unique_ptr<TFtpManager> client(const QString& password = {}, const QString& dir = {},
                                        const QString& port = {}) {
        const QString folder = !dir.isEmpty() ? dir : ftps() ? QStringLiteral("/") : server->Root();
        auto ftp = std::make_unique<TFtpManager>(ftps(), TTestServer::Host(), server->Account().User,
                                                 password.isEmpty() ? server->Account().Password : password,
                                                 port.isEmpty() ? QString::number(server->Port()) : port, folder);
        return ftp;
    }

    QString serverPath(const QString& relative) const { return server->Root() + "/" + relative; }

    // Puts a file into the server's tree; its folders belong to the account.
    void putOnServer(const QString& relative, const QByteArray& bytes) {
        writeFile(serverPath(relative), bytes);
        for (QString part = QFileInfo(relative).path(); part != "."; part = QFileInfo(part).path())
            server->GiveToAccount(serverPath(part));
    }

    // From here on the test works with a server of its own whose session
    // halts at stopAt (TTestServer::Start, RunHalting).
    void useHaltingServer(const QString& stopAt) {
        QString error;
        ownServer = TTestServer::Start(GetParam(), error, 0, stopAt);
        ASSERT_NE(ownServer, nullptr) << error.toStdString();
        server = ownServer.get();
        if (ftps())
            qputenv("VANTRELO_CA_FILE", server->CaFile().toLocal8Bit());
    }

    // Makes a sparse file: large on the wire, nothing on the disk.
    static void sparseFile(const QString& file, qint64 size) {
        QFile big(file);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(size));
    }

    TTestServer* server = nullptr;
    std::unique_ptr<TTestServer> ownServer;
};

inline std::string KindName(const ::testing::TestParamInfo<TTestServer::Kind>& info) {
    return info.param == TTestServer::Ftps ? "Ftps" : "Sftp";
}
