#pragma once
// Real exchange servers for the tests: vsftpd with explicit TLS and OpenSSH's
// internal SFTP server, each on free loopback ports, with a certificate and
// host key made for the run and a throw-away system account whose password
// is chosen at random per test process. Needs root (as CI runs).

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

struct TTestAccount {
    QString User;
    QString Password;
};

class TTestServer {
public:
    enum Kind { Ftps, Sftp };

    // Empty when every program this kind of server needs is installed,
    // otherwise the reason to skip.
    static QString MissingProgram(Kind kind);
    // Starts a server; on failure returns nullptr and tells why in error.
    static std::unique_ptr<TTestServer> Start(Kind kind, QString& error);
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
    int Port() const { return fPort; }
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
    QTemporaryDir fDir;
    int fPort = 0;
    std::unique_ptr<QProcess> fProcess;
    qint64 fPid = 0;  // read without the QProcess, so that any thread may end sessions
};
