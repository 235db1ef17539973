#pragma once
// The safety copy: one file holding the logbook (with the master data),
// the settings database (still encrypted under its key, so the server
// passwords stay as protected as there), the ini file, the remark texts,
// the custom language and the known SSH host keys. Made while the program
// may be running and saving: each database is copied with SQLite's online
// backup and checked, and the copy takes its name only once it is whole
// and on the disk. By default it goes into "Sicherung" of the working
// folder, which keeps the newest ten. Every file and folder it makes is
// its owner's alone.

#include <QString>
#include <QStringList>

#include "core/SafetyCopyServices.h"

class TVantrelo;

// What a copy holds, as its logbook counts it.
struct TSafetyCopyContents {
    TSafetyCopyDescription Description;
    qint64 Eintraege = 0;
    qint64 Piloten = 0;
    qint64 Orte = 0;
    qint64 Modelle = 0;
};

// The files of the working folder a copy holds: the two databases always,
// the others when they exist.
QStringList SafetyCopyRequiredFiles();
QStringList SafetyCopyFileNames();

// "Sicherung" of the working folder.
QString DefaultSafetyCopyFolder(const QString& appPath);
// The regular copies a folder keeps; the oldest beyond go.
inline constexpr int kKeptSafetyCopies = 10;

enum class TSafetyCopyKind {
    // "Vantrelo_Sicherung_<yyyyMMdd>_<HHmmss>.zip", kept among the newest ten.
    Regular,
    // The data a restore replaces, "..._vor_Wiederherstellung.zip": never
    // counted among the ten, so no restore costs a copy.
    BeforeRestore,
};

// Makes a copy of the working data into folder (made when missing; a
// relative one counts from the current directory); fileName gets its full
// name, contents what it holds. False, with the reason in *error, when no
// whole copy could be made: nothing of it is left then, and no copy goes.
// Runs on whichever thread calls it; the databases are read on
// connections of their own.
bool MakeSafetyCopy(TVantrelo& vantrelo, const QString& folder, QString& fileName, TSafetyCopyContents& contents,
                    QString* error, TSafetyCopyKind kind = TSafetyCopyKind::Regular);

// Removes what copies cut short (killed) left in folder; a copy under way
// in another process stays.
void RemoveSafetyCopyLeftOvers(const QString& folder);

// What the copy holds, as the user reads it: its date and its counts, the
// numbers written as the language shown writes them.
QString SafetyCopyContentsText(const TSafetyCopyContents& contents);

// The reasons a file is refused as a copy: it is none of this program's,
// or it is damaged (and how).
QString NoSafetyCopyText();
QString DamagedSafetyCopyText(const QString& reason);

// The counts of the logbook file; false, with the reason, when it is no
// logbook of this program.
bool CountLogbook(const QString& path, TSafetyCopyContents& contents, QString* error);
