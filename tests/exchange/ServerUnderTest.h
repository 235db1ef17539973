#pragma once
// The real exchange server a fixture parameterised by the kind of server
// (FTPS or SFTP) works with: the one shared by the test program, emptied
// before each test, or one of the test's own that halts where it is told.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <memory>

#include "tests/common/TestSupport.h"
#include "tests/servers/TestServers.h"

class TServerUnderTest {
protected:
    // The shared server of that kind. Without it (server null) the test is
    // skipped where the machine cannot run it (no root, say), else failed.
    void AttachServer(TTestServer::Kind kind) {
        fKind = kind;
        QString why;
        bool skip = false;
        server = TTestServer::Shared(kind, why, skip);
        if (skip)
            GTEST_SKIP() << why.toStdString();
        ASSERT_NE(server, nullptr) << why.toStdString();
    }
    // A halting server's certificate leaves with the test.
    static void DetachServer() { qunsetenv("VANTRELO_CA_FILE"); }

    bool ftps() const { return fKind == TTestServer::Ftps; }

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
        ownServer = TTestServer::Start(fKind, error, 0, stopAt);
        ASSERT_NE(ownServer, nullptr) << error.toStdString();
        server = ownServer.get();
        if (ftps())
            qputenv("VANTRELO_CA_FILE", server->CaFile().toLocal8Bit());
    }

    TTestServer* server = nullptr;
    std::unique_ptr<TTestServer> ownServer;

private:
    TTestServer::Kind fKind = TTestServer::Ftps;
};

// The test name's part for the kind of server.
inline std::string ServerKindName(const ::testing::TestParamInfo<TTestServer::Kind>& info) {
    return info.param == TTestServer::Ftps ? "Ftps" : "Sftp";
}
