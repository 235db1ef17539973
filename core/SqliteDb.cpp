#include "SqliteDb.h"

#include <sqlite3.h>

#include <QFile>

TSqlDatabase::~TSqlDatabase() {
    close();
}

bool TSqlDatabase::open(const QString& path, const QByteArray& key, bool create) {
    std::lock_guard lock(m_mutex);
    close();
    m_path = path;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        setError(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
        sqlite3_close(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 0);
    if (!key.isEmpty()) {
        rc = sqlite3_key(db, key.constData(), int(key.size()));
        if (rc != SQLITE_OK) {
            setError(rc, QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_close(db);
            return false;
        }
    }
    // Opening is lazy in SQLite: reading the schema is what finds a file
    // that is not a database, is damaged, or is keyed differently.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        setError(rc, QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    m_errorCode = 0;
    m_errorText.clear();
    return true;
}

void TSqlDatabase::close() {
    std::lock_guard lock(m_mutex);
    clearStatementCache();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool TSqlDatabase::exec(const QString& sql) {
    std::lock_guard lock(m_mutex);
    if (!m_db) {
        setError(SQLITE_MISUSE, QStringLiteral("database not open"));
        return false;
    }
    char* msg = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        setError(rc, QString::fromUtf8(msg ? msg : sqlite3_errstr(rc)));
        sqlite3_free(msg);
        return false;
    }
    return true;
}

sqlite3_stmt* TSqlDatabase::takeCachedStatement(const QString& sql) {
    auto it = m_statementCache.find(sql);
    if (it == m_statementCache.end())
        return nullptr;
    sqlite3_stmt* stmt = it.value();
    m_statementCache.erase(it);
    return stmt;
}

void TSqlDatabase::returnStatement(const QString& sql, sqlite3_stmt* stmt) {
    constexpr int kMaxCachedStatements = 64;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!m_db || m_statementCache.contains(sql) || m_statementCache.size() >= kMaxCachedStatements) {
        sqlite3_finalize(stmt);
        return;
    }
    m_statementCache.insert(sql, stmt);
}

void TSqlDatabase::clearStatementCache() {
    for (sqlite3_stmt* stmt : std::as_const(m_statementCache)) sqlite3_finalize(stmt);
    m_statementCache.clear();
}

qint64 TSqlDatabase::lastInsertId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : -1;
}
int TSqlDatabase::changes() const {
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool TSqlDatabase::beginTransaction() {
    return exec(QStringLiteral("BEGIN"));
}
bool TSqlDatabase::commit() {
    return exec(QStringLiteral("COMMIT"));
}
bool TSqlDatabase::rollback() {
    return exec(QStringLiteral("ROLLBACK"));
}

bool TSqlDatabase::isPlainSqliteFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

void TSqlDatabase::setError(int code) {
    setError(code, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code)));
}

void TSqlDatabase::setError(int code, const QString& text) {
    m_errorCode = code & 0xff;
    m_errorText = text.isEmpty() ? QString::fromUtf8(sqlite3_errstr(code)) : text;
}

QString SqlLikeEscape(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            result += QLatin1Char('\\');
        result += c;
    }
    return result;
}

bool VariantToBool(const QVariant& v, bool defaultValue) {
    if (v.isNull() || !v.isValid())
        return defaultValue;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s.isEmpty())
            return false;
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        return ok ? n != 0 : defaultValue;
    }
    return v.toLongLong() != 0;
}

TDateTime VariantToDateTime(const QVariant& v, TDateTime defaultValue) {
    if (v.isNull() || !v.isValid())
        return defaultValue;
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        TDateTime result = 0;
        return DbTextToDateTime(v.toString(), result) ? result : defaultValue;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : defaultValue;
}

TSqlQuery::TSqlQuery(TSqlDatabase& db, const QString& sql) : m_db(db), m_lock(db.mutex()) {
    if (!db.m_db) {
        m_ok = false;
        m_errorCode = SQLITE_MISUSE;
        m_error = QStringLiteral("database not open");
        return;
    }
    m_sql = sql;
    m_stmt = db.takeCachedStatement(sql);
    if (m_stmt)
        return;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db.m_db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
        fail();
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

TSqlQuery::~TSqlQuery() {
    if (m_stmt)
        m_db.returnStatement(m_sql, m_stmt);
}

void TSqlQuery::fail() {
    m_ok = false;
    m_errorCode = sqlite3_errcode(m_db.m_db) & 0xff;
    m_error = QString::fromUtf8(sqlite3_errmsg(m_db.m_db));
    m_db.setError(m_errorCode, m_error);
}

void TSqlQuery::bind(int pos, const QVariant& value) {
    if (!m_stmt)
        return;
    int rc = SQLITE_OK;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(m_stmt, pos);
    } else {
        switch (value.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(m_stmt, pos, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Short:
                rc = sqlite3_bind_int64(m_stmt, pos, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, pos, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc =
                    sqlite3_bind_blob64(m_stmt, pos, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime:
                rc = sqlite3_bind_text(m_stmt, pos,
                                       DateTimeToDbText(DateTimeFromQt(value.toDateTime())).toUtf8().constData(), -1,
                                       SQLITE_TRANSIENT);
                break;
            case QMetaType::QDate:
                rc = sqlite3_bind_text(m_stmt, pos, DateToDbText(value.toDate()).toUtf8().constData(), -1,
                                       SQLITE_TRANSIENT);
                break;
            default: {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text64(m_stmt, pos, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
            }
        }
    }
    if (rc != SQLITE_OK)
        fail();
}

void TSqlQuery::bind(const char* name, const QVariant& value) {
    if (!m_stmt)
        return;
    const int pos = sqlite3_bind_parameter_index(m_stmt, name);
    if (pos == 0) {
        m_ok = false;
        m_error = QStringLiteral("unknown parameter %1").arg(QString::fromLatin1(name));
        return;
    }
    bind(pos, value);
}

void TSqlQuery::bindDateTime(int pos, TDateTime value) {
    bind(pos, DateTimeToDbText(value));
}
void TSqlQuery::bindDateTime(const char* name, TDateTime value) {
    bind(name, DateTimeToDbText(value));
}

bool TSqlQuery::exec() {
    if (!m_stmt || !m_ok)
        return false;
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    m_done = true;
    if (rc != SQLITE_DONE) {
        fail();
        return false;
    }
    return true;
}

bool TSqlQuery::next() {
    if (!m_stmt || !m_ok || m_done)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_done = true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

void TSqlQuery::reset() {
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_done = false;
    m_ok = true;
}

int TSqlQuery::columnCount() const {
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString TSqlQuery::columnName(int index) const {
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, index)) : QString();
}

int TSqlQuery::indexOf(const QString& name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TSqlQuery::value(int index) const {
    if (!m_stmt || index < 0 || index >= columnCount())
        return {};
    switch (sqlite3_column_type(m_stmt, index)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_stmt, index)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, index));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index)),
                                              sqlite3_column_bytes(m_stmt, index)));
        case SQLITE_BLOB: {
            const void* data = sqlite3_column_blob(m_stmt, index);
            return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, index)));
        }
        default:
            return QVariant();
    }
}

QVariant TSqlQuery::value(const QString& name) const {
    return value(indexOf(name));
}
