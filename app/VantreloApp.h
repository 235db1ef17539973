#pragma once
// The window program of the command (app/ProgramStart.h): the widget
// application and its style, the services the program's layers lend each
// other, the main window and the event loop; at the end the program-wide
// singletons are freed, which releases the single-instance lock. Started
// on its own it also does every other run of the command line itself.

#include <QStringList>

// The window program's entry; returns its exit status as RunVantrelo does.
int RunWindowProgram(int argc, char** argv);

// Dialogs for a person, the console for a batch run that nobody watches.
void InstallPrompter(const QStringList& arguments);
// Every service in one place, before the window is made: the prompter that
// fits the run, the language texts' form translator and message handler,
// the exporter with its upload and mail hand-off, what draws, the import
// readers and the exchange-server client. Each looks the others up only
// when it is used, so the order of installing them does not matter; tests
// replace one through TScopedService.
void InstallServices(const QStringList& arguments);
// Creates the main window in the current directory (the user's data folder
// entered before, for "--user-data") with the command line
// arguments (program name first), runs the event loop until the window
// closes unless the window asked to end at once (a second instance), and
// frees the singletons. Needs the application object.
int RunMainWindow(const QStringList& arguments = QStringList());
