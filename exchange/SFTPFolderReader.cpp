#include "exchange/SFTPFolderReader.h"

#include <fcntl.h>
#include <libssh2.h>
#include <libssh2_sftp.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cerrno>
#include <cstring>
#include <vector>

#include "core/FileWriting.h"
#include "exchange/CurlSession.h"
#include "lang/Translate.h"

namespace {

// As curl's connection waits: for the connection, and for any answer.
constexpr int kConnectMs = 30000;
constexpr int kAnswerMs = 60000;
// How often a wait asks whether to stop.
constexpr int kSliceMs = 200;
// An SFTP packet holds at most this much (libssh2 refuses longer ones),
// so an entry's name and long form always fit.
constexpr size_t kEntryBuffer = 256 * 1024 + 1;

// libssh2 counts its users; curl's global initialisation is one already.
void initLibssh2Once() {
    static const int once = libssh2_init(0);
    Q_UNUSED(once);
}

// A TCP connection to host:port within kConnectMs; -1 with errno set.
int connectTo(const QString& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0) {
        errno = EHOSTUNREACH;
        return -1;
    }
    int fd = -1;
    int cause = ECONNREFUSED;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            cause = errno;
            continue;
        }
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            pollfd p{fd, POLLOUT, 0};
            int soError = errno == EINPROGRESS ? 0 : errno;
            if (soError == 0) {
                socklen_t length = sizeof soError;
                const int ready = ::poll(&p, 1, kConnectMs);
                if (ready <= 0)
                    soError = ready == 0 ? ETIMEDOUT : errno;
                else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0)
                    soError = errno;
            }
            if (soError != 0) {
                cause = soError;
                ::close(fd);
                fd = -1;
            }
        }
    }
    freeaddrinfo(found);
    if (fd < 0)
        errno = cause;
    return fd;
}

// The key types as curl and libssh2's known-hosts functions name them.
struct TKeyType {
    int hostKeyType;  // LIBSSH2_HOSTKEY_TYPE_*
    int knownHostBit;
    curl_khtype curlType;
    const char* method;  // for libssh2_session_method_pref
};

constexpr TKeyType kKeyTypes[] = {
    {LIBSSH2_HOSTKEY_TYPE_RSA, LIBSSH2_KNOWNHOST_KEY_SSHRSA, CURLKHTYPE_RSA, "ssh-rsa"},
    {LIBSSH2_HOSTKEY_TYPE_DSS, LIBSSH2_KNOWNHOST_KEY_SSHDSS, CURLKHTYPE_DSS, "ssh-dss"},
    {LIBSSH2_HOSTKEY_TYPE_ECDSA_256, LIBSSH2_KNOWNHOST_KEY_ECDSA_256, CURLKHTYPE_ECDSA, "ecdsa-sha2-nistp256"},
    {LIBSSH2_HOSTKEY_TYPE_ECDSA_384, LIBSSH2_KNOWNHOST_KEY_ECDSA_384, CURLKHTYPE_ECDSA, "ecdsa-sha2-nistp384"},
    {LIBSSH2_HOSTKEY_TYPE_ECDSA_521, LIBSSH2_KNOWNHOST_KEY_ECDSA_521, CURLKHTYPE_ECDSA, "ecdsa-sha2-nistp521"},
    {LIBSSH2_HOSTKEY_TYPE_ED25519, LIBSSH2_KNOWNHOST_KEY_ED25519, CURLKHTYPE_ED25519, "ssh-ed25519"},
};

const TKeyType* keyTypeOf(int hostKeyType) {
    for (const TKeyType& t : kKeyTypes)
        if (t.hostKeyType == hostKeyType)
            return &t;
    return nullptr;
}

const TKeyType* keyTypeOfKnown(int typemask) {
    for (const TKeyType& t : kKeyTypes)
        if (t.knownHostBit == (typemask & LIBSSH2_KNOWNHOST_KEY_MASK))
            return &t;
    return nullptr;
}

// keyboard-interactive: every prompt is answered with the password, as
// curl answers it.
LIBSSH2_USERAUTH_KBDINT_RESPONSE_FUNC(answerWithPassword) {
    Q_UNUSED(name);
    Q_UNUSED(name_len);
    Q_UNUSED(instruction);
    Q_UNUSED(instruction_len);
    Q_UNUSED(prompts);
    const auto* password = static_cast<const QByteArray*>(*abstract);
    for (int i = 0; i < num_prompts; ++i) {
        // libssh2 frees each answer with the session's allocator, free().
        responses[i].text = static_cast<char*>(std::malloc(size_t(password->size()) + 1));
        if (!responses[i].text) {
            responses[i].length = 0;
            continue;
        }
        std::memcpy(responses[i].text, password->constData(), size_t(password->size()) + 1);
        responses[i].length = unsigned(password->size());
    }
}

// One SSH connection that lists one folder, waiting on the socket between
// libssh2's steps so that a stop is noticed while the server is silent.
class TSftpFolderRead {
public:
    TSftpFolderRead(TCurlSession& session, const std::function<bool()>& cancel, const QString& cancelText)
        : fCurl(session), fAccess(session.Access()), fCancel(cancel), fCancelText(cancelText) {}

    ~TSftpFolderRead() {
        if (fSession) {
            // A bounded, blocking goodbye: the handles' memory is freed only
            // by their own close, whatever the server does.
            libssh2_session_set_blocking(fSession, 1);
            libssh2_session_set_timeout(fSession, 2000);
            if (fDir)
                libssh2_sftp_closedir(fDir);
            if (fSftp)
                libssh2_sftp_shutdown(fSftp);
            libssh2_session_disconnect(fSession, "bye");
            libssh2_session_free(fSession);
        }
        if (fSocket >= 0)
            ::close(fSocket);
    }

    bool Read(const QString& path, qint64 maxBytes, TSftpFolderListing& listing, QString* error) {
        initLibssh2Once();
        fSocket = connectTo(fAccess.Host.trimmed(), fAccess.Port);
        if (fSocket < 0)
            return Fail(error, fAccess.Host + QStringLiteral(": ") + SystemErrorText(errno));
        fSession = libssh2_session_init_ex(nullptr, nullptr, nullptr, &fPassword);
        if (!fSession)
            return Fail(error, SystemErrorText(ENOMEM));
        libssh2_session_set_blocking(fSession, 0);
        PreferKnownKeyType();
        if (!Step([&] { return libssh2_session_handshake(fSession, fSocket); }))
            return Fail(error, LastError());
        if (!HostKeyAccepted(error))
            return false;
        if (!LogIn())
            return Fail(error, LastError());
        fSftp = Wait([&] { return libssh2_sftp_init(fSession); });
        if (!fSftp)
            return Fail(error, LastError());
        const QByteArray folder = path.toUtf8();
        fDir = Wait([&] {
            return libssh2_sftp_open_ex(fSftp, folder.constData(), unsigned(folder.size()), 0, 0, LIBSSH2_SFTP_OPENDIR);
        });
        if (!fDir)
            return Fail(error, path + QStringLiteral(": ") + LastError());
        std::vector<char> name(kEntryBuffer);
        std::vector<char> longEntry(kEntryBuffer);
        while (true) {
            LIBSSH2_SFTP_ATTRIBUTES attributes;
            ssize_t length = 0;
            if (!Step([&] {
                    length = libssh2_sftp_readdir_ex(fDir, name.data(), name.size(), longEntry.data(), longEntry.size(),
                                                     &attributes);
                    return int(std::min<ssize_t>(length, 0));
                }))
                return Fail(error, path + QStringLiteral(": ") + LastError());
            if (length == 0)
                return true;
            const QByteArray line = QByteArray(longEntry.data()) + '\n';
            if (maxBytes >= 0 && listing.Lines.size() + line.size() > maxBytes) {
                listing.OverLimit = true;
                return true;
            }
            listing.Lines += line;
        }
    }

private:
    static bool Fail(QString* error, const QString& reason) {
        if (error)
            *error = reason;
        return false;
    }

    // Waits until the socket can go on in the direction libssh2 waits
    // for; false when asked to stop or the server stays silent too long.
    bool WaitForSocket() {
        QElapsedTimer silent;
        silent.start();
        const int directions = libssh2_session_block_directions(fSession);
        pollfd p{fSocket,
                 short(((directions & LIBSSH2_SESSION_BLOCK_INBOUND) ? POLLIN : 0) |
                       ((directions & LIBSSH2_SESSION_BLOCK_OUTBOUND) ? POLLOUT : 0)),
                 0};
        while (true) {
            if (fCancel && fCancel()) {
                fStopReason = fCancelText;
                return false;
            }
            const int ready = ::poll(&p, 1, kSliceMs);
            if (ready != 0)
                return true;  // ready, or an error libssh2's next step reports
            if (silent.hasExpired(kAnswerMs)) {
                fStopReason = SystemErrorText(ETIMEDOUT);
                return false;
            }
        }
    }

    // Repeats a step that returns a libssh2 error code until it no longer
    // has to wait; true when it succeeded.
    template <typename Call>
    bool Step(Call call) {
        int rc = 0;
        while ((rc = call()) == LIBSSH2_ERROR_EAGAIN)
            if (!WaitForSocket())
                return false;
        return rc >= 0;
    }

    // The same for a step that gives a pointer, nullptr on failure.
    template <typename Call>
    auto Wait(Call call) -> decltype(call()) {
        while (true) {
            auto* result = call();
            if (result || libssh2_session_last_errno(fSession) != LIBSSH2_ERROR_EAGAIN || !WaitForSocket())
                return result;
        }
    }

    QString LastError() const {
        if (!fStopReason.isEmpty())
            return fStopReason;
        if (fSftp && libssh2_session_last_errno(fSession) == LIBSSH2_ERROR_SFTP_PROTOCOL)
            return TranslateText(QStringLiteral("SFTP-Fehler %1")).arg(libssh2_sftp_last_error(fSftp));
        char* message = nullptr;
        int length = 0;
        libssh2_session_last_error(fSession, &message, &length, 0);
        return length > 0 ? QString::fromUtf8(message, length) : SystemErrorText(EPROTO);
    }

    // The host name as curl looks it up in the known-hosts file, and the
    // name OpenSSH gives a host on another port than 22.
    QString KnownName() const { return TCurlSession::KnownHostName(fCurl.KnownHostsHost(), fAccess.Port); }

    // curl asks the server for the type of key the known-hosts file holds
    // for it, so that a server with several keys shows the one known.
    void PreferKnownKeyType() {
        LIBSSH2_KNOWNHOSTS* known = libssh2_knownhost_init(fSession);
        if (!known)
            return;
        libssh2_knownhost_readfile(known, fAccess.KnownHostsFile.toLocal8Bit().constData(),
                                   LIBSSH2_KNOWNHOST_FILE_OPENSSH);
        const QByteArray wanted = KnownName().toUtf8();
        libssh2_knownhost* entry = nullptr;
        while (libssh2_knownhost_get(known, &entry, entry) == 0) {
            if (!entry->name || qstricmp(entry->name, wanted.constData()) != 0)
                continue;
            if (const TKeyType* type = keyTypeOfKnown(entry->typemask))
                libssh2_session_method_pref(fSession, LIBSSH2_METHOD_HOSTKEY, type->method);
            break;
        }
        libssh2_knownhost_free(known);
    }

    bool HostKeyAccepted(QString* error) {
        size_t keyLength = 0;
        int keyType = 0;
        const char* key = libssh2_session_hostkey(fSession, &keyLength, &keyType);
        const TKeyType* type = keyTypeOf(keyType);
        if (!key || !type)
            return Fail(error, LastError());
        LIBSSH2_KNOWNHOSTS* known = libssh2_knownhost_init(fSession);
        if (!known)
            return Fail(error, SystemErrorText(ENOMEM));
        libssh2_knownhost_readfile(known, fAccess.KnownHostsFile.toLocal8Bit().constData(),
                                   LIBSSH2_KNOWNHOST_FILE_OPENSSH);
        libssh2_knownhost* host = nullptr;
        const QByteArray hostName = fCurl.KnownHostsHost().toUtf8();
        const int check = libssh2_knownhost_checkp(
            known, hostName.constData(), fAccess.Port != 22 ? fAccess.Port : -1, key, keyLength,
            LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW | type->knownHostBit, &host);
        // As curl hands them to its key callback: the known key in base64,
        // the server's raw.
        curl_khkey knownKey{};
        QByteArray knownBase64;
        if (host && check <= LIBSSH2_KNOWNHOST_CHECK_MISMATCH) {
            knownBase64 = host->key;
            knownKey.key = knownBase64.constData();
            const TKeyType* knownType = keyTypeOfKnown(host->typemask);
            knownKey.keytype = knownType ? knownType->curlType : CURLKHTYPE_UNKNOWN;
        }
        libssh2_knownhost_free(known);
        curl_khkey foundKey{};
        foundKey.key = key;
        foundKey.len = keyLength;
        foundKey.keytype = type->curlType;
        QString reason;
        if (fCurl.AcceptHostKey(host ? &knownKey : nullptr, &foundKey, static_cast<curl_khmatch>(check), &reason))
            return true;
        return Fail(error, reason);
    }

    bool LogIn() {
        const QByteArray user = fAccess.User.toUtf8();
        fPassword = fAccess.Password.toUtf8();
        if (fAccess.KeyboardInteractive)
            return Step([&] {
                return libssh2_userauth_keyboard_interactive_ex(fSession, user.constData(), unsigned(user.size()),
                                                                &answerWithPassword);
            });
        return Step([&] {
            return libssh2_userauth_password_ex(fSession, user.constData(), unsigned(user.size()),
                                                fPassword.constData(), unsigned(fPassword.size()), nullptr);
        });
    }

    TCurlSession& fCurl;
    const TServerAccess& fAccess;
    const std::function<bool()>& fCancel;
    QString fCancelText;
    QByteArray fPassword;
    int fSocket = -1;
    LIBSSH2_SESSION* fSession = nullptr;
    LIBSSH2_SFTP* fSftp = nullptr;
    LIBSSH2_SFTP_HANDLE* fDir = nullptr;
    QString fStopReason;
};

}  // namespace

bool ReadSftpFolder(TCurlSession& session, const QString& path, qint64 maxBytes, const std::function<bool()>& cancel,
                    const QString& cancelText, TSftpFolderListing& listing, QString* error) {
    listing = TSftpFolderListing();
    return TSftpFolderRead(session, cancel, cancelText).Read(path, maxBytes, listing, error);
}
