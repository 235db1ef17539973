/*
 * Report program's entry: passes its arguments to RunReportProgram, returns its status.
 */
#include "app/ReportProgram.h"

int main(int argc, char** argv) {
    return RunReportProgram(argc, argv);
}
