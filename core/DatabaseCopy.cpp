#include "core/DatabaseCopy.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <mutex>

#include "core/FileWriting.h"
#include "core/SqliteDb.h"

namespace {

// 4 MB of pages of 4 KB: a save that comes meanwhile waits for one piece
// at most, and a logbook of a club's years takes a few dozen pieces.
constexpr int kPagesPerStep = 1024;
// As long as the logbook's own connection waits for a save's lock.
constexpr int kBusyTimeoutMs = 10000;

std::mutex gStepsMutex;
int gPagesPerStep = 0;
std::function<void()> gAfterStep;

bool fail(QString* error, const QString& path, const QString& reason) {
    if (error)
        *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
    return false;
}

// SQLite's words for a result code; a full disk as the system says it, as
// the database layer tells it.
QString resultText(int code) {
    return code == SQLITE_FULL ? SystemErrorText(ENOSPC) : QString::fromUtf8(sqlite3_errstr(code));
}

// A step fails on the source when it is locked, damaged or no database;
// anything else lies in writing the copy.
bool failsOnSource(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

}  // namespace

void SetDatabaseCopySteps(int pagesPerStep, std::function<void()> afterStep) {
    std::lock_guard lock(gStepsMutex);
    gPagesPerStep = pagesPerStep;
    gAfterStep = std::move(afterStep);
}

bool CopyDatabaseOnline(const QString& source, const QString& target, const QByteArray& key, QString* error) {
    int pagesPerStep = kPagesPerStep;
    std::function<void()> afterStep;
    {
        std::lock_guard lock(gStepsMutex);
        if (gPagesPerStep > 0)
            pagesPerStep = gPagesPerStep;
        afterStep = gAfterStep;
    }
    TSqlDatabase from;
    from.setBusyTimeout(kBusyTimeoutMs);
    if (!from.openForReading(source, key))
        return fail(error, source, from.errorText());
    if (QString reason; !TSqlDatabase::restrictToOwner(target, &reason))
        return fail(error, target, reason);
    QString failedPath = target;
    QString reason;
    {
        TSqlDatabase to;
        if (!to.open(target, key, false)) {
            reason = to.errorText();
        } else if (sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main")) {
            int rc = SQLITE_OK;
            while ((rc = sqlite3_backup_step(backup, pagesPerStep)) == SQLITE_OK)
                if (afterStep)
                    afterStep();
            const int finished = sqlite3_backup_finish(backup);
            const int code = rc != SQLITE_DONE ? rc : finished;
            if (code != SQLITE_OK && code != SQLITE_DONE) {
                reason = resultText(code);
                if (failsOnSource(code))
                    failedPath = source;
            }
        } else {
            reason = QString::fromUtf8(sqlite3_errmsg(to.handle()));
        }
    }
    if (reason.isEmpty())
        return true;
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-journal"));
    return fail(error, failedPath, reason);
}

bool CheckDatabase(const QString& path, const QByteArray& key, QString* error) {
    TSqlDatabase db;
    if (!db.openForReading(path, key))
        return fail(error, path, db.errorText());
    // The first few findings say enough; a badly damaged file has thousands.
    constexpr int kFindingsTold = 3;
    QStringList findings;
    TSqlQuery check(db, QStringLiteral("PRAGMA integrity_check"));
    while (findings.size() < kFindingsTold && check.next())
        if (const QString line = check.value(0).toString(); line != QLatin1String("ok"))
            findings << line;
    if (!check.ok())
        return fail(error, path, check.errorText());
    if (!findings.isEmpty())
        return fail(error, path, findings.join(QStringLiteral("; ")));
    return true;
}
