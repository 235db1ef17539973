/*
 * Reads and writes a logbook file straight through the sqlite3 C API, as the floor the benchmarks
 * are measured against. The constructor opens the file read-write, applies a key only when one is
 * given, and makes sqlite read the schema at once. ReadAll prepares, binds, steps and fetches
 * every column, and Exec runs statements that return no rows. Every failure ends the run through
 * BenchFail.
 */
#include "bench/RawSqlite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/BenchSupport.h"

TRawSqlite::TRawSqlite(const QString& path, const QByteArray& key) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &fDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        BenchFail(QStringLiteral("raw open: ") + QString::fromUtf8(sqlite3_errmsg(fDb)));
    if (!key.isEmpty() && sqlite3_key(fDb, key.constData(), int(key.size())) != SQLITE_OK)
        BenchFail(QStringLiteral("raw key: ") + QString::fromUtf8(sqlite3_errmsg(fDb)));
    // Opening is lazy: the schema is read (and a key checked) here, as the program does.
    ReadAll(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

TRawSqlite::~TRawSqlite() {
    sqlite3_close_v2(fDb);
}

void TRawSqlite::Exec(const QString& sql) {
    char* message = nullptr;
    if (sqlite3_exec(fDb, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
        BenchFail(QStringLiteral("raw exec: ") + QString::fromUtf8(message ? message : "?"));
}

int TRawSqlite::ReadAll(const QString& sql, const QVariantList& values) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(fDb, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        BenchFail(QStringLiteral("raw prepare: ") + QString::fromUtf8(sqlite3_errmsg(fDb)));
    // Parameters are numbered from 1. QString values are bound as UTF-8 text and every other
    // variant as a 64-bit integer, so dates must arrive already as text.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        if (v.typeId() == QMetaType::QString) {
            const QByteArray utf8 = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        }
    }
    int rows = 0;
    qint64 checksum = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++rows;
        // Fetching each column and adding its null flag and byte count to a checksum, kept by
        // DoNotOptimize, keeps these reads from being optimised away.
        for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_BLOB)
                checksum += static_cast<const char*>(sqlite3_column_blob(stmt, c)) != nullptr;
            else
                checksum += sqlite3_column_text(stmt, c) != nullptr;
            checksum += sqlite3_column_bytes(stmt, c);
        }
    }
    // The loop also stops on an error, so any result other than SQLITE_DONE fails the run.
    if (rc != SQLITE_DONE)
        BenchFail(QStringLiteral("raw step: ") + QString::fromUtf8(sqlite3_errmsg(fDb)));
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(checksum);
    return rows;
}
