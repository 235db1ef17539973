#pragma once
// The central object's file import (TVantrelo::Import()): the files
// waiting in the import folder come into the logbook. The run itself is
// TFileImport (core/FileImport.h). Definitions: VantreloImport.cpp.

#include <QString>
#include <QStringList>
#include <functional>

class TVantrelo;
struct TImportRec;

class TLogbookImport {
public:
    explicit TLogbookImport(TVantrelo& vantrelo) : fVantrelo(vantrelo) {}
    TLogbookImport(const TLogbookImport&) = delete;
    TLogbookImport& operator=(const TLogbookImport&) = delete;

    // Imports avtdFile when it names a ".vtd" or ".vts" file, otherwise every
    // VTD file and ZIP archive waiting in the import folder; then in every
    // case the master-data files waiting there. Each file is moved into the
    // backup folder before it is read; only plain files are taken, never
    // links. A file that an import did not finish (killed, crashed, a
    // database error) is named in the import journal and read again from
    // its backup copy by the next import, at most once more. A damaged file
    // gives its complete lines and a protocol line, and the import goes on.
    // The outcome (counts, protocol, Fertig) is in the record passed to
    // onChange (TOnChangeImportRec of ImportRec.h; may be empty), which is
    // called on the import's thread. A line or master object that could not
    // be stored ends the import; its "Fehler beim Speichern:" (or "Fehler
    // beim Ort speichern:" ...) goes into *notices for the caller to show.
    // Needs the exchange layer's import services. Empties the entry cache
    // at the end (holders keep their entries); while it runs on a worker,
    // the window leaves the central object alone.
    void DoImport(const std::function<void(const TImportRec&)>& onChange, const QString& avtdFile,
                  QStringList* notices = nullptr);
    // Whether a VTD, VTS or ZIP file waits at the top of the import folder.
    bool HasNewImportFiles() const;
    // The journal of the file an import is working on, in the working folder.
    static constexpr const char* kImportJournalFileName = "Vantrelo_Import.journal";
    QString ImportJournalFileName() const;

private:
    TVantrelo& fVantrelo;
};
