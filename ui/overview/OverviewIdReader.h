#pragma once
// The ids of a long overview list, read on a thread and a connection of
// their own: SQLite sorts every line of a period before it gives the first,
// a few tenths of a second for a hundred thousand lines, and the window is
// not to wait for that. The first screenful comes first (the first lines
// of the same order), then the whole list. The connection only reads; a
// save on the window's connection meanwhile waits for the read's lock (the
// logbook connection's busy timeout) instead of failing.

#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "core/SqliteDb.h"
#include "ui/overview/OverviewListModel.h"

class TOverviewIdReader {
public:
    struct TIds {
        QList<qint64> Ids;
        bool Ok = false;
        QString Error;
    };

    // Starts reading at once. onFirst and onWhole are called on the reading
    // thread once First() or Whole() holds its result; not after the reader
    // was stopped.
    TOverviewIdReader(const QString& databasePath, TOverviewStatement statement, int firstLines,
                      std::function<void()> onFirst, std::function<void()> onWhole);
    // Stops the read and waits for the thread.
    ~TOverviewIdReader();
    TOverviewIdReader(const TOverviewIdReader&) = delete;
    TOverviewIdReader& operator=(const TOverviewIdReader&) = delete;

    // Waits until the whole list is read (or its read failed).
    void Wait();
    // Ends the read soon, without waiting for it; nothing is told after.
    void Stop();
    // The thread has ended: destroying the reader waits for nothing.
    bool Finished() const { return fFinished; }
    TIds First() const;
    TIds Whole() const;

    // Seam: where the reading thread stands, told on that thread; a test
    // holds the read there. InWholeRead: the whole list's statement has
    // given its first id and holds its read lock.
    enum class TPoint { FirstRead, InWholeRead };
    static void SetHook(std::function<void(TPoint)> hook);

private:
    void Run(const QString& databasePath, const TOverviewStatement& statement, int firstLines,
             const std::function<void()>& onFirst, const std::function<void()>& onWhole);
    // Reads the statement's ids; false when stopped.
    bool Read(const QString& sql, const QVariantList& values, TIds& ids, bool inWholeRead);

    std::atomic<bool> fStopped{false};
    std::atomic<bool> fFinished{false};
    mutable std::mutex fMutex;  // the results, and the connection's opening and closing
    TSqlDatabase fDb;           // used on the reading thread only
    TIds fFirst;
    TIds fWhole;
    std::thread fThread;  // last: starts once the members above exist
};
