#pragma once
// "vantrelo --help" (or "-h") and "vantrelo --version": what a person at a
// shell asks before anything else. Both answer on standard output and end;
// neither makes an application object, a window or a file, so asking
// never fills the folder the shell is in.

#include <QString>
#include <QStringList>

enum class THelpRequest { None, Usage, Version };

// The request of the first argument ("-h", "--help", "--version", compared
// without regard to case, as the batch switches are); None for any other.
// These two are the only first arguments besides the batch switches and
// "--user-data" that do not start the window.
THelpRequest HelpRequestOf(const QStringList& arguments);

// The command line's usage in the active language: the texts go through
// the translator, and those its tables do not hold through a table of the
// program's own.
QString UsageText();
// "Vantrelo" and the version.
QString VersionText();

// Prints the usage in the language stored in folder's settings (German
// when none is stored), reading them without creating anything, or the
// version. The exit status: 0, or 1 when standard output took not all of it.
int PrintHelp(THelpRequest request, const QString& folder);
