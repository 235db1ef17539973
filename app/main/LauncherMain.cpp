// The command "vantrelo": starts the program of the run in its place with
// the same arguments and environment (app/launch/ProgramChoice.h). It uses
// the C library alone, so the window's start and every batch run load only
// the libraries of their own program.

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/launch/ProgramChoice.h"

namespace {

// Exit status of a program that could not be started, as the programs
// give for a run that cannot begin.
constexpr int kCannotStart = 2;

// The folder of the command's own file, wherever it was started from (a
// link in the path, the build folder): the kernel's name of it, not argv[0].
bool ownFolder(char (&folder)[PATH_MAX]) {
    const ssize_t length = ::readlink("/proc/self/exe", folder, sizeof folder - 1);
    if (length <= 0)
        return false;
    folder[length] = '\0';
    char* slash = std::strrchr(folder, '/');
    if (!slash)
        return false;
    *slash = '\0';
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* name = ProgramFileName(ProgramFor(argc, argv));
    char folder[PATH_MAX];
    if (!ownFolder(folder)) {
        std::fprintf(stderr, "vantrelo: /proc/self/exe: %s\n", std::strerror(errno));
        return kCannotStart;
    }
    // Installed, the programs live in the package's own folder; built, beside the command.
    const char* const subFolders[] = {VANTRELO_HELPER_FOLDER "/", ""};
    for (const char* sub : subFolders) {
        char path[PATH_MAX];
        if (std::snprintf(path, sizeof path, "%s/%s%s", folder, sub, name) >= int(sizeof path))
            continue;
        if (::access(path, X_OK) == 0) {
            ::execv(path, argv);
            std::fprintf(stderr, "vantrelo: %s: %s\n", path, std::strerror(errno));
            return kCannotStart;
        }
    }
    std::fprintf(stderr, "vantrelo: %s: %s\n", name, std::strerror(ENOENT));
    return kCannotStart;
}
