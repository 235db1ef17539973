#pragma once
// Where a start keeps its files. Started from a shell, the program works in
// the current directory, as it always has; started from the desktop's menu,
// whose entry passes "--user-data", in the user's data folder
// (~/.local/share/Vantrelo), so a member's home folder does not fill with
// the logbook's files. Everything else finds the folder as the current
// directory, so nothing below needs to know how it was chosen.

#include <QString>
#include <QStringList>

// "--user-data" as first argument, compared without regard to case as the
// batch switches are. It starts the window, as any first argument that is
// no batch switch does.
bool WantsUserDataFolder(const QStringList& arguments);

// QStandardPaths' data folder of the application; needs its name set.
QString UserDataFolder();

// The current directory becomes folder, which is created (readable by its
// owner only, with the folders on the way) when missing. False, with the
// folder and the system's reason in *error, when it cannot be made or
// entered; the current directory then stays as it was.
bool EnterDataFolder(const QString& folder, QString* error);
