// An archive's import: moved into the backup folder under the journal,
// unpacked into "tmpZip", and its VTD members stored in batches.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "core/FileImport.h"
#include "core/FileNaming.h"
#include "core/ImportMoves.h"
#include "core/ImportServices.h"
#include "core/ImportStorage.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"

namespace {
// Whether two files hold the same bytes.
bool SameContent(const QString& a, const QString& b) {
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    constexpr qint64 kChunk = 1024 * 1024;
    while (!first.atEnd()) {
        const QByteArray part = first.read(kChunk);
        if (part.isEmpty() || part != second.read(kChunk))
            return false;
    }
    return true;
}
}  // namespace

// The archive goes into the backup folder first and is unpacked from
// there; a damaged archive (or one refused for its size) stays there
// with a protocol line, so it never blocks the files after it. One that
// could not be unpacked for want of room stays in the journal.
bool TFileImport::ImportZip(const QString& zipFile) {
    if (IsLinkOrSpecial(zipFile)) {
        AppendProblem(LinkRefused(zipFile));
        return true;
    }
    QString error;
    if (!TmpZipBrauchbar(&error))
        return Stop(error);
    const QString backupName =
        GetUniqueFileName(QDir(fBackupPath).filePath(QFileInfo(zipFile).fileName()), QStringLiteral("_"));
    if (!fJournal.Write({TImportJournal::TKind::Archive, QFileInfo(backupName).fileName(), sa_None}, &error))
        return Stop(error);
    if (!MoveFile(zipFile, backupName, nullptr)) {
        fJournal.Remove(nullptr);
        return true;
    }
    QString machineError;
    if (ImportArchiveContents(backupName, &machineError))
        return JournalDone();
    if (machineError.isEmpty())
        return false;
    fJustDeferred << QFileInfo(backupName).fileName();
    return Zurueckstellen(QFileInfo(backupName).fileName(), machineError);
}

// Only the VTD files at the top of the archive are read; "tmpZip" is
// emptied before and after, so nothing of one archive is ever read
// with the next. An archive this machine could not unpack (no room)
// gives false with the reason in *machineError, for the caller to put
// it off; any other false has ended the import.
bool TFileImport::ImportArchiveContents(const QString& archiv, QString* machineError, bool resumed) {
    QString error;
    if (!EmptyTmpZip(&error))
        return Stop(error);
    QStringList zeilen;
    bool writeError = false;
    const bool entpackt = fServices->UnpackZip(archiv, fZipPath, zeilen, &error, &writeError);
    // An archive the machine could not unpack stays for a later run; one
    // that is bad in itself gets its line among the archives' lines.
    if (!entpackt && !writeError)
        zeilen << error;
    // Master data in an archive is not imported, nor is an archive in
    // it unpacked: the user hears which.
    if (entpackt) {
        const QStringList stamm = QDir(fZipPath).entryList({QStringLiteral("*.vts")}, QDir::Files, QDir::Name);
        if (!stamm.isEmpty())
            zeilen << TranslateText(QStringLiteral("%1: Stammdaten in einem ZIP-Archiv werden nicht importiert: %2"))
                          .arg(QFileInfo(archiv).fileName(), stamm.join(QStringLiteral(", ")));
        QStringList archive;
        QDirIterator it(fZipPath, {QStringLiteral("*.zip")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) archive << QDir(fZipPath).relativeFilePath(it.next());
        archive.sort();
        // An archive of thousands of them gives a line of the first.
        constexpr qsizetype kNamed = 10;
        if (archive.size() > kNamed)
            archive = archive.mid(0, kNamed) << QString(QChar(0x2026));
        if (!archive.isEmpty())
            zeilen << TranslateText(QStringLiteral("%1: Archive in einem ZIP-Archiv werden nicht entpackt: %2"))
                          .arg(QFileInfo(archiv).fileName(), archive.join(QStringLiteral(", ")));
    }
    AppendFileLines(TranslateText(QStringLiteral("Protokoll der ZIP-Archive")), zeilen);
    bool ok = true;
    if (entpackt) {
        ok = ImportMembers(FilesIn(fZipPath, QStringLiteral("*.vtd")), resumed);
    } else if (writeError) {
        ok = false;
        if (machineError)
            *machineError = error;
    }
    QString emptyError;
    if (!EmptyTmpZip(&emptyError))
        AppendProblem(emptyError);
    return ok;
}

// The members of an archive, read under the archive's journal entry,
// are stored in batches of one transaction each: every transaction
// costs the disk a few syncs, and an archive of thousands of one-line
// members spent nearly all its time in them. A kill loses no line: the
// archive stays in the journal until its last member is stored, and the
// next import reads every member again, the duplicate check keeping
// each line single. The reports of a batch follow once its lines are
// kept and the connection is given up, in the order of its members.
// An archive read again (resumed) keeps one copy of each member: a
// member whose copy lies in the backup folder already is read there.
bool TFileImport::ImportMembers(const QStringList& files, bool resumed) {
    // A batch holds a member's protocol lines until it is reported.
    constexpr std::size_t kMembersPerBatch = 256;
    constexpr int kLinesPerBatch = 50000;
    qsizetype next = 0;
    while (next < files.size()) {
        std::vector<TStoredFile> batch;
        std::optional<QString> batchError;
        std::optional<QString> keepError;
        const bool begun = StoreInOneTransaction(
            [&](TFileTransaction& transaktion, TSqlDatabase& db) {
                int lines = 0;
                while (next < files.size() && batch.size() < kMembersPerBatch && lines < kLinesPerBatch) {
                    const QString& file = files[next++];
                    const TDateTime von = batch.empty() ? fRec.vonDatum : batch.back().Outcomes.Von();
                    const TDateTime bis = batch.empty() ? fRec.bisDatum : batch.back().Outcomes.Bis();
                    // Each run cut short would otherwise leave one more copy
                    // of every member it had moved, and on a nearly full
                    // disk the copies take the room the next run needs.
                    const auto taken = [&file, resumed](const QString& name) {
                        return IsFileNameTaken(name) && !(resumed && IsPlainFile(name) && SameContent(name, file));
                    };
                    const QString backupName = GetUniqueFileName(QDir(fBackupPath).filePath(QFileInfo(file).fileName()),
                                                                 QStringLiteral("_"), taken);
                    TStoredFile& stored = batch.emplace_back(backupName, von, bis);
                    if (IsLinkOrSpecial(file)) {
                        stored.Refused = LinkRefused(file);
                        continue;
                    }
                    // A member would be gone with "tmpZip": the archive stays
                    // in the journal instead.
                    if (!IsFileNameTaken(backupName) && !RenameFile(file, backupName, &stored.MoveError))
                        break;
                    StoreLines(stored, transaktion, db);
                    lines += stored.Count;
                    if (stored.StoreError)
                        break;
                }
                return std::span<TStoredFile>(batch);
            },
            keepError);
        if (!begun)
            return false;
        // The batch's last file is the one a failed commit names.
        if (keepError && !batch.empty())
            batchError = QFileInfo(batch.back().BackupName).fileName() + QStringLiteral(": ") + *keepError;
        for (TStoredFile& stored : batch) {
            ++fRec.AnzahlDateien;
            SyncGui();
            if (!stored.Refused.isEmpty()) {
                AppendFileLines(TranslateText(QStringLiteral("Verknüpfungen")), {stored.Refused});
                continue;
            }
            if (!stored.MoveError.isEmpty()) {
                AppendMoveFailure(stored.MoveError);
                return Stop(stored.MoveError);
            }
            if (!ReportStored(stored))
                return false;
        }
        if (batchError)
            return Stop(*batchError);
    }
    return true;
}

// Unpacking into a link could write anywhere.
bool TFileImport::TmpZipBrauchbar(QString* error) const {
    if (QFileInfo(fZipPath).isSymLink())
        return Fail(error, TranslateText(QString::fromUtf8("%1 ist eine Verknüpfung.")).arg(fZipPath));
    return true;
}

// Removes everything below "tmpZip", subfolders and hidden files
// included.
bool TFileImport::EmptyTmpZip(QString* error) const {
    if (!TmpZipBrauchbar(error))
        return false;
    QDir(fZipPath).removeRecursively();
    QDir().mkpath(fZipPath);
    if (!QDir(fZipPath).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return Fail(error, TranslateText(QStringLiteral("%1 kann nicht geleert werden.")).arg(fZipPath));
    return true;
}
