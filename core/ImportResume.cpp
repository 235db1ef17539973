// The journal of the file import: a file an earlier import left
// unfinished is read again from its backup copy, and archives put off for
// want of room are tried again by every import.

#include <QDir>

#include "core/FileImport.h"
#include "core/ImportMoves.h"
#include "core/ImportStorage.h"
#include "lang/Translate.h"

// An archive that cannot be unpacked on this device for now (no room
// for a member) is kept in the backup folder and named in the journal
// as put off, so it never blocks the files after it; every import tries
// it again. The protocol says why.
bool TFileImport::Zurueckstellen(const QString& archiveName, const QString& reason) {
    AppendProblem(reason + QStringLiteral(" - ") +
                  TranslateText(QStringLiteral("Das Archiv %1 bleibt für einen späteren Import.")).arg(archiveName));
    if (fDeferredReason.isEmpty())
        fDeferredReason = reason;
    QStringList deferred = fJournal.Deferred();
    if (!deferred.contains(archiveName))
        deferred << archiveName;
    QString error;
    // The entry the archive had is done with it.
    if (!fJournal.SetDeferred(deferred, &error) || !fJournal.Remove(&error))
        return Stop(error);
    return true;
}

// The archives put off by earlier imports, each tried again.
bool TFileImport::Zurueckgestellte() {
    for (const QString& name : fJournal.Deferred()) {
        if (fJustDeferred.contains(name))
            continue;
        const QString backupName = QDir(fBackupPath).filePath(name);
        QString error;
        if (IsPlainFile(backupName)) {
            if (!TmpZipBrauchbar(&error))
                return Stop(error);
            Append(kCrLf + TranslateText(QStringLiteral("Unterbrochenen Import fortsetzen:")) + QLatin1Char(' ') +
                   name);
            QString machineError;
            if (!ImportArchiveContents(backupName, &machineError, true)) {
                if (machineError.isEmpty())
                    return false;
                if (fDeferredReason.isEmpty())
                    fDeferredReason = machineError;
                AppendProblem(
                    machineError + QStringLiteral(" - ") +
                    TranslateText(QStringLiteral("Das Archiv %1 bleibt für einen späteren Import.")).arg(name));
                continue;
            }
        }
        QStringList deferred = fJournal.Deferred();
        deferred.removeAll(name);
        if (!fJournal.SetDeferred(deferred, &error))
            AppendProblem(error);
    }
    return true;
}

// Finishes the file an earlier import did not finish, however often
// imports were cut short on it: a kill (a flat battery, a force-quit)
// cannot tell whether the file had any part in it, and only a file that
// is itself bad may stay unread. Retrying cannot trap every import in
// a crash on the same file: what the readers take from a file is
// bounded (ImportLimits.h) and they are fuzzed under the sanitizers, so
// no content of a file ends the process; a damaged file ends as a
// protocol line and is done.
bool TFileImport::Fortsetzen() {
    std::optional<TImportJournal::TEntry> eintrag;
    QString error;
    if (!fJournal.Read(eintrag, &error)) {
        AppendProblem(error);
        fJournal.Remove(nullptr);
        return true;
    }
    if (!eintrag)
        return true;
    const QString backupName = QDir(fBackupPath).filePath(eintrag->File);
    // Cut short before the move: the file still waits where it was.
    if (!IsPlainFile(backupName)) {
        fJournal.Remove(nullptr);
        return true;
    }
    const bool archiv = eintrag->Kind == TImportJournal::TKind::Archive;
    if (!archiv) {
        ++fRec.AnzahlDateien;
        SyncGui();
    }
    if (archiv && !TmpZipBrauchbar(&error))
        return Stop(error);
    Append(kCrLf + TranslateText(QStringLiteral("Unterbrochenen Import fortsetzen:")) + QLatin1Char(' ') +
           eintrag->File);
    bool ok = false;
    switch (eintrag->Kind) {
        case TImportJournal::TKind::Exchange:
            ok = ImportEintraege(backupName);
            break;
        case TImportJournal::TKind::MasterData:
            ok = ImportStammdaten(eintrag->MasterKind, backupName);
            break;
        case TImportJournal::TKind::Archive: {
            QString machineError;
            ok = ImportArchiveContents(backupName, &machineError, true);
            if (!ok && !machineError.isEmpty()) {
                fJustDeferred << eintrag->File;
                return Zurueckstellen(eintrag->File, machineError);
            }
            break;
        }
    }
    return ok && JournalDone();
}

// The file is done; should the journal stay, the next import reads the
// file once more and finds its lines stored.
bool TFileImport::JournalDone() {
    QString error;
    if (!fJournal.Remove(&error))
        AppendProblem(error);
    return true;
}
