#pragma once
// The import page (tabImport) runs one import and shows its progress. A run
// is one job of two workers, one after the other: the server download pass
// of the request's days (when it asks for one), then the file import of
// everything waiting in the import folder (or of one given file). Both
// report to ShowImportProgress on the main thread. At the end the overview
// list is refreshed, the entry cache emptied and, after a download of
// today's folder, the overview returns a second later.
//
// Four triggers fill the request and open the page; entering the page
// starts the run 100 ms later.

#include <QString>

#include "core/ImportRec.h"
#include "ui/window/JobControl.h"
#include "ui/window/Page.h"

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QProgressBar;

// What the file-import step and the end of a run are to do.
struct TImportToDoRec {
    QString ReadSingleFile;
    bool DoDeleteAfterImport = false;
    // The overview returns after the run (a download of today's folder).
    bool GoUebersicht = false;
};

class TImportPage : public TPage {
    Q_OBJECT
public:
    explicit TImportPage(IPageHost& host);

    // Hides the window's callout, covers the window and starts the run.
    void PageEntered() override;

    QLabel* Label11() const { return fLabel11; }
    QWidget* GridPanelLayoutImport() const { return fGridPanelLayoutImport; }
    QLabel* lbImportVom() const { return fLbImportVom; }
    QLabel* lbImportBis() const { return fLbImportBis; }
    QLabel* lbImportAnzDateien() const { return fLbImportAnzDateien; }
    QLabel* lbImportAnzEintraege() const { return fLbImportAnzEintraege; }
    QPlainTextEdit* memImportProtokoll() const { return fMemImportProtokoll; }
    QProgressBar* ProgressBarImportDateien() const { return fProgressBarImportDateien; }
    QProgressBar* ProgressBarImportEintraege() const { return fProgressBarImportEintraege; }

    // The triggers: the menu item "Importiere Dateien" and the callout's
    // button download every day of the period; pull-to-refresh and the
    // list's item "Einträge per FTP aktualisieren" today's folder, when an
    // account of the selected site or a standard account exists.
    void ImportDateienClick();
    void btImportClick();
    void lvVantreloPullRefresh();
    void mnuFtpDownloadClick();

    // The pending request, read when the run starts.
    const TImportParams& ImportParams() const { return fImportParams; }
    const TImportToDoRec& ImportToDo() const { return fImportToDo; }

    // A run for the request as a job of its own: the download worker, then
    // the file import. Nothing happens while another job runs.
    void DoImport(const TImportParams& ImportParams);
    // The file import alone, as a job of its own.
    void StartDateiImportThread(const QString& aFile, bool DoDeleteAfterImport);
    // Progress of either worker, on the main thread.
    void ShowImportProgress(const TImportRec& ImportRec);
    void ShowImportValues(const TImportRec& ImportRec);

signals:
    // The work a pull on the overview's list asked for has ended (or never
    // started): its indicator stops.
    void PullRefreshEnded();

private:
    // The request for a run of that mode, and the page that starts it.
    void RequestImport(TSftpMode mode);
    void StartRun();
    void ClearProgress();
    // A protocol line of the page's own: what escaped a worker.
    void AppendProtokoll(const QString& line);
    // The steps of a run's job, which the download's end handler holds on
    // to the file import.
    void DoImport(const TJobRef& job, const TImportParams& ImportParams);
    void AfterSftpImport(const TJobRef& job, const QString& error);
    void StartDateiImportThread(const TJobRef& job, const QString& aFile, bool DoDeleteAfterImport);
    void AfterImport(const QString& error);
    // The last site, pilot and model used as they were before the run.
    void RestoreAuswahl();
    // The progress handler the workers call on their own thread.
    TOnChangeImportRec ProgressHandler();

    QLabel* fLabel11 = nullptr;
    QWidget* fGridPanelLayoutImport = nullptr;
    QLabel* fLbImportVom = nullptr;
    QLabel* fLbImportBis = nullptr;
    QLabel* fLbImportAnzDateien = nullptr;
    QLabel* fLbImportAnzEintraege = nullptr;
    QPlainTextEdit* fMemImportProtokoll = nullptr;
    QProgressBar* fProgressBarImportDateien = nullptr;
    QProgressBar* fProgressBarImportEintraege = nullptr;

    TImportParams fImportParams;
    TImportToDoRec fImportToDo;
    // The protocol as last shown, so an unchanged one is not set again.
    QString fShownProtokoll;
    // The report that ended a file import, applied once its worker has ended.
    TImportRec fFertigRec;
    bool fHasFertigRec = false;
    // The last site, pilot and model used when the file import began.
    int fAuswahlOrt = -1;
    int fAuswahlPilot = -1;
    int fAuswahlModell = -1;
};
