#pragma once
// One run of the file import (TVantrelo's DoImport) with its state: the
// VTD files, ZIP archives and VTS files waiting in the import folder come
// into the logbook. The import journal names the file being read until its
// lines are stored: an import cut short is finished by the next one from
// the backup copy.
//
// Files come from every member of a club: a damaged or hostile file gives
// a protocol line and what could be read of it, and the import goes on
// with the next file; that file is done. A failure of the machine (the
// database, a full or failing disk, a working folder the import cannot
// use) ends the import with its reason and leaves the file in the journal
// for the next import, however many imports that takes.
//
// Its work is spread over files by topic: one file's import
// (FileImport.cpp), the journal of files left unfinished and archives put
// off (ImportResume.cpp), an archive's members in batches
// (ImportArchive.cpp) and the moves into the backup folder
// (ImportMoves.cpp). Only those files include this header.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "core/ImportJournal.h"
#include "core/ImportRec.h"
#include "core/ProtocolCap.h"
#include "core/StammIndex.h"
#include "core/VantreloConst.h"

class IImportServices;
class TFileTransaction;
class TSqlDatabase;
class TVantrelo;
struct TImportStammdaten;
struct TStoredFile;

class TFileImport {
public:
    TFileImport(TVantrelo& vantrelo, std::shared_ptr<IImportServices> services, const TOnChangeImportRec& onChange,
                QStringList* notices);

    void Run(const QString& avtdFile);

private:
    enum class TKind { Exchange, MasterData };
    static inline const QString kCrLf = QStringLiteral("\r\n");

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
    bool Stop(const QString& reason);

    // One file's import: FileImport.cpp.
    bool Durchlauf(const QString& avtdFile);
    bool ChooseFiles(const QString& avtdFile);
    QStringList StammdatenFiles() const;
    bool ImportFiles(const QStringList& files, TKind art);
    bool ImportEintraege(const QString& backupName);
    // The one place that locks the connection and opens a transaction for
    // lines: store fills it and gives the files it stored; false (the
    // import ended) when no transaction could begin, else *keepError says
    // why none of their lines was kept (none when they were).
    bool StoreInOneTransaction(const std::function<std::span<TStoredFile>(TFileTransaction&, TSqlDatabase&)>& store,
                               std::optional<QString>& keepError);
    void StoreLines(TStoredFile& stored, TFileTransaction& transaktion, TSqlDatabase& db);
    static std::optional<QString> Keep(TFileTransaction& transaktion, std::span<TStoredFile> files);
    bool ReportStored(TStoredFile& stored);
    bool ImportStammdaten(TStammArt art, const QString& backupName);
    bool StoreStammdaten(TStammArt art, TImportStammdaten& objekte, const QString& fileName);
    void AppendSummary();

    // The journal: ImportResume.cpp.
    bool Zurueckstellen(const QString& archiveName, const QString& reason);
    bool Zurueckgestellte();
    bool Fortsetzen();
    bool JournalDone();

    // An archive's members in batches: ImportArchive.cpp.
    bool ImportZip(const QString& zipFile);
    // resumed: an archive read again keeps one copy of each member.
    bool ImportArchiveContents(const QString& archiv, QString* machineError, bool resumed = false);
    bool ImportMembers(const QStringList& files, bool resumed);
    bool TmpZipBrauchbar(QString* error) const;
    bool EmptyTmpZip(QString* error) const;

    // The moves: ImportMoves.cpp.
    bool MoveFile(const QString& file, const QString& backupName, QString* error);
    void AppendMoveFailure(const QString& reason);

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
