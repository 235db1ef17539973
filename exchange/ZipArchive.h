#pragma once
// ZIP archives of exports: the files are packed under their bare names
// with deflate, into a temporary file that takes the archive's name only
// when it is complete.

#include <QString>
#include <QStringList>

// Packs files (in list order) into a new archive. zipName is first made
// unique (GetUniqueFileName with "_") and holds the final name afterwards.
// An empty list gives a valid archive without members. When the archive is
// complete and deleteSources is set, the packed files are deleted; a file
// that refuses deletion stays (it is a copy of what the archive holds) and
// does not make the archive a failure.
// False when the archive could not be written (a file missing or
// unreadable, a full disk): then no archive file is left, no source is
// deleted, and error (when given) tells why.
bool ZipFiles(QString& zipName, const QStringList& files, bool deleteSources, QString* error = nullptr);
