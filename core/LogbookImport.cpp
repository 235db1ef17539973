// The file import's entry points on the central object; the import itself
// is TFileImport (core/FileImport.h).

#include "core/LogbookImport.h"

#include <QDir>
#include <algorithm>
#include <optional>

#include "core/FileImport.h"
#include "core/ImportJournal.h"
#include "core/ImportMoves.h"
#include "core/ImportRec.h"
#include "core/ImportServices.h"
#include "core/VantreloObjects.h"

void TLogbookImport::DoImport(const TOnChangeImportRec& onChange, const QString& avtdFile, QStringList* notices) {
    // The TFileImport is a temporary that runs and is destroyed within this call.
    TFileImport(fVantrelo, ImportServices(), onChange, notices).Run(avtdFile);
}

// The journal lives in the program's AppPath folder.
QString TLogbookImport::ImportJournalFileName() const {
    return QDir(fVantrelo.AppPath()).filePath(QString::fromLatin1(kImportJournalFileName));
}

bool TLogbookImport::HasNewImportFiles() const {
    // An import left unfinished (or an archive put off) is waiting too.
    TImportJournal journal(ImportJournalFileName());
    std::optional<TImportJournal::TEntry> eintrag;
    // Only a journal that reads successfully is consulted. Its deferred names and its unfinished
    // entry count only while their copy in the backup folder is still a plain file.
    if (journal.Read(eintrag, nullptr)) {
        QStringList names = journal.Deferred();
        if (eintrag)
            names << eintrag->File;
        for (const QString& name : std::as_const(names))
            if (IsPlainFile(QDir(fVantrelo.BackupPath()).filePath(name)))
                return true;
    }
    const QString importPath = fVantrelo.ImportPath();
    // The three masks are searched in the import folder, and the first plain file found ends the
    // search.
    for (const char* mask : {"*.vtd", "*.vts", "*.zip"}) {
        const QStringList files = FilesIn(importPath, QString::fromLatin1(mask));
        if (std::any_of(files.cbegin(), files.cend(), IsPlainFile))
            return true;
    }
    // False when neither the journal nor the import folder holds a waiting plain file.
    return false;
}
