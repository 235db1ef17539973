// The file import: the VTD files, ZIP archives and VTS files waiting in the
// import folder come into the logbook. Each file is moved into the backup
// folder before it is read, so a file is in exactly one place at a time and
// a file read once (even in part) is never read again.

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "ImportRec.h"
#include "ImportServices.h"
#include "SprachenLib.h"
#include "VantreloObjects.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The files matching the mask (without regard to case) at the top of the folder.
QStringList FilesIn(const QString& folder, const QString& mask) {
    const QDir dir(folder);
    QStringList files;
    for (const QString& name : dir.entryList({mask}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        files << dir.filePath(name);
    return files;
}

// The name itself when it is free, else "_1", "_2", ... before the extension.
QString FreeFileName(const QString& name) {
    const QString suffix = QFileInfo(name).suffix();
    const QString ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    const QString base = name.left(name.size() - ext.size());
    QString result = name;
    for (int i = 1; QFileInfo::exists(result) || QFileInfo(result).isSymLink(); ++i)
        result = base + QLatin1Char('_') + QString::number(i) + ext;
    return result;
}

// The backup copy of a master-data file replaces the older one; when that
// cannot be deleted, the copy goes beside it as "<name>._", "<name>1._", ...
QString StammBackupName(const QString& target) {
    if (!QFileInfo::exists(target) || QFile::remove(target))
        return target;
    QString result = target + QStringLiteral("._");
    for (int i = 1; QFileInfo::exists(result); ++i) result = target + QString::number(i) + QStringLiteral("._");
    return result;
}

// Fills the "%s" places of a format text in order.
QString FormatWords(QString format, const QStringList& words) {
    for (const QString& word : words) {
        const int at = format.indexOf(QStringLiteral("%s"));
        if (at < 0)
            break;
        format.replace(at, 2, word);
    }
    return format;
}

// The lines of one exchange file go into the logbook together or not at
// all: a file found damaged at its end takes back what was stored of it.
// A savepoint rather than a transaction, so that inside a transaction of
// someone else the lines simply join it.
class TDateiTransaktion {
public:
    // The connection must be locked for the transaction's whole life.
    // Without a database nothing is stored, and there is nothing to bracket.
    explicit TDateiTransaktion(TSqlDatabase& db) : fDb(db), fOpen(db.isOpen()) {
        if (fOpen && !fDb.exec(QStringLiteral("SAVEPOINT vtd_datei")))
            throw EVantreloDbError(fDb.errorText());
    }
    ~TDateiTransaktion() {
        if (fOpen)
            RollBack();
    }
    TDateiTransaktion(const TDateiTransaktion&) = delete;
    TDateiTransaktion& operator=(const TDateiTransaktion&) = delete;

    // After a line was saved or refused. A full disk or an I/O error makes
    // SQLite roll back the whole transaction: nothing of the file is kept.
    void CheckAlive() {
        if (fOpen && !Alive()) {
            fOpen = false;
            throw EVantreloDbError(fDb.errorText());
        }
    }
    // A transaction that SQLite rolled back is over without a word.
    void Commit() {
        if (!fOpen || !Alive()) {
            fOpen = false;
            return;
        }
        if (!fDb.exec(QStringLiteral("RELEASE vtd_datei"))) {
            const QString reason = fDb.errorText();
            RollBack();
            throw EVantreloDbError(reason);
        }
        fOpen = false;
    }
    void RollBack() {
        if (!fOpen)
            return;
        fOpen = false;
        if (Alive() && fDb.exec(QStringLiteral("ROLLBACK TO vtd_datei")))
            fDb.exec(QStringLiteral("RELEASE vtd_datei"));
    }
    // False once SQLite has rolled the transaction back by itself.
    bool Alive() const { return fDb.handle() && sqlite3_get_autocommit(fDb.handle()) == 0; }

private:
    TSqlDatabase& fDb;
    bool fOpen;
};

// What storing one line came to; reported once the file's lines are kept.
struct TZeilenErgebnis {
    bool Gespeichert;
    bool Ergaenzt;
    TDateTime Start;
    TDateTime Ende;
};

// One run of DoImport with its state.
class TFileImport {
public:
    TFileImport(TVantrelo& vantrelo, std::shared_ptr<IImportServices> services, const TOnChangeImportRec& onChange)
        : fVantrelo(vantrelo), fServices(std::move(services)), fOnChange(onChange) {
        fRec.Init();
    }

    void Run(const QString& avtdFile) {
        try {
            Append(TranslateText(QStringLiteral("Datei Import startet")) + QStringLiteral("..."));
            SyncGui();
            if (!fServices)
                throw std::runtime_error("Die Importfunktionen sind nicht eingerichtet.");
            fImportPath = fVantrelo.ImportPath();
            fBackupPath = fVantrelo.BackupPath();
            fZipPath = fVantrelo.ZipPath();
            ChooseFiles(avtdFile);
            const QStringList stammFiles = StammdatenFiles();
            fRec.maxDateien = int(stammFiles.size());
            if (!stammFiles.isEmpty()) {
                Append(kCrLf + TranslateText(QStringLiteral("Importiere Stammdaten")) + QStringLiteral(" ..."));
                ImportFiles(stammFiles, true);
            }
            Append(kCrLf + TranslateText(QStringLiteral("Import beendet.")));
            AppendSummary();
            fRec.Fertig = true;
        } catch (const std::exception& e) {
            Append(kCrLf + TranslateText(QStringLiteral("Fehler beim Import:")) + QLatin1Char(' ') +
                   QString::fromStdString(e.what()));
        }
        // Later lookups read the rows again; holders keep their entries.
        fVantrelo.Eintraege().Clear();
        SyncGui();
    }

private:
    void Append(const QString& text) { fRec.Protokoll += text; }
    void SyncGui() {
        if (fOnChange)
            fOnChange(fRec);
    }

    void ChooseFiles(const QString& avtdFile) {
        const QString lower = avtdFile.toLower();
        if (lower.endsWith(QStringLiteral(".vtd"))) {
            fRec.maxDateien = 1;
            Append(kCrLf + TranslateText(QStringLiteral("Importiere VTD Dateien")) + QStringLiteral("..."));
            ImportFiles({avtdFile}, false);
        } else if (lower.endsWith(QStringLiteral(".vts"))) {
            fRec.maxDateien = 1;
            Append(kCrLf + TranslateText(QStringLiteral("Importiere Stammdaten Dateien")) + QStringLiteral("..."));
            ImportFiles({avtdFile}, true);
        } else {
            const QStringList vtdFiles = FilesIn(fImportPath, QStringLiteral("*.vtd"));
            fRec.maxDateien = int(vtdFiles.size());
            if (!vtdFiles.isEmpty()) {
                Append(kCrLf + TranslateText(QStringLiteral("Importiere VTD Dateien")) + QStringLiteral("..."));
                ImportFiles(vtdFiles, false);
            }
            const QStringList zipFiles = FilesIn(fImportPath, QStringLiteral("*.zip"));
            fRec.maxDateien = int(zipFiles.size());
            if (!zipFiles.isEmpty()) {
                Append(kCrLf + TranslateText(QStringLiteral("Importiere VTD Dateien aus ZIP-Archiv")) +
                       QStringLiteral("..."));
                for (const QString& zipFile : zipFiles) ImportZip(zipFile);
            }
        }
    }

    QStringList StammdatenFiles() const {
        QStringList files;
        for (const QString& file : FilesIn(fImportPath, QStringLiteral("*.vts")))
            if (GetStammArtByFileName(file) != sa_None)
                files << file;
        return files;
    }

    void ImportFiles(const QStringList& files, bool stammdaten) {
        for (const QString& file : files) {
            ++fRec.AnzahlDateien;
            SyncGui();
            if (file.isEmpty())
                continue;
            const QString target = QDir(fBackupPath).filePath(QFileInfo(file).fileName());
            const QString backupName = stammdaten ? StammBackupName(target) : FreeFileName(target);
            if (!MoveFile(file, backupName))
                continue;
            if (stammdaten)
                ImportStammdaten(GetStammArtByFileName(file), backupName);
            else
                ImportEintraege(backupName);
        }
    }

    // A rename where possible, else copy and delete; a failure leaves the
    // file where it was and writes the protocol line.
    bool MoveFile(const QString& file, const QString& backupName) {
        QFile source(file);
        if (source.rename(backupName))
            return true;
        Append(kCrLf + QStringLiteral("Fehler beim Datei verschieben: ") + QFileInfo(file).fileName() +
               QStringLiteral(": ") + source.errorString());
        return false;
    }

    // The file is parsed on a thread of the reader's own while its lines
    // are stored here, all in one transaction. The connection stays locked
    // until the file is read to its end and its lines are kept or taken
    // back, so no one else's statement joins a transaction that may be
    // rolled back; the reports (which wait for the main thread, and the
    // main thread may want the connection) follow once the lock is given
    // up, in the same order and with the same counts as if the lines were
    // stored one by one after reading.
    void ImportEintraege(const QString& backupName) {
        int anzahl = 0;
        std::vector<TZeilenErgebnis> ergebnisse;
        std::exception_ptr speicherFehler;
        {
            TSqlDatabase& db = fVantrelo.DatabaseManager().Connection();
            std::lock_guard lock(db.mutex());
            TDateiTransaktion transaktion(db);
            try {
                fServices->ReadVtdEntries(backupName, [&](TVantreloEintragPtr eintrag) {
                    ++anzahl;
                    // After a failure the rest is only read: a damaged file still keeps nothing.
                    if (speicherFehler)
                        return true;
                    try {
                        const bool stored = fVantrelo.SaveEintrag(*eintrag, true);
                        transaktion.CheckAlive();
                        ergebnisse.push_back({stored, fVantrelo.ImportEditId() >= 0, eintrag->Start, eintrag->Ende});
                    } catch (...) {
                        speicherFehler = std::current_exception();
                    }
                    return true;
                });
            } catch (...) {
                transaktion.RollBack();
                throw;
            }
            if (speicherFehler && !transaktion.Alive())
                ergebnisse.clear();  // SQLite itself took the lines back
            transaktion.Commit();
        }
        fRec.AnzahlEintraege += anzahl;
        SyncGui();
        for (const TZeilenErgebnis& ergebnis : ergebnisse) {
            if (!ergebnis.Gespeichert) {
                ++fRec.AnzahlDuplikate;
                continue;
            }
            if (ergebnis.Ergaenzt)
                ++fRec.Ergaenzungen;
            const TDateTime startTag = EncodeDateTime(DateOf(ergebnis.Start));
            const TDateTime endTag = EncodeDateTime(DateOf(ergebnis.Ende));
            if (fRec.vonDatum == 0 || fRec.vonDatum > startTag)
                fRec.vonDatum = startTag;
            if (fRec.bisDatum < endTag)
                fRec.bisDatum = endTag;
            SyncGui();
        }
        if (speicherFehler)
            std::rethrow_exception(speicherFehler);
    }

    // New objects are stored; those whose values are stored already are
    // dropped. A failed save still counts, as the save has said why.
    template <typename List, typename Save>
    void StoreNew(List& list, int& counter, Save save) {
        for (int i = list.Count() - 1; i >= 0; --i) {
            auto* obj = list[i];
            int existingId = -1;
            if (fVantrelo.StammValueExists(*obj, existingId))
                continue;
            save(list.Extract(obj).release());
            ++counter;
        }
    }

    void ImportStammdaten(TStammArt art, const QString& backupName) {
        TImportStammdaten objekte;
        fServices->ReadVtsFile(art, backupName, objekte);
        StoreNew(objekte.Orte, fRec.AnzahlOrte, [this](TOrt* o) { fVantrelo.SaveOrt(o); });
        StoreNew(objekte.Piloten, fRec.AnzahlPiloten, [this](TPilot* p) { fVantrelo.SavePilot(p); });
        StoreNew(objekte.Modelle, fRec.AnzahlModelle, [this](TFlugmodell* m) { fVantrelo.SaveModell(m); });
    }

    void ImportZip(const QString& zipFile) {
        struct TmpZipLeeren {
            TFileImport& self;
            ~TmpZipLeeren() { self.EmptyTmpZip(false); }
        } leerenDanach{*this};
        EmptyTmpZip(true);
        for (const QString& line : fServices->UnpackZip(zipFile, fZipPath)) Append(kCrLf + line);
        const QString backupName = FreeFileName(QDir(fBackupPath).filePath(QFileInfo(zipFile).fileName()));
        if (MoveFile(zipFile, backupName))
            ImportFiles(FilesIn(fZipPath, QStringLiteral("*.vtd")), false);
    }

    // Removes everything below "tmpZip", subfolders and hidden files
    // included, so nothing of one archive is ever read with the next. The
    // folder must be a real folder: unpacking into a link could write
    // anywhere.
    void EmptyTmpZip(bool mustSucceed) {
        if (QFileInfo(fZipPath).isSymLink())
            throw std::runtime_error(QStringLiteral("%1 ist eine Verknüpfung.").arg(fZipPath).toStdString());
        QDir(fZipPath).removeRecursively();
        QDir().mkpath(fZipPath);
        if (mustSucceed &&
            !QDir(fZipPath).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            throw std::runtime_error(QStringLiteral("%1 kann nicht geleert werden.").arg(fZipPath).toStdString());
    }

    void AppendSummary() {
        struct Zeile {
            int count;
            QStringList one;
            QStringList more;
            const char* format;
        };
        const Zeile zeilen[] = {
            {fRec.AnzahlDuplikate,
             {QStringLiteral("Duplikat war"), QStringLiteral("wurde")},
             {QStringLiteral("Duplikate waren"), QStringLiteral("wurden")},
             "%s vorhanden und %s nicht importiert!"},
            {fRec.Ergaenzungen,
             {QStringLiteral("Eintrag war"), QStringLiteral("wurde")},
             {QStringLiteral("Einträge waren"), QStringLiteral("wurden")},
             "%s vorhanden und %s um die Endzeit ergänzt!"},
            {fRec.AnzahlOrte, {QStringLiteral("Ort wurde")}, {QStringLiteral("Orte wurden")}, "%s importiert!"},
            {fRec.AnzahlPiloten, {QStringLiteral("Pilot wurde")}, {QStringLiteral("Piloten wurden")}, "%s importiert!"},
            {fRec.AnzahlModelle,
             {QStringLiteral("Modell wurde")},
             {QStringLiteral("Modelle wurden")},
             "%s importiert!"},
        };
        for (const Zeile& z : zeilen)
            if (z.count > 0)
                Append(kCrLf + QString::number(z.count) + QLatin1Char(' ') +
                       FormatWords(TranslateText(QString::fromUtf8(z.format)), z.count == 1 ? z.one : z.more));
    }

    TVantrelo& fVantrelo;
    std::shared_ptr<IImportServices> fServices;
    const TOnChangeImportRec& fOnChange;
    TImportRec fRec;
    QString fImportPath;
    QString fBackupPath;
    QString fZipPath;
};

}  // namespace

void TVantrelo::DoImport(const TOnChangeImportRec& onChange, const QString& avtdFile) {
    TFileImport(*this, ImportServices(), onChange).Run(avtdFile);
}

bool TVantrelo::HasNewImportFiles() const {
    const QString importPath = ImportPath();
    for (const char* mask : {"*.vtd", "*.vts", "*.zip"})
        if (!FilesIn(importPath, QString::fromLatin1(mask)).isEmpty())
            return true;
    return false;
}
