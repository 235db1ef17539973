#pragma once
// Gives the exporter its PDF logbook report and the core the writer of the
// statistics report. Both draw with Qt's painting, so only a program that
// has the GUI application installs them; the batch program of the runs
// that draw nothing leaves them out and so links and loads no graphics
// library (Qt Gui brings OpenGL, X11 and the font libraries with it).
// Called once at start (and by tests that draw) before the first export.

void InstallDrawingServices();
