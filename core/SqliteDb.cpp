/*
 * Wraps one SQLite connection (TSqlDatabase) and the statements run on it (TSqlQuery). openWith
 * opens, keys and tests the file before the handle is kept, and records any failure in fErrorCode
 * and fErrorText as a primary result code. A TSqlQuery locks the connection's mutex for its whole
 * life, takes a cached prepared statement of the same text or prepares one, binds values, steps
 * and reads columns, and returns the statement to the cache when destroyed. A statement that meets
 * another connection's lock waits in growing steps in busyHandler, up to the set timeout or until
 * cancelled, and the first wait is reported to one observer shared by every connection.
 */
#include "core/SqliteDb.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iterator>
#include <thread>

namespace {
// Guards gBusyObserver, which busy handlers call on their own threads while SetBusyWaitObserver
// may replace it; the observer runs with this mutex held, so it must not call SetBusyWaitObserver
// itself.
std::mutex gBusyObserverMutex;
std::function<void()> gBusyObserver;
// Work between two looks at a query's step limit.
constexpr int kStepsPerLook = 1000;
}  // namespace

#include "core/FileWriting.h"

// close finalizes the cached statements before the handle goes.
TSqlDatabase::~TSqlDatabase() {
    close();
}

// FULLMUTEX makes SQLite serialize use of the handle as well; create adds CREATE so a missing file
// is made instead of failing.
bool TSqlDatabase::open(const QString& path, const QByteArray& key, bool create) {
    return openWith(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0));
}

bool TSqlDatabase::openForReading(const QString& path, const QByteArray& key) {
    return openWith(path, key, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX);
}

// Any earlier connection is closed first, and fPath takes the new path even when this open fails.
bool TSqlDatabase::openWith(const QString& path, const QByteArray& key, int flags) {
    std::lock_guard lock(fMutex);
    close();
    fPath = path;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    // SQLite can hand back a handle on failure, which carries the message; sqlite3_close of a null
    // handle does nothing.
    if (rc != SQLITE_OK) {
        setError(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
        sqlite3_close(db);
        return false;
    }
    // Only primary codes are reported, so callers compare against SQLITE_BUSY, SQLITE_FULL and the
    // like directly.
    sqlite3_extended_result_codes(db, 0);
    // An empty key leaves the file unkeyed.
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
    // fDb is set only after every check passes, so a failed open leaves isOpen() false.
    fDb = db;
    fErrorCode = 0;
    fErrorText.clear();
    // A timeout set before opening takes effect here; setBusyTimeout installs or removes the
    // handler on a connection already open.
    if (fBusyTimeoutMs > 0)
        sqlite3_busy_handler(fDb, &TSqlDatabase::busyHandler, this);
    return true;
}

// A ms of 0 or less removes the handler, so a lock fails at once with SQLITE_BUSY. The cancel flag
// is read on each retry, so it must outlive any wait.
void TSqlDatabase::setBusyTimeout(int ms, const std::atomic<bool>* cancelled) {
    std::lock_guard lock(fMutex);
    fBusyTimeoutMs = ms;
    fBusyCancelled = cancelled;
    if (fDb)
        sqlite3_busy_handler(fDb, ms > 0 ? &TSqlDatabase::busyHandler : nullptr, this);
}

void TSqlDatabase::SetBusyWaitObserver(std::function<void()> observer) {
    std::lock_guard lock(gBusyObserverMutex);
    gBusyObserver = std::move(observer);
}

// Waits in short steps, as SQLite's own timeout does, counting the time
// waited; the first call of a wait tells the observer.
int TSqlDatabase::busyHandler(void* self, int count) {
    // count is how many times this wait has already retried; a return of 0 makes the statement
    // fail with SQLITE_BUSY, 1 makes SQLite try the lock again.
    auto* db = static_cast<TSqlDatabase*>(self);
    if (count == 0) {
        std::lock_guard lock(gBusyObserverMutex);
        if (gBusyObserver)
            gBusyObserver();
    }
    if (db->fBusyCancelled && db->fBusyCancelled->load())
        return 0;
    // The time already slept is summed from the delays of earlier retries. For count 3: waited =
    // 1+2+5 = 8, next delay = 10. Past the table every retry adds 100, so count 14 gives 328 +
    // 2*100 = 428.
    static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kSteps = int(std::size(kDelays));
    int waited = 0;
    for (int i = 0; i < std::min(count, kSteps); ++i) waited += kDelays[i];
    if (count > kSteps)
        waited += (count - kSteps) * kDelays[kSteps - 1];
    const int delay = kDelays[std::min(count, kSteps - 1)];
    // The wait gives up before it would pass the timeout: with 30 ms, count 4 has waited 18 and
    // the next delay of 15 would make 33, so it stops.
    if (waited + delay > db->fBusyTimeoutMs)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return 1;
}

// No lock is taken: the statement to stop holds the connection's mutex through its TSqlQuery, so
// locking here would wait for the very statement it should end.
void TSqlDatabase::interrupt() {
    if (fDb)
        sqlite3_interrupt(fDb);
}

// sqlite3_close_v2 frees the handle only once every statement still prepared on it, such as one
// held by a live TSqlQuery, is finalized.
void TSqlDatabase::close() {
    std::lock_guard lock(fMutex);
    clearStatementCache();
    if (fDb) {
        sqlite3_close_v2(fDb);
        fDb = nullptr;
    }
}

// sqlite3_exec runs every statement of the text in turn; its message is allocated by SQLite and
// freed here, with the code's generic text when none was given.
bool TSqlDatabase::exec(const QString& sql) {
    std::lock_guard lock(fMutex);
    if (!fDb) {
        setError(SQLITE_MISUSE, QStringLiteral("database not open"));
        return false;
    }
    char* msg = nullptr;
    const int rc = sqlite3_exec(fDb, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        setError(rc, QString::fromUtf8(msg ? msg : sqlite3_errstr(rc)));
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// The statement leaves the cache while in use, so two live queries of the same text never share
// one: the second finds none and prepares its own. Called only from TSqlQuery, which holds the
// connection lock.
sqlite3_stmt* TSqlDatabase::takeCachedStatement(const QString& sql) {
    auto it = fStatementCache.find(sql);
    if (it == fStatementCache.end())
        return nullptr;
    sqlite3_stmt* stmt = it.value();
    fStatementCache.erase(it);
    return stmt;
}

// Reset and cleared before caching so the next user starts with no bindings. It is finalized
// instead when the connection is closed, the same text is already cached (two equal queries at
// once), or 64 are held.
void TSqlDatabase::returnStatement(const QString& sql, sqlite3_stmt* stmt) {
    constexpr int kMaxCachedStatements = 64;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!fDb || fStatementCache.contains(sql) || fStatementCache.size() >= kMaxCachedStatements) {
        sqlite3_finalize(stmt);
        return;
    }
    fStatementCache.insert(sql, stmt);
}

void TSqlDatabase::clearStatementCache() {
    for (sqlite3_stmt* stmt : std::as_const(fStatementCache)) sqlite3_finalize(stmt);
    fStatementCache.clear();
}

// -1 tells a closed connection; changes gives 0 then.
qint64 TSqlDatabase::lastInsertId() const {
    std::lock_guard lock(fMutex);
    return fDb ? sqlite3_last_insert_rowid(fDb) : -1;
}
int TSqlDatabase::changes() const {
    std::lock_guard lock(fMutex);
    return fDb ? sqlite3_changes(fDb) : 0;
}

// Plain statements through exec, so a failure sets errorCode and errorText like any other.
bool TSqlDatabase::beginTransaction() {
    return exec(QStringLiteral("BEGIN"));
}
bool TSqlDatabase::commit() {
    return exec(QStringLiteral("COMMIT"));
}
bool TSqlDatabase::rollback() {
    return exec(QStringLiteral("ROLLBACK"));
}

// A file that cannot be opened, or is shorter than 16 bytes, gives false.
bool TSqlDatabase::isPlainSqliteFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// O_EXCL makes the call fail with EEXIST when any file is already there, which is accepted; only
// other failures are reported.
bool TSqlDatabase::restrictToOwner(const QString& path, QString* error) {
    const QByteArray native = QFile::encodeName(path);
    // Made here, before SQLite opens it, so it is never readable by others,
    // not even empty for a moment. A link in its place is not followed.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Skipped are names that are missing, not regular files, or already closed to group and
    // others; chmod keeps the owner bits only, so 0644 becomes 0600. A refused chmod is not
    // reported.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const QByteArray name = native + suffix;
        struct stat st {};
        if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
            continue;
        // A file of another owner keeps its mode: it is still read as before.
        ::chmod(name.constData(), st.st_mode & S_IRWXU);
    }
    return true;
}

// The connection's message when open, else SQLite's generic text for the code.
void TSqlDatabase::setError(int code) {
    setError(code, fDb ? QString::fromUtf8(sqlite3_errmsg(fDb)) : QString::fromUtf8(sqlite3_errstr(code)));
}

void TSqlDatabase::setError(int code, const QString& text) {
    // Extended codes are cut to their primary code: SQLITE_IOERR_READ (266) is stored as 10,
    // SQLITE_IOERR.
    fErrorCode = code & 0xff;
    // SQLite's own words are English and say "database or disk": a full
    // disk is told as the system tells it, in the user's language.
    if (fErrorCode == SQLITE_FULL)
        fErrorText = SystemErrorText(ENOSPC);
    else
        fErrorText = text.isEmpty() ? QString::fromUtf8(sqlite3_errstr(code)) : text;
}

// "50%_a\b" becomes "50\%\_a\\b".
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

// Texts are trimmed and compared without case: " TRUE" is true, "" and "false" are false, "2" is
// true, and a text that is no number, such as "yes", gives defaultValue. Other types go through
// toLongLong.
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

// A text that DbTextToDateTime cannot parse, or a value with no number, gives defaultValue.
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

// fLock is taken in the initializer list, so the connection is held for the query's life even when
// it is not open. After a failed prepare fStmt is null, and every bind, exec and next does
// nothing.
TSqlQuery::TSqlQuery(TSqlDatabase& db, const QString& sql) : fDb(db), fLock(db.mutex()) {
    if (!db.fDb) {
        fOk = false;
        fErrorCode = SQLITE_MISUSE;
        fError = QStringLiteral("database not open");
        return;
    }
    fSql = sql;
    fStmt = db.takeCachedStatement(sql);
    if (fStmt)
        return;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db.fDb, text.constData(), int(text.size()), &fStmt, nullptr) != SQLITE_OK) {
        fail();
        sqlite3_finalize(fStmt);
        fStmt = nullptr;
    }
}

// fLock is a member and is released only after this body, so clearing the progress handler and
// caching the statement still run under the connection lock.
TSqlQuery::~TSqlQuery() {
    if (fHasStepLimit)
        sqlite3_progress_handler(fDb.fDb, 0, nullptr, nullptr);
    if (fStmt)
        fDb.returnStatement(fSql, fStmt);
}

// A limit of 0 or less counts as 1, which stops at the first look. The handler belongs to the
// connection and points at this query until the destructor removes it.
void TSqlQuery::setStepLimit(int steps) {
    if (!fStmt)
        return;
    fStepsLeft = std::max(steps, 1);
    fHasStepLimit = true;
    sqlite3_progress_handler(fDb.fDb, kStepsPerLook, &TSqlQuery::progress, this);
}

// SQLite calls this every 1000 steps. With a limit of 2500: 1500 left, then 500, then -500, so the
// statement stops at the third look, about 3000 steps. The nonzero return makes sqlite3_step fail
// with SQLITE_INTERRUPT, which next records through fail.
int TSqlQuery::progress(void* self) {
    auto* q = static_cast<TSqlQuery*>(self);
    q->fStepsLeft -= kStepsPerLook;
    if (q->fStepsLeft > 0)
        return 0;
    q->fStepLimitReached = true;
    return 1;
}

// The connection gets the same code and text, so TSqlDatabase::errorText and this query agree,
// including the system's wording for a full disk.
void TSqlQuery::fail() {
    fOk = false;
    fErrorCode = sqlite3_errcode(fDb.fDb) & 0xff;
    fDb.setError(fErrorCode, QString::fromUtf8(sqlite3_errmsg(fDb.fDb)));
    fError = fDb.errorText();
}

void TSqlQuery::bind(int pos, const QVariant& value) {
    if (!fStmt)
        return;
    int rc = SQLITE_OK;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(fStmt, pos);
    } else {
        switch (value.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(fStmt, pos, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Short:
                rc = sqlite3_bind_int64(fStmt, pos, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(fStmt, pos, value.toDouble());
                break;
            // Bound as a blob, so a QByteArray is never read back as text.
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob64(fStmt, pos, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            // The converted text is a temporary; SQLITE_TRANSIENT makes SQLite copy it before the
            // temporary ends.
            case QMetaType::QDateTime:
                rc = sqlite3_bind_text(fStmt, pos,
                                       DateTimeToDbText(DateTimeFromQt(value.toDateTime())).toUtf8().constData(), -1,
                                       SQLITE_TRANSIENT);
                break;
            case QMetaType::QDate:
                rc = sqlite3_bind_text(fStmt, pos, DateToDbText(value.toDate()).toUtf8().constData(), -1,
                                       SQLITE_TRANSIENT);
                break;
            // Any other type is bound as its toString text.
            default: {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text64(fStmt, pos, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
            }
        }
    }
    // A failed bind sets fOk false, so exec and next then return false without stepping.
    if (rc != SQLITE_OK)
        fail();
}

// An unknown name fails the query but leaves errorCode and the connection's error as they were.
int TSqlQuery::position(const char* name) {
    if (!fStmt)
        return 0;
    const int pos = sqlite3_bind_parameter_index(fStmt, name);
    if (pos == 0) {
        fOk = false;
        fError = QStringLiteral("unknown parameter %1").arg(QString::fromLatin1(name));
    }
    return pos;
}

void TSqlQuery::check(int rc) {
    if (rc != SQLITE_OK)
        fail();
}

void TSqlQuery::bind(const char* name, const QVariant& value) {
    if (const int pos = position(name))
        bind(pos, value);
}

void TSqlQuery::bindDateTime(int pos, TDateTime value) {
    bindText(pos, DateTimeToDbText(value));
}
void TSqlQuery::bindDateTime(const char* name, TDateTime value) {
    if (const int pos = position(name))
        bindDateTime(pos, value);
}

void TSqlQuery::bindText(int pos, QStringView text) {
    if (!fStmt)
        return;
    const QByteArray utf8 = text.toUtf8();
    // An empty text is '' and not NULL: the pointer of an empty array may be null.
    check(sqlite3_bind_text64(fStmt, pos, utf8.isEmpty() ? "" : utf8.constData(), sqlite3_uint64(utf8.size()),
                              SQLITE_TRANSIENT, SQLITE_UTF8));
}
void TSqlQuery::bindText(const char* name, QStringView text) {
    if (const int pos = position(name))
        bindText(pos, text);
}

void TSqlQuery::bindInt(int pos, qint64 value) {
    if (fStmt)
        check(sqlite3_bind_int64(fStmt, pos, value));
}
void TSqlQuery::bindInt(const char* name, qint64 value) {
    if (const int pos = position(name))
        bindInt(pos, value);
}

void TSqlQuery::bindBlob(int pos, const QByteArray& bytes) {
    if (fStmt)
        check(sqlite3_bind_blob64(fStmt, pos, bytes.isEmpty() ? "" : bytes.constData(), sqlite3_uint64(bytes.size()),
                                  SQLITE_TRANSIENT));
}

// The "" literal for an empty array has static storage, so SQLITE_STATIC holds for it too.
void TSqlQuery::bindTextInPlace(int pos, const QByteArray& utf8) {
    if (fStmt)
        check(sqlite3_bind_text64(fStmt, pos, utf8.isEmpty() ? "" : utf8.constData(), sqlite3_uint64(utf8.size()),
                                  SQLITE_STATIC, SQLITE_UTF8));
}
void TSqlQuery::bindTextInPlace(const char* name, const QByteArray& utf8) {
    if (const int pos = position(name))
        bindTextInPlace(pos, utf8);
}

void TSqlQuery::bindBlobInPlace(int pos, const QByteArray& bytes) {
    if (fStmt)
        check(sqlite3_bind_blob64(fStmt, pos, bytes.isEmpty() ? "" : bytes.constData(), sqlite3_uint64(bytes.size()),
                                  SQLITE_STATIC));
}

void TSqlQuery::bindNull(int pos) {
    if (fStmt)
        check(sqlite3_bind_null(fStmt, pos));
}

// Steps through and discards any rows; fDone then keeps next() false until reset.
bool TSqlQuery::exec() {
    if (!fStmt || !fOk)
        return false;
    int rc;
    while ((rc = sqlite3_step(fStmt)) == SQLITE_ROW) {
    }
    fDone = true;
    if (rc != SQLITE_DONE) {
        fail();
        return false;
    }
    return true;
}

// Once the end or a failure is reached, every later call returns false without stepping.
bool TSqlQuery::next() {
    if (!fStmt || !fOk || fDone)
        return false;
    const int rc = sqlite3_step(fStmt);
    if (rc == SQLITE_ROW)
        return true;
    fDone = true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

// fOk is set again, so a query that failed can be bound and run afresh.
void TSqlQuery::reset() {
    if (!fStmt)
        return;
    sqlite3_reset(fStmt);
    sqlite3_clear_bindings(fStmt);
    fDone = false;
    fOk = true;
}

int TSqlQuery::columnCount() const {
    return fStmt ? sqlite3_column_count(fStmt) : 0;
}

QString TSqlQuery::columnName(int index) const {
    return fStmt ? QString::fromUtf8(sqlite3_column_name(fStmt, index)) : QString();
}

// Linear search; -1 when no column matches, for which value gives an invalid QVariant.
int TSqlQuery::indexOf(const QString& name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// SQL NULL and an index out of range both read as an invalid QVariant; integers always come back
// as qlonglong.
QVariant TSqlQuery::value(int index) const {
    if (!fStmt || index < 0 || index >= columnCount())
        return {};
    switch (sqlite3_column_type(fStmt, index)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(fStmt, index)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(fStmt, index));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(fStmt, index)),
                                              sqlite3_column_bytes(fStmt, index)));
        case SQLITE_BLOB: {
            const void* data = sqlite3_column_blob(fStmt, index);
            return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(fStmt, index)));
        }
        default:
            return QVariant();
    }
}

QVariant TSqlQuery::value(const QString& name) const {
    return value(indexOf(name));
}

// SQLite turns a number column into text for this call; the view ends with the next step, reset or
// destruction.
QByteArrayView TSqlQuery::textBytes(int index) const {
    if (!fStmt || index < 0 || index >= columnCount())
        return {};
    const unsigned char* text = sqlite3_column_text(fStmt, index);
    return text ? QByteArrayView(reinterpret_cast<const char*>(text), sqlite3_column_bytes(fStmt, index))
                : QByteArrayView();
}
