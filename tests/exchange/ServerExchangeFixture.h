#pragma once
// Installations side by side (ExchangeTest) with one real exchange server on
// loopback, FTPS or SFTP by the test's parameter. The server is started once
// per protocol for the whole program and emptied before each test.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <map>

#include "exchange/InstallDrawingServices.h"
#include "exchange/InstallExportServices.h"
#include "exchange/InstallImportServices.h"
#include "exchange/VantreloExporter.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tests/servers/TestServers.h"

class ServerExchangeTest : public ExchangeTest, public ::testing::WithParamInterface<TTestServer::Kind> {
protected:
    static void TearDownTestSuite() { TTestServer::StopShared(); }

    void SetUp() override {
        ExchangeTest::SetUp();
        QString why;
        bool skip = false;
        server = TTestServer::Shared(GetParam(), why, skip);
        if (skip)
            GTEST_SKIP() << why.toStdString();
        ASSERT_NE(server, nullptr) << why.toStdString();
        InstallImportServices();
        InstallExportServices();
        InstallDrawingServices();
    }
    void TearDown() override {
        qunsetenv("VANTRELO_CA_FILE");
        SetMailHandOff(nullptr);
        ExchangeTest::TearDown();
    }

    bool ftps() const { return GetParam() == TTestServer::Ftps; }

    // The server's account for a site (-1: the standard account). An FTPS
    // connection works in the login folder whatever the account names; an
    // SFTP account's folder counts from the start folder (empty: the start
    // folder itself).
    TFTPRec account(int ortId = -1, const QString& folder = {}) const {
        TFTPRec rec;
        rec.Init();
        rec.HostName = TTestServer::Host();
        rec.UserName = server->Account().User;
        rec.Password = server->Account().Password;
        rec.Port = QString::number(server->Port());
        rec.Dir = ftps() ? QStringLiteral("/") : folder.isEmpty() ? server->Root() : folder;
        rec.UseFTPS = ftps();
        rec.OrtId = ortId;
        return rec;
    }

    QString serverPath(const QString& relative) const { return server->Root() + "/" + relative; }

    // Puts a file into the server's tree; its folders belong to the account.
    void putOnServer(const QString& relative, const QByteArray& bytes) {
        writeFile(serverPath(relative), bytes);
        for (QString part = QFileInfo(relative).path(); part != "."; part = QFileInfo(part).path())
            server->GiveToAccount(serverPath(part));
    }
    void makeServerDir(const QString& relative) {
        QDir().mkpath(serverPath(relative));
        server->GiveToAccount(serverPath(relative));
    }

    // The names in one folder of the server, sorted.
    QStringList onServer(const QString& relative) const {
        return QDir(serverPath(relative)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    static QString today() { return DateToDDMMYYYY(Now()); }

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

    TTestServer* server = nullptr;
    std::unique_ptr<TTestServer> ownServer;
};

inline std::string ServerKindName(const ::testing::TestParamInfo<TTestServer::Kind>& info) {
    return info.param == TTestServer::Ftps ? "Ftps" : "Sftp";
}

// An upload export of today's VTD file to the account.
inline TExportEinstRec UploadEinst(const TFTPRec& rec) {
    TExportEinstRec e;
    e.Init();
    e.vonDatum = Today();
    e.ExXML = true;
    e.ExFTP = true;
    e.FtpRec = rec;
    return e;
}
