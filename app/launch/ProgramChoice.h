#pragma once
// Which of the command's programs does a run: the launcher "vantrelo"
// decides this before it loads any library beyond the C library, so the
// window's start pays nothing for the batch runs' libraries and a batch
// run nothing for the window's. It reads only the first switch (the
// table of switches, core/CommandLine.h, is the reference; a test holds
// the two alike) and never Qt.

enum class TProgram {
    Batch,   // the help, the version and the runs that draw nothing
    Report,  // the runs that draw (PDF, statistics)
    Window,  // everything else
};

// argv as main has it, the program name first.
TProgram ProgramFor(int argc, const char* const* argv);
// The program's file name: "vantrelo-batch", "vantrelo-report", "vantrelo-window".
const char* ProgramFileName(TProgram program);
