// The command "vantrelo": starts the program of the run in its place with
// the same arguments and environment (app/launch/ProgramChoice.h). It uses
// the C library alone, so the window's start and every batch run load only
// the libraries of their own program.

#include "app/launch/ProgramChoice.h"
#include "app/launch/ProgramStarter.h"

int main(int argc, char** argv) {
    return StartProgram(ProgramFor(argc, argv), argv);
}
