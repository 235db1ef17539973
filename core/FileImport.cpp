// One file's import: the files chosen, each moved into the backup folder
// under the journal, its lines or master objects stored and reported.

#include "core/FileImport.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "core/EntryStore.h"
#include "core/FileNaming.h"
#include "core/ImportMoves.h"
#include "core/ImportServices.h"
#include "core/ImportStorage.h"
#include "core/LogbookImport.h"
#include "core/MasterData.h"
#include "core/SaveErrorText.h"
#include "core/Settings.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"

namespace {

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

TFileImport::TFileImport(TVantrelo& vantrelo, std::shared_ptr<IImportServices> services,
                         const TOnChangeImportRec& onChange, QStringList* notices)
    : fVantrelo(vantrelo),
      fServices(std::move(services)),
      fOnChange(onChange),
      fNotices(notices),
      fJournal(vantrelo.Import().ImportJournalFileName()) {
    fRec.Init();
}

bool TFileImport::Stop(const QString& reason) {
    return Fail(&fLastError, reason);
}

void TFileImport::Run(const QString& avtdFile) {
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
    fVantrelo.Entries().Eintraege().Clear();
    SyncGui();
}

bool TFileImport::Durchlauf(const QString& avtdFile) {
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

bool TFileImport::ChooseFiles(const QString& avtdFile) {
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
        Append(kCrLf + TranslateText(QStringLiteral("Importiere VTD Dateien aus ZIP-Archiv")) + QStringLiteral("..."));
        for (const QString& zipFile : zipFiles)
            if (!ImportZip(zipFile))
                return false;
    }
    return true;
}

QStringList TFileImport::StammdatenFiles() const {
    QStringList files;
    for (const QString& file : FilesIn(fImportPath, QStringLiteral("*.vts")))
        if (GetStammArtByFileName(file) != sa_None)
            files << file;
    return files;
}

bool TFileImport::ImportFiles(const QStringList& files, TKind art) {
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
        const bool ok = art == TKind::MasterData ? ImportStammdaten(stammArt, backupName) : ImportEintraege(backupName);
        if (!ok)
            return false;
        JournalDone();
    }
    return true;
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
bool TFileImport::ImportEintraege(const QString& backupName) {
    TStoredFile stored(backupName, fRec.vonDatum, fRec.bisDatum);
    std::optional<QString> keepError;
    if (!StoreInOneTransaction(
            [&](TFileTransaction& transaktion, TSqlDatabase& db) {
                StoreLines(stored, transaktion, db);
                return std::span<TStoredFile>(&stored, 1);
            },
            keepError))
        return false;
    if (keepError)
        stored.StoreError = std::move(keepError);
    return ReportStored(stored);
}

bool TFileImport::StoreInOneTransaction(
    const std::function<std::span<TStoredFile>(TFileTransaction&, TSqlDatabase&)>& store,
    std::optional<QString>& keepError) {
    TSqlDatabase& db = fVantrelo.DatabaseManager().Connection();
    std::lock_guard lock(db.mutex());
    TFileTransaction transaktion(db);
    QString error;
    if (!transaktion.Begin(&error))
        return Stop(error);
    keepError = Keep(transaktion, store(transaktion, db));
    return true;
}

// Reads the file and stores its lines into the open transaction.
void TFileImport::StoreLines(TStoredFile& stored, TFileTransaction& transaktion, TSqlDatabase& db) {
    stored.Gelesen = fServices->ReadVtdEntries(
        stored.BackupName,
        [&](TVantreloEintragPtr eintrag) {
            ++stored.Count;
            // A line that could not be written is no duplicate: the
            // file stays in the journal for the next import.
            QString reason;
            const bool saved = fVantrelo.Entries().SaveEintrag(*eintrag, true, &reason);
            if (!saved && !reason.isEmpty()) {
                stored.StoreError = reason;
                Tell(SaveErrorText(reason));
                return false;
            }
            if (!transaktion.Alive()) {
                stored.StoreError = db.errorText();
                return false;
            }
            stored.Outcomes.Add(saved, fVantrelo.Entries().ImportEditId() >= 0, eintrag->Start, eintrag->Ende);
            return true;
        },
        stored.Zeilen, &stored.ReadError);
}

// Commits the transaction of these files. When SQLite took it back by
// itself or the commit fails, none of their lines was kept: the reason,
// unless one of them failed before and tells its own.
std::optional<QString> TFileImport::Keep(TFileTransaction& transaktion, std::span<TStoredFile> files) {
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
bool TFileImport::ReportStored(TStoredFile& stored) {
    fRec.AnzahlEintraege += stored.Count;
    // A file read in part says how much of it came in.
    if (!stored.Gelesen && !stored.StoreError)
        stored.Zeilen
            << stored.ReadError + QStringLiteral("; ") +
                   TranslateText(QStringLiteral("%1 Einträge davor wurden gespeichert.")).arg(stored.Outcomes.Stored());
    AppendFileLines(TranslateText(QStringLiteral("Protokoll der VTD-Dateien")), stored.Zeilen);
    SyncGui();
    stored.Outcomes.Replay(fRec, [this] { SyncGui(); });
    if (stored.StoreError)
        return Stop(QFileInfo(stored.BackupName).fileName() + QStringLiteral(": ") + *stored.StoreError);
    return true;
}

bool TFileImport::ImportStammdaten(TStammArt art, const QString& backupName) {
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
bool TFileImport::StoreStammdaten(TStammArt art, TImportStammdaten& objekte, const QString& fileName) {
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
            sa_Ort, objekte.Orte, v.MasterData().fListOrte, dbm.tbOrte(), fIndex, transaktion, v.Settings(),
            TIniKey::LastOrt, [](const TOrt& o) { return o.ID(); }, orte, &error, notice) &&
        StoreNew<TPilot>(
            sa_Pilot, objekte.Piloten, v.MasterData().fListPiloten, dbm.tbSteuerer(), fIndex, transaktion, v.Settings(),
            TIniKey::LastPilot, [](const TPilot& p) { return p.SteuererID(); }, piloten, &error, notice) &&
        StoreNew<TFlugmodell>(
            sa_Modell, objekte.Modelle, v.MasterData().fListFlugmodelle, dbm.tbFlugmodelle(), fIndex, transaktion,
            v.Settings(), TIniKey::LastModell, [](const TFlugmodell& m) { return m.ID(); }, modelle, &error, notice);
    Tell(notice);
    if (!ok || !transaktion.Commit(&error)) {
        // Nothing of the file is kept, so the journal's next import
        // brings it whole; the lists and the index forget the rows.
        transaktion.RollBack();
        fIndex.Forget(art);
        v.MasterData().LoadStammdaten();
        return Stop(fileName + QStringLiteral(": ") + error);
    }
    fRec.AnzahlOrte += orte;
    fRec.AnzahlPiloten += piloten;
    fRec.AnzahlModelle += modelle;
    return true;
}

// Whole sentences, one and more, so each language words them its own way.
void TFileImport::AppendSummary() {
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
