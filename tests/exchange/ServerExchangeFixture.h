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
#include "tests/exchange/ServerUnderTest.h"
#include "tests/servers/TestServers.h"

class ServerExchangeTest : public ExchangeTest,
                           public TServerUnderTest,
                           public ::testing::WithParamInterface<TTestServer::Kind> {
protected:
    static void TearDownTestSuite() { TTestServer::StopShared(); }

    void SetUp() override {
        ExchangeTest::SetUp();
        AttachServer(GetParam());
        if (!server)
            return;
        InstallImportServices();
        InstallExportServices();
        InstallDrawingServices();
    }
    void TearDown() override {
        DetachServer();
        SetMailHandOff(nullptr);
        ExchangeTest::TearDown();
    }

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

    void makeServerDir(const QString& relative) {
        QDir().mkpath(serverPath(relative));
        server->GiveToAccount(serverPath(relative));
    }

    // The names in one folder of the server, sorted.
    QStringList onServer(const QString& relative) const {
        return QDir(serverPath(relative)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    static QString today() { return DateToDDMMYYYY(Now()); }
};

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
