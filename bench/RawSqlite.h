#pragma once
// The floor every benchmark is compared with: the sqlite3 C API doing the
// same reads or writes on the same file, without any layer of ours.

#include <QByteArray>
#include <QString>
#include <QVariantList>

struct sqlite3;

class TRawSqlite {
public:
    // Opens the file (with the key of a keyed file); aborts the run when it cannot.
    explicit TRawSqlite(const QString& path, const QByteArray& key = {});
    ~TRawSqlite();
    TRawSqlite(const TRawSqlite&) = delete;
    TRawSqlite& operator=(const TRawSqlite&) = delete;

    // Runs the statement with the texts and numbers bound in order, steps
    // through every row and reads every column; the number of rows.
    int ReadAll(const QString& sql, const QVariantList& values = {});
    void Exec(const QString& sql);
    sqlite3* Handle() const { return fDb; }

private:
    sqlite3* fDb = nullptr;
};
