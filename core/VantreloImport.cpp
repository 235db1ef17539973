// The file import: the VTD files, ZIP archives and VTS files waiting in the
// import folder come into the logbook. Each file is moved into the backup
// folder before it is read, so a file is in exactly one place at a time and
// the download pass never fetches it again. The import journal names the
// file being read until its lines are stored: an import cut short is
// finished by the next one from the backup copy.
//
// Files come from every member of a club: a damaged or hostile file gives
// a protocol line and what could be read of it, and the import goes on
// with the next file; that file is done. A failure of the machine (the
// database, a full or failing disk, a working folder the import cannot
// use) ends the import with its reason and leaves the file in the journal
// for the next import, however many imports that takes.

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "core/FileNaming.h"
#include "core/ImportJournal.h"
#include "core/ImportRec.h"
#include "core/ImportServices.h"
#include "core/ProtocolCap.h"
#include "core/SaveErrorText.h"
#include "core/Settings.h"
#include "core/StammIndex.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Everything matching the mask (without regard to case) at the top of the
// folder: files, and also links and special files, which the import then
// refuses by name.
QStringList FilesIn(const QString& folder, const QString& mask) {
    const QDir dir(folder);
    QStringList files;
    for (const QString& name : dir.entryList({mask}, QDir::Files | QDir::System, QDir::Name | QDir::IgnoreCase))
        files << dir.filePath(name);
    return files;
}

// A link could lead the import to any file of the machine, or carry the
// backup copies out of the working folder.
bool IsPlainFile(const QString& path) {
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile();
}

// What the import refuses by name; a file that is gone meanwhile is not
// refused but fails its move.
bool IsLinkOrSpecial(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() || (info.exists() && !info.isFile());
}

QString LinkRefused(const QString& path) {
    return TranslateText(QStringLiteral("%1 ist keine gewöhnliche Datei (Verknüpfung) und wurde nicht importiert."))
        .arg(QFileInfo(path).fileName());
}

// The backup copy of a master-data file replaces the older one; when that
// cannot be deleted, the copy goes beside it as "<name>._", "<name>1._", ...
QString StammBackupName(const QString& target) {
    if (!QFileInfo::exists(target) || QFile::remove(target))
        return target;
    return FirstFreeFileName([&target](int number) {
        return target + (number == 0 ? QString() : QString::number(number)) + QStringLiteral("._");
    });
}

bool Fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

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

// The lines of one file go into the logbook in one transaction: quick, and
// a crash in the middle leaves none of them, so the next import (through
// the journal) stores the file whole. A savepoint rather than a
// transaction, so that inside a transaction of someone else the lines
// simply join it.
class TFileTransaction {
public:
    // The connection must be locked for the transaction's whole life.
    explicit TFileTransaction(TSqlDatabase& db) : fDb(db) {}
    ~TFileTransaction() { RollBack(); }
    TFileTransaction(const TFileTransaction&) = delete;
    TFileTransaction& operator=(const TFileTransaction&) = delete;

    // Without a database nothing is stored, and there is nothing to bracket.
    bool Begin(QString* error) {
        if (!fDb.isOpen())
            return true;
        fOuter = fDb.handle() && sqlite3_get_autocommit(fDb.handle()) != 0;
        if (!fDb.exec(QStringLiteral("SAVEPOINT import_datei")))
            return Fail(error, fDb.errorText());
        fOpen = true;
        return true;
    }
    // False once SQLite has rolled the transaction back by itself (a full
    // disk, an I/O error): what was stored of the file is gone.
    bool Alive() const { return !fOpen || (fDb.handle() && sqlite3_get_autocommit(fDb.handle()) == 0); }
    bool Commit(QString* error) {
        if (!fOpen)
            return true;
        if (!Alive()) {
            fOpen = false;
            return Fail(error, fDb.errorText());
        }
        if (!fDb.exec(QStringLiteral("RELEASE import_datei"))) {
            const QString reason = fDb.errorText();
            RollBack();
            return Fail(error, reason);
        }
        fOpen = false;
        return true;
    }
    // A transaction of its own ends whole: after a commit refused for a
    // lock (SQLITE_BUSY) SQLite keeps it open, and "ROLLBACK TO" and
    // "RELEASE" would leave it so, as the release is that commit again.
    // Every later save would then join a transaction never committed, and
    // be lost when the program ends.
    void RollBack() {
        if (!fOpen)
            return;
        fOpen = false;
        if (!fDb.handle() || sqlite3_get_autocommit(fDb.handle()) != 0)
            return;
        if (fOuter)
            fDb.exec(QStringLiteral("ROLLBACK"));
        else if (fDb.exec(QStringLiteral("ROLLBACK TO import_datei")))
            fDb.exec(QStringLiteral("RELEASE import_datei"));
    }

private:
    TSqlDatabase& fDb;
    bool fOpen = false;
    // The savepoint began the transaction (none was open before).
    bool fOuter = false;
};

// What storing the lines of one file came to, reported line by line once
// the file's lines are kept. A file within the size limit can hold millions
// of short lines, so a line costs one byte here: whether it was stored and
// whether it completed an open line. The first start day and the last end
// day of the import move only now and then; a line that moves one marks it
// and its new day is kept, so the reports show the days exactly as if each
// line had been reported when it was stored.
class TLineOutcomes {
public:
    // The days the import had reached before this file.
    TLineOutcomes(TDateTime vonDatum, TDateTime bisDatum) : fVon(vonDatum), fBis(bisDatum) {}

    void Add(bool stored, bool completed, TDateTime start, TDateTime ende) {
        quint8 art = 0;
        if (stored) {
            ++fStored;
            art |= kStored;
            if (completed)
                art |= kCompleted;
            const TDateTime startDay = EncodeDateTime(DateOf(start));
            const TDateTime endDay = EncodeDateTime(DateOf(ende));
            if (fVon == 0 || fVon > startDay) {
                fVon = startDay;
                fFromDays.push_back(startDay);
                art |= kNewFrom;
            }
            if (fBis < endDay) {
                fBis = endDay;
                fToDays.push_back(endDay);
                art |= kNewTo;
            }
        }
        fArten.push_back(art);
    }

    // The lines stored.
    qint64 Stored() const { return fStored; }
    // The days reached with this file's lines: where the next file's start.
    TDateTime Von() const { return fVon; }
    TDateTime Bis() const { return fBis; }

    void Clear() {
        fStored = 0;
        fArten.clear();
        fFromDays.clear();
        fToDays.clear();
    }

    // Counts each line into rec in file order; report follows every stored line.
    template <typename Report>
    void Replay(TImportRec& rec, Report report) const {
        auto von = fFromDays.cbegin();
        auto bis = fToDays.cbegin();
        for (const quint8 art : fArten) {
            if (!(art & kStored)) {
                ++rec.AnzahlDuplikate;
                continue;
            }
            if (art & kCompleted)
                ++rec.Ergaenzungen;
            if (art & kNewFrom)
                rec.vonDatum = *von++;
            if (art & kNewTo)
                rec.bisDatum = *bis++;
            report();
        }
    }

private:
    static constexpr quint8 kStored = 1;
    static constexpr quint8 kCompleted = 2;
    static constexpr quint8 kNewFrom = 4;
    static constexpr quint8 kNewTo = 8;

    // Deques grow without copying what they hold: no moment of twice the size.
    std::deque<quint8> fArten;
    std::deque<TDateTime> fFromDays;
    std::deque<TDateTime> fToDays;
    TDateTime fVon;
    TDateTime fBis;
    qint64 fStored = 0;
};

// What storing the lines of one file came to, until it is reported.
struct TStoredFile {
    TStoredFile(const QString& backupName, TDateTime von, TDateTime bis) : BackupName(backupName), Outcomes(von, bis) {}
    QString BackupName;
    int Count = 0;
    TLineOutcomes Outcomes;
    QStringList Zeilen;
    QString ReadError;
    bool Gelesen = true;
    std::optional<QString> StoreError;
    // A member refused by name, or one that could not be moved: nothing read.
    QString Refused;
    QString MoveError;
};

// The new objects of one kind are stored, those the index knows dropped,
// walking from the last object to the first. The list is sorted once at
// the end: sorting after every object made a file of thousands of pilots
// take minutes. A save that fails ends the walk: the database is in
// trouble, and the caller takes the file's rows back. The save's own
// failure is one the user is told of at once (notice).
template <typename T, typename List, typename IdOf>
bool StoreNew(TStammArt art, List& incoming, List& listed, TDbTable* table, TStammIndex& index,
              TFileTransaction& transaktion, TSettings& settings, TIniKey lastKey, IdOf idOf, int& stored,
              QString* error, QString& notice) {
    std::vector<std::unique_ptr<T>> objekte = incoming.TakeAll();
    bool ok = true;
    for (auto it = objekte.rbegin(); it != objekte.rend() && ok; ++it) {
        T& obj = **it;
        const QString key = TStammIndex::Key(obj);
        if (index.Contains(art, key))
            continue;
        QString reason;
        const bool saved = table && obj.Save(*table, &reason);
        ok = saved && transaktion.Alive();
        settings.Hold(lastKey, idOf(obj));
        if (!ok) {
            if (table && !saved)
                notice = SaveErrorText(art, reason);
            Fail(error, table ? table->lastError() : QString());
            break;
        }
        index.Remember(art, key);
        listed.Add(std::move(*it));
        ++stored;
    }
    if (stored > 0)
        listed.DoSort();
    return ok;
}

}  // namespace

// One run of DoImport with its state.
class TFileImport {
public:
    TFileImport(TVantrelo& vantrelo, std::shared_ptr<IImportServices> services, const TOnChangeImportRec& onChange,
                QStringList* notices)
        : fVantrelo(vantrelo),
          fServices(std::move(services)),
          fOnChange(onChange),
          fNotices(notices),
          fJournal(vantrelo.ImportJournalFileName()) {
        fRec.Init();
    }

    void Run(const QString& avtdFile) {
        Append(TranslateText(QStringLiteral("Datei Import startet")) + QStringLiteral("..."));
        SyncGui();
        bool ok = false;
        // Nothing below is to throw; should it (no memory, import services
        // that break their word), the import ends with a word here, at the
        // edge of the core.
        try {
            ok = Durchlauf(avtdFile);
        } catch (const std::exception& e) {
            fLastError = QString::fromStdString(e.what());
        } catch (...) {
            fLastError.clear();
        }
        if (!ok && fLastError.isEmpty())
            fLastError = TranslateText(QStringLiteral("Unbekannter Fehler"));
        AppendLines(fCap.CountLines());
        if (ok) {
            Append(kCrLf + TranslateText(QStringLiteral("Import beendet.")));
            AppendSummary();
            fRec.Fertig = true;
        } else {
            AppendProblem(TranslateText(QStringLiteral("Fehler beim Import:")) + QLatin1Char(' ') + fLastError);
        }
        // Later lookups read the rows again; holders keep their entries.
        fVantrelo.Eintraege().Clear();
        SyncGui();
    }

private:
    enum class TKind { Exchange, MasterData };

    void Append(const QString& text) { fRec.Protokoll += text; }
    // A line of a refusal or failure: the protocol's, and one of those a
    // caller shows however the import went (Meldungen).
    void AppendProblem(const QString& line) {
        Append(kCrLf + line);
        fRec.Meldungen << line;
    }
    void AppendLines(const QStringList& lines) {
        for (const QString& line : lines) AppendProblem(line);
    }
    // The lines about one file, shown for the first files of a kind only:
    // an archive of a hundred thousand damaged members must not make a
    // protocol of millions of lines (each reader caps its own per file).
    void AppendFileLines(const QString& kind, const QStringList& lines) {
        if (!lines.isEmpty() && fCap.Take(kind, lines.size()))
            AppendLines(lines);
    }
    void SyncGui() {
        if (fOnChange)
            fOnChange(fRec);
    }
    // What the user is told at once, beside the protocol.
    void Tell(const QString& notice) {
        if (fNotices && !notice.isEmpty())
            fNotices->append(notice);
    }
    // Ends the import with this reason.
    bool Stop(const QString& reason) { return Fail(&fLastError, reason); }

    bool Durchlauf(const QString& avtdFile) {
        if (!fServices)
            return Stop(TranslateText(QStringLiteral("Die Importfunktionen sind nicht eingerichtet.")));
        fImportPath = fVantrelo.ImportPath();
        fBackupPath = fVantrelo.BackupPath();
        fZipPath = fVantrelo.ZipPath();
        if (QFileInfo(fBackupPath).isSymLink())
            return Stop(TranslateText(QString::fromUtf8("%1 ist eine Verknüpfung.")).arg(fBackupPath));
        if (!Fortsetzen() || !Zurueckgestellte() || !ChooseFiles(avtdFile))
            return false;
        const QStringList stammFiles = StammdatenFiles();
        fRec.maxDateien = int(stammFiles.size());
        if (!stammFiles.isEmpty()) {
            Append(kCrLf + TranslateText(QStringLiteral("Importiere Stammdaten")) + QStringLiteral(" ..."));
            if (!ImportFiles(stammFiles, TKind::MasterData))
                return false;
        }
        // An archive put off for want of room leaves the import unfinished,
        // though every other file came in.
        if (!fDeferredReason.isEmpty())
            return Stop(fDeferredReason);
        return true;
    }

    // An archive that cannot be unpacked on this device for now (no room
    // for a member) is kept in the backup folder and named in the journal
    // as put off, so it never blocks the files after it; every import tries
    // it again. The protocol says why.
    bool Zurueckstellen(const QString& archiveName, const QString& reason) {
        AppendProblem(
            reason + QStringLiteral(" - ") +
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
    bool Zurueckgestellte() {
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
    bool Fortsetzen() {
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
    bool JournalDone() {
        QString error;
        if (!fJournal.Remove(&error))
            AppendProblem(error);
        return true;
    }

    bool ChooseFiles(const QString& avtdFile) {
        const QString lower = avtdFile.toLower();
        if (lower.endsWith(QStringLiteral(".vtd"))) {
            fRec.maxDateien = 1;
            Append(kCrLf + TranslateText(QStringLiteral("Importiere VTD Dateien")) + QStringLiteral("..."));
            return ImportFiles({avtdFile}, TKind::Exchange);
        }
        if (lower.endsWith(QStringLiteral(".vts"))) {
            fRec.maxDateien = 1;
            Append(kCrLf + TranslateText(QStringLiteral("Importiere Stammdaten Dateien")) + QStringLiteral("..."));
            return ImportFiles({avtdFile}, TKind::MasterData);
        }
        const QStringList vtdFiles = FilesIn(fImportPath, QStringLiteral("*.vtd"));
        fRec.maxDateien = int(vtdFiles.size());
        if (!vtdFiles.isEmpty()) {
            Append(kCrLf + TranslateText(QStringLiteral("Importiere VTD Dateien")) + QStringLiteral("..."));
            if (!ImportFiles(vtdFiles, TKind::Exchange))
                return false;
        }
        const QStringList zipFiles = FilesIn(fImportPath, QStringLiteral("*.zip"));
        fRec.maxDateien = int(zipFiles.size());
        if (!zipFiles.isEmpty()) {
            Append(kCrLf + TranslateText(QStringLiteral("Importiere VTD Dateien aus ZIP-Archiv")) +
                   QStringLiteral("..."));
            for (const QString& zipFile : zipFiles)
                if (!ImportZip(zipFile))
                    return false;
        }
        return true;
    }

    QStringList StammdatenFiles() const {
        QStringList files;
        for (const QString& file : FilesIn(fImportPath, QStringLiteral("*.vts")))
            if (GetStammArtByFileName(file) != sa_None)
                files << file;
        return files;
    }

    bool ImportFiles(const QStringList& files, TKind art) {
        for (const QString& file : files) {
            ++fRec.AnzahlDateien;
            SyncGui();
            if (file.isEmpty())
                continue;
            if (IsLinkOrSpecial(file)) {
                AppendFileLines(TranslateText(QStringLiteral("Verknüpfungen")), {LinkRefused(file)});
                continue;
            }
            const TStammArt stammArt = art == TKind::MasterData ? GetStammArtByFileName(file) : sa_None;
            const QString target = QDir(fBackupPath).filePath(QFileInfo(file).fileName());
            const QString backupName =
                art == TKind::MasterData ? StammBackupName(target) : GetUniqueFileName(target, QStringLiteral("_"));
            QString error;
            if (!fJournal.Write(
                    {art == TKind::MasterData ? TImportJournal::TKind::MasterData : TImportJournal::TKind::Exchange,
                     QFileInfo(backupName).fileName(), stammArt},
                    &error))
                return Stop(error);
            // A waiting file that cannot be moved stays where it was for the
            // next import.
            if (!MoveFile(file, backupName, &error)) {
                fJournal.Remove(nullptr);
                continue;
            }
            const bool ok =
                art == TKind::MasterData ? ImportStammdaten(stammArt, backupName) : ImportEintraege(backupName);
            if (!ok)
                return false;
            JournalDone();
        }
        return true;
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
    bool ImportMembers(const QStringList& files, bool resumed) {
        // A batch holds a member's protocol lines until it is reported.
        constexpr std::size_t kMembersPerBatch = 256;
        constexpr int kLinesPerBatch = 50000;
        qsizetype next = 0;
        while (next < files.size()) {
            std::vector<TStoredFile> batch;
            std::optional<QString> batchError;
            {
                TSqlDatabase& db = fVantrelo.DatabaseManager().Connection();
                std::lock_guard lock(db.mutex());
                TFileTransaction transaktion(db);
                QString error;
                if (!transaktion.Begin(&error))
                    return Stop(error);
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
                // The batch's last file is the one a failed commit names.
                if (const std::optional<QString> keepError = Keep(transaktion, batch); keepError && !batch.empty())
                    batchError = QFileInfo(batch.back().BackupName).fileName() + QStringLiteral(": ") + *keepError;
            }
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

    // A rename where possible, else copy and delete; a failure leaves the
    // file where it was and writes the protocol line.
    bool MoveFile(const QString& file, const QString& backupName, QString* error) {
        QString reason;
        if (RenameFile(file, backupName, &reason))
            return true;
        AppendMoveFailure(reason);
        return Fail(error, reason);
    }

    // The move alone; *reason names the file and why it failed.
    static bool RenameFile(const QString& file, const QString& backupName, QString* reason) {
        QFile source(file);
        if (source.rename(backupName))
            return true;
        *reason = QFileInfo(file).fileName() + QStringLiteral(": ") + source.errorString();
        return false;
    }

    void AppendMoveFailure(const QString& reason) {
        const QString caption = TranslateText(QStringLiteral("Fehler beim Datei verschieben"));
        AppendFileLines(caption, {caption + QStringLiteral(": ") + reason});
    }

    // The file is parsed on a thread of the reader's own while its lines
    // are stored here, all in one transaction. The connection stays locked
    // until the lines are kept, so no one else's statement joins a
    // transaction that may be rolled back; the reports (which wait for the
    // main thread, and the main thread may want the connection) follow
    // once the lock is given up, in the same order and with the same
    // counts as if the lines were stored one by one after reading. A
    // damaged file keeps the complete lines before the damage. A database
    // error keeps what SQLite kept and ends the import; the journal then
    // brings the rest with the next import.
    bool ImportEintraege(const QString& backupName) {
        TStoredFile stored(backupName, fRec.vonDatum, fRec.bisDatum);
        {
            TSqlDatabase& db = fVantrelo.DatabaseManager().Connection();
            std::lock_guard lock(db.mutex());
            TFileTransaction transaktion(db);
            QString error;
            if (!transaktion.Begin(&error))
                return Stop(error);
            StoreLines(stored, transaktion, db);
            if (std::optional<QString> keepError = Keep(transaktion, {&stored, 1}))
                stored.StoreError = std::move(keepError);
        }
        return ReportStored(stored);
    }

    // Reads the file and stores its lines into the open transaction.
    void StoreLines(TStoredFile& stored, TFileTransaction& transaktion, TSqlDatabase& db) {
        stored.Gelesen = fServices->ReadVtdEntries(
            stored.BackupName,
            [&](TVantreloEintragPtr eintrag) {
                ++stored.Count;
                // A line that could not be written is no duplicate: the
                // file stays in the journal for the next import.
                QString reason;
                const bool saved = fVantrelo.SaveEintrag(*eintrag, true, &reason);
                if (!saved && !reason.isEmpty()) {
                    stored.StoreError = reason;
                    Tell(SaveErrorText(reason));
                    return false;
                }
                if (!transaktion.Alive()) {
                    stored.StoreError = db.errorText();
                    return false;
                }
                stored.Outcomes.Add(saved, fVantrelo.ImportEditId() >= 0, eintrag->Start, eintrag->Ende);
                return true;
            },
            stored.Zeilen, &stored.ReadError);
    }

    // Commits the transaction of these files. When SQLite took it back by
    // itself or the commit fails, none of their lines was kept: the reason,
    // unless one of them failed before and tells its own.
    static std::optional<QString> Keep(TFileTransaction& transaktion, std::span<TStoredFile> files) {
        const auto forget = [files] {
            for (TStoredFile& f : files) f.Outcomes.Clear();
        };
        if (!transaktion.Alive())
            forget();
        QString error;
        if (transaktion.Commit(&error))
            return std::nullopt;
        forget();
        if (std::any_of(files.begin(), files.end(), [](const TStoredFile& f) { return f.StoreError.has_value(); }))
            return std::nullopt;
        return error;
    }

    // Counts the file's lines into the record and reports them; false when
    // storing them failed, which ends the import.
    bool ReportStored(TStoredFile& stored) {
        fRec.AnzahlEintraege += stored.Count;
        // A file read in part says how much of it came in.
        if (!stored.Gelesen && !stored.StoreError)
            stored.Zeilen << stored.ReadError + QStringLiteral("; ") +
                                 TranslateText(QStringLiteral("%1 Einträge davor wurden gespeichert."))
                                     .arg(stored.Outcomes.Stored());
        AppendFileLines(TranslateText(QStringLiteral("Protokoll der VTD-Dateien")), stored.Zeilen);
        SyncGui();
        stored.Outcomes.Replay(fRec, [this] { SyncGui(); });
        if (stored.StoreError)
            return Stop(QFileInfo(stored.BackupName).fileName() + QStringLiteral(": ") + *stored.StoreError);
        return true;
    }

    bool ImportStammdaten(TStammArt art, const QString& backupName) {
        TImportStammdaten objekte;
        QStringList zeilen;
        QString error;
        const bool gelesen = fServices->ReadVtsFile(art, backupName, objekte, zeilen, &error);
        if (!gelesen)
            zeilen << error;
        AppendFileLines(TranslateText(QStringLiteral("Protokoll der Stammdaten-Dateien")), zeilen);
        if (!gelesen)
            return true;
        return StoreStammdaten(art, objekte, QFileInfo(backupName).fileName());
    }

    // The objects that match no stored one are stored in one transaction;
    // whether one matches is looked up in the index, read once per import.
    bool StoreStammdaten(TStammArt art, TImportStammdaten& objekte, const QString& fileName) {
        TVantrelo& v = fVantrelo;
        TSqlDatabase& db = v.DatabaseManager().Connection();
        std::lock_guard lock(db.mutex());
        if (!v.HasDBConnection())
            return true;
        QString error;
        if (!fIndex.Load(db, art, &error))
            return Stop(error);
        TFileTransaction transaktion(db);
        if (!transaktion.Begin(&error))
            return Stop(error);
        TVantreloDBManager& dbm = v.DatabaseManager();
        int orte = 0;
        int piloten = 0;
        int modelle = 0;
        QString notice;
        const bool ok =
            StoreNew<TOrt>(
                sa_Ort, objekte.Orte, v.fListOrte, dbm.tbOrte(), fIndex, transaktion, v.Settings(), TIniKey::LastOrt,
                [](const TOrt& o) { return o.ID(); }, orte, &error, notice) &&
            StoreNew<TPilot>(
                sa_Pilot, objekte.Piloten, v.fListPiloten, dbm.tbSteuerer(), fIndex, transaktion, v.Settings(),
                TIniKey::LastPilot, [](const TPilot& p) { return p.SteuererID(); }, piloten, &error, notice) &&
            StoreNew<TFlugmodell>(
                sa_Modell, objekte.Modelle, v.fListFlugmodelle, dbm.tbFlugmodelle(), fIndex, transaktion, v.Settings(),
                TIniKey::LastModell, [](const TFlugmodell& m) { return m.ID(); }, modelle, &error, notice);
        Tell(notice);
        if (!ok || !transaktion.Commit(&error)) {
            // Nothing of the file is kept, so the journal's next import
            // brings it whole; the lists and the index forget the rows.
            transaktion.RollBack();
            fIndex.Forget(art);
            v.LoadStammdaten();
            return Stop(fileName + QStringLiteral(": ") + error);
        }
        fRec.AnzahlOrte += orte;
        fRec.AnzahlPiloten += piloten;
        fRec.AnzahlModelle += modelle;
        return true;
    }

    // The archive goes into the backup folder first and is unpacked from
    // there; a damaged archive (or one refused for its size) stays there
    // with a protocol line, so it never blocks the files after it. One that
    // could not be unpacked for want of room stays in the journal.
    bool ImportZip(const QString& zipFile) {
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
    bool ImportArchiveContents(const QString& archiv, QString* machineError, bool resumed = false) {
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
                zeilen << TranslateText(
                              QStringLiteral("%1: Stammdaten in einem ZIP-Archiv werden nicht importiert: %2"))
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

    // Unpacking into a link could write anywhere.
    bool TmpZipBrauchbar(QString* error) const {
        if (QFileInfo(fZipPath).isSymLink())
            return Fail(error, TranslateText(QString::fromUtf8("%1 ist eine Verknüpfung.")).arg(fZipPath));
        return true;
    }

    // Removes everything below "tmpZip", subfolders and hidden files
    // included.
    bool EmptyTmpZip(QString* error) const {
        if (!TmpZipBrauchbar(error))
            return false;
        QDir(fZipPath).removeRecursively();
        QDir().mkpath(fZipPath);
        if (!QDir(fZipPath).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            return Fail(error, TranslateText(QStringLiteral("%1 kann nicht geleert werden.")).arg(fZipPath));
        return true;
    }

    // Whole sentences, one and more, so each language words them its own way.
    void AppendSummary() {
        struct Zeile {
            int count;
            const char* one;
            const char* more;
        };
        const Zeile zeilen[] = {
            {fRec.AnzahlDuplikate, "%1 Duplikat war vorhanden und wurde nicht importiert!",
             "%1 Duplikate waren vorhanden und wurden nicht importiert!"},
            {fRec.Ergaenzungen, "%1 Eintrag war vorhanden und wurde um die Endzeit ergänzt!",
             "%1 Einträge waren vorhanden und wurden um die Endzeit ergänzt!"},
            {fRec.AnzahlOrte, "%1 Ort wurde importiert!", "%1 Orte wurden importiert!"},
            {fRec.AnzahlPiloten, "%1 Pilot wurde importiert!", "%1 Piloten wurden importiert!"},
            {fRec.AnzahlModelle, "%1 Modell wurde importiert!", "%1 Modelle wurden importiert!"},
        };
        for (const Zeile& z : zeilen)
            if (z.count > 0)
                Append(kCrLf + TranslateText(QString::fromUtf8(z.count == 1 ? z.one : z.more)).arg(z.count));
    }

    TVantrelo& fVantrelo;
    std::shared_ptr<IImportServices> fServices;
    const TOnChangeImportRec& fOnChange;
    QStringList* fNotices;
    TImportJournal fJournal;
    TStammIndex fIndex;
    TProtocolCap fCap;
    TImportRec fRec;
    QString fImportPath;
    QString fBackupPath;
    QString fZipPath;
    // Why the import ended early.
    QString fLastError;
    // Why the first archive put off in this run could not be unpacked.
    QString fDeferredReason;
    // Archives put off in this run: tried again by the next.
    QStringList fJustDeferred;
};

void TVantrelo::DoImport(const TOnChangeImportRec& onChange, const QString& avtdFile, QStringList* notices) {
    TFileImport(*this, ImportServices(), onChange, notices).Run(avtdFile);
}

QString TVantrelo::ImportJournalFileName() const {
    return QDir(AppPath()).filePath(QString::fromLatin1(kImportJournalFileName));
}

bool TVantrelo::HasNewImportFiles() const {
    // An import left unfinished (or an archive put off) is waiting too.
    TImportJournal journal(ImportJournalFileName());
    std::optional<TImportJournal::TEntry> eintrag;
    if (journal.Read(eintrag, nullptr)) {
        QStringList names = journal.Deferred();
        if (eintrag)
            names << eintrag->File;
        for (const QString& name : std::as_const(names))
            if (IsPlainFile(QDir(BackupPath()).filePath(name)))
                return true;
    }
    const QString importPath = ImportPath();
    for (const char* mask : {"*.vtd", "*.vts", "*.zip"}) {
        const QStringList files = FilesIn(importPath, QString::fromLatin1(mask));
        if (std::any_of(files.cbegin(), files.cend(), IsPlainFile))
            return true;
    }
    return false;
}
