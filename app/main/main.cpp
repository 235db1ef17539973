/*
 * Passes the arguments to RunVantrelo and returns its result as exit status.
 */
#include "app/ProgramStart.h"

int main(int argc, char** argv) {
    return RunVantrelo(argc, argv);
}
