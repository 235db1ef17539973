#pragma once
// Writing a file so that a failure never costs the old one: the new content
// goes into a temporary file beside the target, which takes the target's
// name only when every write, the final flush and the sync to disk have
// succeeded. QSaveFile alone does not notice a flush that fails while it
// closes (a full disk then leaves an empty file in place of the old one),
// so every step is checked here.

#include <QByteArray>
#include <QString>

class QSaveFile;

// Replaces fileName by bytes. False, with the reason in *error, when any
// step failed; the old file then stays as it was.
bool SaveWholeFile(const QString& fileName, const QByteArray& bytes, QString* error = nullptr);

// SaveWholeFile for a file only its owner may read (mode 0600 before the
// first byte is written): files that carry a password. A link in the
// target's place is replaced, never followed.
bool SaveOwnerOnlyFile(const QString& fileName, const QByteArray& bytes, QString* error = nullptr);

// Ends a QSaveFile that was written piece by piece: flushes and syncs it,
// checks that no write failed on the way and puts it in place. On any
// failure the new content is dropped and the old file stays.
bool CommitSaveFile(QSaveFile& file, QString* error = nullptr);

// Whether new files can be made in folder. Found out by making one and
// removing it again: permission bits say nothing for root, nor on a
// file system mounted read-only.
bool IsFolderWritable(const QString& folder);
