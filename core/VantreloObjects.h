#pragma once
// TVantrelo: the one central object of the logbook. It owns the ini file,
// both databases, the entry cache, the master-data lists and the remark
// texts; the window, the export and the import reach the logbook only
// through it. Its operations are spread over several files by topic: each
// section below names the file (in core/) that holds its definitions, and
// the settings themselves are TSettings (core/Settings.h).

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/AuswahlPicker.h"
#include "core/DateTimeLib.h"
#include "core/SaveErrorText.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloEintrag.h"
#include "core/VantreloRecords.h"

class TSettings;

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
    TVantreloDBManager& DatabaseManager() { return *fDatabaseManager; }
    TDbTable* tbVantrelo() { return fDatabaseManager->tbVantrelo(); }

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

    // "Vantrelo.ini", read and written by key (core/Settings.h).
    TSettings& Settings() { return *fSettings; }
    const TSettings& Settings() const { return *fSettings; }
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

    TExportEinstRec LoadIniDatenExport() const;
    // False when a key could not be written; *error as with the setters.
    bool SaveIniDatenExport(const TExportEinstRec& ExportEinst, QString* error = nullptr);
    static QString GetAppVersion();
    // Storage permission: granted at once on the desktop.
    void HasPermission(const TOnAfterHasPermission& onAfterHasPermission, const TAfterNoPermisssion& onNoPermission);

    // --- master data (pilots, sites, models) and pickers: VantreloStammdaten.cpp ---
    // Loads the three lists from their tables, the temporary model first.
    // False with the reason (and empty lists) when a table could not be
    // read to its end.
    bool LoadStammdaten(QString* error = nullptr);
    TListOfPilot& ListPiloten() { return fListPiloten; }
    TListOfOrt& ListOrte() { return fListOrte; }
    TListOfModell& ListFlugmodelle() { return fListFlugmodelle; }
    // Stores a new master object (id -1), which the central object takes
    // over: inserted, it takes its id and is listed. One whose save failed
    // is kept aside, never listed, so a pointer its maker kept stays valid
    // (until the master data is loaded again) and can be saved again by
    // reference; a stored copy of a listed object updates the listed one
    // and is kept aside as well. The last id of that kind (in memory only)
    // becomes the object's id. False, with the database's reason in *error,
    // when the row could not be written (no reason without a database); the
    // caller tells the user (SaveErrorText with the kind).
    bool SavePilot(std::unique_ptr<TPilot> Pilot, QString* error = nullptr);
    bool SaveOrt(std::unique_ptr<TOrt> Ort, QString* error = nullptr);
    bool SaveModell(std::unique_ptr<TFlugmodell> Modell, QString* error = nullptr);
    // Stores again an object the central object holds (a listed one, or one
    // kept aside by a failed save), with the values it has now. False, and
    // nothing stored, for an object it does not hold.
    bool SavePilot(TPilot& Pilot, QString* error = nullptr);
    bool SaveOrt(TOrt& Ort, QString* error = nullptr);
    bool SaveModell(TFlugmodell& Modell, QString* error = nullptr);
    // New coordinates of a listed site; stored only when they are valid.
    // False, as SaveOrt, when they could not be stored.
    bool UpdateGeokoordinaten(int aOrtId, double newLatitude, double newLongitude, QString* error = nullptr);
    // Deletes the stored row of that kind (a site with its own server
    // account) and the listed object; false when there is no such row.
    bool DeleteDataset(int aId, TStammArt aArt);
    bool CanDeleteGelaende(int aId);
    bool CanDeletePilot(int aId);
    bool CanDeleteModell(int aId);
    // Whether a master object with the same values is stored already (texts
    // compared trimmed and case-blind); resultID is its id, else -1. The
    // row exceptId (an object being changed) does not count.
    bool StammValueExists(const TOrt& stammObj, int& resultID, int exceptId = -1);
    bool StammValueExists(const TPilot& stammObj, int& resultID, int exceptId = -1);
    bool StammValueExists(const TFlugmodell& stammObj, int& resultID, int exceptId = -1);
    // Keeps the temporary model's values in the ini file and gives them to
    // the listed temporary model; false when the file refused them (*error
    // as with the setters).
    bool setLastTempModellData(const TFlugmodell& tempModell, QString* error = nullptr);
    TPilot* GetPilotById(int aSteuererID) const { return fListPiloten.GetById(aSteuererID); }

    // Pickers: aIndexId below 0 preselects the last object of that kind.
    void FillComboOrte(TAuswahlPicker& control, int aIndexId, bool isForFTP);
    void FillComboPilot(TAuswahlPicker& control, int aIndexId);
    void FillComboModell(TAuswahlPicker& control, int aIndexId);
    // Item index = ordinal; the first item ends selected.
    void FillComboGewichtsCodes(TAuswahlPicker& control);
    void FillComboFrequenz(TAuswahlPicker& control);
    void FillListboxModellTypen(TAuswahlCheckListe& control);
    void FillListboxModellMotorTypen(TAuswahlCheckListe& control);
    TFlugModellTypes GetModellCodes(const TAuswahlCheckListe& control) const;
    void SetModellCodes(TAuswahlCheckListe& control, TFlugModellTypes codes);
    TModellMotorTypes GetModellMotorCodes(const TAuswahlCheckListe& control) const;
    void SetModellMotorCodes(TAuswahlCheckListe& control, TModellMotorTypes codes);
    void ResetListboxItems(TAuswahlCheckListe& control);

    // --- entry cache and entry storage: VantreloEintraege.cpp ---
    // The entry cache: the entries handed out to the window, shared with it.
    // Main thread only.
    TListOfEintraege& Eintraege() { return fEintraege; }
    // After SaveEintrag: the id of the row it completed with an end time, else -1.
    int ImportEditId() const { return fImportEditId; }
    // Appends the entry to the cache, which shares it from now on.
    void AddEintrag(TVantreloEintragPtr Eintrag);
    // The cached entry with this id, else the row loaded into a new cached
    // entry, else none.
    TVantreloEintragPtr GetEintrag(int ID);
    // Stores the entry (insert for id -1, else update). With DoCheckDuplicate
    // a new entry that matches a stored line is refused (false, *error left
    // as it was), or completes that open line with its end and notes (true,
    // ImportEditId = its id). False with the database's reason in *error
    // when the line could not be written or the duplicate search failed:
    // that is no duplicate, and the caller tells the user (SaveErrorText).
    bool SaveEintrag(TVantreloEintrag& Eintrag, bool DoCheckDuplicate, QString* error = nullptr);
    // Deletes the row and drops the entry from the cache; false for an unknown id.
    bool DeleteEintrag(int ID);
    // Empties Export, Import and Pdf (DoDeleteTempData), and deletes the
    // lines up to and including the day DoDeleteEintraegeBis when that day
    // lies before the retention period (0: none). False with the reason
    // when the delete statement failed.
    bool CleanData(bool DoDeleteTempData, TDateTime DoDeleteEintraegeBis, QString* error = nullptr);
    // The number of lines CleanData would delete for that day; false with
    // the reason when they could not be counted.
    bool CountCleanEintraege(TDateTime DoDeleteEintraegeBis, int& count, QString* error = nullptr);

    // --- server accounts: VantreloFtpAccounts.cpp ---
    // Account lookup: a guest access valid today (an expired one is deleted
    // when met), else the site's own account, else the standard account
    // (site -1); with OnlyFromOrt exactly the row of FtpOrtId. Positions
    // the account table on the row found.
    bool LocateFtpEinstellung(int FtpOrtId, bool OnlyFromOrt);
    // Fills rec from the account found (empty port: "21" FTPS / "22" SFTP,
    // empty directory "/"); true when one was found and it is complete.
    bool GetFtpDaten(TFTPRec& rec, int FtpOrtId, bool OnlyFromOrt);
    // Stores a guest access (a day in Gueltigkeit) in the guest row, any
    // other account in the row of its site; sets FtpRec.ID (and OrtId -2 for
    // a guest). False when the settings database is missing or refused it.
    bool SaveFtpDaten(TFTPRec& FtpRec);
    // Whether this account is stored already; may set SourceFtpRec.ID.
    bool FTPValueExists(TFTPRec& SourceFtpRec);
    void DeleteFTPdatenByOrtId(int OrtId);
    bool HatFTPDaten(int FtpOrtId);
    bool HatGelaendeFTPDaten(int OrtId);
    bool HatStandardFTPDaten();
    bool HatGelaendeAbhaengigeFTPDaten();
    bool HatAktivenGastzugang();
    // Writes the server-access code as PNG into the Export folder (under
    // ExternFileName's name, or the default name) and, unless QRText is
    // blank, the text beside it as ".txt". Both files are readable by their
    // owner only. False with errorText set when a file could not be written.
    bool ExportFtpQrCode(const class QImage& QRCode, const QString& QRText, bool istGastCode,
                         const QString& ExternFileName, QString* errorText = nullptr);

    // --- file import: VantreloImport.cpp (the run itself: FileImport.h) ---
    // Imports avtdFile when it names a ".vtd" or ".vts" file, otherwise every
    // VTD file and ZIP archive waiting in the import folder; then in every
    // case the master-data files waiting there. Each file is moved into the
    // backup folder before it is read; only plain files are taken, never
    // links. A file that an import did not finish (killed, crashed, a
    // database error) is named in the import journal and read again from
    // its backup copy by the next import, at most once more. A damaged file
    // gives its complete lines and a protocol line, and the import goes on.
    // The outcome (counts, protocol, Fertig) is in the record passed to
    // onChange (TOnChangeImportRec of ImportRec.h; may be empty), which is
    // called on the import's thread. A line or master object that could not
    // be stored ends the import; its "Fehler beim Speichern:" (or "Fehler
    // beim Ort speichern:" ...) goes into *notices for the caller to show.
    // Needs the exchange layer's import services. Empties the entry cache
    // at the end (holders keep their entries); while it runs on a worker,
    // the window leaves the central object alone.
    void DoImport(const std::function<void(const struct TImportRec&)>& onChange, const QString& avtdFile,
                  QStringList* notices = nullptr);
    // Whether a VTD, VTS or ZIP file waits at the top of the import folder.
    bool HasNewImportFiles() const;
    // The journal of the file an import is working on, in the working folder.
    static constexpr const char* kImportJournalFileName = "Vantrelo_Import.journal";
    QString ImportJournalFileName() const;

    // --- export and upload: VantreloExport.cpp ---
    // Every export ends here: writes the files the record asks for and,
    // with ExFTP, uploads them. With site accounts stored and no site
    // filter, each site is exported and uploaded on its own to the account
    // that applies to it, and the answers are joined into resultStr;
    // UploadOk tells whether every upload arrived. What went wrong on the
    // way is in Notices, in order, for the caller to show before resultStr.
    // ExportEinst is not changed. Without the exchange layer's export
    // services nothing is exported and resultStr says so. onStep (may be
    // empty) is told, on the export's thread, the text of each step as it
    // begins: an export (with its site when exported site by site) or an
    // upload to a server.
    void DoExport(const TExportEinstRec& ExportEinst, TExportResultRec& resultRec,
                  const std::function<void(const QString& step)>& onStep = {});

private:
    void ApplyTempModellValues(TFlugmodell& tempModell) const;
    TListOfPilot fListPiloten;
    TListOfOrt fListOrte;
    TListOfModell fListFlugmodelle;
    // New master objects whose save failed: alive for their caller, not listed.
    TListOfPilot fUnsavedPiloten;
    TListOfOrt fUnsavedOrte;
    TListOfModell fUnsavedModelle;
    // The duplicate walk: the id of the open row to complete (else -1), and
    // whether the walk stopped on a matching row. False with the reason when
    // the search could not be run to its end.
    bool FindCompletionRow(const TVantreloEintrag& Eintrag, const TStoredTexts& texts, int& completionId,
                           bool& isDuplicate, QString* error);
    TListOfEintraege fEintraege;
    // The file import stores master data in bulk, past the one-by-one saves.
    friend class TFileImport;
    // Holds the settings connection for a multi-statement account operation;
    // owns nothing when the settings database is missing.
    std::unique_lock<std::recursive_mutex> LockEinstellungen();
    void DoExportByOrt(class IExportServices& services, TExportEinstRec& einst, TExportResultRec& resultRec,
                       const std::function<void(const QString& step)>& onStep);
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
    int fImportEditId = -1;
    TDateTime fZeitraumVon = 0;
    TDateTime fZeitraumBis = 0;
    QStringList fBemerkungsTexte;
};
