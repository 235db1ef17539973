#pragma once
// The export page (tabExport): exports the logbook lines of the period the
// overview lists (PDF report, CSV table, VTD exchange file, optionally in a
// ZIP archive and handed to the mail program), backs lines up, shows the
// PDF report, exports master data as VTS files and uploads the period to
// the exchange server. Every action fills one export record and hands it to
// StartExportThread, which runs the central object's export as a job on a
// worker while the wait overlay covers the window.
//
// The upload is also the automatic upload after an entry is saved; whether
// that applies is AutoFtpUploadApplies.

#include <QRgb>

#include "core/VantreloRecords.h"
#include "ui/window/Page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TExpander;

class TExportPage : public TPage {
    Q_OBJECT
public:
    explicit TExportPage(IPageHost& host);

    // Sets up the format colours and the upload button for the server account in use.
    void PageEntered() override;

    QLabel* Label18() const { return fLabel18; }
    QLabel* lbExportInfo() const { return fLbExportInfo; }
    QTabWidget* TabControlExport() const { return fTabControlExport; }
    QWidget* tabExportEintraege() const { return fTabExportEintraege; }
    QWidget* tabExportStammdaten() const { return fTabExportStammdaten; }
    TExpander* ExpanderExportEintraege() const { return fExpanderExportEintraege; }
    QCheckBox* cbExportCSV() const { return fCbExportCSV; }
    QCheckBox* cbExportZip() const { return fCbExportZip; }
    QCheckBox* cbExportPDF() const { return fCbExportPDF; }
    QCheckBox* cbExportXML() const { return fCbExportXML; }
    QPushButton* btBackupEintraege() const { return fBtBackupEintraege; }
    QPushButton* btShowPDF() const { return fBtShowPDF; }
    QLineEdit* edEmailAn() const { return fEdEmailAn; }
    QLineEdit* edEmailCC() const { return fEdEmailCC; }
    QCheckBox* cbExStammOrte() const { return fCbExStammOrte; }
    QCheckBox* cbExStammPiloten() const { return fCbExStammPiloten; }
    QCheckBox* cbExStammModelle() const { return fCbExStammModelle; }
    QPushButton* btBackupStammdaten() const { return fBtBackupStammdaten; }
    QCheckBox* cbExStammZip() const { return fCbExStammZip; }
    QPushButton* btEmailExport() const { return fBtEmailExport; }
    QPushButton* btSFTPUpload() const { return fBtSFTPUpload; }
    QLabel* imgFtpUpload() const { return fImgFtpUpload; }
    QLabel* lbFtpUpload() const { return fLbFtpUpload; }
    QLabel* lbGeraeteGuid() const { return fLbGeraeteGuid; }

    // The info line back at its caption; every page change does it.
    void ResetExportInfo();
    // The installation id as the export files carry it.
    void ShowExportId(const QString& appGuid);
    void ExpanderExportEintraegeClick();

    // The stored formats, ZIP flag and mail addresses into the controls;
    // once, at start-up. Nothing counts as changed afterwards.
    void LoadExportSettings();
    // A setting control was changed (not while the settings are loaded).
    void OnChangeExport();
    bool HasChangedExport() const { return fHasChangedExport; }
    // A format, the ZIP switch or an address was changed and not stored
    // (an export stores them); dropped, the stored ones come back.
    bool HoldsUnsavedInput() const override { return fHasChangedExport; }
    void DropUnsavedInput() override { LoadExportSettings(); }
    // Text colour of the three format check boxes: blue on entering the
    // page, red after an export was refused for want of a format.
    void SetExportCheckBoxColor(QRgb Value);
    // The site and pilot filter of the overview's list into the record.
    void SetExportFilter(TExportEinstRec& ExportEinst) const;

    // "E-Mail Export" (of the tab shown) and "Backup Einträge" of the entries tab.
    void btEmailExportTap(QObject* Sender);
    void btBackupStammdatenClick();
    void btShowPDFClick();

    // Whether an automatic upload follows a save of an entry of that site
    // (-1: the site selected in the strip).
    bool AutoFtpUploadApplies(int FtpOrtId) const;
    // The upload of the listed period. Asked while a job runs (the
    // automatic upload after a save), it follows once the job has ended.
    void FtpUploadTap();
    bool IsUploadWaiting() const { return fUploadWaiting; }

    // Hands the record to a job on a worker: true when it carries something
    // to export and was handed on, false (with the message) when not.
    bool StartExportThread(const TExportEinstRec& ExportEinst);

private:
    void CreateEintraegeTab();
    void CreateStammdatenTab();
    void CreateButtons();
    void ConnectControls();
    // The step after a refused start of the page's buttons.
    void ExportFailed();
    TStammArten CheckedStammArten() const;
    QString StammdatenZipName() const;
    // The end handler of the export's worker.
    void AfterExport(const QString& error);
    // A step of the export running, from its worker.
    void ShowExportStep(const QString& step);

    QLabel* fLabel18 = nullptr;
    QLabel* fLbExportInfo = nullptr;
    QTabWidget* fTabControlExport = nullptr;
    QWidget* fTabExportEintraege = nullptr;
    QWidget* fTabExportStammdaten = nullptr;
    TExpander* fExpanderExportEintraege = nullptr;
    QCheckBox* fCbExportCSV = nullptr;
    QCheckBox* fCbExportZip = nullptr;
    QCheckBox* fCbExportPDF = nullptr;
    QCheckBox* fCbExportXML = nullptr;
    QPushButton* fBtBackupEintraege = nullptr;
    QPushButton* fBtShowPDF = nullptr;
    QLineEdit* fEdEmailAn = nullptr;
    QLineEdit* fEdEmailCC = nullptr;
    QCheckBox* fCbExStammOrte = nullptr;
    QCheckBox* fCbExStammPiloten = nullptr;
    QCheckBox* fCbExStammModelle = nullptr;
    QPushButton* fBtBackupStammdaten = nullptr;
    QCheckBox* fCbExStammZip = nullptr;
    QPushButton* fBtEmailExport = nullptr;
    QPushButton* fBtSFTPUpload = nullptr;
    QLabel* fImgFtpUpload = nullptr;
    QLabel* fLbFtpUpload = nullptr;
    QLabel* fLbGeraeteGuid = nullptr;

    // False while the stored settings are loaded into the controls.
    bool fIsInit = true;
    bool fHasChangedExport = false;
    bool fUploadWaiting = false;
};
