/*
 * Starts real FTPS (vsftpd) and SFTP (sshd) servers on the loopback interface for tests, plus a
 * Python script server that can misbehave on purpose and a relay that slows traffic down. Every
 * server logs in one system account per test process: ensureAccount locks a free slot with flock,
 * creates the account if needed and gives it a fresh random password. TTestServer::Start runs
 * Prepare, which writes a temporary folder, a certificate or host key and a config file, and then
 * Launch, which starts the server and waits until its port accepts connections. Shared keeps one
 * server per kind in a static map and empties its root folder on each call, until StopShared
 * destroys them all. Stopping a server first kills every descendant process, because the sessions
 * run as children of the server.
 */
#include "tests/servers/TestServers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QThread>
#include <map>

namespace {

// Fixed paths used to launch the servers.
const char* const VsftpdProgram = "/usr/sbin/vsftpd";
const char* const SshdProgram = "/usr/sbin/sshd";

// Runs a helper program to its end; false with its output when it fails.
bool run(const QString& program, const QStringList& args, QString& error, const QByteArray& input = {}) {
    // Channels are merged so that the error text carries stderr as well as stdout. The call fails
    // if the program does not start within 10 s, or if it crashes or exits with a nonzero code.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForStarted(10000)) {
        error = program + ": " + process.errorString();
        return false;
    }
    if (!input.isEmpty())
        process.write(input);
    // Closing stdin gives the program end of file. chpasswd reads its input there and only
    // finishes once the input ends.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = program + " " + args.join(' ') + ": " + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

// Returns the first executable found in the four folders, or an empty string if there is none.
// MissingProgram takes empty as "not installed".
QString programPath(const QString& name) {
    for (const char* dir : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
        const QString path = QString::fromLatin1(dir) + "/" + name;
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return {};
}

bool writeText(const QString& path, const QString& text, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        error = path + ": " + file.errorString();
        return false;
    }
    return true;
}

// 24 characters drawn from a 56-character alphabet that leaves out look-alikes such as 0/O and
// 1/l/I. The source is the operating system's random generator.
QString randomPassword() {
    static const QString chars = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    for (int i = 0; i < 24; ++i) password += chars[QRandomGenerator::system()->bounded(int(chars.size()))];
    return password;
}

// A test process takes one of these system accounts for its whole life,
// as it sets the account's password to one of its own: as many server
// tests run side by side as there are accounts, each with servers on ports
// of its own. Account 0 keeps the name and lock file that older checkouts
// on the same machine use, and is taken last.
constexpr int AccountCount = 8;

// Slot 0 keeps the plain name, and other slots add their number: slot 3 gives "vantrelotest3".
QString accountName(int slot) {
    return slot == 0 ? QStringLiteral("vantrelotest") : QStringLiteral("vantrelotest%1").arg(slot);
}

QByteArray accountLockFile(int slot) {
    return slot == 0 ? QByteArray("/tmp/vantrelo-test-account.lock")
                     : QStringLiteral("/tmp/vantrelo-test-account%1.lock").arg(slot).toLatin1();
}

// Takes a free account, or waits for one when all are taken. The lock lasts
// as long as the process (its descriptor is deliberately left open).
int takeAccount() {
    // i runs 1..8, so i % 8 tries slots 1 to 7 and then slot 0, which makes slot 0 the last
    // choice. On success the descriptor stays open, and with it the lock.
    for (int i = 1; i <= AccountCount; ++i) {
        const int slot = i % AccountCount;
        const int lock = ::open(accountLockFile(slot).constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0)
            return slot;
        if (lock >= 0)
            ::close(lock);
    }
    // When every slot is taken, the process blocks on slot pid % 8 until its holder exits: pid
    // 1234 waits for slot 2. The result is -1 only if open or flock fails.
    const int slot = int(::getpid() % AccountCount);
    const int lock = ::open(accountLockFile(slot).constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    return lock >= 0 && ::flock(lock, LOCK_EX) == 0 ? slot : -1;
}

// The account, cached for the life of the process. g_accountError keeps the first failure, so
// later calls report it without trying again.
TTestAccount g_account;
QString g_accountError;

bool ensureAccount(QString& error) {
    if (!g_account.User.isEmpty())
        return true;
    if (!g_accountError.isEmpty()) {
        error = g_accountError;
        return false;
    }
    // Creating accounts, setting passwords and starting sshd need root.
    if (geteuid() != 0) {
        error = g_accountError = "the server tests run as root (they create a system account and start servers)";
        return false;
    }
    const int slot = takeAccount();
    if (slot < 0) {
        error = g_accountError = "cannot lock a test account (/tmp/vantrelo-test-account*.lock)";
        return false;
    }
    const QString name = accountName(slot);
    // useradd and chpasswd of two processes must not meet in /etc/shadow.
    const int setup = ::open("/tmp/vantrelo-test-accounts-setup.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (setup < 0 || ::flock(setup, LOCK_EX) != 0) {
        error = g_accountError = "cannot lock /tmp/vantrelo-test-accounts-setup.lock";
        return false;
    }
    QString failure;
    // An existing account is reused. Otherwise useradd creates one with no home folder (-M), /tmp
    // as home and /bin/sh as shell. The password is set in either case, so this process knows it.
    bool ok = getpwnam(name.toLatin1().constData()) ||
              run(programPath("useradd"), {"-M", "-d", "/tmp", "-s", "/bin/sh", name}, failure);
    const QString password = randomPassword();
    ok = ok && run(programPath("chpasswd"), {}, failure, QString("%1:%2\n").arg(name, password).toUtf8());
    ::close(setup);
    // The setup lock is already closed here, so a failure does not keep other processes waiting.
    if (!ok) {
        error = g_accountError = failure;
        return false;
    }
    g_account = {name, password};
    return true;
}

}  // namespace

// Hands out a copy of the cached account, creating it on the first call.
bool TakeTestAccount(TTestAccount& account, QString& error) {
    if (!ensureAccount(error))
        return false;
    account = g_account;
    return true;
}

namespace {

// Loopback address with the port in network byte order. Port 0 lets the kernel choose one at bind
// time.
sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// True once something listens on the port, judged by whether a connect succeeds.
bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Tries up to 400 times at 25 ms, about 10 s in all, and gives up early if the server process has
// exited.
bool waitForPort(int port, QProcess& process) {
    for (int i = 0; i < 400; ++i) {
        if (process.state() != QProcess::Running)
            return false;
        if (accepts(port))
            return true;
        QThread::msleep(25);
    }
    return false;
}

// Every process below pid, found through the parent links in /proc.
QList<pid_t> descendantsOf(pid_t root) {
    // Maps each parent pid to its child pids, read from /proc/<pid>/stat.
    QMultiHash<pid_t, pid_t> children;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid ..." where the name may hold blanks.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(pid_t(fields[1].toInt()), pid);
    }
    QList<pid_t> result;
    // Walks the tree breadth-first from root. The result holds every descendant but not root
    // itself.
    QList<pid_t> pending{root};
    while (!pending.isEmpty()) {
        for (pid_t child : children.values(pending.takeFirst())) {
            result.append(child);
            pending.append(child);
        }
    }
    return result;
}

}  // namespace

// Names the first missing program for the given kind, or returns an empty string when all are
// installed.
QString TTestServer::MissingProgram(Kind kind) {
    const QStringList needed = kind == Ftps ? QStringList{"vsftpd", "openssl"} : QStringList{"sshd", "ssh-keygen"};
    for (const QString& name : needed) {
        if (programPath(name).isEmpty())
            return name + " is not installed";
    }
    return {};
}

// Runs the steps in order: account, then Prepare, then Launch; a failure returns null with error
// set. For FTPS the trickle rate goes into the vsftpd config. For SFTP a TSlowLink is put in front
// of the server, letting the first 32768 bytes of each direction pass at full speed.
std::unique_ptr<TTestServer> TTestServer::Start(Kind kind, QString& error, int trickleRate, const QString& stopAt) {
    std::unique_ptr<TTestServer> server(new TTestServer(kind));
    server->fTrickleRate = trickleRate;
    server->fStopAt = stopAt;
    if (!ensureAccount(error) || !server->Prepare(error) || !server->Launch(error))
        return nullptr;
    // The SSH handshake and the login pass at full speed.
    if (kind == Sftp && trickleRate > 0)
        server->fSlowLink = std::make_unique<TSlowLink>(server->fPort, 32 * 1024, trickleRate);
    return server;
}

// Listens on a port the kernel chooses and relays each connection to targetPort. The Accept thread
// starts at the end, after fPort is known.
TSlowLink::TSlowLink(int targetPort, qint64 freeBytes, int bytesPerSecond)
    : fTargetPort(targetPort), fFreeBytes(freeBytes), fBytesPerSecond(bytesPerSecond) {
    fListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (fListener < 0 || ::bind(fListener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fListener, 8) != 0 || ::getsockname(fListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The failure is recorded, but the object remains, with fPort unset and no threads.
        ADD_FAILURE() << "the slow link cannot listen";
        return;
    }
    fPort = ntohs(address.sin_port);
    fThreads.emplace_back([this] { Accept(); });
}

// fStop ends Accept within its 50 ms poll and each Pipe within its 100 ms poll. The vector is
// swapped under the mutex that Accept takes when it adds a thread.
TSlowLink::~TSlowLink() {
    fStop = true;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(fMutex);
        threads.swap(fThreads);
    }
    for (std::thread& t : threads) t.join();
    if (fListener >= 0)
        ::close(fListener);
}

void TSlowLink::Accept() {
    while (!fStop) {
        // The 50 ms timeout lets the loop check fStop regularly even when no client arrives.
        pollfd p{fListener, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int client = ::accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        std::lock_guard lock(fMutex);
        fThreads.emplace_back([this, client] { Pipe(client); });
    }
}

// Opens a connection to the target for each client. If the target refuses, the client is closed at
// once.
void TSlowLink::Pipe(int client) {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(fTargetPort);
    if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        if (server >= 0)
            ::close(server);
        return;
    }
    // Bytes passed each way; past fFreeBytes both ways trickle.
    qint64 passed[2] = {0, 0};
    char buffer[65536];
    // A tenth of the rate each tenth of a second.
    const size_t slice = size_t(std::max(1, fBytesPerSecond / 10));
    const int fds[2] = {client, server};
    bool open = true;
    while (open && !fStop) {
        pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(p, 2, 100) < 0)
            break;
        bool trickled = false;
        for (int from = 0; from < 2 && open; ++from) {
            if (!(p[from].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            // Each direction is counted separately, so one side can trickle while the other still
            // runs at full speed.
            const bool trickling = passed[from] >= fFreeBytes;
            const ssize_t n = ::read(fds[from], buffer, trickling ? slice : sizeof buffer);
            // End of file, a read error or a short write closes the relay in both directions.
            open = n > 0 && ::write(fds[1 - from], buffer, size_t(n)) == n;
            passed[from] += std::max<ssize_t>(n, 0);
            trickled = trickled || trickling;
        }
        // Sleeps once per round if either direction trickled.
        if (trickled)
            QThread::msleep(100);
    }
    ::close(client);
    ::close(server);
}

TTestServer::~TTestServer() {
    Stop();
}

// Every server reports the same account, the one held by this process.
const TTestAccount& TTestServer::Account() const {
    return g_account;
}

QString TTestServer::Root() const {
    return fDir.filePath("root");
}

QString TTestServer::CaFile() const {
    return fDir.filePath("cert.pem");
}

QString TTestServer::HostKeyFile() const {
    return fDir.filePath("hostkey.pub");
}

QByteArray TTestServer::Log() const {
    QFile log(fDir.filePath("server.log"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

// Binds to port 0 and reads back the port the kernel chose, then closes the socket. The result is
// 0 if any step fails.
int TTestServer::FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// lchown changes the link itself, not its target. Nothing happens if the account is unknown.
void TTestServer::GiveToAccount(const QString& path) const {
    if (const passwd* pw = getpwnam(g_account.User.toLatin1().constData())) {
        if (::lchown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) != 0)
            ADD_FAILURE() << "cannot give " << path.toStdString() << " to the test account";
    }
}

// Empties the root folder by removing and recreating it, then gives it back to the account so that
// sessions can write there.
void TTestServer::ClearRoot() {
    QDir(Root()).removeRecursively();
    QDir().mkpath(Root());
    GiveToAccount(Root());
}

bool TTestServer::Prepare(QString& error) {
    if (!fDir.isValid()) {
        error = "no temporary folder";
        return false;
    }
    // The account must reach its folder below the temporary one.
    QFile::setPermissions(fDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
    // "empty" becomes vsftpd's secure_chroot_dir.
    QDir(fDir.path()).mkpath("empty");
    // Where a halted session leaves its mark, as the account.
    QDir(fDir.path()).mkpath("hold");
    GiveToAccount(fDir.filePath("hold"));
    ClearRoot();
    fPort = FreePort();
    const QString d = fDir.path();
    if (fKind == Ftps) {
        if (!run(programPath("openssl"),
                 {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                  d + "/key.pem", "-out", d + "/cert.pem", "-days", "2", "-subj", "/CN=localhost", "-addext",
                  "subjectAltName=DNS:localhost,IP:127.0.0.1"},
                 error))
            return false;
        // The base of the passive ports lies in 30000..54999, and the range covers 21 ports, from
        // base to base + 20.
        const int pasvBase = 30000 + QRandomGenerator::global()->bounded(25000);
        return writeText(
            d + "/vsftpd.conf",
            QStringLiteral("listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=%1\n"
                           "background=NO\nanonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\n"
                           "local_umask=022\nlocal_root=%2/root\nallow_writeable_chroot=YES\n"
                           "secure_chroot_dir=%2/empty\nseccomp_sandbox=NO\nisolate=NO\n"
                           "isolate_network=NO\npam_service_name=vsftpd\nuserlist_enable=NO\n"
                           "ssl_enable=YES\nforce_local_logins_ssl=YES\nforce_local_data_ssl=YES\n"
                           "ssl_tlsv1=NO\nssl_sslv2=NO\nssl_sslv3=NO\n"
                           "rsa_cert_file=%2/cert.pem\nrsa_private_key_file=%2/key.pem\n"
                           "pasv_enable=YES\npasv_address=127.0.0.1\npasv_min_port=%3\n"
                           "pasv_max_port=%4\nxferlog_enable=NO\nlog_ftp_protocol=NO\n"
                           "vsftpd_log_file=%2/server.log\n%5")
                .arg(fPort)
                .arg(d)
                .arg(pasvBase)
                .arg(pasvBase + 20)
                .arg(fTrickleRate > 0 ? QStringLiteral("local_max_rate=%1\ntrans_chunk_size=4096\n").arg(fTrickleRate)
                                      : QString()),
            error);
    }
    // OpenSSH refuses to start without its privilege separation folder.
    QDir().mkpath("/run/sshd");
    // The host key has no passphrase. Its public half, hostkey.pub, is what HostKeyFile returns.
    if (!run(programPath("ssh-keygen"), {"-q", "-t", "ed25519", "-N", "", "-f", d + "/hostkey"}, error))
        return false;
    // Only the test account may log in. ForceCommand starts every session as internal-sftp in the
    // root folder.
    return writeText(d + "/sshd_config",
                     QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/hostkey\nPidFile none\n"
                                    "UsePAM yes\nPasswordAuthentication yes\nKbdInteractiveAuthentication yes\n"
                                    "PubkeyAuthentication no\nAuthorizedKeysFile none\nPermitRootLogin no\n"
                                    "AllowUsers %3\nStrictModes no\nSubsystem sftp internal-sftp\n"
                                    "ForceCommand internal-sftp -d %2/root\n")
                         .arg(fPort)
                         .arg(d, g_account.User),
                     error);
}

// Output is appended, so a relaunch from ReplaceHostKey keeps the earlier log. sshd runs with -e
// and writes its log to stderr, which is why its stderr goes to server.log, the file that Log()
// reads.
bool TTestServer::Launch(QString& error) {
    fProcess = std::make_unique<QProcess>();
    fProcess->setStandardOutputFile(fDir.filePath("stdout.log"), QIODevice::Append);
    fProcess->setStandardErrorFile(fDir.filePath(fKind == Ftps ? "stderr.log" : "server.log"), QIODevice::Append);
    // The server dies with the test process, even when that crashes.
    fProcess->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    if (!fStopAt.isEmpty()) {
        // The servers are no sanitized programs: the stopper alone is preloaded.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_PRELOAD", VANTRELO_STOPPER_LIBRARY);
        // Sections 0 and 1 are kept as they are, and everything from section 2 on becomes a path
        // below Root(): "a b x/y" turns into "a b <root>/x/y".
        env.insert("VANTRELO_STOPPER_STOP", fStopAt.section(' ', 0, 1) + ' ' + Root() + '/' + fStopAt.section(' ', 2));
        env.insert("VANTRELO_STOPPER_HOLD", fDir.filePath("hold/halted"));
        fProcess->setProcessEnvironment(env);
    }
    if (fKind == Ftps)
        fProcess->start(VsftpdProgram, {fDir.filePath("vsftpd.conf")});
    else
        fProcess->start(SshdProgram, {"-D", "-e", "-f", fDir.filePath("sshd_config")});
    // fPid is set only if the process started. On failure, both log files go into the error.
    if (fProcess->waitForStarted(10000))
        fPid = fProcess->processId();
    if (fPid <= 0 || !waitForPort(fPort, *fProcess)) {
        QFile log(fDir.filePath(fKind == Ftps ? "stderr.log" : "server.log"));
        log.open(QIODevice::ReadOnly);
        error = QStringLiteral("the test server did not start: ") + QString::fromLocal8Bit(log.readAll()) +
                QString::fromLocal8Bit(Log());
        return false;
    }
    return true;
}

// Kills the session processes below the server but leaves the server itself running.
void TTestServer::KillSessions() {
    if (fPid <= 0)
        return;
    for (pid_t pid : descendantsOf(pid_t(fPid))) ::kill(pid, SIGKILL);
}

// The timeout counts only the 5 ms sleeps, not the time the checks take.
bool TTestServer::WaitUntilHalted(int timeoutMs) const {
    // The session waits as long as the mark stays, so how often it is
    // looked for decides nothing.
    for (int waited = 0; waited < timeoutMs; waited += 5) {
        if (QFile::exists(fDir.filePath("hold/halted")))
            return true;
        QThread::msleep(5);
    }
    return false;
}

// Creates halted.done first and then removes the mark.
void TTestServer::Resume() {
    QFile(fDir.filePath("hold/halted.done")).open(QIODevice::WriteOnly);
    QFile::remove(fDir.filePath("hold/halted"));
}

// Sessions are killed before the server, because once the server dies its children are reparented
// and can no longer be found through its pid. Resetting fPid keeps a later KillSessions from
// acting on a stale pid.
void TTestServer::Stop() {
    if (!fProcess)
        return;
    KillSessions();
    fProcess->kill();
    fProcess->waitForFinished(5000);
    fProcess.reset();
    fPid = 0;
}

// Restarts with a new host key on the same port and config, since the config names the key by its
// path.
bool TTestServer::ReplaceHostKey(QString& error) {
    Stop();
    QFile::remove(fDir.filePath("hostkey"));
    QFile::remove(fDir.filePath("hostkey.pub"));
    return run(programPath("ssh-keygen"), {"-q", "-t", "ed25519", "-N", "", "-f", fDir.filePath("hostkey")}, error) &&
           Launch(error);
}

namespace {
// A function-local static map keyed by kind. Its servers live until StopShared or the end of the
// program.
std::map<int, std::unique_ptr<TTestServer>>& sharedServers() {
    static std::map<int, std::unique_ptr<TTestServer>> running;
    return running;
}
}  // namespace

// Sets skip with a reason when a program is missing. Otherwise it starts the server once per kind
// and reuses it afterwards, emptying its root on every call. A failed start returns null with why
// set and skip false, and the next call tries again.
TTestServer* TTestServer::Shared(Kind kind, QString& why, bool& skip) {
    why = MissingProgram(kind);
    skip = !why.isEmpty();
    if (skip)
        return nullptr;
    std::unique_ptr<TTestServer>& slot = sharedServers()[kind];
    if (!slot)
        slot = Start(kind, why);
    if (slot) {
        slot->ClearRoot();
        if (kind == Ftps)
            qputenv("VANTRELO_CA_FILE", slot->CaFile().toLocal8Bit());
    }
    return slot.get();
}

void TTestServer::StopShared() {
    sharedServers().clear();
}

namespace {
const char* const PythonProgram = "/usr/bin/python3";
}  // namespace

// Needs python3, and for SFTP also the paramiko module, tested by importing it.
QString TScriptedServer::Missing(TTestServer::Kind kind) {
    if (!QFileInfo(QString::fromLatin1(PythonProgram)).isExecutable())
        return QStringLiteral("python3 is not installed");
    QString error;
    if (kind == TTestServer::Sftp && !run(PythonProgram, {"-c", "import paramiko"}, error))
        return QStringLiteral("python3-paramiko is not installed");
    return {};
}

// Writes config.json from behaviour plus a certificate or host key, starts the script with it, and
// takes the port from the first line the script prints.
std::unique_ptr<TScriptedServer> TScriptedServer::Start(TTestServer::Kind kind, const TBehaviour& behaviour,
                                                        QString& error) {
    std::unique_ptr<TScriptedServer> server(new TScriptedServer);
    const QString d = server->fDir.path();
    QDir(d).mkpath("root");
    QJsonObject config{{"protocol", kind == TTestServer::Ftps ? "ftps" : "sftp"},
                       {"root", server->Root()},
                       {"user", server->Account().User},
                       {"password", server->Account().Password},
                       {"no_size", behaviour.NoSize},
                       {"endless_listing", behaviour.EndlessListing},
                       {"long_name", behaviour.LongName},
                       {"mark", behaviour.Mark}};
    QJsonObject files;
    for (const auto& [name, how] : behaviour.Files) files.insert(name, how);
    config.insert("files", files);
    if (kind == TTestServer::Ftps) {
        if (!run(programPath("openssl"),
                 {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                  d + "/key.pem", "-out", d + "/cert.pem", "-days", "2", "-subj", "/CN=localhost", "-addext",
                  "subjectAltName=DNS:localhost,IP:127.0.0.1"},
                 error))
            return nullptr;
        config.insert("cert", d + "/cert.pem");
        config.insert("key", d + "/key.pem");
    } else {
        if (!run(programPath("ssh-keygen"), {"-q", "-t", "ed25519", "-N", "", "-f", d + "/hostkey"}, error))
            return nullptr;
        config.insert("hostkey", d + "/hostkey");
    }
    if (!writeText(d + "/config.json", QString::fromUtf8(QJsonDocument(config).toJson()), error))
        return nullptr;
    server->fProcess = std::make_unique<QProcess>();
    server->fProcess->setStandardErrorFile(d + "/server.log");
    server->fProcess->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    server->fProcess->start(PythonProgram,
                            {QStringLiteral(VANTRELO_SCRIPTED_SERVER), d + QStringLiteral("/config.json")});
    // The script names its port once it listens.
    QByteArray line;
    while (!line.endsWith('\n') && server->fProcess->waitForReadyRead(20000)) line += server->fProcess->readLine();
    if (!line.startsWith("PORT ")) {
        QFile log(d + "/server.log");
        log.open(QIODevice::ReadOnly);
        error = QStringLiteral("the scripted server did not start: ") + QString::fromLocal8Bit(line + log.readAll());
        return nullptr;
    }
    // "PORT 40123\n" gives mid(5) = "40123\n", which trims to port 40123.
    server->fPort = line.mid(5).trimmed().toInt();
    if (kind == TTestServer::Ftps) {
        qputenv("VANTRELO_CA_FILE", QFile::encodeName(d + "/cert.pem"));
        // Records that this server pointed the CA file variable at its own certificate.
        server->fTrusts = true;
    }
    return server;
}

// The variable is cleared only if it still names this server's certificate. The process is then
// killed and given 5 s to end.
TScriptedServer::~TScriptedServer() {
    // A server started after this one may trust its own certificate by now.
    if (fTrusts && qgetenv("VANTRELO_CA_FILE") == QFile::encodeName(fDir.filePath("cert.pem")))
        qunsetenv("VANTRELO_CA_FILE");
    if (fProcess) {
        fProcess->kill();
        fProcess->waitForFinished(5000);
    }
}
