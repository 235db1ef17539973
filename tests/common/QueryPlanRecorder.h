#pragma once
// Records every statement a connection runs, with its bound values, and
// gives SQLite's query plan of each: a test runs an operation and then
// checks how the statements it ran find their rows.

#include <QString>
#include <QStringList>

class TSqlDatabase;

class TQueryPlanRecorder {
public:
    explicit TQueryPlanRecorder(TSqlDatabase& db);
    ~TQueryPlanRecorder();
    TQueryPlanRecorder(const TQueryPlanRecorder&) = delete;
    TQueryPlanRecorder& operator=(const TQueryPlanRecorder&) = delete;

    // The statements run since the recorder was made, values in place.
    const QStringList& Statements() const { return fStatements; }
    // The recorded statements that select logbook lines by their start.
    QStringList PeriodStatements() const;
    // "EXPLAIN QUERY PLAN" of the statement: its detail lines joined by "; ".
    QString PlanOf(const QString& statement) const;

    void Record(const QString& statement) { fStatements << statement; }

private:
    TSqlDatabase& fDb;
    QStringList fStatements;
};

// True when the plan reads the logbook through its date index and never
// walks the whole table.
bool UsesDateIndex(const QString& plan);
