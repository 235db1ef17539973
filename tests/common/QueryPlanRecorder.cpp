/*
 * Records what a SQLite connection runs by installing a trace callback on it. Statement events add
 * the SQL with values filled in to fStatements. Profile events add the unfilled SQL and its
 * virtual-machine step count to fRuns. PlanOf and FirstColumnOf run statements of their own, so
 * they pause tracing around them and resume afterwards, which keeps those statements out of the
 * record. The destructor removes the callback.
 */
#include "tests/common/QueryPlanRecorder.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include "core/SqliteDb.h"

namespace {

// context is the recorder given to sqlite3_trace_v2 in Resume. Returning 0 is required by the
// trace interface.
int traceStatement(unsigned type, void* context, void* statement, void*) {
    auto* recorder = static_cast<TQueryPlanRecorder*>(context);
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    if (type == SQLITE_TRACE_STMT) {
        // sqlite3_expanded_sql can return null, for example when out of memory; such a statement
        // is left out of fStatements.
        char* expanded = sqlite3_expanded_sql(stmt);
        if (expanded) {
            recorder->Record(QString::fromUtf8(expanded));
            sqlite3_free(expanded);
        }
    } else if (type == SQLITE_TRACE_PROFILE) {
        // The counter is read and cleared: the statement may be kept for
        // reuse, and each run counts alone.
        recorder->RecordRun(QString::fromUtf8(sqlite3_sql(stmt)),
                            sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1));
    }
    return 0;
}

constexpr unsigned kTraced = SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE;

}  // namespace

// Resetting every prepared statement's step counter here means the first traced run of a reused
// statement counts only its own steps.
TQueryPlanRecorder::TQueryPlanRecorder(TSqlDatabase& db) : fDb(db) {
    // Statements kept for reuse carry the steps of runs before.
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s))
        sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 1);
    Resume();
}

TQueryPlanRecorder::~TQueryPlanRecorder() {
    Pause();
}

void TQueryPlanRecorder::Pause() const {
    // Tracing is removed only while the connection is still open.
    if (fDb.handle())
        sqlite3_trace_v2(fDb.handle(), 0, nullptr, nullptr);
}

void TQueryPlanRecorder::Resume() const {
    sqlite3_trace_v2(fDb.handle(), kTraced, traceStatement, const_cast<TQueryPlanRecorder*>(this));
}

QStringList TQueryPlanRecorder::PeriodStatements() const {
    // Matches text naming tbVantrelo followed later by Start and a comparison, optionally after a
    // closing bracket; "SELECT * FROM tbVantrelo WHERE (Start >= ?)" matches. EXPLAIN statements
    // are excluded.
    static const QRegularExpression byStart(QStringLiteral(R"(tbVantrelo\b[\s\S]*\bStart\b\s*\)?\s*(<|>|=))"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList result;
    for (const QString& s : fStatements)
        if (!s.startsWith(QLatin1String("EXPLAIN")) && byStart.match(s).hasMatch())
            result << s;
    return result;
}

QString TQueryPlanRecorder::PlanOf(const QString& statement) const {
    sqlite3* db = fDb.handle();
    Pause();
    QStringList details;
    sqlite3_stmt* plan = nullptr;
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + statement).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &plan, nullptr) == SQLITE_OK) {
        while (sqlite3_step(plan) == SQLITE_ROW)
            details << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    } else {
        details << QStringLiteral("no plan: ") + QString::fromUtf8(sqlite3_errmsg(db));
    }
    // Finalizing a null statement, after a failed prepare, does nothing.
    sqlite3_finalize(plan);
    Resume();
    return details.join(QStringLiteral("; "));
}

QString TQueryPlanRecorder::FirstColumnOf(const QString& index) const {
    Pause();
    // SQLCipher's SQLite has no pragma functions yet: the table, then the
    // columns. The name comes from a plan, a word of letters and digits.
    const auto firstValue = [this](const QByteArray& sql, int column) {
        QString value;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(fDb.handle(), sql.constData(), int(sql.size()), &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
        sqlite3_finalize(stmt);
        return value;
    };
    const QByteArray name = index.toUtf8();
    QString column;
    if (firstValue("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = '" + name + "'", 0) ==
        QLatin1String("tbVantrelo"))
        column = firstValue("PRAGMA index_info(\"" + name + "\")", 2);
    Resume();
    return column;
}

bool TQueryPlanRecorder::UsesDateIndex(const QString& plan) const {
    static const QRegularExpression fullScan(QStringLiteral(R"(\bSCAN (TABLE )?tbVantrelo\b)"));
    // A count reads the index alone (a covering index).
    static const QRegularExpression byIndex(QStringLiteral(R"(\bUSING (COVERING )?INDEX (\w+))"));
    // Any full scan fails the plan. Every index in the plan must lead with Start, and at least one
    // must appear. "SEARCH tbVantrelo USING INDEX idxStart (Start>?)" passes when idxStart's first
    // column is Start. An index on another table gets an empty first column and fails the plan.
    if (fullScan.match(plan).hasMatch())
        return false;
    bool used = false;
    for (auto it = byIndex.globalMatch(plan); it.hasNext();) {
        if (FirstColumnOf(it.next().captured(2)) != QLatin1String("Start"))
            return false;
        used = true;
    }
    return used;
}

// Prefixes match the unfilled SQL, so runs with different bound values count as one statement.
QList<int> TQueryPlanRecorder::StepsOf(const QString& prefix) const {
    QList<int> steps;
    for (const TRun& run : fRuns)
        if (run.Sql.startsWith(prefix))
            steps << run.Steps;
    return steps;
}
