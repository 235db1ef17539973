#pragma once
// A cursor over one table of the logbook or settings database: walk the
// rows in storage order, locate a row by a column value, edit, append,
// post and delete. A walk (first, next) reads the rows ahead in batches of
// kWalkBatch by their rowid, one statement per batch: a club's master
// table takes one statement, and a large table is never read whole. The
// rows of a batch are those of its reading; a write through the cursor
// (post, remove) or a locate reads anew from where it stands.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "core/SqliteDb.h"

class TDbTable {
public:
    TDbTable(TSqlDatabase& db, const QString& tableName);

    // Reads the column list and moves to the first row; false when either
    // cannot be read.
    bool open();
    bool isOpen() const { return fOpen; }
    QString tableName() const { return fTable; }
    TSqlDatabase& database() const { return fDb; }
    QStringList fieldNames() const { return fColumns; }
    bool hasField(const QString& name) const;

    // Rows a walk reads with one statement.
    static constexpr int kWalkBatch = 1024;

    // False at the end of the table and when the row could not be read;
    // lastErrorCode() tells the two apart (0 at the end).
    bool first();
    bool next();
    bool eof() const { return fEof; }
    // Moves to the first row whose column equals the value exactly; false
    // (and eof) when there is none.
    bool locate(const QString& column, const QVariant& value);
    // Moves to the row with this rowid.
    bool gotoRowId(qint64 rowId);
    // -1 when the table could not be counted.
    qint64 recordCount();

    // Values of the current row, or of the row being edited or appended.
    QVariant value(const QString& column) const;
    bool isNull(const QString& column) const { return value(column).isNull(); }
    bool asBool(const QString& column, bool defaultValue = false) const;
    TDateTime asDateTime(const QString& column) const;
    qint64 rowId() const { return fRowId; }

    void edit();
    // Starts a new row; Boolean columns declared with a default get 0/1.
    void append();
    void setValue(const QString& column, const QVariant& value);
    void setDateTime(const QString& column, TDateTime value);
    void clearValue(const QString& column);
    // Writes the edited or appended row; after an append the cursor stands
    // on the new row and rowId() is the id the database gave it.
    bool post();
    void cancel();
    // Deletes the current row and moves to the next.
    bool remove();
    bool isEditing() const { return fState != State::Browse; }

    QString lastError() const { return fError; }
    // The SQLite result code of the last failed read, 0 after a good one.
    int lastErrorCode() const { return fErrorCode; }

private:
    enum class State { Browse, Edit, Insert };
    struct TAheadRow {
        qint64 RowId;
        QHash<QString, QVariant> Values;
    };
    bool fetch(const QString& where, const QVariant& arg);
    // The walk's next row after the rowid: from the rows read ahead, or a
    // new batch when they are used up (or fresh asks for one).
    bool walkFrom(qint64 after, bool fresh);
    bool readAhead(qint64 after);
    void dropAhead();
    // Fills fRow with the first row matching where; its rowid, or -1.
    // The INSERT or UPDATE text for the columns changed now.
    QString statementText(bool insert) const;
    qint64 loadRow(const QString& where, const QVariant& arg) const;
    // Reads the current row's values when a post left them unread.
    const QHash<QString, QVariant>& row() const;
    QString columnKey(const QString& name) const;

    TSqlDatabase& fDb;
    QString fTable;
    QStringList fColumns;                        // as declared
    QHash<QString, QString> fColumnByKey;        // declared and lower-case -> declared
    QHash<QString, QString> fQuoted;             // declared -> quoted for statement texts
    QHash<QByteArray, QString> fStatementTexts;  // by INSERT/UPDATE and changed columns
    QHash<QString, QVariant> fDefaults;          // Boolean defaults by declared name
    QString fRowIdColumn;                        // the INTEGER PRIMARY KEY column, which is the rowid
    // By declared name. A post leaves the written row unread (fRowStale)
    // until one of its values is asked for: the import posts thousands of
    // rows and never looks at them again.
    mutable QHash<QString, QVariant> fRow;
    mutable bool fRowStale = false;
    QHash<QString, QVariant> fChanges;
    std::vector<TAheadRow> fAhead;
    size_t fAheadPos = 0;
    // The last batch reached the table's end.
    bool fAheadComplete = false;
    qint64 fRowId = -1;
    bool fOpen = false;
    bool fEof = true;
    State fState = State::Browse;
    mutable QString fError;
    mutable int fErrorCode = 0;
};
