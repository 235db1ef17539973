#pragma once
// TVantreloImporter: one object per file import or server download pass.
// It reads VTD exchange files into entries and VTS master-data files into
// master objects, and keeps a protocol of the problems it met. Storing
// what it read is the file import's work (TVantrelo).

#include <QString>
#include <QStringList>
#include <memory>

#include "core/DateTimeLib.h"
#include "core/VantreloConst.h"
#include "core/VantreloEintrag.h"
#include "exchange/VtsFiles.h"

class TVantreloImporter {
public:
    TVantreloImporter();

    // The protocol: one line per problem met, each ended by CR LF.
    QString Protokoll() const;
    QStringList ProtokollZeilen() const { return fErrorList; }
    bool HasProtokoll() const { return !fErrorList.isEmpty(); }
    void ClearProtokoll() { fErrorList.clear(); }

    // Reads one VTD file into new entries marked as imported, in file
    // order, into entries (emptied first). Problems go into the protocol (a
    // file that is no exchange file, a line left out). False, with the
    // reason in *error (also put into the protocol) and no entries, when the
    // file cannot be opened or is cut off or damaged; the file import reads
    // through ReadVtdEntries, which keeps the lines before a damage.
    bool DoXMLImport(const QString& afile, TListOfEintraege& entries, QString* error = nullptr);

    // Reads a VTS file of the kind Art into new, unsaved sites, pilots or
    // models (sa_None: none), as ReadStammdatenFile does, into a new result.
    // False, with the reason in *error, when the file cannot be read.
    bool DoImportStammdaten(TStammArt Art, const QString& aFile, std::unique_ptr<TStammdatenImport>& result,
                            QString* error = nullptr);

    // Used by the server download pass.
    QString importPath() const { return fimportPath; }
    void setImportPath(const QString& value) { fimportPath = value; }
    QString backupPath() const { return fBackupPath; }
    void setBackupPath(const QString& value) { fBackupPath = value; }
    QString AppGuid() const { return fAppGuid; }
    void setAppGuid(const QString& value) { fAppGuid = value; }
    TDateTime ZeitraumVon() const { return fZeitraumVon; }
    void setZeitraumVon(TDateTime value) { fZeitraumVon = value; }
    TDateTime ZeitraumBis() const { return fZeitraumBis; }
    void setZeitraumBis(TDateTime value) { fZeitraumBis = value; }

    // The server download pass (GetFilesFromFtp) and its progress callback
    // OnChange belong here as well; they come with the server client.

private:
    QStringList fErrorList;
    QString fimportPath;
    QString fBackupPath;
    QString fAppGuid;
    TDateTime fZeitraumVon;
    TDateTime fZeitraumBis;
};
