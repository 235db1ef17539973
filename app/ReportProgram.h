#pragma once
// The report program of the command (app/ProgramStart.h): the batch runs
// that draw a PDF (the logbook's, the statistics report) under the GUI
// application on no screen, with Qt Gui but no widgets.

// The program's entry; any run that draws nothing, or shows the window,
// goes the command's way (RunVantrelo).
int RunReportProgram(int argc, char** argv);
