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
#include "tests/exchange/ServerUnderTest.h"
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

class FtpServerTest : public TempDirTest,
                      public TServerUnderTest,
                      public ::testing::WithParamInterface<TTestServer::Kind> {
protected:
    static void TearDownTestSuite() { TTestServer::StopShared(); }

    void SetUp() override {
        TempDirTest::SetUp();
        AttachServer(GetParam());
        if (!server)
            return;
    }
    void TearDown() override {
        DetachServer();
        TempDirTest::TearDown();
    }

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

    // Makes a sparse file: large on the wire, nothing on the disk.
    static void sparseFile(const QString& file, qint64 size) {
        QFile big(file);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(size));
    }
};
