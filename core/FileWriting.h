#pragma once
// Writing a file so that a failure never costs the old one: the new content
// goes into a temporary file beside the target, which takes the target's
// name only when every write, the final flush and the sync to disk have
// succeeded. QSaveFile alone does not notice a flush that fails while it
// closes (a full disk then leaves an empty file in place of the old one),
// so every step is checked here.
//
// A failure is told by the system's own text for what stopped it, in the
// system's language ("Kein Speicherplatz auf dem Gerät" on a German system):
// Qt reports a write that a full disk cut short as a partial success with
// no reason at all ("Unknown error"), and names a few errors in English
// only.

#include <QByteArray>
#include <QString>

class QFileDevice;
class QSaveFile;

// The system's text for an errno value, in the language of the process's
// locale.
QString SystemErrorText(int errnoValue);

// Prints text on standard output in the locale's encoding and flushes
// it: false, with the reason on standard error, when the output took less
// (a closed pipe, a full disk behind a redirection).
bool PrintToStandardOutput(const QString& text);

// Writes all of data to file (through its buffer); false, with the reason
// in *error, when the file took less. What is buffered may still fail when
// it is flushed: CommitSaveFile and FlushFile tell why.
bool WriteAll(QFileDevice& file, const char* data, qint64 size, QString* error = nullptr);

// Writes out what file still buffers; false with the reason in *error.
bool FlushFile(QFileDevice& file, QString* error = nullptr);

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

// Whether new files with content can be made in folder; false with the
// reason in *reason (the folder and the system's text). Asked of the
// system, without writing anything, as every start asks it: the rights of
// the process on the folder (a volume mounted read-only refuses them too)
// and a free block and file slot on its volume, as an empty file still
// fits on a full disk where no byte of content does.
// *cause gets the errno value that stopped it (0 when none was known).
bool IsFolderWritable(const QString& folder, QString* reason = nullptr, int* cause = nullptr);

// Writes out to the disk what the system still holds of the file, or of
// the folder's entries (a file made, renamed or removed in it): a rename
// that is to survive a power failure needs both. False with the reason in
// *error (the path and the system's text).
bool SyncFile(const QString& path, QString* error = nullptr);
bool SyncFolder(const QString& folder, QString* error = nullptr);
