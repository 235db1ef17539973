#pragma once
// TVantrelo: the one central object of the logbook. It owns the ini file,
// both databases, the entry cache, the master-data lists and the remark
// texts; the window, the export and the import reach the logbook only
// through it. Its operations are spread over several files by topic.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "DateTimeLib.h"
#include "IniFile.h"
#include "VantreloDB_Lib.h"
#include "VantreloRecords.h"

// The cached values of ini section "Global".
struct TIniValuesRec {
    int Pilot = 0;
    int Modell = 0;
    int Ort = 0;
    bool AuswahlExpand = false;
    bool ShowModeTimer = false;
    bool ShowDlgByNewFlugleiter = false;
    bool ExOrderByFlugleiter = false;
    QString AppGuid;
    int Sprache = 0;
    bool AutomatischerFtpUpload = false;
    QString LtE_ModellBezeichnung;
    QString LtE_ModellTypCodes;
    QString LtE_MotorTypCodes;
    int LtE_GewichtsKlasse = 0;
    int LtE_Frequenz = 0;
    QString LtE_Kanal;
    bool PrintModellbezeichnung = false;
};

using TOnAfterHasPermission = std::function<void()>;
using TAfterNoPermisssion = std::function<void()>;

class TVantrelo {
public:
    // Opens everything in baseDir, the current directory when empty (the
    // program keeps its files there; tests pass a temporary folder).
    explicit TVantrelo(const QString& baseDir = QString());
    ~TVantrelo();
    TVantrelo(const TVantrelo&) = delete;
    TVantrelo& operator=(const TVantrelo&) = delete;

    // --- settings, folders and fixed files ---
    static constexpr const char* kIniFileName = "Vantrelo.ini";
    static constexpr const char* kTexteFileName = "VantreloTexte.txt";
    static constexpr const char* kJsonFileName = "LastStart.txt";

    bool HasDBConnection() const { return fDatabaseManager->HasConnection(); }
    TVantreloDBManager& DatabaseManager() { return *fDatabaseManager; }
    TDbTable* tbVantrelo() { return fDatabaseManager->tbVantrelo(); }
    TIniFile& IniFile() { return *fIniFile; }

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

    bool ShowAuswahl() const { return fIniValues.AuswahlExpand; }
    void setShowAuswahl(bool value);
    bool ShowModeTimer() const { return fIniValues.ShowModeTimer; }
    void setShowModeTimer(bool value);
    bool ShowDlgByNewFlugleiter() const { return fIniValues.ShowDlgByNewFlugleiter; }
    void setShowDlgByNewFlugleiter(bool value);
    bool ExOrderByFlugleiter() const { return fIniValues.ExOrderByFlugleiter; }
    void setExOrderByFlugleiter(bool value);
    bool AutomatischerFtpUpload() const { return fIniValues.AutomatischerFtpUpload; }
    void setAutomatischerFtpUpload(bool value);
    bool PrintModellbezeichnung() const { return fIniValues.PrintModellbezeichnung; }
    void setPrintModellbezeichnung(bool value);
    int AuswahlOrt() const { return fIniValues.Ort; }
    void setAuswahlOrt(int value);
    int AuswahlPilot() const { return fIniValues.Pilot; }
    void setAuswahlPilot(int value);
    int AuswahlModell() const { return fIniValues.Modell; }
    void setAuswahlModell(int value);
    int Sprache() const { return fIniValues.Sprache; }
    void setSprache(int value);
    QString AppGuid() const { return fIniValues.AppGuid; }
    const TIniValuesRec& IniValues() const { return fIniValues; }

    TDateTime ZeitraumVon() const { return fZeitraumVon; }
    void setZeitraumVon(TDateTime value) { fZeitraumVon = value; }
    TDateTime ZeitraumBis() const { return fZeitraumBis; }
    void setZeitraumBis(TDateTime value) { fZeitraumBis = value; }

    QStringList& BemerkungsTexte() { return fBemerkungsTexte; }
    // Writes the remark texts (8-bit code page, CR LF); false when it failed.
    bool SaveBemerkungsTexte();

    TExportEinstRec LoadIniDatenExport() const;
    bool SaveIniDatenExport(const TExportEinstRec& ExportEinst);
    static QString GetAppVersion();
    // Storage permission: granted at once on the desktop.
    void HasPermission(const TOnAfterHasPermission& onAfterHasPermission,
                       const TAfterNoPermisssion& onNoPermission);

    // --- master data (pilots, sites, models) ---
    // Loads the three lists from their tables, the temporary model first.
    void LoadStammdaten();
    // [master-data section: public members]

    // --- entry cache and entry storage ---
    // [entries section: public members]

    // --- server accounts ---
    // [accounts section: public members]

    // --- file import ---
    // [import section: public members]

    // --- export and upload ---
    // [export section: public members]

private:
    // [master-data section: private members]
    // [entries section: private members]
    // [accounts section: private members]
    // [import section: private members]
    // [export section: private members]
    void CheckFirstRun();
    void LoadIniValues();
    void CreateAppGuid();
    void LoadBemerkungsTexte();
    QString folder(const QString& relative) const;

    QString fBaseDir;
    std::unique_ptr<TIniFile> fIniFile;
    TIniValuesRec fIniValues;
    std::unique_ptr<TVantreloDBManager> fDatabaseManager;
    int fImportEditId = -1;
    TDateTime fZeitraumVon = 0;
    TDateTime fZeitraumBis = 0;
    QStringList fBemerkungsTexte;
};
