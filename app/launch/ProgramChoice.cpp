/*
 * Chooses which of three programs runs, from the first argument other than "--user-data", by a
 * case-insensitive lookup in a fixed table; it also names each program's file. It relies on the C
 * library alone.
 */
#include "app/launch/ProgramChoice.h"

#include <strings.h>

namespace {

struct TFirstSwitch {
    const char* name;
    TProgram program;
};

// The switches that may come first, as the table of switches has them.
constexpr TFirstSwitch kFirstSwitches[] = {
    {"-pdf", TProgram::Report},
    {"-statistik", TProgram::Report},
    {"-csv", TProgram::Batch},
    {"-vtd", TProgram::Batch},
    {"-ftpimport", TProgram::Batch},
    {"-sicherung", TProgram::Batch},
    {"-wiederherstellen", TProgram::Batch},
    {"-amplatz", TProgram::Batch},
    {"--help", TProgram::Batch},
    {"-h", TProgram::Batch},
    {"--version", TProgram::Batch},
};

constexpr const char* kUserData = "--user-data";

}  // namespace

TProgram ProgramFor(int argc, const char* const* argv) {
    // The first argument that is not "--user-data", wherever that stands.
    for (int i = 1; i < argc; ++i) {
        // strcasecmp makes "-PDF" match like "-pdf". "--user-data" is skipped wherever it stands
        // before the deciding argument.
        if (strcasecmp(argv[i], kUserData) == 0)
            continue;
        for (const TFirstSwitch& s : kFirstSwitches)
            if (strcasecmp(argv[i], s.name) == 0)
                return s.program;
        // The first other argument decides alone: "--user-data -csv" gives Batch, but "x -csv"
        // gives Window.
        return TProgram::Window;
    }
    // With no arguments after the program name, the window is started.
    return TProgram::Window;
}

const char* ProgramFileName(TProgram program) {
    switch (program) {
        case TProgram::Batch:
            return "vantrelo-batch";
        case TProgram::Report:
            return "vantrelo-report";
        case TProgram::Window:
            break;
    }
    // Window and any value not matched by the switch end here.
    return "vantrelo-window";
}
