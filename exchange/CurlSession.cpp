#include "exchange/CurlSession.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QUrl>
#include <QtEndian>
#include <deque>
#include <mutex>

#include "core/Environment.h"
#include "lang/Translate.h"

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl says goodbye to an SFTP server on the connection of a request it
// ends early and gives up after a second; a server still answering the
// reads or writes sent ahead (a slow one) takes longer, and curl then
// leaves the whole libssh2 session behind in memory. With the connection
// shut, each step of the goodbye fails at once and frees what it holds.
// Such a connection is never used again (Perform closes it).
void shutConnection(const int* socket) {
    if (socket && *socket >= 0)
        ::shutdown(*socket, SHUT_RDWR);
}

// Where a download's bytes go, and how many it may bring.
struct TSinkState {
    QIODevice* Device = nullptr;
    qint64 Max = -1;
    TCurlResult* Result = nullptr;
    const int* Socket = nullptr;
};

size_t writeToDevice(char* data, size_t size, size_t count, void* userdata) {
    auto* sink = static_cast<TSinkState*>(userdata);
    const qint64 length = qint64(size * count);
    sink->Result->BytesOffered += length;
    // A server that sends on and on must not fill the disk or the memory.
    if (sink->Max >= 0 && sink->Result->BytesOffered > sink->Max) {
        sink->Result->OverLimit = true;
        shutConnection(sink->Socket);
        return 0;
    }
    // A short write makes curl stop the transfer with a write error.
    return sink->Device->write(data, length) == length ? size_t(length) : 0;
}

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

size_t readFromDevice(char* buffer, size_t size, size_t count, void* userdata) {
    auto* device = static_cast<QIODevice*>(userdata);
    const qint64 got = device->read(buffer, qint64(size * count));
    return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

// Bytes per second below which a transfer counts as stalled.
constexpr long LowSpeedLimit = 1024;

// How long a transfer may stay below that: VANTRELO_LOW_SPEED_TIME seconds
// (tests shorten it), else a minute.
long LowSpeedSeconds() {
    const std::optional<int> seconds = Environment::LowSpeedSeconds();
    return seconds && *seconds > 0 ? *seconds : 60;
}

// Whether a transfer moved fewer than LowSpeedLimit bytes a second, both
// ways together, over the last LowSpeedSeconds of its transfer phase, as
// curl's own low-speed limit counts.
class TSpeedWatch {
public:
    TSpeedWatch() : fWindowMs(LowSpeedSeconds() * 1000) { fClock.start(); }

    bool TooSlow(qint64 bytes) {
        const qint64 now = fClock.elapsed();
        // A sample a tenth of a second keeps a fast transfer's list short.
        if (fSamples.empty() || now - fSamples.back().Ms >= 100)
            fSamples.push_back({now, bytes});
        while (fSamples.size() > 1 && fSamples[1].Ms <= now - fWindowMs) fSamples.pop_front();
        return now - fSamples.front().Ms >= fWindowMs &&
               bytes - fSamples.front().Bytes < LowSpeedLimit * (fWindowMs / 1000);
    }

private:
    struct TSample {
        qint64 Ms;
        qint64 Bytes;
    };
    QElapsedTimer fClock;
    qint64 fWindowMs;
    std::deque<TSample> fSamples;
};

// Why the progress callback stopped a request.
enum class TStopped { No, Cancelled, TooSlow };

struct TProgressState {
    CURL* Easy = nullptr;
    const std::function<bool()>* Cancel = nullptr;
    const int* Socket = nullptr;
    TSpeedWatch Speed;
    TStopped Stopped = TStopped::No;

    // curl's limit counts from the transfer on, not while it logs in or
    // opens the file (timed by its connection and answer timeouts).
    bool Transferring() const {
        curl_off_t since = 0;
        return curl_easy_getinfo(Easy, CURLINFO_PRETRANSFER_TIME_T, &since) == CURLE_OK && since > 0;
    }
};

// Ends a request asked to stop, or slower than the limit: a server that
// keeps a transfer alive at a few bytes per second would hold the window
// for ever. curl's own limit would end it without the shut connection.
int progressCheck(void* clientp, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
    auto* state = static_cast<TProgressState*>(clientp);
    if (*state->Cancel && (*state->Cancel)())
        state->Stopped = TStopped::Cancelled;
    else if (state->Transferring() && state->Speed.TooSlow(qint64(dlnow) + qint64(ulnow)))
        state->Stopped = TStopped::TooSlow;
    else
        return 0;
    shutConnection(state->Socket);
    return 1;
}

// Failures of the network itself rather than of the server's answer.
bool isNetworkFailure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return true;
        default:
            return false;
    }
}

curl_slist* toSlist(const QStringList& lines) {
    curl_slist* list = nullptr;
    for (const QString& line : lines) list = curl_slist_append(list, line.toUtf8().constData());
    return list;
}

QByteArray keyBlob(const curl_khkey* key) {
    if (!key || !key->key)
        return {};
    // Keys from the known-hosts file come base64-encoded and zero-terminated.
    return key->len ? QByteArray(key->key, qsizetype(key->len)) : QByteArray::fromBase64(key->key);
}

// The key type as the key blob names it ("ssh-ed25519", "ecdsa-sha2-nistp384",
// ...); curl's own type code only where the blob does not say.
QByteArray keyTypeName(const QByteArray& blob, curl_khtype type) {
    if (blob.size() > 4) {
        const quint32 length = qFromBigEndian<quint32>(blob.constData());
        if (length > 0 && length <= quint32(blob.size() - 4))
            return blob.mid(4, qsizetype(length));
    }
    switch (type) {
        case CURLKHTYPE_RSA:
            return "ssh-rsa";
        case CURLKHTYPE_DSS:
            return "ssh-dss";
        case CURLKHTYPE_ECDSA:
            return "ecdsa-sha2-nistp256";
        case CURLKHTYPE_ED25519:
            return "ssh-ed25519";
        default:
            return {};
    }
}

}  // namespace

TCurlSession::TCurlSession(const TServerAccess& access) : fAccess(access) {
    initCurlOnce();
    QUrl url;
    url.setHost(access.Host.trimmed(), QUrl::StrictMode);
    const QString host = url.host(QUrl::FullyEncoded);
    if (url.isValid() && !host.isEmpty())
        fHostPart = (host.contains(u':') ? "[" + host + "]" : host).toLatin1();
}

TCurlSession::~TCurlSession() {
    Close();
}

void TCurlSession::Close() {
    if (fCurl)
        curl_easy_cleanup(fCurl);
    fCurl = nullptr;
}

QString TCurlSession::KnownHostsHost() const {
    QByteArray host = fHostPart;
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    return QString::fromLatin1(host);
}

QByteArray TCurlSession::UrlFor(const QString& absPath, bool isDir) const {
    const QByteArray origin =
        (fAccess.UseFTPS ? "ftp://" : "sftp://") + fHostPart + ':' + QByteArray::number(fAccess.Port) + '/';
    if (absPath.isEmpty())
        return origin + (fAccess.UseFTPS ? "" : "~/");
    QByteArray path;
    const QStringList segments = absPath.split(u'/', Qt::SkipEmptyParts);
    for (const QString& segment : segments) path += (path.isEmpty() ? "" : "/") + QUrl::toPercentEncoding(segment);
    if (isDir && !path.isEmpty())
        path += '/';
    // FTP paths count from the login folder; an encoded leading slash makes
    // curl change straight to the absolute folder.
    if (fAccess.UseFTPS)
        return origin + "%2F" + (isDir && path.isEmpty() ? "/" : path);
    return origin + path;
}

QString TCurlSession::SftpQuoted(const QString& text) {
    QString quoted = text;
    quoted.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return u'"' + quoted + u'"';
}

QString TCurlSession::KeyFingerprint(const QByteArray& rawKey) {
    QByteArray hash = QCryptographicHash::hash(rawKey, QCryptographicHash::Sha256).toBase64();
    while (hash.endsWith('=')) hash.chop(1);
    return "SHA256:" + QString::fromLatin1(hash);
}

QString TCurlSession::KnownHostName(const QString& host, int port) {
    return port == 22 ? host : QStringLiteral("[%1]:%2").arg(host).arg(port);
}

bool TCurlSession::KnownHostsHasEntry(const QString& file, const QString& name) {
    QFile known(file);
    if (!known.open(QIODevice::ReadOnly))
        return false;
    const QByteArray wanted = name.toUtf8();
    while (!known.atEnd()) {
        QList<QByteArray> fields = known.readLine().simplified().split(' ');
        if (!fields.isEmpty() && fields.first().startsWith('@'))  // "@cert-authority", "@revoked"
            fields.removeFirst();
        if (fields.isEmpty() || fields.first().isEmpty() || fields.first().startsWith('#'))
            continue;
        const QByteArray& hosts = fields.first();
        if (hosts.startsWith("|1|")) {
            // Hashed: "|1|" base64(salt) "|" base64(HMAC-SHA1(salt, name)).
            const QList<QByteArray> parts = hosts.split('|');
            if (parts.size() == 4 &&
                QMessageAuthenticationCode::hash(wanted, QByteArray::fromBase64(parts[2]), QCryptographicHash::Sha1) ==
                    QByteArray::fromBase64(parts[3]))
                return true;
            continue;
        }
        for (const QByteArray& host : hosts.split(','))
            if (host.compare(wanted, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

bool TCurlSession::RecordHostKey(const curl_khkey* key) {
    const QByteArray blob = keyBlob(key);
    const QByteArray type = keyTypeName(blob, key->keytype);
    if (blob.isEmpty() || type.isEmpty())
        return false;
    QFile known(fAccess.KnownHostsFile);
    if (!known.open(QIODevice::ReadWrite | QIODevice::Append))
        return false;
    QByteArray line =
        KnownHostName(KnownHostsHost(), fAccess.Port).toUtf8() + ' ' + type + ' ' + blob.toBase64() + '\n';
    // A file whose last line lacks its end would run into the new one.
    if (known.size() > 0 && known.seek(known.size() - 1) && known.read(1) != "\n")
        line.prepend('\n');
    return known.write(line) == line.size() && known.flush();
}

int TCurlSession::KeyCallback(CURL*, const curl_khkey* knownkey, const curl_khkey* foundkey, curl_khmatch match,
                              void* clientp) {
    auto* self = static_cast<TCurlSession*>(clientp);
    return self->AcceptHostKey(knownkey, foundkey, match, &self->fHostKeyError) ? CURLKHSTAT_FINE : CURLKHSTAT_REJECT;
}

bool TCurlSession::AcceptHostKey(const curl_khkey* knownkey, const curl_khkey* foundkey, curl_khmatch match,
                                 QString* error) {
    // libssh2 also compares a plain host entry when the port is not 22. Such
    // an entry belongs to port 22 (earlier versions wrote it for any port,
    // and it still lets that server in while its key is the same); a server
    // on another port without an entry of its own is met for the first time.
    if (match == CURLKHMATCH_MISMATCH && fAccess.Port != 22 &&
        !KnownHostsHasEntry(fAccess.KnownHostsFile, KnownHostName(KnownHostsHost(), fAccess.Port)))
        match = CURLKHMATCH_MISSING;
    switch (match) {
        case CURLKHMATCH_OK:
            return true;
        case CURLKHMATCH_MISSING:
            // First meeting: remember the key, so that a later change shows.
            // curl itself would record the host without its port.
            RecordHostKey(foundkey);
            return true;
        default:
            if (error)
                *error = TranslateText(
                             "Der Server %1 meldet sich mit einem anderen Schlüssel als bisher "
                             "(bekannt: %2, jetzt: %3). Die Verbindung wurde abgelehnt.")
                             .arg(fAccess.Host, KeyFingerprint(keyBlob(knownkey)), KeyFingerprint(keyBlob(foundkey)));
            return false;
    }
}

int TCurlSession::SocketMade(void* clientp, curl_socket_t socket, curlsocktype) {
    static_cast<TCurlSession*>(clientp)->fSocket = socket;
    return CURL_SOCKOPT_OK;
}

int TCurlSession::CloseSocket(void* clientp, curl_socket_t socket) {
    auto* self = static_cast<TCurlSession*>(clientp);
    if (self->fSocket == socket)
        self->fSocket = -1;
    return ::close(socket);
}

void TCurlSession::ApplyCommonOptions() {
    curl_easy_setopt(fCurl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(fCurl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(fCurl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    curl_easy_setopt(fCurl, CURLOPT_USERNAME, fAccess.User.toUtf8().constData());
    curl_easy_setopt(fCurl, CURLOPT_PASSWORD, fAccess.Password.toUtf8().constData());
    if (fAccess.UseFTPS) {
        curl_easy_setopt(fCurl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(fCurl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(fCurl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(fCurl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(fCurl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!fAccess.CaFile.isEmpty())
            curl_easy_setopt(fCurl, CURLOPT_CAINFO, fAccess.CaFile.toLocal8Bit().constData());
        curl_easy_setopt(fCurl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(fCurl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    } else {
        curl_easy_setopt(fCurl, CURLOPT_PROTOCOLS_STR, "sftp");
        curl_easy_setopt(fCurl, CURLOPT_SSH_AUTH_TYPES,
                         fAccess.KeyboardInteractive ? CURLSSH_AUTH_KEYBOARD : CURLSSH_AUTH_PASSWORD);
        curl_easy_setopt(fCurl, CURLOPT_SSH_KNOWNHOSTS, fAccess.KnownHostsFile.toLocal8Bit().constData());
        curl_easy_setopt(fCurl, CURLOPT_SSH_KEYFUNCTION, &TCurlSession::KeyCallback);
        curl_easy_setopt(fCurl, CURLOPT_SSH_KEYDATA, this);
        // The connection's socket, known from its making to its closing.
        curl_easy_setopt(fCurl, CURLOPT_SOCKOPTFUNCTION, &TCurlSession::SocketMade);
        curl_easy_setopt(fCurl, CURLOPT_SOCKOPTDATA, this);
        curl_easy_setopt(fCurl, CURLOPT_CLOSESOCKETFUNCTION, &TCurlSession::CloseSocket);
        curl_easy_setopt(fCurl, CURLOPT_CLOSESOCKETDATA, this);
    }
}

bool TCurlSession::Perform(const TCurlRequest& request, TCurlResult& result, QString* error) {
    result = TCurlResult();
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (fHostPart.isEmpty())
        return fail(TranslateText("Ungültiger Servername:") + " \"" + fAccess.Host + "\"");
    if (!fCurl)
        fCurl = curl_easy_init();
    if (!fCurl)
        return fail(QString::fromLatin1(curl_easy_strerror(CURLE_FAILED_INIT)));
    // Resetting the options keeps the open connection for the next request.
    curl_easy_reset(fCurl);
    ApplyCommonOptions();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(fCurl, CURLOPT_ERRORBUFFER, errorBuffer);
    const QByteArray url = UrlFor(request.Path, request.IsDir);
    curl_easy_setopt(fCurl, CURLOPT_URL, url.constData());
    curl_slist* quote = toSlist(request.Quote);
    curl_slist* postQuote = toSlist(request.PostQuote);
    if (quote)
        curl_easy_setopt(fCurl, CURLOPT_QUOTE, quote);
    if (postQuote)
        curl_easy_setopt(fCurl, CURLOPT_POSTQUOTE, postQuote);
    if (request.NoBody)
        curl_easy_setopt(fCurl, CURLOPT_NOBODY, 1L);
    if (request.WantFileTime)
        curl_easy_setopt(fCurl, CURLOPT_FILETIME, 1L);
    if (request.ReadPastSize)
        curl_easy_setopt(fCurl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    if (request.Source) {
        curl_easy_setopt(fCurl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(fCurl, CURLOPT_READFUNCTION, &readFromDevice);
        curl_easy_setopt(fCurl, CURLOPT_READDATA, request.Source);
        curl_easy_setopt(fCurl, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.SourceSize));
    }
    TSinkState sink{request.Sink, request.MaxDown, &result, &fSocket};
    if (request.Sink) {
        curl_easy_setopt(fCurl, CURLOPT_WRITEFUNCTION, &writeToDevice);
        curl_easy_setopt(fCurl, CURLOPT_WRITEDATA, &sink);
    } else {
        // Without a body curl writes what it learnt of a file (its size) as
        // headers, by default onto standard output.
        curl_easy_setopt(fCurl, CURLOPT_WRITEFUNCTION, &discard);
    }
    TProgressState progress;
    progress.Easy = fCurl;
    progress.Cancel = &request.Cancel;
    progress.Socket = &fSocket;
    curl_easy_setopt(fCurl, CURLOPT_XFERINFOFUNCTION, &progressCheck);
    curl_easy_setopt(fCurl, CURLOPT_XFERINFODATA, &progress);
    curl_easy_setopt(fCurl, CURLOPT_NOPROGRESS, 0L);
    fHostKeyError.clear();

    const CURLcode code = curl_easy_perform(fCurl);
    curl_easy_setopt(fCurl, CURLOPT_ERRORBUFFER, nullptr);

    curl_slist_free_all(quote);
    curl_slist_free_all(postQuote);
    char* entryPath = nullptr;
    if (curl_easy_getinfo(fCurl, CURLINFO_FTP_ENTRY_PATH, &entryPath) == CURLE_OK && entryPath)
        result.EntryPath = QString::fromUtf8(entryPath);
    curl_off_t value = -1;
    if (curl_easy_getinfo(fCurl, CURLINFO_FILETIME_T, &value) == CURLE_OK)
        result.FileTime = value;
    if (curl_easy_getinfo(fCurl, CURLINFO_SIZE_DOWNLOAD_T, &value) == CURLE_OK)
        result.BytesDown = value;
    if (curl_easy_getinfo(fCurl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &value) == CURLE_OK)
        result.ExpectedDown = value;
    if (curl_easy_getinfo(fCurl, CURLINFO_SIZE_UPLOAD_T, &value) == CURLE_OK)
        result.BytesUp = value;

    result.Code = code;
    if (code == CURLE_OK)
        return true;
    const TStopped stopped = code == CURLE_ABORTED_BY_CALLBACK ? progress.Stopped : TStopped::No;
    // A line too slow to use is as broken as one that failed.
    result.NetworkFailure = isNetworkFailure(code) || stopped == TStopped::TooSlow;
    result.Partial = code == CURLE_PARTIAL_FILE;
    QString reason;
    if (!fHostKeyError.isEmpty())
        reason = fHostKeyError;
    else if (stopped == TStopped::Cancelled && !request.CancelText.isEmpty())
        reason = request.CancelText;
    else if (stopped == TStopped::TooSlow)
        reason = TranslateText(
                     "Übertragung abgebrochen: Der Server hat %1 Sekunden lang weniger als %2 Bytes pro "
                     "Sekunde übertragen.")
                     .arg(LowSpeedSeconds())
                     .arg(LowSpeedLimit);
    else if (errorBuffer[0])
        reason = QString::fromUtf8(errorBuffer).trimmed();
    else
        reason = QString::fromUtf8(curl_easy_strerror(code));
    const auto* file = qobject_cast<QFileDevice*>(request.Sink);
    if (code == CURLE_WRITE_ERROR && file && file->error() != QFileDevice::NoError)
        reason += ": " + file->errorString();
    // A broken connection is not used again, nor one whose server may still
    // be sending what was refused.
    if (result.NetworkFailure || result.OverLimit || code == CURLE_ABORTED_BY_CALLBACK)
        Close();
    return fail(reason);
}
