// Loaded with LD_PRELOAD into a program under test (the program itself in
// the kill tests, a test server in the server tests), so that a test can
// catch it at an exact point of its work rather than at a moment that a
// busy machine may let slip by. It watches four kinds of file events:
// "write" (write, pwrite, writev), "read" (read, pread, readv) and "sync"
// (fsync, fdatasync), each
// named by the path its descriptor was opened with (a file opened without
// a name, O_TMPFILE, as "<folder>/(O_TMPFILE)"), and "rename" (rename and link,
// named by the new path). Descriptors are known from their open on: a read
// or write itself makes no system call of its own, which a sandboxed
// process (OpenSSH's pre-login child) would not survive.
//
//   VANTRELO_STOPPER_WATCH  paths, separated by ":"; every event on a path
//                           that starts with one of them is appended to
//   VANTRELO_STOPPER_LOG    as a line "<kind> <path>".
//   VANTRELO_STOPPER_STOP   "<kind> <n> <paths>": once the n-th event of that
//                           kind on a path starting with one of the paths
//                           (separated by ":") is done, the process stops
//                           itself (SIGSTOP) and waits for the test's SIGKILL,
//   VANTRELO_STOPPER_HOLD   or, when this names a file, the thread that made
//                           the event makes that file and waits until the
//                           test removes it again. A server whose other
//                           processes watch their children goes on unharmed
//                           that way. Once "<file>.done" exists, no process
//                           halts any more (a server's later sessions).
//
// The events are counted after the real call has returned, so a stop after
// a write finds its bytes in the file.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct TConfig {
    std::vector<std::string> Watch;
    int LogFd = -1;
    std::string StopKind;
    long StopAt = 0;
    std::vector<std::string> StopPaths;
    std::string Hold;
};

std::vector<std::string> splitPaths(const std::string& all) {
    std::vector<std::string> paths;
    for (size_t start = 0; start <= all.size();) {
        const size_t end = std::min(all.find(':', start), all.size());
        if (end > start)
            paths.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Calls come in until the very end of the process, after static objects
// have been destroyed (the leak check of a sanitized program opens and
// reads files then): what they use is made once and never destroyed.
const TConfig& config() {
    static const TConfig* const c = new TConfig([] {
        TConfig r;
        if (const char* watch = getenv("VANTRELO_STOPPER_WATCH"))
            r.Watch = splitPaths(watch);
        if (const char* log = getenv("VANTRELO_STOPPER_LOG"))
            r.LogFd =
                real<int (*)(const char*, int, ...)>("open")(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (const char* stop = getenv("VANTRELO_STOPPER_STOP")) {
            char kind[16] = {};
            int used = 0;
            if (sscanf(stop, "%15s %ld %n", kind, &r.StopAt, &used) == 2 && stop[used]) {
                r.StopKind = kind;
                r.StopPaths = splitPaths(stop + used);
            }
        }
        if (const char* hold = getenv("VANTRELO_STOPPER_HOLD"))
            r.Hold = hold;
        return r;
    }());
    return *c;
}

bool startsWith(const std::string& path, const std::string& prefix) {
    return path.compare(0, prefix.size(), prefix) == 0;
}

bool below(const std::string& path, const std::vector<std::string>& prefixes) {
    for (const std::string& p : prefixes)
        if (startsWith(path, p))
            return true;
    return false;
}

ssize_t realWrite(int fd, const void* buf, size_t count) {
    static const auto next = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    return next(fd, buf, count);
}

// The watched paths of open descriptors, and a lock for them.
std::mutex g_lock;
std::map<int, std::string>& tracked() {
    static std::map<int, std::string>* const paths = new std::map<int, std::string>;
    return *paths;
}

std::string trackedPath(int fd) {
    std::lock_guard lock(g_lock);
    const auto it = tracked().find(fd);
    return it == tracked().end() ? std::string() : it->second;
}

// A relative path as the kernel resolves it against dirfd.
std::string absolute(int dirfd, const char* path) {
    if (!path)
        return {};
    if (path[0] == '/')
        return path;
    std::string base;
    if (dirfd == AT_FDCWD) {
        char cwd[4096];
        base = getcwd(cwd, sizeof cwd) ? cwd : "";
    } else {
        base = trackedPath(dirfd);
    }
    return base + "/" + path;
}

std::atomic<long> g_counted{0};

void halt(const TConfig& c) {
    if (c.Hold.empty()) {
        kill(getpid(), SIGSTOP);
        return;
    }
    if (access((c.Hold + ".done").c_str(), F_OK) == 0)
        return;
    const int marker =
        real<int (*)(const char*, int, ...)>("open")(c.Hold.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (marker >= 0)
        real<int (*)(int)>("close")(marker);
    while (access(c.Hold.c_str(), F_OK) == 0) usleep(1000);
}

void event(const char* kind, const std::string& path) {
    const TConfig& c = config();
    if (path.empty())
        return;
    if (c.LogFd >= 0 && below(path, c.Watch)) {
        const std::string line = std::string(kind) + " " + path + "\n";
        realWrite(c.LogFd, line.data(), line.size());
    }
    if (c.StopAt > 0 && c.StopKind == kind && below(path, c.StopPaths) && ++g_counted == c.StopAt)
        halt(c);
}

bool active() {
    const TConfig& c = config();
    return c.LogFd >= 0 || c.StopAt > 0;
}

void opened(int fd, int dirfd, const char* path, int flags) {
    if (fd < 0 || !active())
        return;
    std::string name = absolute(dirfd, path);
    if ((flags & O_TMPFILE) == O_TMPFILE)
        name += "/(O_TMPFILE)";
    const TConfig& c = config();
    std::lock_guard lock(g_lock);
    if (below(name, c.Watch) || below(name, c.StopPaths))
        tracked()[fd] = name;
    else
        tracked().erase(fd);
}

void closed(int fd) {
    if (!active())
        return;
    std::lock_guard lock(g_lock);
    tracked().erase(fd);
}

void written(int fd, ssize_t result) {
    if (result > 0 && active())
        event("write", trackedPath(fd));
}

void wasRead(int fd, ssize_t result) {
    if (result > 0 && active())
        event("read", trackedPath(fd));
}

mode_t modeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

void renamed(int result, int dirfd, const char* to) {
    if (result == 0 && active())
        event("rename", absolute(dirfd, to));
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    static const auto next = real<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    const int fd = next(path, flags, mode);
    opened(fd, AT_FDCWD, path, flags);
    return fd;
}

int open64(const char* path, int flags, ...) {
    static const auto next = real<int (*)(const char*, int, ...)>("open64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    const int fd = next(path, flags, mode);
    opened(fd, AT_FDCWD, path, flags);
    return fd;
}

int openat(int dirfd, const char* path, int flags, ...) {
    static const auto next = real<int (*)(int, const char*, int, ...)>("openat");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    const int fd = next(dirfd, path, flags, mode);
    opened(fd, dirfd, path, flags);
    return fd;
}

int openat64(int dirfd, const char* path, int flags, ...) {
    static const auto next = real<int (*)(int, const char*, int, ...)>("openat64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    const int fd = next(dirfd, path, flags, mode);
    opened(fd, dirfd, path, flags);
    return fd;
}

// What a program built with _FORTIFY_SOURCE calls for an open without mode.
int __open_2(const char* path, int flags) {
    static const auto next = real<int (*)(const char*, int)>("__open_2");
    const int fd = next(path, flags);
    opened(fd, AT_FDCWD, path, flags);
    return fd;
}

int __open64_2(const char* path, int flags) {
    static const auto next = real<int (*)(const char*, int)>("__open64_2");
    const int fd = next(path, flags);
    opened(fd, AT_FDCWD, path, flags);
    return fd;
}

int __openat_2(int dirfd, const char* path, int flags) {
    static const auto next = real<int (*)(int, const char*, int)>("__openat_2");
    const int fd = next(dirfd, path, flags);
    opened(fd, dirfd, path, flags);
    return fd;
}

int __openat64_2(int dirfd, const char* path, int flags) {
    static const auto next = real<int (*)(int, const char*, int)>("__openat64_2");
    const int fd = next(dirfd, path, flags);
    opened(fd, dirfd, path, flags);
    return fd;
}

int close(int fd) {
    static const auto next = real<int (*)(int)>("close");
    closed(fd);
    return next(fd);
}

ssize_t write(int fd, const void* buf, size_t count) {
    const ssize_t result = realWrite(fd, buf, count);
    written(fd, result);
    return result;
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const ssize_t result = next(fd, buf, count, offset);
    written(fd, result);
    return result;
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    const ssize_t result = next(fd, buf, count, offset);
    written(fd, result);
    return result;
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    static const auto next = real<ssize_t (*)(int, const struct iovec*, int)>("writev");
    const ssize_t result = next(fd, iov, count);
    written(fd, result);
    return result;
}

ssize_t read(int fd, void* buf, size_t count) {
    static const auto next = real<ssize_t (*)(int, void*, size_t)>("read");
    const ssize_t result = next(fd, buf, count);
    wasRead(fd, result);
    return result;
}

ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
    static const auto next = real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    const ssize_t result = next(fd, buf, count, offset);
    wasRead(fd, result);
    return result;
}

ssize_t pread64(int fd, void* buf, size_t count, off64_t offset) {
    static const auto next = real<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    const ssize_t result = next(fd, buf, count, offset);
    wasRead(fd, result);
    return result;
}

ssize_t readv(int fd, const struct iovec* iov, int count) {
    static const auto next = real<ssize_t (*)(int, const struct iovec*, int)>("readv");
    const ssize_t result = next(fd, iov, count);
    wasRead(fd, result);
    return result;
}

int fsync(int fd) {
    static const auto next = real<int (*)(int)>("fsync");
    const int result = next(fd);
    if (result == 0 && active())
        event("sync", trackedPath(fd));
    return result;
}

int fdatasync(int fd) {
    static const auto next = real<int (*)(int)>("fdatasync");
    const int result = next(fd);
    if (result == 0 && active())
        event("sync", trackedPath(fd));
    return result;
}

int rename(const char* from, const char* to) {
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    const int result = next(from, to);
    renamed(result, AT_FDCWD, to);
    return result;
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static const auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
    const int result = next(fromDir, from, toDir, to);
    renamed(result, toDir, to);
    return result;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    static const auto next = real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const int result = next(fromDir, from, toDir, to, flags);
    renamed(result, toDir, to);
    return result;
}

int link(const char* from, const char* to) {
    static const auto next = real<int (*)(const char*, const char*)>("link");
    const int result = next(from, to);
    renamed(result, AT_FDCWD, to);
    return result;
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    static const auto next = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    const int result = next(fromDir, from, toDir, to, flags);
    renamed(result, toDir, to);
    return result;
}

}  // extern "C"
