/*
 * Window program's entry: passes its arguments to RunWindowProgram, returns its status.
 */
#include "app/VantreloApp.h"

int main(int argc, char** argv) {
    return RunWindowProgram(argc, argv);
}
