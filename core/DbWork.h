#pragma once
// One unit of work on a database connection. The connection is held for
// the whole unit, so a worker's statements and the main thread's never
// interleave and an id read back belongs to its own insert; with a
// transaction, the unit's changes are kept together or not at all.

#include <QString>
#include <functional>
#include <mutex>

#include "core/SqliteDb.h"

// Runs work() while holding the connection; gives what work gives.
template <typename Work>
decltype(auto) RunDbWork(TSqlDatabase& db, Work&& work) {
    std::lock_guard lock(db.mutex());
    return std::forward<Work>(work)();
}

// Runs work(error) while holding the connection, inside a transaction that
// is committed when work gives true and rolled back when it gives false,
// throws or the commit fails. Inside a transaction already open on the
// connection, work joins it and the outer unit decides. False with the
// reason in error when the unit was not kept.
bool RunDbTransaction(TSqlDatabase& db, const std::function<bool(QString* error)>& work, QString* error = nullptr);
