#pragma once
// The file the import is working on, written down before the file is moved
// into the backup folder and removed once its lines are stored, or once the
// file has shown itself bad (a protocol line says why). An import cut short
// (killed, crashed, a full disk) leaves it behind, however often, and the
// next import reads that file again from its backup copy; the duplicate
// check keeps its lines single. The download pass fetches no file whose
// copy lies in the backup folder, that one included.

#include <QString>
#include <QStringList>
#include <optional>

#include "core/VantreloConst.h"

class TImportJournal {
public:
    enum class TKind { Exchange, MasterData, Archive };

    struct TEntry {
        TKind Kind = TKind::Exchange;
        // The name of the backup copy in the backup folder (no folder part).
        QString File;
        // A master-data file's kind, taken from its name before the move.
        TStammArt MasterKind = sa_None;
    };

    explicit TImportJournal(const QString& fileName) : fFileName(fileName) {}
    QString FileName() const { return fFileName; }

    // The entry left behind; none when there is no journal or it names
    // only archives put off (Deferred). False, with the reason in *error,
    // when a journal is there but cannot be read or makes no sense (it is
    // then of no use and may be removed).
    bool Read(std::optional<TEntry>& entry, QString* error);
    // Replaces the journal as a whole: a crash leaves the old one or the new
    // one. The archives put off stay in it.
    bool Write(const TEntry& entry, QString* error);
    // The entry is done; the journal goes unless it names archives put off.
    // True also when there was none.
    bool Remove(QString* error);

    // Archives in the backup folder that could not be unpacked on this
    // device (no room): each import tries them again, and the files that
    // arrive meanwhile are imported all the same. Read fills the list.
    QStringList Deferred() const { return fDeferred; }
    bool SetDeferred(const QStringList& archives, QString* error);

private:
    bool Save(QString* error);

    QString fFileName;
    std::optional<TEntry> fEntry;
    QStringList fDeferred;
};
