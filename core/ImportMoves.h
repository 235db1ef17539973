#pragma once
// The file import's dealings with the file system: which files wait in a
// folder, which are refused by name (links and special files), and where a
// file's backup copy goes. Each file is moved into the backup folder before
// it is read, so a file is in exactly one place at a time and the download
// pass never fetches it again.

#include <QString>
#include <QStringList>

// Everything matching the mask (without regard to case) at the top of the
// folder: files, and also links and special files, which the import then
// refuses by name.
QStringList FilesIn(const QString& folder, const QString& mask);
// A plain file, no link: a link could lead the import to any file of the
// machine, or carry the backup copies out of the working folder.
bool IsPlainFile(const QString& path);
// What the import refuses by name; a file that is gone meanwhile is not
// refused but fails its move.
bool IsLinkOrSpecial(const QString& path);
// The protocol line of a file refused by name.
QString LinkRefused(const QString& path);
// The backup copy of a master-data file replaces the older one; when that
// cannot be deleted, the copy goes beside it as "<name>._", "<name>1._", ...
QString StammBackupName(const QString& target);
// The move alone; *reason names the file and why it failed.
bool RenameFile(const QString& file, const QString& backupName, QString* reason);
