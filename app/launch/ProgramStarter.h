#pragma once
// Starts one of the command's programs in the calling process's place, with
// the same arguments and environment: the launcher does for every run, the
// batch and report programs for a run that is not theirs. C library alone,
// as the launcher must load nothing else.

#include "app/launch/ProgramChoice.h"

// The program is looked for beside the caller's own program file (the
// kernel's name of it, not argv[0]): in the package's folder of programs
// when installed, else (the build) in the same folder. Comes back only
// when it could not be started: says why on standard error and returns 2.
int StartProgram(TProgram program, char** argv);
