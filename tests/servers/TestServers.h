#pragma once
// Real exchange servers for the tests: vsftpd with explicit TLS and OpenSSH's
// internal SFTP server, each on free loopback ports, with a certificate and
// host key made for the run and a throw-away system account, one of a few
// that test processes take in turn, whose password is chosen at random per
// test process; processes with accounts of their own run side by side.
// Needs root (as CI runs).

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct TTestAccount {
    QString User;
    QString Password;
};

// A loopback port that passes each connection on to another port, each way
// at a trickle once the first freeBytes have passed that way: a server that
// keeps a transfer alive at a few bytes per second.
class TSlowLink {
public:
    TSlowLink(int targetPort, qint64 freeBytes, int bytesPerSecond);
    ~TSlowLink();
    TSlowLink(const TSlowLink&) = delete;
    TSlowLink& operator=(const TSlowLink&) = delete;
    int Port() const { return fPort; }

private:
    void Accept();
    void Pipe(int client);

    int fTargetPort;
    qint64 fFreeBytes;
    int fBytesPerSecond;
    int fListener = -1;
    int fPort = 0;
    std::atomic<bool> fStop = false;
    std::mutex fMutex;
    std::vector<std::thread> fThreads;
};

// The system account this test process takes for its servers, made when
// missing (needs root): also another local user for the tests of what one
// user can do to another's files. False with the reason in error.
bool TakeTestAccount(TTestAccount& account, QString& error);

class TTestServer {
public:
    enum Kind { Ftps, Sftp };

    // Empty when every program this kind of server needs is installed,
    // otherwise the reason to skip.
    static QString MissingProgram(Kind kind);
    // Starts a server; on failure returns nullptr and tells why in error.
    // With trickleRate the server sends file contents at about that many
    // bytes per second (FTPS: vsftpd's own rate limit; SFTP: a slow link in
    // front of the server, which Port() then names). With stopAt, "<kind>
    // <n> <path>" with the path below Root(), the session that makes that
    // file event halts there (tests/kill/stopper): a transfer caught
    // half-way until Resume(). Only the first session to get there halts.
    static std::unique_ptr<TTestServer> Start(Kind kind, QString& error, int trickleRate = 0,
                                              const QString& stopAt = {});
    // The one running server of this kind, started on first use and emptied
    // for the calling test; an FTPS server's certificate becomes the trusted
    // CA (VANTRELO_CA_FILE). nullptr with the reason in why; skip is set when
    // a server program is missing rather than failing to start.
    static TTestServer* Shared(Kind kind, QString& why, bool& skip);
    // Stops the shared servers (at the end of a test suite).
    static void StopShared();
    ~TTestServer();

    Kind kind() const { return fKind; }
    static QString Host() { return QStringLiteral("127.0.0.1"); }
    int Port() const { return fSlowLink ? fSlowLink->Port() : fPort; }
    const TTestAccount& Account() const;
    // The folder the account starts in: the FTP login folder, the SFTP start folder.
    QString Root() const;
    // FTPS: the server's self-signed certificate, to be trusted as the CA.
    QString CaFile() const;
    // SFTP: the host key's public half.
    QString HostKeyFile() const;
    // What the server wrote to its log so far.
    QByteArray Log() const;

    // Ends the processes that serve open connections; the server itself
    // keeps listening. Safe to call from another thread.
    void KillSessions();
    // Waits until a session has halted at the stop point; false when none
    // has within timeoutMs.
    bool WaitUntilHalted(int timeoutMs = 60000) const;
    // Lets the halted session go on; later sessions no longer halt.
    void Resume();
    // SFTP: restarts on the same port with a newly made host key.
    bool ReplaceHostKey(QString& error);

    // A loopback port on which nothing listens.
    static int FreePort();
    // Empties the account's folder.
    void ClearRoot();
    // Makes a file or folder of the server's tree belong to the account.
    void GiveToAccount(const QString& path) const;

private:
    explicit TTestServer(Kind kind) : fKind(kind) {}
    bool Prepare(QString& error);
    bool Launch(QString& error);
    void Stop();

    Kind fKind;
    int fTrickleRate = 0;
    QString fStopAt;
    QTemporaryDir fDir;
    int fPort = 0;
    std::unique_ptr<TSlowLink> fSlowLink;
    std::unique_ptr<QProcess> fProcess;
    qint64 fPid = 0;  // read without the QProcess, so that any thread may end sessions
};

// Runs transfer against a server started with a stop point; once the
// server's session has halted there, atHalt runs (on another thread) and
// the session goes on, unless atHalt ended it (KillSessions).
template <typename Transfer, typename AtHalt>
auto RunHalting(TTestServer& server, Transfer transfer, AtHalt atHalt) {
    std::thread helper([&] {
        EXPECT_TRUE(server.WaitUntilHalted()) << "the server's session never came to its stop";
        atHalt();
        server.Resume();
    });
    struct TJoin {
        std::thread& t;
        ~TJoin() { t.join(); }
    } join{helper};
    return transfer();
}

// An exchange server that misbehaves on purpose in ways vsftpd and OpenSSH
// cannot (tests/servers/scripted_server.py): FTPS or SFTP on a loopback
// port of its own, serving Root() to Account(). Chosen files are sent
// otherwise than announced; see the script for what each behaviour does.
// An FTPS server's certificate is trusted (VANTRELO_CA_FILE) while it runs.
class TScriptedServer {
public:
    struct TBehaviour {
        // File name (no folder) to "short", "grow", "endless" or "slow".
        std::map<QString, QString> Files;
        bool NoSize = false;          // FTPS: SIZE refused
        bool EndlessListing = false;  // a listing never ends
        bool LongName = false;        // a listing holds a name of 10,000 characters
        QString Mark;                 // made once a "slow" file has begun
    };

    // Empty when Python and its SSH module are there, otherwise the reason to skip.
    static QString Missing(TTestServer::Kind kind);
    // nullptr with the reason in error when it does not start.
    static std::unique_ptr<TScriptedServer> Start(TTestServer::Kind kind, const TBehaviour& behaviour, QString& error);
    ~TScriptedServer();

    int Port() const { return fPort; }
    QString Root() const { return fDir.filePath("root"); }
    TTestAccount Account() const { return {QStringLiteral("club"), QStringLiteral("geheim")}; }

private:
    TScriptedServer() = default;

    QTemporaryDir fDir;
    std::unique_ptr<QProcess> fProcess;
    int fPort = 0;
    bool fTrusts = false;
};
