/*
 * A cursor over one SQLite table, addressed by rowid. open() reads the schema once: the columns in
 * declared order, a lookup by either spelling, their quoted names, the columns with a true/false
 * default, and whether a lone INTEGER key is the rowid. fetch() and loadRow() read one row by a
 * WHERE clause, while first() and next() walk in rowid order through batches read ahead. edit() or
 * append() collect changes that post() writes as an UPDATE or INSERT and caches by their shape.
 * After a post the row is marked stale, and row() reads it back from the database when it is next
 * asked for.
 */
#include "core/DbTable.h"

#include <QVarLengthArray>
#include <limits>

namespace {
// Names are spliced into SQL text, so an embedded quote is doubled and the whole is quoted: a"b
// becomes "a""b".
QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}
}  // namespace

TDbTable::TDbTable(TSqlDatabase& db, const QString& tableName) : fDb(db), fTable(tableName) {}

bool TDbTable::open() {
    std::lock_guard lock(fDb.mutex());
    // Everything derived from the schema is rebuilt on a second open; the cached statements are
    // keyed by column positions, which may have changed.
    fColumns.clear();
    fColumnByKey.clear();
    fQuoted.clear();
    fStatementTexts.clear();
    fDefaults.clear();
    fRowIdColumn.clear();
    int keyColumns = 0;
    QString integerKey;
    TSqlQuery q(fDb, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(fTable)));
    while (q.next()) {
        const QString name = q.value(QStringLiteral("name")).toString();
        fColumns.append(name);
        // The declared spelling too: callers mostly use it, and it is found without lower-casing.
        fColumnByKey.insert(name, name);
        // hasField() looks up the lower-case key alone, while columnKey() tries the exact spelling
        // first; both give back the declared name.
        fColumnByKey.insert(name.toLower(), name);
        fQuoted.insert(name, quoted(name));
        // A pk above 0 marks a key column. keyColumns counts them, and integerKey keeps the
        // INTEGER one.
        if (q.value(QStringLiteral("pk")).toInt() > 0) {
            ++keyColumns;
            if (q.value(QStringLiteral("type")).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                integerKey = name;
        }
        // Only defaults of true or false, bare or quoted, are kept, as 1 or 0. An unset column
        // with any other default reads as an invalid QVariant while inserting.
        const QString dflt = q.value(QStringLiteral("dflt_value")).toString().trimmed().toLower();
        if (dflt == QLatin1String("false") || dflt == QLatin1String("'false'"))
            fDefaults.insert(name, 0);
        else if (dflt == QLatin1String("true") || dflt == QLatin1String("'true'"))
            fDefaults.insert(name, 1);
    }
    // A lone INTEGER PRIMARY KEY is the rowid itself.
    if (keyColumns == 1)
        fRowIdColumn = integerKey;
    // table_info gives no rows for an unknown table, so a successful query with no columns is
    // reported as a missing table, with error code 0.
    fOpen = q.ok() && !fColumns.isEmpty();
    if (!fOpen) {
        fError = q.ok() ? QStringLiteral("no such table: %1").arg(fTable) : q.errorText();
        fErrorCode = q.ok() ? 0 : q.errorCode();
        return false;
    }
    // A damaged first page is found here rather than by whoever reads the
    // table next; one row, as a walk may never come (the logbook's table).
    return fetch(QString(), QVariant()) || fErrorCode == 0;
}

bool TDbTable::hasField(const QString& name) const {
    return fColumnByKey.contains(name.toLower());
}

QString TDbTable::columnKey(const QString& name) const {
    const auto it = fColumnByKey.constFind(name);
    return it != fColumnByKey.cend() ? *it : fColumnByKey.value(name.toLower());
}

// Leaves any edit or insert, drops the batch read ahead, and loads the lowest rowid matching
// where. On a closed table the rowid becomes -1 and the cursor is at its end.
bool TDbTable::fetch(const QString& where, const QVariant& arg) {
    dropAhead();
    fState = State::Browse;
    fChanges.clear();
    fRowId = fOpen ? loadRow(where, arg) : -1;
    if (!fOpen)
        fRow.clear();
    fEof = fRowId < 0;
    return !fEof;
}

// row() calls this from a const context to refill a stale row, so it must only touch state that
// may change there.
qint64 TDbTable::loadRow(const QString& where, const QVariant& arg) const {
    fRow.clear();
    fRowStale = false;
    fErrorCode = 0;
    TSqlQuery q(
        fDb,
        QStringLiteral("SELECT rowid AS \"__rowid\", * FROM %1 %2 ORDER BY rowid LIMIT 1").arg(quoted(fTable), where));
    // open() passes an invalid argument and no clause, so nothing is bound and the table's first
    // row is read.
    if (arg.isValid())
        q.bind(1, arg);
    // No row with no error leaves fErrorCode at 0; open() relies on this to accept an empty table.
    if (!q.next()) {
        if (!q.ok()) {
            fError = q.errorText();
            fErrorCode = q.errorCode();
        }
        return -1;
    }
    // The rowid comes first in the result, so column i maps to fColumns[i - 1]. A column unknown
    // since open() keeps the name the query reports.
    for (int i = 1; i < q.columnCount(); ++i) fRow.insert(fColumns.value(i - 1, q.columnName(i)), q.value(i));
    return q.value(0).toLongLong();
}

const QHash<QString, QVariant>& TDbTable::row() const {
    // After post() the row is reloaded here, under the connection's lock, because the caller of a
    // const read may hold none.
    if (fRowStale) {
        std::lock_guard lock(fDb.mutex());
        loadRow(QStringLiteral("WHERE rowid = ?"), fRowId);
    }
    return fRow;
}

void TDbTable::dropAhead() {
    fAhead.clear();
    fAheadPos = 0;
    fAheadComplete = false;
}

// Reads up to kWalkBatch rows after the given rowid. A short batch means the table's end was
// reached, so walkFrom() will not query again. For example, 3 rows left gives a complete batch of
// 3.
bool TDbTable::readAhead(qint64 after) {
    dropAhead();
    fErrorCode = 0;
    TSqlQuery q(fDb, QStringLiteral("SELECT rowid AS \"__rowid\", * FROM %1 WHERE rowid > ? ORDER BY rowid LIMIT %2")
                         .arg(quoted(fTable))
                         .arg(kWalkBatch));
    q.bind(1, after);
    while (q.next()) {
        TAheadRow row{q.value(0).toLongLong(), {}};
        row.Values.reserve(q.columnCount());
        for (int i = 1; i < q.columnCount(); ++i) row.Values.insert(fColumns.value(i - 1, q.columnName(i)), q.value(i));
        fAhead.push_back(std::move(row));
    }
    if (!q.ok()) {
        fError = q.errorText();
        fErrorCode = q.errorCode();
        dropAhead();
        return false;
    }
    fAheadComplete = fAhead.size() < size_t(kWalkBatch);
    return true;
}

bool TDbTable::walkFrom(qint64 after, bool fresh) {
    fState = State::Browse;
    fChanges.clear();
    fRowStale = false;
    fRow.clear();
    fRowId = -1;
    fEof = true;
    if (!fOpen)
        return false;
    // A fresh walk always reads. Otherwise a batch is read only when the buffered one is used up
    // and was not the last. A new batch starts after the current rowid, so the walk goes on
    // exactly where the buffer ended.
    if ((fresh || (fAheadPos >= fAhead.size() && !fAheadComplete)) && !readAhead(after))
        return false;
    // Cleared here so that reaching the end of the table leaves no error code behind.
    fErrorCode = 0;
    if (fAheadPos >= fAhead.size())
        return false;
    // The values are moved out of the buffer, so each buffered row is used once and is not stale.
    TAheadRow& row = fAhead[fAheadPos++];
    fRowId = row.RowId;
    fRow = std::move(row.Values);
    fEof = false;
    return true;
}

bool TDbTable::first() {
    std::lock_guard lock(fDb.mutex());
    // The smallest qint64 as the lower bound takes every rowid, including negative ones.
    return walkFrom(std::numeric_limits<qint64>::min(), true);
}

bool TDbTable::next() {
    std::lock_guard lock(fDb.mutex());
    if (fEof)
        return false;
    // After fetch(), gotoRowId() or locate() the buffer is empty and not complete, so this reads a
    // new batch after the current row.
    return walkFrom(fRowId, false);
}

bool TDbTable::gotoRowId(qint64 rowId) {
    std::lock_guard lock(fDb.mutex());
    return fetch(QStringLiteral("WHERE rowid = ?"), rowId);
}

bool TDbTable::locate(const QString& column, const QVariant& value) {
    std::lock_guard lock(fDb.mutex());
    const QString name = columnKey(column);
    if (name.isEmpty()) {
        fError = QStringLiteral("no such column: %1").arg(column);
        fEof = true;
        return false;
    }
    if (value.isNull())
        return fetch(QStringLiteral("WHERE %1 IS NULL AND ? IS NULL").arg(quoted(name)), QVariant(QString()));
    return fetch(QStringLiteral("WHERE %1 = ?").arg(quoted(name)), value);
}

// Takes no lock of its own; on failure it gives -1 and keeps the query's error.
qint64 TDbTable::recordCount() {
    TSqlQuery q(fDb, QStringLiteral("SELECT count(*) FROM %1").arg(quoted(fTable)));
    if (q.next())
        return q.value(0).toLongLong();
    fError = q.errorText();
    fErrorCode = q.errorCode();
    return -1;
}

QVariant TDbTable::value(const QString& column) const {
    const QString name = columnKey(column);
    // While editing or inserting, a pending change wins. A new row falls back to its true/false
    // defaults, so an unset boolean reads 0 or 1 before post().
    if (fState != State::Browse) {
        auto it = fChanges.find(name);
        if (it != fChanges.end())
            return it.value();
        if (fState == State::Insert)
            return fDefaults.value(name);
    }
    // After a post, the rowid column reads as fRowId without reloading the row; after an insert
    // this is the new id.
    if (fRowStale && !name.isEmpty() && name == fRowIdColumn)
        return fRowId;
    return row().value(name);
}

bool TDbTable::asBool(const QString& column, bool defaultValue) const {
    return VariantToBool(value(column), defaultValue);
}

TDateTime TDbTable::asDateTime(const QString& column) const {
    return VariantToDateTime(value(column));
}

void TDbTable::edit() {
    // Only from browsing a current row. Calling it again while editing keeps the pending changes.
    if (fState == State::Browse && !fEof) {
        fState = State::Edit;
        fChanges.clear();
    }
}

void TDbTable::append() {
    fState = State::Insert;
    fChanges.clear();
}

// An unknown column is ignored. A known one is stored under its declared name, which post() and
// statementText() look up.
void TDbTable::setValue(const QString& column, const QVariant& value) {
    const QString name = columnKey(column);
    if (!name.isEmpty())
        fChanges.insert(name, value);
}

void TDbTable::setDateTime(const QString& column, TDateTime value) {
    setValue(column, DateTimeToDbText(value));
}

// The column is named in the statement with an empty QVariant bound, rather than being left out.
void TDbTable::clearValue(const QString& column) {
    setValue(column, QVariant());
}

// Names follow column order, matching the binding order in post(). Changes to columns b and e give
// UPDATE "t" SET "b" = ?,"e" = ? WHERE rowid = ?, with the rowid bound third.
QString TDbTable::statementText(bool insert) const {
    QStringList names;
    for (const QString& column : std::as_const(fColumns))
        if (fChanges.contains(column))
            names.append(fQuoted.value(column));
    if (insert) {
        if (names.isEmpty())
            return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(fTable));
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i) marks.append(QStringLiteral("?"));
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quoted(fTable), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
    for (QString& name : names) name += QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(fTable), names.join(QLatin1Char(',')));
}

bool TDbTable::post() {
    std::lock_guard lock(fDb.mutex());
    if (fState == State::Browse)
        return true;
    const bool insert = fState == State::Insert;
    if (insert) {
        // Boolean columns get 0/1 rather than the text an old SQLite
        // stores for the keywords of their declared default.
        for (auto it = fDefaults.cbegin(); it != fDefaults.cend(); ++it)
            if (!fChanges.contains(it.key()))
                fChanges.insert(it.key(), it.value());
    }
    // In column order, so the same kind of change gives the same statement
    // text, which is built once and reuses its prepared statement.
    QVarLengthArray<const QVariant*, 32> values;
    // The cache key is 'I' or 'U' followed by each changed column's index in two bytes, low byte
    // first. An update of columns 1 and 3 gives U, 1, 0, 3, 0.
    QByteArray kind(1, insert ? 'I' : 'U');
    kind.reserve(1 + 2 * fColumns.size());
    for (qsizetype i = 0; i < fColumns.size(); ++i) {
        const auto it = fChanges.constFind(fColumns.at(i));
        if (it == fChanges.cend())
            continue;
        kind.append(char(i & 0xff)).append(char(i >> 8));
        values.append(&it.value());
    }
    // An edit with no changes finishes without a statement.
    if (!insert && values.isEmpty()) {
        fState = State::Browse;
        return true;
    }
    auto text = fStatementTexts.constFind(kind);
    if (text == fStatementTexts.cend())
        text = fStatementTexts.insert(kind, statementText(insert));
    qint64 newId = fRowId;
    {
        TSqlQuery q(fDb, *text);
        for (qsizetype i = 0; i < values.size(); ++i) q.bind(int(i + 1), *values.at(i));
        // The rowid fills the last placeholder, after the SET values.
        if (!insert)
            q.bind(int(values.size() + 1), fRowId);
        // On failure the state and changes stay, so the caller may correct them and post again, or
        // cancel.
        if (!q.exec()) {
            fError = q.errorText();
            return false;
        }
        // Read under the lock this method holds, before another statement on the connection could
        // change it.
        if (insert)
            newId = fDb.lastInsertId();
    }
    // What was read ahead may not hold the row as written, nor a new one.
    dropAhead();
    fState = State::Browse;
    fChanges.clear();
    fRowId = newId;
    fEof = false;
    fRow.clear();
    // The row is read back on next access, so it shows what the database stored, including
    // defaults it applied.
    fRowStale = true;
    return true;
}

// In Insert state the cursor stays on the row it was on before append().
void TDbTable::cancel() {
    fState = State::Browse;
    fChanges.clear();
}

bool TDbTable::remove() {
    std::lock_guard lock(fDb.mutex());
    if (fEof)
        return false;
    const qint64 id = fRowId;
    {
        TSqlQuery q(fDb, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(fTable)));
        q.bind(1, id);
        if (!q.exec()) {
            fError = q.errorText();
            return false;
        }
    }
    // Moves to the next higher rowid. True even when none follows and the cursor is then at its
    // end.
    fetch(QStringLiteral("WHERE rowid > ?"), id);
    return true;
}
