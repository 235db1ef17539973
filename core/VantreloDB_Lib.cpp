#include "core/VantreloDB_Lib.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/DbWork.h"
#include "core/Environment.h"

namespace {

const char* const kCreateSteuerer =
    "CREATE TABLE IF NOT EXISTS tbSteuerer (\"SteuererID\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "\"Name\" Text, \"VorName\" Text, \"hatSchulungsnachweis\" boolean default false, \"Unterschrift\" Blob)";

const char* const kCreateOrte =
    "CREATE TABLE IF NOT EXISTS tbOrte (\"ID\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "\"Bezeichnung\" Text, \"Strasse\" Text, \"Plz\" Text, \"Ort\" Text, \"Latitude\" float, \"Longitude\" float)";

const char* const kCreateFlugmodelle =
    "CREATE TABLE IF NOT EXISTS tbFlugmodelle (\"ID\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "\"Bezeichnung\" Text, \"ModellTypCodes\" Text, \"MotorTypCodes\" Text, \"GewichtsKlasse\" Integer, "
    "\"Frequenz\" Integer, \"Kanal\" Text, \"Registriernummer\" Text)";

const char* const kCreateVantrelo =
    "CREATE TABLE IF NOT EXISTS tbVantrelo (\"ID\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "\"SteuererID\" Integer default -1, \"ModellID\" Integer default -1, \"OrtID\" Integer default -1, "
    "\"PilotenName\" Text, \"Start\" Timestamp, \"Ende\" Timestamp, \"Modellbezeichnung\" Text, "
    "\"ModellTypCodes\" Text, \"MotorTypCodes\" Text, \"Gewichtsklassen\" Text, \"Aufstiegsort\" Text, "
    "\"FrequenzCodes\" Text, \"Kanal\" Text, \"Notizen\" Text, \"istFlugleiter\" boolean default false, "
    "\"hatSchulungsnachweis\" boolean default false, \"wurdeImportiert\" boolean default false, "
    "\"istGueltig\" boolean default true, \"Unterschrift\" Blob);"
    "CREATE INDEX if not exists tbVantrelo_Datum_idx ON \"tbVantrelo\" (\"Start\");"
    "CREATE INDEX if not exists tbVantrelo_Eintrag_idx ON \"tbVantrelo\" (\"SteuererID\", \"ModellID\", "
    "\"OrtID\", \"Start\");";

// Beyond the two indexes of the logbook's own schema: the duplicate check
// of an imported line compares these columns for equality, and through the
// date index alone it walked every row of the same start, so a file of
// thousands of lines sharing one start took time of their square. The
// flight-director flag comes before the designation, since a flight
// director's line matches whatever its designation and its lookup uses the
// columns up to the flag. An index changes no stored row and nothing
// another program reads from the file (SQLite keeps it up to date for
// every program that writes). A file that cannot take it (a full disk)
// stays usable, only the lookup is slower.
const char* const kIndexDuplikat =
    "CREATE INDEX if not exists tbVantrelo_Duplikat_idx ON \"tbVantrelo\" (\"Start\", \"PilotenName\", "
    "\"Gewichtsklassen\", \"Aufstiegsort\", \"FrequenzCodes\", \"Kanal\", \"istFlugleiter\", "
    "\"Modellbezeichnung\")";

// The overview list's order (site, latest start first, pilot; the id
// follows in every index): the list reads its pieces from any line on
// through it instead of sorting a period. Lines without a site or pilot
// sort as blank ones, so that a line's place can be bound and compared.
// A logbook written before it has it made once, when it is first opened.
const char* const kIndexListe =
    "CREATE INDEX if not exists tbVantrelo_Liste_idx ON \"tbVantrelo\" (ifnull(Aufstiegsort,''), \"Start\" DESC, "
    "ifnull(PilotenName,''))";

const char* const kCreateEinstellungen =
    "CREATE TABLE IF NOT EXISTS tbEinstellungen (\"ID\" INTEGER default 1, \"FTPServer\" Text, "
    "\"FTPBenutzer\" Text, \"FTPPasswort\" Text, \"FTPPort\" Text, \"FTPVerzeichnis\" Text, "
    "\"UseFTPS\" Boolean default false, \"Gueltig\" Timestamp, \"OrtID\" Integer default -1)";

const char* const kIndexEinstellungen =
    "CREATE INDEX if not exists tbEinstellungen_IDX_OrtId ON \"tbEinstellungen\" (\"OrtID\")";

// How long a statement of the logbook's connection waits for a lock that
// another connection holds: the overview reads a long period on one of its
// own, and a save meanwhile waits for that read instead of failing. Far
// above the longest such read; nothing else holds a lock that long.
constexpr int kLogbookBusyTimeoutMs = 10000;

const char* const kDefaultSettingsKey = "Hq3$Lm9&Tx6#Vb2@Kp8^Wd5*Ng4!Rs7%";

// An old SQLite stores the keywords of "default false"/"default true" as
// texts; rows the default filled are turned into the 0/1 every writer uses.
bool normaliseBooleans(TSqlDatabase& db, const QString& table, const QStringList& columns) {
    for (const QString& c : columns) {
        const QString sql = QStringLiteral(
                                "UPDATE \"%1\" SET \"%2\" = CASE lower(\"%2\") WHEN 'true' THEN 1 ELSE 0 END "
                                "WHERE typeof(\"%2\") = 'text' AND lower(\"%2\") IN ('true', 'false')")
                                .arg(table, c);
        if (!db.exec(sql))
            return false;
    }
    return true;
}

// The logbook's user_version once its Boolean texts were turned into 0/1.
// Each pass reads the whole logbook, so it runs once per file; texts that
// another program writes afterwards stay, as every reader accepts them.
// A file whose user_version another program set keeps its number and is
// cleaned on every open, as before.
constexpr int kBooleansNormalisedMark = 0x56544C01;

int userVersion(TSqlDatabase& db) {
    TSqlQuery q(db, QStringLiteral("PRAGMA user_version"));
    return q.next() ? q.value(0).toInt() : -1;
}

bool normaliseLogbookBooleansOnce(TSqlDatabase& db) {
    return RunDbTransaction(db, [&db](QString*) {
        const int version = userVersion(db);
        if (version == kBooleansNormalisedMark)
            return true;
        if (!normaliseBooleans(db, QStringLiteral("tbSteuerer"), {QStringLiteral("hatSchulungsnachweis")}) ||
            !normaliseBooleans(db, QStringLiteral("tbVantrelo"),
                               {QStringLiteral("istFlugleiter"), QStringLiteral("hatSchulungsnachweis"),
                                QStringLiteral("wurdeImportiert"), QStringLiteral("istGueltig")}))
            return false;
        return version != 0 || db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kBooleansNormalisedMark));
    });
}

}  // namespace

TVantreloDBManager::TVantreloDBManager(const QString& baseDir)
    : fBaseDir(baseDir.isEmpty() ? QDir::currentPath() : baseDir),
      fConnection(std::make_unique<TSqlDatabase>()),
      fEinstConnection(std::make_unique<TSqlDatabase>()) {
    const QString path = QDir(fBaseDir).filePath(QString::fromLatin1(kDatabaseFileName));
    fConnection->setBusyTimeout(kLogbookBusyTimeoutMs);
    // A folder in place of the file is no database; SQLite would report
    // it as unopenable anyway, but must not be asked to create inside it.
    if (!QFileInfo(path).isDir() && fConnection->open(path) && createLogbookSchema()) {
        fHasConnection = true;
        ftbSteuerer = std::make_unique<TDbTable>(*fConnection, QStringLiteral("tbSteuerer"));
        ftbOrte = std::make_unique<TDbTable>(*fConnection, QStringLiteral("tbOrte"));
        ftbFlugmodelle = std::make_unique<TDbTable>(*fConnection, QStringLiteral("tbFlugmodelle"));
        ftbVantrelo = std::make_unique<TDbTable>(*fConnection, QStringLiteral("tbVantrelo"));
        fHasConnection = ftbSteuerer->open() && ftbOrte->open() && ftbFlugmodelle->open() && ftbVantrelo->open();
    }
    if (!fHasConnection)
        DatabaseFailed(fConnection->errorCode());
}

void TVantreloDBManager::DatabaseFailed(int sqliteCode) {
    // An opening of the settings under way ends first; none follows.
    std::call_once(fSettingsOpened, [] {});
    fHasConnection = false;
    fDatabaseCorrupt = fDatabaseCorrupt || sqliteCode == SQLITE_CORRUPT;
    // Nothing more is read from or written into a file that failed.
    ftbVantrelo.reset();
    ftbFlugmodelle.reset();
    ftbOrte.reset();
    ftbSteuerer.reset();
    ftbEinstellungen.reset();
    fEinstConnectOK = false;
    fEinstConnection->close();
    fConnection->close();
}

TVantreloDBManager::~TVantreloDBManager() {
    if (fSettingsOpener.joinable())
        fSettingsOpener.join();
    ftbEinstellungen.reset();
    ftbVantrelo.reset();
    ftbFlugmodelle.reset();
    ftbOrte.reset();
    ftbSteuerer.reset();
    fEinstConnection->close();
    fConnection->close();
}

QByteArray TVantreloDBManager::SettingsKey() {
    const QByteArray fromEnv = Environment::SettingsKey();
    return fromEnv.isEmpty() ? QByteArray(kDefaultSettingsKey) : fromEnv;
}

bool TVantreloDBManager::AddMissingColumn(TSqlDatabase& db, const QString& table, const QString& column,
                                          const QString& declaration) {
    bool found = false;
    {
        TSqlQuery q(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        while (q.next())
            if (q.value(QStringLiteral("name")).toString() == column)
                found = true;
        if (!q.ok())
            return false;
    }
    if (found)
        return true;
    return db.exec(QStringLiteral("ALTER Table %1 ADD %2 %3").arg(table, column, declaration));
}

bool TVantreloDBManager::createLogbookSchema() {
    TSqlDatabase& db = *fConnection;
    if (!db.exec(QString::fromLatin1(kCreateSteuerer)) || !db.exec(QString::fromLatin1(kCreateOrte)) ||
        !db.exec(QString::fromLatin1(kCreateFlugmodelle)) || !db.exec(QString::fromLatin1(kCreateVantrelo)))
        return false;
    db.exec(QString::fromLatin1(kIndexDuplikat));
    db.exec(QString::fromLatin1(kIndexListe));
    return AddMissingColumn(db, QStringLiteral("tbOrte"), QStringLiteral("Latitude"), QStringLiteral("float")) &&
           AddMissingColumn(db, QStringLiteral("tbOrte"), QStringLiteral("Longitude"), QStringLiteral("float")) &&
           AddMissingColumn(db, QStringLiteral("tbOrte"), QStringLiteral("nurMitFlugleiter"),
                            QStringLiteral("boolean default false")) &&
           normaliseLogbookBooleansOnce(db);
}

bool TVantreloDBManager::encryptPlainSettingsFile(const QString& path) {
    // Export every row into a new keyed file, then put it in place of the
    // plain one; a failure leaves the plain file as it was.
    const QString tmpPath = path + QStringLiteral(".encrypting");
    QFile::remove(tmpPath);
    bool ok = false;
    {
        TSqlDatabase plain;
        // Opened with the right to create: an attached file inherits it.
        // The new file takes the place of the settings: its owner's alone.
        if (TSqlDatabase::restrictToOwner(tmpPath) && plain.open(path)) {
            // The statement must be finished before the export can detach.
            TSqlQuery attach(plain, QStringLiteral("ATTACH DATABASE ? AS encrypted KEY ?"));
            attach.bind(1, tmpPath);
            attach.bind(2, QString::fromUtf8(SettingsKey()));
            ok = attach.exec();
            attach.reset();
        }
        if (ok) {
            ok = plain.exec(QStringLiteral("SELECT sqlcipher_export('encrypted')"));
            ok = plain.exec(QStringLiteral("DETACH DATABASE encrypted")) && ok;
        }
    }
    if (ok) {
        TSqlDatabase check;
        ok = check.open(tmpPath, SettingsKey(), false);
    }
    if (ok) {
        const QString oldPath = path + QStringLiteral(".plain");
        QFile::remove(oldPath);
        ok = QFile::rename(path, oldPath);
        if (ok) {
            ok = QFile::rename(tmpPath, path);
            if (ok)
                QFile::remove(oldPath);
            else
                QFile::rename(oldPath, path);
        }
    }
    if (!ok)
        QFile::remove(tmpPath);
    return ok;
}

void TVantreloDBManager::EnsureSettings() {
    // The opening asked of its thread is waited for, not raced: whoever
    // came first would derive the key, the window's thread too.
    std::shared_future<void> opening;
    {
        std::lock_guard lock(fOpeningMutex);
        opening = fSettingsOpening;
    }
    if (opening.valid())
        opening.wait();
    openSettingsOnce();
}

void TVantreloDBManager::openSettingsOnce() {
    std::call_once(fSettingsOpened, [this] {
        if (fHasConnection) {
            fSettingsOpenedBy = std::this_thread::get_id();
            openSettings();
        }
    });
}

void TVantreloDBManager::OpenSettingsInBackground() {
    if (fSettingsOpener.joinable() || !fHasConnection)
        return;
    std::promise<void> done;
    {
        std::lock_guard lock(fOpeningMutex);
        fSettingsOpening = done.get_future().share();
    }
    fSettingsOpener = std::thread([this, done = std::move(done)]() mutable {
        openSettingsOnce();
        done.set_value();
    });
}

void TVantreloDBManager::openSettings() {
    const QString path = QDir(fBaseDir).filePath(QString::fromLatin1(kSettingsFileName));
    fEinstConnectOK = false;
    const bool existed = QFileInfo::exists(path);
    // The file holds the server passwords, under a key that every
    // installation shares unless VANTRELO_SETTINGS_KEY gives it its own:
    // no other user of the machine may read it, nor its journal.
    if (!TSqlDatabase::restrictToOwner(path))
        return;
    if (existed && TSqlDatabase::isPlainSqliteFile(path) && !encryptPlainSettingsFile(path))
        return;
    TSqlDatabase& db = *fEinstConnection;
    // A file keyed otherwise fails here and is left as it is.
    if (!db.open(path, SettingsKey()))
        return;
    if (!db.exec(QString::fromLatin1(kCreateEinstellungen)) ||
        !AddMissingColumn(db, QStringLiteral("tbEinstellungen"), QStringLiteral("UseFTPS"),
                          QStringLiteral("boolean default false")) ||
        !AddMissingColumn(db, QStringLiteral("tbEinstellungen"), QStringLiteral("OrtID"),
                          QStringLiteral("integer default -1")) ||
        !db.exec(QString::fromLatin1(kIndexEinstellungen)) ||
        !normaliseBooleans(db, QStringLiteral("tbEinstellungen"), {QStringLiteral("UseFTPS")})) {
        db.close();
        return;
    }
    ftbEinstellungen = std::make_unique<TDbTable>(db, QStringLiteral("tbEinstellungen"));
    if (!ftbEinstellungen->open()) {
        ftbEinstellungen.reset();
        db.close();
        return;
    }
    fEinstConnectOK = true;
}

bool TVantreloDBManager::HatFTPDaten(int FtpOrtId) {
    TDbTable* t = tbEinstellungen();
    if (!t || !t->locate(QStringLiteral("OrtID"), FtpOrtId))
        return false;
    return !t->value(QStringLiteral("FTPServer")).toString().isEmpty() &&
           !t->value(QStringLiteral("FTPBenutzer")).toString().isEmpty() &&
           !t->value(QStringLiteral("FTPPasswort")).toString().isEmpty();
}

bool TVantreloDBManager::HatGelaendeAbhaengigeFTPDaten() {
    TDbTable* t = tbEinstellungen();
    if (!t)
        return false;
    for (bool ok = t->first(); ok; ok = t->next())
        if (t->value(QStringLiteral("OrtID")).toLongLong() != -1)
            return true;
    return false;
}
