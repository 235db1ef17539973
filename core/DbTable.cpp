#include "DbTable.h"

#include <QVarLengthArray>

namespace {
QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}
}  // namespace

TDbTable::TDbTable(TSqlDatabase& db, const QString& tableName) : m_db(db), m_table(tableName) {}

bool TDbTable::open() {
    std::lock_guard lock(m_db.mutex());
    m_columns.clear();
    m_columnByKey.clear();
    m_quoted.clear();
    m_statementTexts.clear();
    m_defaults.clear();
    m_rowIdColumn.clear();
    int keyColumns = 0;
    QString integerKey;
    TSqlQuery q(m_db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(m_table)));
    while (q.next()) {
        const QString name = q.value(QStringLiteral("name")).toString();
        m_columns.append(name);
        // The declared spelling too: callers mostly use it, and it is found without lower-casing.
        m_columnByKey.insert(name, name);
        m_columnByKey.insert(name.toLower(), name);
        m_quoted.insert(name, quoted(name));
        if (q.value(QStringLiteral("pk")).toInt() > 0) {
            ++keyColumns;
            if (q.value(QStringLiteral("type")).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                integerKey = name;
        }
        const QString dflt = q.value(QStringLiteral("dflt_value")).toString().trimmed().toLower();
        if (dflt == QLatin1String("false") || dflt == QLatin1String("'false'"))
            m_defaults.insert(name, 0);
        else if (dflt == QLatin1String("true") || dflt == QLatin1String("'true'"))
            m_defaults.insert(name, 1);
    }
    // A lone INTEGER PRIMARY KEY is the rowid itself.
    if (keyColumns == 1)
        m_rowIdColumn = integerKey;
    m_open = q.ok() && !m_columns.isEmpty();
    if (!m_open) {
        m_error = q.ok() ? QStringLiteral("no such table: %1").arg(m_table) : q.errorText();
        m_errorCode = q.ok() ? 0 : q.errorCode();
        return false;
    }
    // A damaged first page is found here rather than by whoever reads the table next.
    return first() || m_errorCode == 0;
}

bool TDbTable::hasField(const QString& name) const {
    return m_columnByKey.contains(name.toLower());
}

QString TDbTable::columnKey(const QString& name) const {
    const auto it = m_columnByKey.constFind(name);
    return it != m_columnByKey.cend() ? *it : m_columnByKey.value(name.toLower());
}

bool TDbTable::fetch(const QString& where, const QVariant& arg) {
    m_state = State::Browse;
    m_changes.clear();
    m_rowId = m_open ? loadRow(where, arg) : -1;
    if (!m_open)
        m_row.clear();
    m_eof = m_rowId < 0;
    return !m_eof;
}

qint64 TDbTable::loadRow(const QString& where, const QVariant& arg) const {
    m_row.clear();
    m_rowStale = false;
    m_errorCode = 0;
    TSqlQuery q(
        m_db,
        QStringLiteral("SELECT rowid AS \"__rowid\", * FROM %1 %2 ORDER BY rowid LIMIT 1").arg(quoted(m_table), where));
    if (arg.isValid())
        q.bind(1, arg);
    if (!q.next()) {
        if (!q.ok()) {
            m_error = q.errorText();
            m_errorCode = q.errorCode();
        }
        return -1;
    }
    for (int i = 1; i < q.columnCount(); ++i) m_row.insert(m_columns.value(i - 1, q.columnName(i)), q.value(i));
    return q.value(0).toLongLong();
}

const QHash<QString, QVariant>& TDbTable::row() const {
    if (m_rowStale) {
        std::lock_guard lock(m_db.mutex());
        loadRow(QStringLiteral("WHERE rowid = ?"), m_rowId);
    }
    return m_row;
}

bool TDbTable::first() {
    std::lock_guard lock(m_db.mutex());
    return fetch(QString(), QVariant());
}

bool TDbTable::next() {
    std::lock_guard lock(m_db.mutex());
    if (m_eof)
        return false;
    return fetch(QStringLiteral("WHERE rowid > ?"), m_rowId);
}

bool TDbTable::gotoRowId(qint64 rowId) {
    std::lock_guard lock(m_db.mutex());
    return fetch(QStringLiteral("WHERE rowid = ?"), rowId);
}

bool TDbTable::locate(const QString& column, const QVariant& value) {
    std::lock_guard lock(m_db.mutex());
    const QString name = columnKey(column);
    if (name.isEmpty()) {
        m_error = QStringLiteral("no such column: %1").arg(column);
        m_eof = true;
        return false;
    }
    if (value.isNull())
        return fetch(QStringLiteral("WHERE %1 IS NULL AND ? IS NULL").arg(quoted(name)), QVariant(QString()));
    return fetch(QStringLiteral("WHERE %1 = ?").arg(quoted(name)), value);
}

qint64 TDbTable::recordCount() {
    TSqlQuery q(m_db, QStringLiteral("SELECT count(*) FROM %1").arg(quoted(m_table)));
    if (q.next())
        return q.value(0).toLongLong();
    m_error = q.errorText();
    m_errorCode = q.errorCode();
    return -1;
}

QVariant TDbTable::value(const QString& column) const {
    const QString name = columnKey(column);
    if (m_state != State::Browse) {
        auto it = m_changes.find(name);
        if (it != m_changes.end())
            return it.value();
        if (m_state == State::Insert)
            return m_defaults.value(name);
    }
    if (m_rowStale && !name.isEmpty() && name == m_rowIdColumn)
        return m_rowId;
    return row().value(name);
}

bool TDbTable::asBool(const QString& column, bool defaultValue) const {
    return VariantToBool(value(column), defaultValue);
}

TDateTime TDbTable::asDateTime(const QString& column) const {
    return VariantToDateTime(value(column));
}

void TDbTable::edit() {
    if (m_state == State::Browse && !m_eof) {
        m_state = State::Edit;
        m_changes.clear();
    }
}

void TDbTable::append() {
    m_state = State::Insert;
    m_changes.clear();
}

void TDbTable::setValue(const QString& column, const QVariant& value) {
    const QString name = columnKey(column);
    if (!name.isEmpty())
        m_changes.insert(name, value);
}

void TDbTable::setDateTime(const QString& column, TDateTime value) {
    setValue(column, DateTimeToDbText(value));
}

void TDbTable::clearValue(const QString& column) {
    setValue(column, QVariant());
}

QString TDbTable::statementText(bool insert) const {
    QStringList names;
    for (const QString& column : std::as_const(m_columns))
        if (m_changes.contains(column))
            names.append(m_quoted.value(column));
    if (insert) {
        if (names.isEmpty())
            return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_table));
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i) marks.append(QStringLiteral("?"));
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quoted(m_table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
    for (QString& name : names) name += QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(m_table), names.join(QLatin1Char(',')));
}

bool TDbTable::post() {
    std::lock_guard lock(m_db.mutex());
    if (m_state == State::Browse)
        return true;
    const bool insert = m_state == State::Insert;
    if (insert) {
        // Boolean columns get 0/1 rather than the text an old SQLite
        // stores for the keywords of their declared default.
        for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it)
            if (!m_changes.contains(it.key()))
                m_changes.insert(it.key(), it.value());
    }
    // In column order, so the same kind of change gives the same statement
    // text, which is built once and reuses its prepared statement.
    QVarLengthArray<const QVariant*, 32> values;
    QByteArray kind(1, insert ? 'I' : 'U');
    kind.reserve(1 + 2 * m_columns.size());
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const auto it = m_changes.constFind(m_columns.at(i));
        if (it == m_changes.cend())
            continue;
        kind.append(char(i & 0xff)).append(char(i >> 8));
        values.append(&it.value());
    }
    if (!insert && values.isEmpty()) {
        m_state = State::Browse;
        return true;
    }
    auto text = m_statementTexts.constFind(kind);
    if (text == m_statementTexts.cend())
        text = m_statementTexts.insert(kind, statementText(insert));
    qint64 newId = m_rowId;
    {
        TSqlQuery q(m_db, *text);
        for (qsizetype i = 0; i < values.size(); ++i) q.bind(int(i + 1), *values.at(i));
        if (!insert)
            q.bind(int(values.size() + 1), m_rowId);
        if (!q.exec()) {
            m_error = q.errorText();
            return false;
        }
        if (insert)
            newId = m_db.lastInsertId();
    }
    m_state = State::Browse;
    m_changes.clear();
    m_rowId = newId;
    m_eof = false;
    m_row.clear();
    m_rowStale = true;
    return true;
}

void TDbTable::cancel() {
    m_state = State::Browse;
    m_changes.clear();
}

bool TDbTable::remove() {
    std::lock_guard lock(m_db.mutex());
    if (m_eof)
        return false;
    const qint64 id = m_rowId;
    {
        TSqlQuery q(m_db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(m_table)));
        q.bind(1, id);
        if (!q.exec()) {
            m_error = q.errorText();
            return false;
        }
    }
    fetch(QStringLiteral("WHERE rowid > ?"), id);
    return true;
}
