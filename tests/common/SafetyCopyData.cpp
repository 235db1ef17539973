/*
 * Reads back what an installation folder holds and builds installations whose every stored item
 * carries a marker, so tests can compare two folders field by field. DataStateOf opens the logbook
 * database and the keyed settings database for reading in turn, counts rows and collects server
 * accounts, then reads four plain files as raw bytes. MakeMarkedInstallation writes each of those
 * same items with the marker, so two installations made with different markers differ in every
 * field DataStateOf reads. Counts stay -1 when the logbook database cannot be opened, which tells
 * a missing database from an empty one.
 */
#include "tests/common/SafetyCopyData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/FtpAccounts.h"
#include "core/Settings.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "tests/common/ClubBuilder.h"
#include "tests/common/TestSupport.h"

namespace {

// A file that cannot be opened gives empty bytes, so a missing file and an empty one read the
// same.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

void PrintTo(const TDataState& s, std::ostream* os) {
    *os << "{lines " << s.lines << ", pilots " << s.pilots << ", sites " << s.sites << ", models " << s.models
        << ", accounts " << s.accounts.toStdString() << ", ini " << s.ini.size() << " bytes, texts "
        << s.texts.toStdString() << ", custom language " << s.customLanguage.toStdString() << ", known hosts "
        << s.knownHosts.toStdString() << "}";
}

TDataState DataStateOf(const QString& folder) {
    const QDir dir(folder);
    TDataState state;
    {
        TSqlDatabase db;
        if (db.openForReading(dir.filePath(QStringLiteral("Vantrelo.db")))) {
            // The four subqueries give one row of four counts; if opening fails, the fields keep
            // their -1 defaults.
            TSqlQuery q(db, QStringLiteral("SELECT (SELECT count(*) FROM tbVantrelo), (SELECT count(*) FROM "
                                           "tbSteuerer), (SELECT count(*) FROM tbOrte), (SELECT count(*) FROM "
                                           "tbFlugmodelle)"));
            if (q.next()) {
                state.lines = q.value(0).toLongLong();
                state.pilots = q.value(1).toLongLong();
                state.sites = q.value(2).toLongLong();
                state.models = q.value(3).toLongLong();
            }
        }
    }
    {
        TSqlDatabase db;
        if (db.openForReading(dir.filePath(QStringLiteral("Vantrelo_Einstellungen.db")),
                              TVantreloDBManager::SettingsKey())) {
            // ORDER BY ID keeps the joined text stable, so two states compare equal only when they
            // hold the same accounts in the same order; each account adds "host password;".
            TSqlQuery q(db, QStringLiteral("SELECT FTPServer, FTPPasswort FROM tbEinstellungen ORDER BY ID"));
            while (q.next()) state.accounts += q.value(0).toString() + u' ' + q.value(1).toString() + u';';
        }
    }
    // Every plain file is compared byte for byte.
    state.ini = bytesOf(dir.filePath(QStringLiteral("Vantrelo.ini")));
    state.texts = bytesOf(dir.filePath(QStringLiteral("VantreloTexte.txt")));
    state.customLanguage = bytesOf(dir.filePath(QStringLiteral("Language_Custom.txt")));
    state.knownHosts = bytesOf(dir.filePath(QStringLiteral("known_hosts")));
    return state;
}

// Because the ASSERTs below sit in a void helper, a failure returns from this helper only, not
// from the calling test.
void MakeMarkedInstallation(const QString& folder, const QString& marker, int lines, bool withCustomLanguage) {
    QDir().mkpath(folder);
    TVantrelo v(folder);
    ASSERT_TRUE(v.HasDBConnection());
    TClubBuilder club(v);
    const int site = club.Site({.name = marker + QStringLiteral("-Platz")});
    const int pilot = club.Pilot({.name = marker,
                                  .firstName = QStringLiteral("Anna"),
                                  .signature = PngBytes(QImage(8, 4, QImage::Format_RGB32))});
    club.Model({.designation = marker + QStringLiteral("-Segler")});
    for (int i = 0; i < lines; ++i) {
        // Spreads the starts over days and hours: i = 30 gives day 1 + 30 % 28 = 3, hour 8 + 30 /
        // 28 % 10 = 9, minute 30 % 60 = 30, so 3 May at 09:30.
        const TDateTime start = EncodeDateTime(QDate(2026, 5, 1 + i % 28), QTime(8 + i / 28 % 10, i % 60));
        // The pilot text takes the "name, first name" form of the pilot made above, and the ids
        // tie the line to that pilot and site.
        club.Line({.pilot = marker + QStringLiteral(", Anna"),
                   .site = marker + QStringLiteral("-Platz"),
                   .start = start,
                   .end = start + 0.01,
                   .pilotId = pilot,
                   .siteId = site});
    }
    // The marker also goes into the ini file, the remark texts and the account's host and
    // password, so each of these files differs between installations.
    ASSERT_TRUE(v.Settings().setValue(TIniKey::ExportEmailAn, marker + QStringLiteral("@verein.de")));
    v.BemerkungsTexte() = {marker + QStringLiteral(" Bemerkung")};
    ASSERT_TRUE(v.SaveBemerkungsTexte());
    TFTPRec account;
    account.HostName = marker + QStringLiteral(".example");
    account.UserName = QStringLiteral("verein");
    account.Password = QStringLiteral("geheim-") + marker;
    account.Port = QStringLiteral("22");
    ASSERT_TRUE(v.FtpAccounts().SaveFtpDaten(account));
    // known_hosts is written directly as one host-key line for the account's host.
    writeFile(QDir(folder).filePath(QStringLiteral("known_hosts")),
              (marker + QStringLiteral(".example ssh-ed25519 AAAA\n")).toUtf8());
    // Without the custom language the file is absent, and DataStateOf reads it as empty.
    if (withCustomLanguage)
        writeFile(QDir(folder).filePath(QStringLiteral("Language_Custom.txt")),
                  (QStringLiteral("Start=") + marker).toUtf8());
}
