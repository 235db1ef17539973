/*
 * Tests the database manager in a fresh temporary folder. Each test builds or damages the logbook
 * file Vantrelo.db and the settings file Vantrelo_Einstellungen.db on disk, then opens a
 * TVantreloDBManager on that folder. It then checks the schema, file rights, column and index
 * migrations, the boolean clean-up and the table cursors, often with plain SQL against the
 * manager's connections. The helpers read sqlite_master names, write an unencrypted settings
 * table, read the group and other permission bits and set the process umask for a scope. Managers
 * sit in braces wherever a later one must reopen the same files, so the earlier connections close
 * first.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <thread>

#include "core/VantreloDB_Lib.h"
#include "tests/common/TestSupport.h"

namespace {

// Sorted by name, so comparisons against fixed lists do not depend on the order the schema was
// created in; the type is bound as a parameter.
QStringList schemaNames(TSqlDatabase& db, const char* type) {
    QStringList names;
    TSqlQuery q(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? ORDER BY name"));
    q.bind(1, QString::fromLatin1(type));
    while (q.next()) names << q.value(0).toString();
    return names;
}

// Makes a plain settings file the way an older installation left it.
void makePlainSettings(const QString& path) {
    TSqlDatabase db;
    ASSERT_TRUE(db.open(path));
    // Only ID and the first FTP fields exist here. OrtID and UseFTPS are left out, so the
    // migration test can check the values they read after the manager takes the file over.
    ASSERT_TRUE(db.exec(QStringLiteral(
        "CREATE TABLE tbEinstellungen (ID INTEGER default 1, FTPServer Text, FTPBenutzer Text, FTPPasswort Text,"
        " FTPPort Text, FTPVerzeichnis Text, Gueltig Timestamp);"
        "INSERT INTO tbEinstellungen (ID, FTPServer, FTPBenutzer, FTPPasswort) VALUES (1, 'h', 'u', 'p');")));
}

// The rights of group and others on a file; -1 when it is missing.
int othersMode(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // Drops the owner bits and the file type, so 0 means neither group nor others have any right;
    // a mode of 0644, for example, gives 044.
    return int(st.st_mode & (S_IRWXG | S_IRWXO));
}

// The usual umask, under which SQLite makes files readable by everyone.
class ScopedUmask {
public:
    // umask installs the new mask and returns the previous one, which the destructor puts back,
    // also when an assertion leaves the test early.
    explicit ScopedUmask(mode_t mask) : fOld(::umask(mask)) {}
    ~ScopedUmask() { ::umask(fOld); }

private:
    mode_t fOld;
};

}  // namespace

// TempDirTest gives each test a fresh folder; its path() names the files the manager creates and
// opens there.
class DatabaseTest : public TempDirTest {};

TEST_F(DatabaseTest, FirstStartCreatesBothDatabasesWithSchema) {
    {
        TVantreloDBManager db;
        ASSERT_TRUE(db.HasConnection());
        EXPECT_FALSE(db.isDatabaseCorrupt());
        EXPECT_TRUE(db.SettingsConnected());
        // sqlite_sequence is listed, so at least one created table uses AUTOINCREMENT; the lists
        // are compared whole, so an extra or missing table or index fails.
        EXPECT_EQ(schemaNames(db.Connection(), "table"),
                  (QStringList{"sqlite_sequence", "tbFlugmodelle", "tbOrte", "tbSteuerer", "tbVantrelo"}));
        EXPECT_EQ(schemaNames(db.Connection(), "index"),
                  (QStringList{"tbVantrelo_Datum_idx", "tbVantrelo_Duplikat_idx", "tbVantrelo_Eintrag_idx",
                               "tbVantrelo_Liste_idx"}));
        EXPECT_EQ(schemaNames(*db.EinstConnection(), "index"), QStringList{"tbEinstellungen_IDX_OrtId"});
    }
    // The logbook stays a plain SQLite file, while the settings file beside it is not.
    EXPECT_TRUE(TSqlDatabase::isPlainSqliteFile(path("Vantrelo.db")));
    EXPECT_TRUE(QFileInfo::exists(path("Vantrelo_Einstellungen.db")));
    EXPECT_FALSE(TSqlDatabase::isPlainSqliteFile(path("Vantrelo_Einstellungen.db")));
    TSqlDatabase plain;
    // An open with an empty key argument cannot read the settings file, which confirms it is not
    // plain.
    EXPECT_FALSE(plain.open(path("Vantrelo_Einstellungen.db"), {}, false));
}

// Once the opening is handed to its thread, an account asked for at once
// (the first save right after the window's first frame) waits for that
// thread and never derives the key itself; without such a thread the one
// who asks opens it.
TEST_F(DatabaseTest, TheSettingsOpeningHandedToItsThreadIsNeverTakenOver) {
    {
        TVantreloDBManager db;
        db.OpenSettingsInBackground();
        // This is the first call after the opening was handed off; it has to wait for that thread.
        // SettingsOpenedBy therefore names a thread that is neither this one nor the empty id.
        EXPECT_FALSE(db.HatFTPDaten(-1));
        EXPECT_TRUE(db.SettingsConnected());
        EXPECT_NE(db.SettingsOpenedBy(), std::this_thread::get_id());
        EXPECT_NE(db.SettingsOpenedBy(), std::thread::id());
    }
    // Without OpenSettingsInBackground, the settings end up opened on the test thread itself.
    TVantreloDBManager db;
    EXPECT_TRUE(db.SettingsConnected());
    EXPECT_EQ(db.SettingsOpenedBy(), std::this_thread::get_id());
}

// The settings file holds the server passwords under a key every
// installation shares unless one is set: no one but its owner may read it,
// nor its journal, whether it is new, older and readable, or plain.
TEST_F(DatabaseTest, SettingsFileAndItsJournalAreTheOwnersAlone) {
    // Under 022, new files get mode 0644. So a zero othersMode below shows that the manager
    // narrowed the rights itself.
    const ScopedUmask usual(022);
    const QString settings = path("Vantrelo_Einstellungen.db");
    {
        TVantreloDBManager db;
        ASSERT_TRUE(db.SettingsConnected());
        EXPECT_EQ(othersMode(settings), 0);
        TSqlDatabase& e = *db.EinstConnection();
        ASSERT_TRUE(e.beginTransaction());
        ASSERT_TRUE(e.exec(QStringLiteral("INSERT INTO tbEinstellungen (FTPServer) VALUES ('h')")));
        // A rollback journal exists only while the write transaction is open, hence the check
        // between the insert and the rollback.
        EXPECT_EQ(othersMode(settings + QStringLiteral("-journal")), 0);
        ASSERT_TRUE(e.rollback());
    }
    // Gives group and others read rights, as an older installation left the file; the next open
    // must take them away again.
    ASSERT_TRUE(
        QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    {
        TVantreloDBManager db;
        EXPECT_TRUE(db.SettingsConnected());
        EXPECT_EQ(othersMode(settings), 0);
    }
    ASSERT_TRUE(QFile::remove(settings));
    // Third case: a plain file, readable by others under umask 022 (asserted below), must come out
    // encrypted and with owner-only rights.
    makePlainSettings(settings);
    ASSERT_NE(othersMode(settings), 0);
    TVantreloDBManager db;
    ASSERT_TRUE(db.SettingsConnected());
    EXPECT_FALSE(TSqlDatabase::isPlainSqliteFile(settings));
    EXPECT_EQ(othersMode(settings), 0);
}

TEST_F(DatabaseTest, AppendedRowsGetNumericBooleansAndReadBack) {
    TVantreloDBManager db;
    TDbTable& t = *db.tbVantrelo();
    t.append();
    t.setValue("PilotenName", QStringLiteral("Meier, Hans"));
    t.setDateTime("Start", EncodeDateTime(QDate(2026, 5, 1), QTime(10, 0)));
    t.setDateTime("Ende", 0);
    // post is expected to succeed; lastError is printed if it does not.
    ASSERT_TRUE(t.post()) << t.lastError().toStdString();
    // Only the name and the times were set, yet the id and three defaults read back as the numbers
    // 1, 1, 0 and -1, so the posted row is read from the database.
    EXPECT_EQ(t.value("id").toLongLong(), 1);
    EXPECT_EQ(t.value("istGueltig").toLongLong(), 1);
    EXPECT_EQ(t.value("istFlugleiter").toLongLong(), 0);
    EXPECT_EQ(t.value("SteuererID").toLongLong(), -1);

    // The bound start and true must equal the stored forms. A count of 1 shows the start is stored
    // as text that date() and time() read, and istGueltig as a number. Ende 0 is day zero, so its
    // time reads 00:00:00.
    TSqlQuery q(db.Connection(), QStringLiteral("SELECT date(Start), time(Start), time(Ende), count(*) FROM tbVantrelo "
                                                "WHERE Start = ? AND istGueltig = ?"));
    q.bindDateTime(1, EncodeDateTime(QDate(2026, 5, 1), QTime(10, 0)));
    q.bind(2, true);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("2026-05-01"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("10:00:00"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("00:00:00"));
    EXPECT_EQ(q.value(3).toInt(), 1);
}

TEST_F(DatabaseTest, CursorLocatesEditsAndDeletes) {
    TVantreloDBManager db;
    TDbTable& t = *db.tbOrte();
    for (const char* name : {"Nord", "Süd", "L'Hospitalet"}) {
        t.append();
        t.setValue("Bezeichnung", QString::fromUtf8(name));
        ASSERT_TRUE(t.post());
    }
    // The column name is matched regardless of case, and the apostrophe in the value must not
    // break the lookup; the IDs are 1, 2, 3 in the order of appending.
    ASSERT_TRUE(t.locate("bezeichnung", QStringLiteral("L'Hospitalet")));
    EXPECT_EQ(t.value("ID").toInt(), 3);
    t.edit();
    t.setValue("Ort", QStringLiteral("Barcelona"));
    ASSERT_TRUE(t.post());
    ASSERT_TRUE(t.locate("ID", 3));
    EXPECT_EQ(t.value("Ort").toString(), QStringLiteral("Barcelona"));
    // A failed locate leaves the cursor at eof; an unknown column also just gives false.
    EXPECT_FALSE(t.locate("Bezeichnung", QStringLiteral("West")));
    EXPECT_TRUE(t.eof());
    EXPECT_FALSE(t.locate("NoSuchColumn", 1));

    ASSERT_TRUE(t.locate("ID", 2));
    // After row 2 is removed, a walk from first yields the other two in id order, and recordCount
    // agrees.
    ASSERT_TRUE(t.remove());
    QStringList walked;
    for (bool ok = t.first(); ok; ok = t.next()) walked << t.value("Bezeichnung").toString();
    EXPECT_EQ(walked, (QStringList{"Nord", "L'Hospitalet"}));
    EXPECT_EQ(t.recordCount(), 2);
}

TEST_F(DatabaseTest, OldFilesGainMissingColumnsAndKeepRows) {
    {
        TSqlDatabase old;
        ASSERT_TRUE(old.open(path("Vantrelo.db")));
        // An old tbOrte without Latitude and Longitude, holding one row.
        ASSERT_TRUE(old.exec(QStringLiteral(
            "CREATE TABLE tbOrte (ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Bezeichnung Text, Strasse Text,"
            " Plz Text, Ort Text); INSERT INTO tbOrte (Bezeichnung) VALUES ('Alt');")));
    }
    makePlainSettings(path("Vantrelo_Einstellungen.db"));

    TVantreloDBManager db;
    ASSERT_TRUE(db.HasConnection());
    ASSERT_TRUE(db.tbOrte()->locate("Bezeichnung", QStringLiteral("Alt")));
    // Opening adds the missing columns; the old row keeps its values and reads NULL in the new
    // ones.
    EXPECT_TRUE(db.tbOrte()->hasField("Latitude"));
    EXPECT_TRUE(db.tbOrte()->isNull("Longitude"));

    // The plain settings file was encrypted in place and kept its row.
    ASSERT_TRUE(db.SettingsConnected());
    EXPECT_FALSE(TSqlDatabase::isPlainSqliteFile(path("Vantrelo_Einstellungen.db")));
    TDbTable* e = db.tbEinstellungen();
    ASSERT_TRUE(e->first());
    EXPECT_EQ(e->value("FTPServer").toString(), QStringLiteral("h"));
    // OrtID was not in the plain table and now reads -1; UseFTPS reads false.
    EXPECT_EQ(e->value("OrtID").toInt(), -1);
    EXPECT_FALSE(e->asBool("UseFTPS", true));
    // The kept row has a server, user and password, which is enough for HatFTPDaten(-1).
    EXPECT_TRUE(db.HatFTPDaten(-1));
    EXPECT_FALSE(QFileInfo::exists(path("Vantrelo_Einstellungen.db.plain")));
}

// A logbook made before the duplicate check had an index of its own gains
// it on the next open, rows and all.
TEST_F(DatabaseTest, AnEarlierLogbookGainsTheDuplicateIndex) {
    {
        TVantreloDBManager db;
        ASSERT_TRUE(db.HasConnection());
        // Built with the current schema first. The index is then dropped and a row added, so the
        // next open has to recreate it on a table that already holds data.
        ASSERT_TRUE(db.Connection().exec(QStringLiteral(
            "DROP INDEX tbVantrelo_Duplikat_idx; INSERT INTO tbVantrelo (PilotenName) VALUES ('Alt');")));
    }
    TVantreloDBManager db;
    ASSERT_TRUE(db.HasConnection());
    EXPECT_TRUE(schemaNames(db.Connection(), "index").contains(QStringLiteral("tbVantrelo_Duplikat_idx")));
    EXPECT_TRUE(db.tbVantrelo()->locate("PilotenName", QStringLiteral("Alt")));
}

// An old SQLite stores the keywords of a Boolean column's default as the
// texts 'true'/'false'. They are turned into 0/1 once per file: the pass
// reads the whole logbook, far too slow for every start of a big one.
TEST_F(DatabaseTest, BooleanTextsAreTurnedIntoNumbersOncePerFile) {
    // Writes 'true', 'false' and 'FALSE' as texts into four boolean columns of tbVantrelo and one
    // of tbSteuerer.
    const auto addTextRow = [](TSqlDatabase& db) {
        ASSERT_TRUE(db.exec(QStringLiteral(
            "INSERT INTO tbVantrelo (PilotenName, istFlugleiter, hatSchulungsnachweis, wurdeImportiert, istGueltig) "
            "VALUES ('Text', 'true', 'false', 'FALSE', 'true');"
            "INSERT INTO tbSteuerer (Name, hatSchulungsnachweis) VALUES ('Text', 'true');")));
    };
    // Adds the tbVantrelo rows with any boolean still stored as text to the tbSteuerer rows with
    // one; a single addTextRow gives 1 + 1 = 2.
    const auto texts = [](TSqlDatabase& db) {
        TSqlQuery q(db,
                    QStringLiteral("SELECT (SELECT count(*) FROM tbVantrelo WHERE typeof(istFlugleiter) = 'text' OR "
                                   "typeof(hatSchulungsnachweis) = 'text' OR typeof(wurdeImportiert) = 'text' OR "
                                   "typeof(istGueltig) = 'text') + "
                                   "(SELECT count(*) FROM tbSteuerer WHERE typeof(hatSchulungsnachweis) = 'text')"));
        return q.next() ? q.value(0).toInt() : -1;
    };
    const auto userVersion = [](TSqlDatabase& db) {
        TSqlQuery q(db, QStringLiteral("PRAGMA user_version"));
        return q.next() ? q.value(0).toInt() : -1;
    };
    {
        // A file as an older installation left it: no mark yet.
        TVantreloDBManager db;
        addTextRow(db.Connection());
        // user_version 0 makes the next open treat the file as not yet cleaned.
        ASSERT_TRUE(db.Connection().exec(QStringLiteral("PRAGMA user_version = 0")));
    }
    {
        TVantreloDBManager db;
        EXPECT_EQ(texts(db.Connection()), 0);
        // After the clean-up, user_version holds a nonzero mark.
        EXPECT_NE(userVersion(db.Connection()), 0);
        addTextRow(db.Connection());  // another program writes texts again
    }
    {
        TVantreloDBManager db;
        // The pass is skipped this time, yet asBool still reads the texts: 'true' as true, and
        // 'false' and 'FALSE' as false.
        EXPECT_EQ(texts(db.Connection()), 2) << "the file was cleaned once already";
        TDbTable& t = *db.tbVantrelo();
        // ID 2 is the row written after the first clean-up, so its booleans are still texts.
        ASSERT_TRUE(t.locate(QStringLiteral("ID"), 2));
        EXPECT_TRUE(t.asBool(QStringLiteral("istFlugleiter")));
        EXPECT_FALSE(t.asBool(QStringLiteral("hatSchulungsnachweis"), true));
        EXPECT_FALSE(t.asBool(QStringLiteral("wurdeImportiert"), true));
        // A number another program keeps in user_version stays; such a file is cleaned on every open.
        ASSERT_TRUE(db.Connection().exec(QStringLiteral("PRAGMA user_version = 7")));
    }
    {
        TVantreloDBManager db;
        EXPECT_EQ(texts(db.Connection()), 0);
        // The pass ran again, leaving no texts, and did not overwrite the foreign number 7.
        EXPECT_EQ(userVersion(db.Connection()), 7);
    }
}

TEST_F(DatabaseTest, SettingsUnderAnotherKeyAreLeftAlone) {
    {
        TSqlDatabase other;
        // A settings file encrypted under a key the manager does not use.
        ASSERT_TRUE(other.open(path("Vantrelo_Einstellungen.db"), "another key"));
        ASSERT_TRUE(other.exec(QStringLiteral("CREATE TABLE x (a)")));
    }
    // A byte snapshot taken before opening, compared below to show that nothing was written to the
    // file.
    const QByteArray before = readFile(path("Vantrelo_Einstellungen.db"));
    TVantreloDBManager db;
    EXPECT_TRUE(db.HasConnection());
    EXPECT_FALSE(db.SettingsConnected());
    EXPECT_EQ(db.tbEinstellungen(), nullptr);
    // Without a settings connection, both account queries answer false and tbEinstellungen is
    // null.
    EXPECT_FALSE(db.HatFTPDaten(-1));
    EXPECT_FALSE(db.HatGelaendeAbhaengigeFTPDaten());
    EXPECT_EQ(readFile(path("Vantrelo_Einstellungen.db")), before);
}

TEST_F(DatabaseTest, AccountQueries) {
    TVantreloDBManager db;
    TDbTable* e = db.tbEinstellungen();
    ASSERT_NE(e, nullptr);
    auto add = [&](int ortId, const char* password) {
        e->append();
        e->setValue("FTPServer", QStringLiteral("ftp.example.org"));
        e->setValue("FTPBenutzer", QStringLiteral("club"));
        e->setValue("FTPPasswort", QString::fromLatin1(password));
        e->setValue("OrtID", ortId);
        ASSERT_TRUE(e->post());
    };
    // An account with an empty password does not count as FTP data.
    add(-1, "");
    EXPECT_FALSE(db.HatFTPDaten(-1));
    EXPECT_FALSE(db.HatGelaendeAbhaengigeFTPDaten());
    // After an account with OrtID -2 and a password, site-dependent data exists and
    // HatFTPDaten(-2) is true; OrtID 7 has no row.
    add(-2, "secret");
    EXPECT_TRUE(db.HatGelaendeAbhaengigeFTPDaten());
    EXPECT_TRUE(db.HatFTPDaten(-2));
    EXPECT_FALSE(db.HatFTPDaten(7));
}

TEST_F(DatabaseTest, UnusableLogbookFileGivesNoConnection) {
    struct Case {
        const char* name;
        QByteArray content;
        bool corrupt;
    };
    // Starts from a valid file and keeps its first 100 bytes, the SQLite header, so only the pages
    // behind it are overwritten. The case marks this file corrupt, unlike the text file, which is
    // not a database at all.
    QByteArray damaged;
    {
        // A real database whose pages were overwritten after the header.
        TSqlDatabase db;
        ASSERT_TRUE(db.open(path("good.db")));
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (a); INSERT INTO t VALUES (1);")));
        db.close();
        damaged = readFile(path("good.db"));
        for (int i = 100; i < damaged.size(); ++i) damaged[i] = char(0xA5);
    }
    const Case cases[] = {
        {"not a database", QByteArray("this is a text file, not a database at all, really").repeated(100), false},
        {"damaged", damaged, true},
    };
    for (const auto& c : cases) {
        writeFile(path("Vantrelo.db"), c.content);
        {
            TVantreloDBManager db;
            EXPECT_FALSE(db.HasConnection()) << c.name;
            EXPECT_EQ(db.isDatabaseCorrupt(), c.corrupt) << c.name;
        }
        // In every case the file is left byte for byte as written, and no settings file is
        // created.
        EXPECT_EQ(readFile(path("Vantrelo.db")), c.content) << c.name;
        EXPECT_FALSE(QFileInfo::exists(path("Vantrelo_Einstellungen.db"))) << c.name;
    }
    QFile::remove(path("Vantrelo.db"));
    // A directory standing where the logbook file belongs also gives no connection.
    QDir().mkdir(path("Vantrelo.db"));
    TVantreloDBManager dirCase;
    EXPECT_FALSE(dirCase.HasConnection());
}
