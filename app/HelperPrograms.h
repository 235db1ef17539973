#pragma once
// The programs the batch program starts in its place for the runs it
// does not do itself (app/ProgramStart.h): "vantrelo-report" for a run that
// draws, "vantrelo-window" for the window. They are installed into the
// package's own folder of programs (libexec/vantrelo beside the bin folder)
// and built beside the command.

#include "core/CommandLine.h"

// The program of the run's needs, found beside the command's own program
// file: in the installed folder, else (the build) in the same folder.
// Empty when neither holds it.
QString HelperProgramPath(TRunNeeds needs);
// Replaces the process with that program and the same arguments (argv
// as main had it) and environment. Comes back only when that failed: says
// why on standard error and returns kExitRefused.
int RunHelperProgram(TRunNeeds needs, char** argv);
