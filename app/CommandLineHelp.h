#pragma once
// "vantrelo --help" (or "-h") and "vantrelo --version": what a person at a
// shell asks before anything else. Both answer on standard output and end;
// neither makes an application object, a window or a file, so asking
// never fills the folder the shell is in. The usage and the manual page's
// switches are made from the table of switches (core/CommandLine.h).

#include <QString>
#include <QStringList>

// The command line's usage in the active language: every switch of the
// table with its help line, translated through the table of our own texts.
QString UsageText();
// "Vantrelo" and the version.
QString VersionText();

// The manual page's synopsis and its list of switches (roff, English),
// made from the table; the build puts them into packaging/vantrelo.1.in
// where its comment lines ".\" SWITCHES: SYNOPSIS" and ".\" SWITCHES:
// OPTIONS" stand.
QString ManPageSynopsis();
QString ManPageOptions();
// The manual page with both put in; a marker missing gives an empty text.
QString ManPageWithSwitches(const QString& page);

// The answer to "--help" or "--version" (the first switch of arguments):
// the usage in the language stored in the settings of folder (German when
// none is stored), read without creating anything, or the version. The
// exit status: 0, or 1 when standard output took not all of it.
int PrintHelp(const QStringList& arguments, const QString& folder);
