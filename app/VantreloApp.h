#pragma once
// Start-up of the program: the application object, the prompter that fits
// the run, the main window and the event loop; at the end the program-wide
// singletons are freed, which releases the single-instance lock.

#include <QStringList>

// The whole program; returns its exit code.
int RunVantrelo(int argc, char** argv);

// A run with a batch switch ("-pdf", "-csv", "-vtd", "-ftpimport", in any
// case) as first argument; arguments holds the program name first.
bool IsBatchRun(const QStringList& arguments);
// Dialogs for a person, the console for a batch run that nobody watches.
void InstallPrompter(const QStringList& arguments);
// Creates the main window in the current directory, runs the event loop
// until the window closes and frees the singletons. Needs the application
// object.
int RunMainWindow();
