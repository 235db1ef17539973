/*
 * Reads a list statement's ids on a thread and connection of their own: first with a limit, then
 * the whole statement. Each result is stored under fMutex, and First() and Whole() copy it out.
 * Stop sets the flag and interrupts the connection. The destructor stops and joins, so the thread
 * does not outlive the members it uses. A process-wide hook, guarded by its own mutex, is told
 * where the thread stands.
 */
#include "ui/overview/OverviewIdReader.h"

namespace {

// The reading thread waits for a writer's lock as long as it must: it
// holds nothing up, and a new list stops it.
constexpr int kReaderBusyTimeoutMs = 60000;

std::mutex gHookMutex;
std::function<void(TOverviewIdReader::TPoint)> gHook;

// The hook is copied under the lock and called outside it. A hook that blocks, such as a test
// holding the read, therefore does not hold gHookMutex, and SetHook can still run.
void tell(TOverviewIdReader::TPoint point) {
    std::function<void(TOverviewIdReader::TPoint)> hook;
    {
        std::lock_guard lock(gHookMutex);
        hook = gHook;
    }
    if (hook)
        hook(point);
}

}  // namespace

void TOverviewIdReader::SetHook(std::function<void(TPoint)> hook) {
    std::lock_guard lock(gHookMutex);
    gHook = std::move(hook);
}

TOverviewIdReader::TOverviewIdReader(const QString& databasePath, TOverviewStatement statement, int firstLines,
                                     std::function<void()> onFirst, std::function<void()> onWhole)
    : fThread([this, databasePath, statement = std::move(statement), firstLines, onFirst = std::move(onFirst),
               onWhole = std::move(onWhole)] {
          Run(databasePath, statement, firstLines, onFirst, onWhole);
          // Set after Run returns, on every path out of it.
          fFinished = true;
      }) {}

TOverviewIdReader::~TOverviewIdReader() {
    Stop();
    Wait();
}

void TOverviewIdReader::Stop() {
    std::lock_guard lock(fMutex);
    fStopped = true;
    // Done under fMutex, the lock Run holds while opening and closing, so the interrupt never
    // meets a connection half opened or half closed.
    fDb.interrupt();
}

void TOverviewIdReader::Wait() {
    if (fThread.joinable())
        fThread.join();
}

TOverviewIdReader::TIds TOverviewIdReader::First() const {
    std::lock_guard lock(fMutex);
    return fFirst;
}

TOverviewIdReader::TIds TOverviewIdReader::Whole() const {
    std::lock_guard lock(fMutex);
    return fWhole;
}

void TOverviewIdReader::Run(const QString& databasePath, const TOverviewStatement& statement, int firstLines,
                            const std::function<void()>& onFirst, const std::function<void()>& onWhole) {
    {
        std::lock_guard lock(fMutex);
        if (fStopped)
            return;
        fDb.setBusyTimeout(kReaderBusyTimeoutMs, &fStopped);
        // An open failure puts its text in both results with Ok false; no read follows, and
        // onWhole is still called unless the reader was stopped.
        if (!fDb.openForReading(databasePath)) {
            fWhole.Error = fDb.errorText();
            fFirst.Error = fWhole.Error;
        }
    }
    if (fDb.isOpen()) {
        TIds first;
        // firstLines becomes the limit; for example 30 gives " limit 30".
        if (!Read(statement.sql + QStringLiteral(" limit %1").arg(firstLines), statement.values, first, false))
            return;
        {
            std::lock_guard lock(fMutex);
            fFirst = first;
        }
        // onFirst runs only after a good first read, but a failed first read still goes on to the
        // whole read.
        if (first.Ok)
            onFirst();
        tell(TPoint::FirstRead);
        TIds whole;
        // A stop ends Run here, and no callback follows.
        if (!Read(statement.sql, statement.values, whole, true))
            return;
        std::lock_guard lock(fMutex);
        fWhole = whole;
        fDb.close();
    }
    if (!fStopped)
        onWhole();
}

bool TOverviewIdReader::Read(const QString& sql, const QVariantList& values, TIds& ids, bool inWholeRead) {
    TSqlQuery query(fDb, sql);
    for (int i = 0; i < values.size(); ++i) query.bind(i + 1, values.at(i));
    bool first = true;
    while (query.next()) {
        ids.Ids << query.value(0).toLongLong();
        if (first && inWholeRead)
            tell(TPoint::InWholeRead);
        first = false;
    }
    // A result counts as good only when the query is both valid and ok, whatever ids it gave.
    ids.Ok = query.isValid() && query.ok();
    ids.Error = query.errorText();
    return !fStopped;
}
