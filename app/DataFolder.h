#pragma once
// Where a start keeps its files. Started from a shell, the program works in
// the current directory, as it always has; started from the desktop's menu,
// whose entry passes "--user-data", in the user's data folder
// (~/.local/share/Vantrelo), so a member's home folder does not fill with
// the logbook's files. Everything else finds the folder as the current
// directory, so nothing below needs to know how it was chosen.
// "--user-data" may stand with every switch (core/CommandLine.h), so a batch
// run reaches the menu's data too.

#include <QString>

// QStandardPaths' data folder of the application; needs its name set.
QString UserDataFolder();

// The current directory becomes folder, which is created (with the folders
// on the way) when missing, and made readable by its owner only, whatever
// mode it had: a logbook copied into it by hand from an older computer
// keeps its own mode, and the folder's protects it. False, with the
// folder and the system's reason in *error, when it cannot be made or
// entered; the current directory then stays as it was.
bool EnterDataFolder(const QString& folder, QString* error);
