#pragma once
// The two databases: the plain logbook "Vantrelo.db" (pilots, sites,
// models, logbook) and the keyed settings database
// "Vantrelo_Einstellungen.db" (server accounts). Creates and upgrades the
// schema; the tables and columns of both files are defined here only.
//
// The settings database is opened (created, encrypted, tightened,
// upgraded) once. A window's start opens it on a thread of its own right
// after its first frame (OpenSettingsInBackground): deriving its key is
// about a third of a start, which the window then does not wait for, and
// the first account asked for finds it open. Otherwise (a batch run, a
// test) the first account asked for opens it, on whichever thread asks.

#include <QString>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "core/DbTable.h"
#include "core/SqliteDb.h"

class TVantreloDBManager {
public:
    // Opens the logbook in baseDir (the current directory when empty), and
    // the settings database there when first needed. Never throws: the
    // outcome is in HasConnection, isDatabaseCorrupt and SettingsConnected.
    explicit TVantreloDBManager(const QString& baseDir = QString());
    ~TVantreloDBManager();

    static constexpr const char* kDatabaseFileName = "Vantrelo.db";
    static constexpr const char* kSettingsFileName = "Vantrelo_Einstellungen.db";

    TSqlDatabase& Connection() { return *fConnection; }
    TSqlDatabase* EinstConnection() {
        EnsureSettings();
        return fEinstConnectOK ? fEinstConnection.get() : nullptr;
    }
    TDbTable* tbSteuerer() { return ftbSteuerer.get(); }
    TDbTable* tbOrte() { return ftbOrte.get(); }
    TDbTable* tbFlugmodelle() { return ftbFlugmodelle.get(); }
    TDbTable* tbVantrelo() { return ftbVantrelo.get(); }
    // No cursor when the settings database could not be opened.
    TDbTable* tbEinstellungen() {
        EnsureSettings();
        return fEinstConnectOK ? ftbEinstellungen.get() : nullptr;
    }

    bool HasConnection() const { return fHasConnection; }
    // A read of the logbook failed after it was opened (sqliteCode 11: the
    // file is damaged): from now on there is no connection, as if opening
    // had failed, and the window shows its failure panel.
    void DatabaseFailed(int sqliteCode);
    bool isDatabaseCorrupt() const { return fDatabaseCorrupt; }
    bool SettingsConnected() {
        EnsureSettings();
        return fEinstConnectOK;
    }
    // Opens the settings database on a thread of its own, unless it is open
    // or being opened already; what asks for it meanwhile (the accessors
    // above) waits for that opening and never opens it itself, so the key
    // is derived on that thread alone. Main thread; the manager's end
    // waits for the thread.
    void OpenSettingsInBackground();
    // The thread that opened the settings database (none before): the
    // window's start checks that a save never derives the key on its own
    // thread.
    std::thread::id SettingsOpenedBy() const { return fSettingsOpenedBy.load(); }

    // True when the first account row of this site has host, user and password.
    bool HatFTPDaten(int FtpOrtId);
    // True when any account row belongs to a site (the guest row counts).
    bool HatGelaendeAbhaengigeFTPDaten();

    // The key of the settings database: the setting VANTRELO_SETTINGS_KEY,
    // defaulting to the text every installation has used, so old files open.
    static QByteArray SettingsKey();

    // Adds a column when the table lacks it; an existing column is never changed.
    static bool AddMissingColumn(TSqlDatabase& db, const QString& table, const QString& column,
                                 const QString& declaration);

private:
    bool createLogbookSchema();
    // Opens the settings database once, while the logbook is open; waits
    // for the opening on its own thread where one was started.
    void EnsureSettings();
    void openSettingsOnce();
    void openSettings();
    bool encryptPlainSettingsFile(const QString& path);

    QString fBaseDir;
    std::unique_ptr<TSqlDatabase> fConnection;
    std::unique_ptr<TSqlDatabase> fEinstConnection;
    std::unique_ptr<TDbTable> ftbSteuerer;
    std::unique_ptr<TDbTable> ftbOrte;
    std::unique_ptr<TDbTable> ftbFlugmodelle;
    std::unique_ptr<TDbTable> ftbVantrelo;
    std::unique_ptr<TDbTable> ftbEinstellungen;
    std::once_flag fSettingsOpened;
    std::atomic<std::thread::id> fSettingsOpenedBy;
    // Ready once the opening thread is done; none without one.
    std::mutex fOpeningMutex;
    std::shared_future<void> fSettingsOpening;
    // Last: made once the members above exist, joined first.
    std::thread fSettingsOpener;
    bool fEinstConnectOK = false;
    bool fHasConnection = false;
    bool fDatabaseCorrupt = false;
};
