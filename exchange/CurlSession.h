#pragma once
// One libcurl connection to an exchange server, FTP with explicit TLS or
// SFTP, kept open from request to request. The peer is always checked: the
// FTPS server's certificate against the system's trusted certificates (or
// the club's CA file named in VANTRELO_CA_FILE), the SFTP server's host key
// against a known-hosts file. Credentials travel only in curl's login
// options, never inside a URL.

#include <curl/curl.h>

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

struct TServerAccess {
    bool UseFTPS = false;
    QString Host;
    int Port = 0;
    QString User;
    QString Password;
    bool KeyboardInteractive = false;
    QString KnownHostsFile;  // SFTP: where host keys are looked up and recorded
    QString CaFile;          // FTPS: extra trust anchors; empty for the system's
};

struct TCurlRequest {
    QString Path;                 // absolute path on the server; empty: the login folder
    bool IsDir = false;           // a folder: reading it gives its listing
    bool NoBody = false;          // only log in and run the commands
    QStringList Quote;            // protocol commands before the transfer
    QStringList PostQuote;        // protocol commands after it
    QIODevice* Source = nullptr;  // upload from here
    qint64 SourceSize = -1;
    QIODevice* Sink = nullptr;  // download (or listing) into here
    // More bytes than this into the sink stop the transfer (-1: no limit);
    // the sink keeps what came before the chunk that passed it.
    qint64 MaxDown = -1;
    // FTP: read until the server ends the transfer, past the size it gave:
    // curl otherwise stops at that size and takes what came as the file,
    // and a file growing on the server arrives cut off at its old size.
    bool ReadPastSize = false;
    bool WantFileTime = false;
    // Asked while the request runs; true stops it, and CancelText is its reason.
    std::function<bool()> Cancel;
    QString CancelText;
};

// What a request came to besides its success.
struct TCurlResult {
    bool NetworkFailure = false;  // the server could not be reached or the line broke
    QString EntryPath;            // the folder the login started in
    qint64 FileTime = -1;         // seconds since 1970 (UTC); -1 when unknown
    qint64 BytesDown = 0;
    qint64 ExpectedDown = -1;
    // The server ended a transfer before the size it had announced.
    bool Partial = false;
    // The sink was offered more than MaxDown bytes: the transfer was stopped.
    bool OverLimit = false;
    // Bytes offered to the sink, the stopping chunk included.
    qint64 BytesOffered = 0;
    qint64 BytesUp = 0;
    CURLcode Code = CURLE_OK;
};

class TCurlSession {
public:
    explicit TCurlSession(const TServerAccess& access);
    ~TCurlSession();
    TCurlSession(const TCurlSession&) = delete;
    TCurlSession& operator=(const TCurlSession&) = delete;

    // False, with the reason in *error (never empty), when the request
    // failed; result holds what is known of it either way.
    bool Perform(const TCurlRequest& request, TCurlResult& result, QString* error);
    // Ends the connection; the next request opens a new one.
    void Close();

    // The request URL of an absolute path, every segment percent-encoded.
    QByteArray UrlFor(const QString& absPath, bool isDir) const;
    // An argument of an SFTP command in curl's quoting.
    static QString SftpQuoted(const QString& text);
    // "SHA256:..." as OpenSSH shows host key fingerprints.
    static QString KeyFingerprint(const QByteArray& rawKey);
    // The name a host key is known by, as OpenSSH writes it: the host for
    // port 22, "[host]:port" for any other.
    static QString KnownHostName(const QString& host, int port);
    // Whether a known-hosts file holds an entry for exactly this name
    // (plain or hashed); patterns are not expanded.
    static bool KnownHostsHasEntry(const QString& file, const QString& name);

    const TServerAccess& Access() const { return fAccess; }
    void SetKeyboardInteractive(bool value) { fAccess.KeyboardInteractive = value; }
    // The host as curl names it to the known-hosts check (no brackets).
    QString KnownHostsHost() const;
    // Whether an SFTP server's host key is taken, as curl's key callback
    // hands it over: the key the known-hosts file holds for the host (none
    // when it holds none), the server's and how they compare. A key met for
    // the first time is recorded; a changed one is refused with the reason
    // in *error. Connections of our own through libssh2 ask here too.
    bool AcceptHostKey(const curl_khkey* knownkey, const curl_khkey* foundkey, curl_khmatch match, QString* error);

private:
    void ApplyCommonOptions();
    // Records a host key met for the first time; false when the file cannot be written.
    bool RecordHostKey(const curl_khkey* key);
    static int KeyCallback(CURL* easy, const curl_khkey* knownkey, const curl_khkey* foundkey, curl_khmatch match,
                           void* clientp);
    static int SocketMade(void* clientp, curl_socket_t socket, curlsocktype purpose);
    static int CloseSocket(void* clientp, curl_socket_t socket);

    TServerAccess fAccess;
    CURL* fCurl = nullptr;
    QByteArray fHostPart;
    QString fHostKeyError;
    // SFTP: the socket of the open connection; -1 when there is none.
    int fSocket = -1;
};
