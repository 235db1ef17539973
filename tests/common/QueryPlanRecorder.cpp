#include "tests/common/QueryPlanRecorder.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include "core/SqliteDb.h"

namespace {

int traceStatement(unsigned type, void* context, void* statement, void*) {
    if (type != SQLITE_TRACE_STMT)
        return 0;
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (expanded) {
        static_cast<TQueryPlanRecorder*>(context)->Record(QString::fromUtf8(expanded));
        sqlite3_free(expanded);
    }
    return 0;
}

}  // namespace

TQueryPlanRecorder::TQueryPlanRecorder(TSqlDatabase& db) : fDb(db) {
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, traceStatement, this);
}

TQueryPlanRecorder::~TQueryPlanRecorder() {
    if (fDb.handle())
        sqlite3_trace_v2(fDb.handle(), 0, nullptr, nullptr);
}

QStringList TQueryPlanRecorder::PeriodStatements() const {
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
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    QStringList details;
    sqlite3_stmt* plan = nullptr;
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + statement).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &plan, nullptr) == SQLITE_OK) {
        while (sqlite3_step(plan) == SQLITE_ROW)
            details << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    } else {
        details << QStringLiteral("no plan: ") + QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(plan);
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, const_cast<TQueryPlanRecorder*>(this));
    return details.join(QStringLiteral("; "));
}

bool UsesDateIndex(const QString& plan) {
    static const QRegularExpression fullScan(QStringLiteral(R"(\bSCAN (TABLE )?tbVantrelo\b)"));
    // A count reads the index alone (a covering index).
    static const QRegularExpression dateIndex(QStringLiteral(R"(\bUSING (COVERING )?INDEX tbVantrelo_Datum_idx\b)"));
    return dateIndex.match(plan).hasMatch() && !fullScan.match(plan).hasMatch();
}
