#pragma once
// How the file import stores the lines of its files: in one transaction
// per file (or per batch of an archive's members), and what storing them
// came to until it is reported.

#include <sqlcipher/sqlite3.h>

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "core/DateTimeLib.h"
#include "core/ImportRec.h"
#include "core/SqliteDb.h"

// The reason into *error, when one is asked for; false, for the caller to return.
inline bool Fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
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
