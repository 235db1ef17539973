#pragma once
// A thin layer over SQLCipher's sqlite3 API: one connection, prepared
// statements with bound values, and typed reads. Every statement of the
// program goes through TSqlQuery, so values are always bound and never
// pasted into statement texts.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <mutex>

#include "core/ConnectionMutex.h"
#include "core/DateTimeLib.h"

struct sqlite3;
struct sqlite3_stmt;

class TSqlDatabase {
public:
    TSqlDatabase() = default;
    ~TSqlDatabase();
    TSqlDatabase(const TSqlDatabase&) = delete;
    TSqlDatabase& operator=(const TSqlDatabase&) = delete;

    // Opens (and creates) the file. With a key the file is keyed with
    // SQLCipher's default cipher; the key is checked by reading the schema.
    bool open(const QString& path, const QByteArray& key = {}, bool create = true);
    // Opens an existing file for reading only (keyed with key when given):
    // a connection that can never change the file.
    bool openForReading(const QString& path, const QByteArray& key = {});
    void close();
    bool isOpen() const { return fDb != nullptr; }
    QString fileName() const { return fPath; }

    // Runs one or more statements without parameters (schema texts only).
    bool exec(const QString& sql);
    qint64 lastInsertId() const;
    int changes() const;

    // The SQLite result code and text of the last failure.
    int errorCode() const { return fErrorCode; }
    QString errorText() const { return fErrorText; }

    // A statement that meets a lock of another connection waits up to ms
    // for it (none by default: it fails at once), or until *cancelled.
    void setBusyTimeout(int ms, const std::atomic<bool>* cancelled = nullptr);
    // Seam: called on the waiting thread whenever a statement begins to
    // wait for another connection's lock.
    static void SetBusyWaitObserver(std::function<void()> observer);
    // Makes the statement running now on another thread stop soon with
    // SQLITE_INTERRUPT. The caller keeps the connection open meanwhile.
    void interrupt();

    bool beginTransaction();
    bool commit();
    bool rollback();

    // One thread at a time works on the connection: a worker and the main
    // thread never interleave statements, and an insert's id stays its own.
    TConnectionMutex& mutex() { return fMutex; }
    sqlite3* handle() const { return fDb; }

    // True when the file starts with the plain SQLite header.
    static bool isPlainSqliteFile(const QString& path);
    // Keeps a database file for its owner alone: a missing one is made
    // empty with mode 0600 (SQLite would make it readable by everyone),
    // an existing one, and any journal beside it, loses the rights of
    // group and others where its owner may change them. SQLite gives a
    // journal it makes the mode of its database. False, with the reason,
    // when a missing file could not be made.
    static bool restrictToOwner(const QString& path, QString* error = nullptr);

private:
    friend class TSqlQuery;
    void setError(int code);
    void setError(int code, const QString& text);
    bool openWith(const QString& path, const QByteArray& key, int flags);
    static int busyHandler(void* self, int count);

    // Prepared statements kept for reuse, by their text: the import and the
    // export run the same few statements thousands of times.
    sqlite3_stmt* takeCachedStatement(const QString& sql);
    void returnStatement(const QString& sql, sqlite3_stmt* stmt);
    void clearStatementCache();

    sqlite3* fDb = nullptr;
    QHash<QString, sqlite3_stmt*> fStatementCache;
    QString fPath;
    int fErrorCode = 0;
    QString fErrorText;
    int fBusyTimeoutMs = 0;
    const std::atomic<bool>* fBusyCancelled = nullptr;
    mutable TConnectionMutex fMutex;
};

// A text matched literally by LIKE ... ESCAPE '\': "\", "%" and "_" are
// escaped, so a name never turns into a pattern.
QString SqlLikeEscape(const QString& text);

// A Boolean read from a column: 0/1, and the texts 'false'/'true' that an
// old SQLite stores for the keywords of a column default.
bool VariantToBool(const QVariant& v, bool defaultValue = false);
// A timestamp read from a column (stored text form, or a number of days).
TDateTime VariantToDateTime(const QVariant& v, TDateTime defaultValue = 0);

class TSqlQuery {
public:
    // Prepares the statement and holds the connection until destroyed.
    TSqlQuery(TSqlDatabase& db, const QString& sql);
    ~TSqlQuery();
    TSqlQuery(const TSqlQuery&) = delete;
    TSqlQuery& operator=(const TSqlQuery&) = delete;

    bool isValid() const { return fStmt != nullptr; }

    // Positions are 1-based; names include their prefix (":name").
    void bind(int pos, const QVariant& value);
    void bind(const char* name, const QVariant& value);
    void bindDateTime(int pos, TDateTime value);
    void bindDateTime(const char* name, TDateTime value);
    // Typed, without a QVariant on the way: the file import binds every
    // column of thousands of rows. A text is bound as UTF-8, also when empty
    // (never as NULL); a blob is copied.
    void bindText(int pos, QStringView text);
    void bindText(const char* name, QStringView text);
    void bindInt(int pos, qint64 value);
    void bindInt(const char* name, qint64 value);
    void bindBlob(int pos, const QByteArray& bytes);
    void bindNull(int pos);
    // As bindText and bindBlob, but the bytes are not copied: they must stay
    // as they are until the query has run (the caller keeps them).
    void bindTextInPlace(int pos, const QByteArray& utf8);
    void bindTextInPlace(const char* name, const QByteArray& utf8);
    void bindBlobInPlace(int pos, const QByteArray& bytes);

    // Runs a statement that returns no rows; false on failure.
    bool exec();
    // Steps to the next row; false at the end or on failure (see ok()).
    bool next();
    // Resets the statement for another run with new bindings.
    void reset();
    // Stops the statement (next() false, not ok()) once it has done about
    // this much of SQLite's work, counted in virtual-machine steps: work of
    // the same size stops at the same point on every machine.
    void setStepLimit(int steps);
    bool stepLimitReached() const { return fStepLimitReached; }
    bool ok() const { return fOk; }
    QString errorText() const { return fError; }
    int errorCode() const { return fErrorCode; }

    int columnCount() const;
    QString columnName(int index) const;
    // Column values of the current row; names compare without case.
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    // The UTF-8 text of a column of the current row without a copy, for
    // reading many rows fast; valid until the next step. Empty for NULL.
    QByteArrayView textBytes(int index) const;
    int indexOf(const QString& name) const;

private:
    static int progress(void* self);
    void fail();
    // The position of a named value; 0 (and the query failed) when the
    // statement has none of that name.
    int position(const char* name);
    void check(int rc);
    TSqlDatabase& fDb;
    std::unique_lock<TConnectionMutex> fLock;
    QString fSql;
    sqlite3_stmt* fStmt = nullptr;
    bool fOk = true;
    bool fDone = false;
    int fErrorCode = 0;
    QString fError;
    int fStepsLeft = 0;
    bool fHasStepLimit = false;
    bool fStepLimitReached = false;
};
