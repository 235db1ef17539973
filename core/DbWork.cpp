#include "core/DbWork.h"

#include <sqlite3.h>

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// Takes the transaction back unless it was committed, also when the work throws.
class TRollbackGuard {
public:
    explicit TRollbackGuard(TSqlDatabase& db) : fDb(db) {}
    ~TRollbackGuard() {
        // SQLite may have taken it back already (a full disk, for example).
        if (!fDone && !sqlite3_get_autocommit(fDb.handle()))
            fDb.rollback();
    }
    void done() { fDone = true; }

private:
    TSqlDatabase& fDb;
    bool fDone = false;
};

}  // namespace

bool RunDbTransaction(TSqlDatabase& db, const std::function<bool(QString* error)>& work, QString* error) {
    std::lock_guard lock(db.mutex());
    if (!db.isOpen()) {
        setError(error, QStringLiteral("database not open"));
        return false;
    }
    if (!sqlite3_get_autocommit(db.handle()))
        return work(error);
    if (!db.beginTransaction()) {
        setError(error, db.errorText());
        return false;
    }
    TRollbackGuard guard(db);
    if (!work(error))
        return false;
    if (!db.commit()) {
        setError(error, db.errorText());
        return false;
    }
    guard.done();
    return true;
}
