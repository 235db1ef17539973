#pragma once
// Putting a safety copy in place of the working data, so that a kill at
// any moment leaves either the old data whole or the copy's whole:
//
// 1. PrepareRestore unpacks the copy into "Vantrelo_Wiederherstellung" of
//    the working folder and checks it (the databases' integrity, the
//    settings database under this installation's key); the working data is
//    not touched, and DiscardRestore takes it back.
// 2. CommitRestore first copies the working data aside (a safety copy
//    "..._vor_Wiederherstellung.zip" in "Sicherung"), then writes the
//    journal "Vantrelo_Wiederherstellung.journal": from then on the
//    restore is decided.
// 3. FinishPendingRestore, at the next start before anything opens the
//    data, renames the unpacked files into place and removes the files the
//    copy does not hold (the databases' journals among them: a journal of
//    the old logbook must never meet the new one), then the journal. A
//    start that finds the journal finishes what a kill cut short; one that
//    finds the unpacked files without it removes them.
//
// The running window holds both databases open and keeps settings, master
// data, remark texts and the language in memory: it restores by ending
// itself and starting anew in the same process, whose start is step 3.

#include <QString>
#include <QStringList>

#include "core/SafetyCopy.h"

class TVantrelo;

inline constexpr const char* kRestoreFolderName = "Vantrelo_Wiederherstellung";
inline constexpr const char* kRestoreJournalName = "Vantrelo_Wiederherstellung.journal";

// Step 1. False, with the reason in *error (the copy damaged, another
// file, a newer program's copy, too little room), when the copy cannot be
// restored: nothing is left of it then.
bool PrepareRestore(const QString& appPath, const QString& archive, TSafetyCopyContents& contents, QString* error);
void DiscardRestore(const QString& appPath);
// "Die Sicherung kann nicht wiederhergestellt werden:", the reason of step
// 1 or 2, and that nothing was changed.
QString RestoreRefusedText(const QString& reason);

// Step 2, after step 1. asideFile gets the copy of the data before. False,
// with the reason, when the data could not be copied aside or the journal
// not written: then the restore is not decided, and DiscardRestore takes
// step 1 back.
bool CommitRestore(TVantrelo& vantrelo, const TSafetyCopyContents& contents, QString& asideFile, QString* error);

// A restore is decided and not yet finished.
bool IsRestorePending(const QString& appPath);
// A restore decided, or one begun and not decided: the start has to finish
// or remove it, and only while no other copy of the program uses the data.
bool HasRestoreLeftOver(const QString& appPath);

// What a start's step 3 did.
struct TRestoreOutcome {
    // A decided restore was finished: the copy's date, and the copy of the
    // data before.
    bool Finished = false;
    QDateTime Erstellt;
    QString Aside;
    // Why a decided restore could not be finished; the next start tries again.
    QString Failure;
    // What the user is told of it, in the language shown when asked (the
    // start asks once the language is applied); empty when nothing was.
    QString Notice() const;
};

// Step 3, at a start, while nothing has the data open.
TRestoreOutcome FinishPendingRestore(const QString& appPath);
