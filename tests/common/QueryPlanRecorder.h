#pragma once
// Records every statement a connection runs, with its bound values, and
// gives SQLite's query plan of each and the work each run took: a test
// runs an operation and then checks how the statements it ran find their
// rows.

#include <QList>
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
    // True when the plan reads the logbook through the date index, or an
    // index whose first column is the start as well, and never walks the
    // whole table.
    bool UsesDateIndex(const QString& plan) const;
    // The virtual-machine steps of each finished run of a statement whose
    // text (with its parameters unfilled) begins with prefix, in the order
    // of the runs. Steps count every row a statement visits, whether or
    // not it gives the row back.
    QList<int> StepsOf(const QString& prefix) const;

    void Record(const QString& statement) { fStatements << statement; }
    void RecordRun(const QString& sql, int steps) { fRuns.append({sql, steps}); }

private:
    struct TRun {
        QString Sql;
        int Steps;
    };
    // The first column of the logbook index of that name; empty when it is none.
    QString FirstColumnOf(const QString& index) const;
    void Pause() const;
    void Resume() const;

    TSqlDatabase& fDb;
    QStringList fStatements;
    QList<TRun> fRuns;
};
