#pragma once
// The central object's logbook lines (TVantrelo::Entries()): the entry
// cache shared with the window, and the storing, deleting and cleaning of
// lines, with the duplicate detection and completion of open lines that
// the file import relies on. Definitions: EntryStore.cpp.

#include <QString>

#include "core/DateTimeLib.h"
#include "core/VantreloEintrag.h"

class TVantrelo;

class TEntryStore {
public:
    explicit TEntryStore(TVantrelo& vantrelo) : fVantrelo(vantrelo) {}
    TEntryStore(const TEntryStore&) = delete;
    TEntryStore& operator=(const TEntryStore&) = delete;

    // The entry cache: the entries handed out to the window, shared with it.
    // Main thread only.
    TListOfEintraege& Eintraege() { return fEintraege; }
    // After SaveEintrag: the id of the row it completed with an end time, else -1.
    int ImportEditId() const { return fImportEditId; }
    // Appends the entry to the cache, which shares it from now on.
    void AddEintrag(TVantreloEintragPtr Eintrag);
    // The cached entry with this id, else the row loaded into a new cached
    // entry, else none.
    TVantreloEintragPtr GetEintrag(int ID);
    // Stores the entry (insert for id -1, else update). With DoCheckDuplicate
    // a new entry that matches a stored line is refused (false, *error left
    // as it was), or completes that open line with its end and notes (true,
    // ImportEditId = its id). False with the database's reason in *error
    // when the line could not be written or the duplicate search failed:
    // that is no duplicate, and the caller tells the user (SaveErrorText).
    bool SaveEintrag(TVantreloEintrag& Eintrag, bool DoCheckDuplicate, QString* error = nullptr);
    // Deletes the row and drops the entry from the cache; false for an unknown id.
    bool DeleteEintrag(int ID);
    // Empties Export, Import and Pdf (DoDeleteTempData), and deletes the
    // lines up to and including the day DoDeleteEintraegeBis when that day
    // lies before the retention period (0: none). False with the reason
    // when the delete statement failed.
    bool CleanData(bool DoDeleteTempData, TDateTime DoDeleteEintraegeBis, QString* error = nullptr);
    // The number of lines CleanData would delete for that day; false with
    // the reason when they could not be counted.
    bool CountCleanEintraege(TDateTime DoDeleteEintraegeBis, int& count, QString* error = nullptr);

private:
    // The duplicate walk: the id of the open row to complete (else -1), and
    // whether the walk stopped on a matching row. False with the reason when
    // the search could not be run to its end.
    bool FindCompletionRow(const TVantreloEintrag& Eintrag, const TStoredTexts& texts, int& completionId,
                           bool& isDuplicate, QString* error);

    TVantrelo& fVantrelo;
    TListOfEintraege fEintraege;
    int fImportEditId = -1;
};
