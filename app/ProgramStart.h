#pragma once
// The batch program "vantrelo-batch", which the command's launcher
// (app/main/LauncherMain.cpp) starts for the help and the batch runs that
// draw nothing: it runs them under Qt's core application and links neither
// Qt Gui nor the widgets. Started on its own with another run, it hands that
// on to the report program (PDF, statistics, with Qt Gui) or the window's
// program (app/VantreloApp.h) in its place (app/launch/ProgramStarter.h). The
// table of switches says which run needs what (core/CommandLine.h).

#include <QStringList>
#include <functional>

// The whole batch program; returns its exit status (0 done, 1 a batch run that
// did nothing, 2 another instance runs, the database cannot be opened or
// the program of the run cannot be started). It first makes the process
// private (core/PrivateProcess.h); "--help" and "--version" answer before
// any application object exists.
int RunVantrelo(int argc, char** argv);

// A run with a batch switch of the table of switches (core/CommandLine.h);
// arguments holds the program name first.
bool IsBatchRun(const QStringList& arguments);
// The services of a batch run nobody watches: the console prompter, the
// language's messages to it, the exporter with its upload and mail
// hand-off, the import readers and the exchange-server client. What draws
// is added by the programs that draw (exchange/InstallDrawingServices.h).
void InstallBatchServices();
// The batch run of the command line in baseDir (empty: the current
// directory) with the central object alone, no window; frees the
// singletons. Needs an application object of any kind (a PDF needs the
// GUI application).
int RunBatch(const QStringList& arguments, const QString& baseDir = QString());

// The program's arguments as Qt reads them, the program name first.
QStringList ArgumentsOf(int argc, char** argv);
// Everything after the application object: names, the data folder for
// "--user-data" (a start that cannot make or enter it says why and ends),
// the run, and the end. The services are installed before.
int RunWithApplication(const QStringList& arguments, const std::function<int(const QStringList&)>& run);
// The folder whose settings say the help's language: the user's data
// folder for "--user-data", which is only read, never made.
QString HelpFolder(const QStringList& arguments);
