/*
 * Builds a logbook whose chosen table breaks only at its end. It creates the database, writes 60
 * long rows into the table and reads SQLite's page size, then closes the connection. After that it
 * overwrites the file's last page with filler bytes.
 */
#include "tests/common/DamagedLogbook.h"

#include <QDir>
#include <QFile>

#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"

namespace {

// tbSteuerer names its rows in Name; every other table name, known or not, gets Bezeichnung.
const char* nameColumnOf(const QString& table) {
    return table == QLatin1String("tbSteuerer") ? "Name" : "Bezeichnung";
}

}  // namespace

bool MakeLogbookWithDamagedTable(const QString& folder, const QString& table, QString* why) {
    const QString file = QDir(folder).filePath(QString::fromLatin1(TVantreloDBManager::kDatabaseFileName));
    qint64 pageSize = 0;
    {
        TVantreloDBManager created(folder);
        if (!created.HasConnection()) {
            *why = QStringLiteral("no logbook");
            return false;
        }
        TSqlDatabase& db = created.Connection();
        // Rows of about 1 KB: the table spreads over a few dozen pages, and
        // the ones written last lie at the end of the file.
        for (int i = 0; i < 60; ++i) {
            TSqlQuery q(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, nameColumnOf(table)));
            // Row 7 becomes "Eintrag 007 " followed by 1000 x's; the number is zero-padded to
            // three digits.
            q.bind(1, QStringLiteral("Eintrag %1 ").arg(i, 3, 10, QLatin1Char('0')) + QString(1000, QLatin1Char('x')));
            if (!q.exec()) {
                *why = q.errorText();
                return false;
            }
        }
        TSqlQuery size(db, QStringLiteral("PRAGMA page_size"));
        pageSize = size.next() ? size.value(0).toLongLong() : 0;
    }
    QFile f(file);
    // At least four pages are required, so the last page is never the first page, which holds the
    // file header.
    if (pageSize <= 0 || !f.open(QIODevice::ReadWrite) || f.size() < 4 * pageSize) {
        *why = QStringLiteral("logbook file not as expected");
        return false;
    }
    // A short write or failed flush counts as failure, so a true result means the whole last page
    // was replaced.
    if (!f.seek(f.size() - pageSize) || f.write(QByteArray(int(pageSize), char(0xA5))) != pageSize || !f.flush()) {
        *why = f.errorString();
        return false;
    }
    return true;
}
