#pragma once
// A copy of a database while the program may be using it, through SQLite's
// online backup: the pages are copied a piece at a time, and a write of
// another connection in between makes SQLite begin the copy anew, so the
// copy always holds one state of the file that was committed, never half
// a save. A keyed file (the settings database) is copied under the same
// key and stays encrypted.

#include <QByteArray>
#include <QString>
#include <functional>

// Copies the database source into target, a new file made for its owner
// alone, keyed with key when it is given (the key source is opened with).
// The source is only read. A lock held by a save waits as the logbook's
// own connection waits for one. False, with the reason in *error (the file
// and SQLite's text), when the source could not be read or the copy not
// written; a target begun is removed then.
bool CopyDatabaseOnline(const QString& source, const QString& target, const QByteArray& key = {},
                        QString* error = nullptr);

// PRAGMA integrity_check of the file, opened for reading (with key when
// given). False, with the reason in *error (the file and what the check or
// the opening said), when the file cannot be opened as a database (none,
// damaged at its start, or keyed otherwise) or is damaged.
bool CheckDatabase(const QString& path, const QByteArray& key = {}, QString* error = nullptr);

// Seam for tests: the pages copied in one step, and a function called on
// the copying thread after each step but the last. The defaults are put
// back by passing 0 and an empty function.
void SetDatabaseCopySteps(int pagesPerStep, std::function<void()> afterStep);
