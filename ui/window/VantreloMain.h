#pragma once
// The program's one window. It composes the frame (tool bar, scroll area,
// the selection strip's expander, page stack, menu), owns the central
// object, the pages and what they share, and does the navigation between
// the pages. Each page does its own work. To the pages the window is
// their host (IPageHost, PageHost.h): what the pages share is handed
// out here: the selection (Selection()), the timer tab (tabModeTimer()),
// the list query (myVantrelo()), the signature pad, the jobs, the QR
// reader and the wizard's host, and the few shared operations below, each
// done on one of those objects. The pages come from the page table
// (PageTable.h), each made when it is first needed; what one page asks of
// another is a signal of the asking page, which the window connects when
// it makes that page (PageWiring.cpp); no page knows another page's class.
//
// Its creation builds everything else: the central object, the language,
// the frame with its pages and menu; without a usable database it covers
// itself with a panel that only lets the user close the program. A second
// instance's window asks to end, never to be shown. A batch run makes no
// window at all (CommandLineRun.h).

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "core/VantreloConst.h"
#include "core/VantreloEintrag.h"
#include "lang/SprachenBasisLib.h"
#include "ui/overview/OverviewListModel.h"
#include "ui/overview/TimerTab.h"
#include "ui/widgets/SubAuswahlManager.h"
#include "ui/widgets/VertScrollBox.h"
#include "ui/window/CommandLineRun.h"
#include "ui/window/JobControl.h"
#include "ui/window/MainToolBar.h"
#include "ui/window/Page.h"
#include "ui/window/PageHost.h"
#include "ui/window/PageStack.h"
#include "ui/window/QrCodeReader.h"
#include "ui/window/Selection.h"
#include "ui/window/SingleInstance.h"

class QPushButton;
class QToolBar;
class TDatabaseErrorPanel;
class TExpander;
class TFlugmodell;
class TImportCallout;
class TKeyboardHandler;
class TMenuList;
class TOrt;
class TOverviewPage;
class TPageChangeGuard;
class TPilot;
class TSafetyCopyActions;
class TScannerHandOff;
class TUnterschrift;
class TVantrelo;
class TWizardHost;

class TVantreloMainDlg : public QMainWindow, public IPageHost {
    Q_OBJECT
public:
    // baseDir holds the program's files; empty means the current directory.
    // arguments is the command line, the program name first.
    explicit TVantreloMainDlg(const QString& baseDir = QString(), const QStringList& arguments = QStringList(),
                              QWidget* parent = nullptr);
    ~TVantreloMainDlg() override;

    // The central object; none only while the window is being made.
    TVantrelo* Vantrelo() const override { return fVantrelo.get(); }
    // What the selection strip has chosen: site, pilot, model, the listed
    // period and the list filter.
    TSelection& Selection() const override { return *fSelection; }
    // The overview's timer tab, which keeps the running timed entry.
    TTimerTab* tabModeTimer() const override { return fTabModeTimer; }
    // The list query: the logbook lines of the selection's period and filter.
    TOverviewListModel* myVantrelo() const override { return fMyVantrelo; }
    // What a QR text read by the scanner or from a file does.
    TQrCodeReader& QrReader() const { return *fQrReader; }
    bool HandleScanResult(const QString& text) override;
    // The way to the scanner page and back.
    TScannerHandOff& ScannerHandOff() const { return *fScannerHandOff; }
    // The first-run wizard's place in the window.
    TWizardHost& WizardHost() const { return *fWizardHost; }
    // The prompter installed for the program (core/Prompter.h).
    std::shared_ptr<TPrompter> Prompter() const override;
    TPageStack* Pages() const { return fTabControl1; }
    TPage* ActivePage() const override { return fTabControl1->ActivePage(); }
    // The page with that page name (objectName), made when it has not been;
    // none for a name the page table does not hold.
    TPage* PageByName(const QString& name) const { return fTabControl1->Page(name); }
    // The page of class T, made when it has not been; MadePage: none then.
    template <class T>
    T* Page() const {
        return static_cast<T*>(fTabControl1->Page(typeid(T)));
    }
    template <class T>
    T* MadePage() const {
        return static_cast<T*>(fTabControl1->MadePage(typeid(T)));
    }
    // The overview, whose controls the window's tests drive.
    TOverviewPage* OverviewPage() const { return fTabUebersicht; }
    // The no-database panel; none while the database is usable.
    TDatabaseErrorPanel* NoDatabasePanel() const { return fNoDatabasePanel; }
    // The selection strip; the overview puts its controls into its content.
    TExpander* AuswahlExpander() const override { return fExpanderAuswahl; }
    QToolBar* ToolBar() const { return fToolBar1; }
    QScrollArea* ScrollBox() const { return fVertScrollBox1; }
    TKeyboardHandler* KeyboardHandler() const { return fKeyboardHandler; }
    void RestoreKeyboardPosition() override;
    void SetFrameEnabled(bool enabled) override;
    // The pick-list manager; none once the window is being destroyed.
    TSubAuswahlManager* AuswahlManager() const override { return fAuswahlManager.data(); }
    TMenuList* MenuList() const { return fLbMenu; }
    // The scroll area follows a swiping finger (off on the signature page).
    bool TouchScrolling() const { return fVertScrollBox1->TouchScrolling(); }

    // The window ended to be made anew on the same folder, as a restore
    // asks (the program entry makes it again in the same process).
    bool RestartRequested() const { return fRestartRequested; }

    // The creation asked the program to end without showing the window (a
    // second instance); the run's exit status.
    bool TerminationRequested() const { return fCommandLine.TerminationRequested(); }
    int ExitCode() const { return fCommandLine.ExitCode(); }
    // The database is usable and the stored settings are in the controls:
    // from now on change handlers store what the user changes.
    bool IsInit() const override { return fIsInit; }

    // Keeps a control clear of the device's notches; nothing to do on a desktop.
    void CheckDeviceMargins(QWidget*) {}

    // The show handler's work: the layout, then the start-up's offers
    // (StartUpOffers.h). Runs once, just after the window is first shown.
    void FormShow();
    // The hint "neue Importdateien vorhanden" shown exactly while files wait
    // in the import folder.
    void UpdateNeueImportDaten() override;

    // The signature pad: none until the signature page is first opened and
    // after a pilot save or a signature deletion. The signature page makes it.
    TUnterschrift* Unterschrift() const override;
    void SetUnterschrift(TUnterschrift* pad) override;
    void FreeUnterschrift() override;

    // The operations the pages share; those that are one step on an object
    // the window holds are defined here.
    // The list of the period: the selection's period is set, and the
    // overview's list and period edits follow it.
    void RefreshEintragListe(TDateTime von, TDateTime bis) override { fSelection->SetZeitraum(von, bis); }
    // The list read again after a save.
    void RefreshListDataset() override { fMyVantrelo->RefreshDataset(); }
    // The strip's site, pilot and model pickers and the server-access
    // page's site picker refilled, each on the last used item.
    void FillAuswahlCombos() override;
    // The selection's objects; none when nothing is selected.
    TOrt* GetSelectedOrt() const { return fSelection->Ort(); }
    int GetSelectedOrtId() const { return fSelection->OrtId(); }
    TPilot* GetSelectedPilot() const { return fSelection->Pilot(); }
    TFlugmodell* GetSelectedModell() const { return fSelection->Modell(); }
    // The entry id of the list's row at index; -1 for a header or none.
    int GetListItemId(int index) const { return fMyVantrelo->EintragId(index); }
    // A new open entry of the selection's pilot, site and model; none (after
    // the warning and the page for a new pilot or site) when one is missing.
    TVantreloEintragPtr CreateNewEintrag(bool istFlugleiter) override;
    // The signature of pilot (the selection's pilot when none) into the
    // entry, when the pilot has signed.
    void CopyPilotUnterschrift(TVantreloEintrag& eintrag, TPilot* pilot) override;
    // The entry page's model details made anew.
    void ShowModellDetails() override;
    // Timed entries, kept by the timer tab.
    void SetTimerButtons(TTimerButton Button) { fTabModeTimer->SetTimerButtons(Button); }
    bool IsTimerRunning() const { return fTabModeTimer->IsTimerRunning(); }
    void DeleteLastStartFile() override { fTabModeTimer->DeleteLastStartFile(); }
    // The wait overlay over the whole window. While a job runs only the
    // job's end hides it.
    void ShowSperrLayout() { fJobs->ShowOverlay(); }
    void HideSperrLayout() { fJobs->HideOverlay(); }
    // Whether an automatic upload follows a save of an entry of that site
    // (-1: the selection's site).
    bool AutoFtpUploadApplies(int FtpOrtId) const override;

    // Navigation.
    // The focus leaves the page shown before, so it passes no control on its
    // way; the new page gives it to its FocusTarget (TabControl1Change).
    void ShowPage(QWidget* page) override;
    void ShowUebersicht() override;
    void ShowExportPage();
    // The site id the server-access page works on (-1 standard, -2 guest).
    int SelectedFtpOrt() const override { return fSelectedFtpOrt; }
    void SetSelectedFtpOrt(int OrtId) override { fSelectedFtpOrt = OrtId; }
    // The gestures of the overview's list that lead into the menu.
    void lvVantreloLongTap();
    void lvVantreloDoubleTap();

    // Settings and language. The window in that language (by way of
    // German, as the translator pairs the texts of the language before with
    // those of the new one), the pages' language-dependent texts made anew
    // each time, then the open wizard told.
    void ApplyLanguage(TAppLanguage language) override;
    // The scan button shows only where the camera scanner can be used.
    void UpdateScanButton() override;

    // Menu.
    void btMenuClick();
    void lbMenuItemClick(QPushButton* item);

    // Page change, back, expanders, layout.
    void TabControl1Change();
    void btZurueckClick();
    void ExpanderAuswahlExpandedChanged();
    void AdjustLayout();

    // The central object's one job at a time (export, upload, download and
    // import, cleaning): see JobControl.h for how a job begins, runs its
    // workers and ends.
    TJobControl& Jobs() const override { return *fJobs; }
    bool IsJobRunning() const { return fJobs->IsRunning(); }

    // The size the window opens at: about 480 x 800, never narrower than
    // the widest page needs and never larger than the screen's available area.
    QSize StartSize() const;

public slots:
    void CloseNoDatabaseApp();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Asked to close while a job runs, the window closes once it has ended;
    // a page holding typed input is closed only after the question.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate(const QString& baseDir);
    void FormDestroy();
    void CreateControls();
    void CreateToolBar();
    void CreateMenu();
    void CreatePages();
    // A page just made from the page table: what it asks of other pages
    // wired, and what the start gives it loaded (PageWiring.cpp).
    void PageMade(TPage* page);
    // The wizard's choice of the club's access code: the scanner, or
    // without a camera the code's text file (PageWiring.cpp).
    void ReadClubAccessCode();
    void ApplyStoredLanguage();
    // The panel with message, or with the text of a database that cannot be opened.
    void ShowNoDatabasePanel(const QString& message = QString());
    // The hardware back key; true when it was used here.
    bool FormKeyUp(int key);
    // Every way out of the page shown: true once what it holds may go (the
    // page then lets it go); false when the user keeps it.
    bool MayLeavePage();
    bool IsOnScreenKeyboardVisible() const;
    void PlaceMenu();

    TCommandLineRun fCommandLine;
    bool fShown = false;

    TMainToolBar* fToolBar1 = nullptr;
    TVertScrollBox* fVertScrollBox1 = nullptr;
    QWidget* fLayoutMain = nullptr;
    QWidget* fLayoutErfassung = nullptr;
    TExpander* fExpanderAuswahl = nullptr;
    TImportCallout* fLayoutNeueImportDaten = nullptr;
    TPageStack* fTabControl1 = nullptr;
    TPage* fPreviousPage = nullptr;

    TMenuList* fLbMenu = nullptr;
    QPushButton* fLbMenuEintragEdit = nullptr;

    TSelection* fSelection = nullptr;
    TOverviewListModel* fMyVantrelo = nullptr;
    TTimerTab* fTabModeTimer = nullptr;
    // The one page made with the window: the page shown first.
    TOverviewPage* fTabUebersicht = nullptr;
    TDatabaseErrorPanel* fNoDatabasePanel = nullptr;

    std::unique_ptr<TVantrelo> fVantrelo;
    TKeyboardHandler* fKeyboardHandler = nullptr;
    // A child of the window; FormDestroy may delete it earlier.
    QPointer<TSubAuswahlManager> fAuswahlManager;
    bool fIsInit = false;
    int fSelectedFtpOrt = -1;
    QPointer<TUnterschrift> fUnterschrift;
    std::unique_ptr<TQrCodeReader> fQrReader;
    TScannerHandOff* fScannerHandOff = nullptr;
    TWizardHost* fWizardHost = nullptr;
    TPageChangeGuard* fPageChangeGuard = nullptr;
    TSafetyCopyActions* fSafetyCopy = nullptr;
    TJobControl* fJobs = nullptr;
    bool fCloseWhenJobEnds = false;
    // The page's input was given up for closing: a close that waited for a
    // job does not ask again.
    bool fCloseAgreed = false;
    bool fRestartRequested = false;
    // What the start's restore did, told once the window is shown.
    QString fRestoreNotice;
};
