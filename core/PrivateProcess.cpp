#include "core/PrivateProcess.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>

namespace {
// The mask the program was started with, -1 before; read in a child after
// fork, so a lock-free atomic rather than anything that may lock.
std::atomic<int> gUserMask{-1};
}  // namespace

void MakeProcessPrivate() {
    // One mask covers what the libraries make as well: SQLite's journals,
    // libzip's and libssh2's files, Qt's save files and folders.
    const mode_t user = ::umask(S_IRWXG | S_IRWXO);
    int unset = -1;
    gUserMask.compare_exchange_strong(unset, int(user));
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // Also keeps /proc/<pid>/mem and /proc/<pid>/environ from other
    // processes of the user. LeakSanitizer lifts it for its own check at
    // the end and sets it back.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void RestoreUserFileMask() {
    if (const int user = gUserMask.load(); user >= 0)
        ::umask(mode_t(user));
}
