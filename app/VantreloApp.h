#pragma once
// Start-up of the program: the application object and its style, the
// services the program's layers lend each other, the main window and the
// event loop, or for a batch run the central object alone under the
// lightest application object that run needs; at the end the program-wide
// singletons are freed, which releases the single-instance lock.

#include <QStringList>

// The whole program; returns its exit status (0 done, 1 a batch run that
// did nothing, 2 another instance runs or the database cannot be opened).
// It first makes the process private (core/PrivateProcess.h); "--help" and
// "--version" answer before any application object exists.
int RunVantrelo(int argc, char** argv);

// A run with a batch switch of the table of switches (core/CommandLine.h);
// arguments holds the program name first.
bool IsBatchRun(const QStringList& arguments);
// Dialogs for a person, the console for a batch run that nobody watches.
void InstallPrompter(const QStringList& arguments);
// Every service in one place, before the window is made: the prompter that
// fits the run, the language texts' form translator and message handler,
// the exporter with its upload and mail hand-off, the import readers and
// the exchange-server client. Each looks the others up only when it is
// used, so the order of installing them does not matter; tests replace one
// through TScopedService.
void InstallServices(const QStringList& arguments);
// Creates the main window in the current directory (the user's data folder
// entered before, for "--user-data") with the command line
// arguments (program name first), runs the event loop until the window
// closes unless the window asked to end at once (a second instance), and
// frees the singletons. Needs the application object.
int RunMainWindow(const QStringList& arguments = QStringList());
// The batch run of the command line in baseDir (empty: the current
// directory) with the central object alone, no window; frees the
// singletons. Needs an application object of any kind (a PDF needs the
// GUI application).
int RunBatch(const QStringList& arguments, const QString& baseDir = QString());
