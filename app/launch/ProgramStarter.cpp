#include "app/launch/ProgramStarter.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Exit status of a program that could not be started, as the programs
// give for a run that cannot begin.
constexpr int kCannotStart = 2;

// The folder of the caller's own program file, wherever it was started from
// (a link in the path, the build folder).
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

bool isProgram(const char* path) {
    struct stat file {};
    return ::stat(path, &file) == 0 && S_ISREG(file.st_mode) && ::access(path, X_OK) == 0;
}

}  // namespace

int StartProgram(TProgram program, char** argv) {
    const char* name = ProgramFileName(program);
    char folder[PATH_MAX];
    if (!ownFolder(folder)) {
        std::fprintf(stderr, "vantrelo: /proc/self/exe: %s\n", std::strerror(errno));
        return kCannotStart;
    }
    // Installed, the programs live in the package's own folder; built, beside the caller.
    const char* const subFolders[] = {VANTRELO_HELPER_FOLDER "/", ""};
    for (const char* sub : subFolders) {
        char path[PATH_MAX];
        if (std::snprintf(path, sizeof path, "%s/%s%s", folder, sub, name) >= int(sizeof path) || !isProgram(path))
            continue;
        ::execv(path, argv);
        std::fprintf(stderr, "vantrelo: %s: %s\n", path, std::strerror(errno));
        return kCannotStart;
    }
    std::fprintf(stderr, "vantrelo: %s: %s\n", name, std::strerror(ENOENT));
    return kCannotStart;
}
