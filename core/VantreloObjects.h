#pragma once
// TVantrelo: the one central object of the logbook. It owns the ini file,
// both databases and the remark texts, and its sections: the master data,
// the entries, the server accounts, the file import and the export. The
// window, the batch runs and the exchange layer reach the logbook only
// through it.
//
// This header is its narrow front: what every user of the central object
// needs (its folder, its files, whether its database can be used) and the
// way to each section. A section is a class of its own in a header of its
// own, included only where that section is used, so a new operation of a
// section recompiles only the files that use the section:
//
//   MasterData()   pilots, sites, models and the pickers   core/MasterData.h
//   Entries()      the entry cache and the entry storage    core/EntryStore.h
//   FtpAccounts()  the exchange-server accounts             core/FtpAccounts.h
//   Import()       the file import                          core/LogbookImport.h
//   Export()       the export and upload, export settings   core/LogbookExport.h
//   Settings()     "Vantrelo.ini" by key                    core/Settings.h
//   DatabaseManager()  both databases and their tables      core/VantreloDB_Lib.h

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/DateTimeLib.h"

class TDbTable;
class TEntryStore;
class TFtpAccounts;
class TLogbookExport;
class TLogbookImport;
class TMasterData;
class TSettings;
class TVantreloDBManager;

using TOnAfterHasPermission = std::function<void()>;
using TAfterNoPermisssion = std::function<void()>;

class TVantrelo {
public:
    // Opens everything in baseDir, the current directory when empty (the
    // program keeps its files there; tests pass a temporary folder). The
    // start writes settings (and, the first time, the remark texts): what
    // could not be written goes into *notices ("Fehler beim Speichern:" and
    // why), for the caller to show.
    explicit TVantrelo(const QString& baseDir = QString(), QStringList* notices = nullptr);
    ~TVantrelo();
    TVantrelo(const TVantrelo&) = delete;
    TVantrelo& operator=(const TVantrelo&) = delete;

    // --- the sections ---
    TMasterData& MasterData() { return *fMasterData; }
    const TMasterData& MasterData() const { return *fMasterData; }
    TEntryStore& Entries() { return *fEntries; }
    TFtpAccounts& FtpAccounts() { return *fFtpAccounts; }
    TLogbookImport& Import() { return *fImport; }
    const TLogbookImport& Import() const { return *fImport; }
    TLogbookExport& Export() { return *fExport; }
    // "Vantrelo.ini", read and written by key (core/Settings.h).
    TSettings& Settings() { return *fSettings; }
    const TSettings& Settings() const { return *fSettings; }
    TVantreloDBManager& DatabaseManager() { return *fDatabaseManager; }
    // The logbook table (core/DbTable.h).
    TDbTable* tbVantrelo();

    // --- settings, folders and fixed files: VantreloObjects.cpp ---
    static constexpr const char* kIniFileName = "Vantrelo.ini";
    static constexpr const char* kTexteFileName = "VantreloTexte.txt";
    static constexpr const char* kJsonFileName = "LastStart.txt";

    // The logbook can be used: its database is open and its folder takes
    // new files. A folder that refuses them (read-only, or a mount that is)
    // counts as no connection, though the database file may open: every
    // save, setting and export would fail there one by one. So does a full
    // disk, where an empty file still fits but no byte of content. When the
    // folder is the reason, *error gets it (the folder and the system's
    // reason).
    // *aboutRights: whether the failure may lie in the rights on the
    // working folder (refused, read-only, or no reason known), rather than
    // in a cause the reason names (a full disk).
    bool HasDBConnection(QString* error = nullptr, bool* aboutRights = nullptr) const;

    QString AppPath() const;
    QString JsonFileName() const;
    QString BemerkungsTexteFileName() const;
    QString IniFileName() const;
    // Folder getters create every missing folder on the way, on every read.
    QString PdfPath() const;
    QString ImportPath() const;
    QString BackupPath() const;
    QString ExportPath() const;
    QString ZipPath() const;

    // The installation id ("AppGuid"), made once and never changed.
    QString AppGuid() const;

    TDateTime ZeitraumVon() const { return fZeitraumVon; }
    void setZeitraumVon(TDateTime value) { fZeitraumVon = value; }
    TDateTime ZeitraumBis() const { return fZeitraumBis; }
    void setZeitraumBis(TDateTime value) { fZeitraumBis = value; }

    QStringList& BemerkungsTexte() { return fBemerkungsTexte; }
    // Writes the remark texts, CR LF after each, in windows-1252, or in
    // UTF-8 with a byte-order mark when a text has a character that
    // windows-1252 lacks. False, with the reason in *error, when the file
    // could not be written; the old file then stays as it was.
    bool SaveBemerkungsTexte(QString* error = nullptr);

    static QString GetAppVersion();
    // Storage permission: granted at once on the desktop.
    void HasPermission(const TOnAfterHasPermission& onAfterHasPermission, const TAfterNoPermisssion& onNoPermission);

private:
    // The start's writes put what they could not write into *notices.
    void CheckFirstRun(QStringList* notices);
    void LoadIniValues(QStringList* notices);
    void CreateAppGuid(QStringList* notices);
    void LoadBemerkungsTexte(QStringList* notices);
    // The id's text form: five groups of 8, 4, 4, 4 and 12 hex digits.
    static bool IsAppGuid(const QString& text);
    QString folder(const QString& relative) const;

    QString fBaseDir;
    QString fWorkingFolderError;
    // The errno value behind fWorkingFolderError (0 when unknown).
    int fWorkingFolderCause = 0;
    std::unique_ptr<TSettings> fSettings;
    std::unique_ptr<TVantreloDBManager> fDatabaseManager;
    // Made before the databases are opened, and gone after them.
    std::unique_ptr<TMasterData> fMasterData;
    std::unique_ptr<TEntryStore> fEntries;
    std::unique_ptr<TFtpAccounts> fFtpAccounts;
    std::unique_ptr<TLogbookImport> fImport;
    std::unique_ptr<TLogbookExport> fExport;
    TDateTime fZeitraumVon = 0;
    TDateTime fZeitraumBis = 0;
    QStringList fBemerkungsTexte;
};
