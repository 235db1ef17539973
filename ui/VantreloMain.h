#pragma once
// The program's one window. It composes the frame (tool bar, scroll area,
// page stack, menu), owns the central object and the pages, and does the
// navigation between the pages. Each page does its own work; what one page
// or the start-up needs of another goes through the short forwards below,
// so no page knows another page's class.
//
// Its creation builds everything else: the central object, the language,
// the frame with its pages and menu; without a usable database it covers
// itself with a panel that only lets the user close the program. With a
// batch switch on the command line it does the batch work while it is
// created and asks to end, never to be shown.

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/ImportRec.h"
#include "core/VantreloConst.h"
#include "core/VantreloEintrag.h"
#include "lang/SprachenBasisLib.h"

class QAction;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;
class TAppEinstellungenPage;
class TCameraPermissionHandler;
class TQrCodeReader;
struct TQrGelaende;
class TBemerkungstextePage;
class TCleanPage;
class TDatabaseErrorPanel;
class TEintragPage;
class TErstEinrichtungDlg;
class TExpander;
class TExportPage;
class TFTPZugangsdatenPage;
class TFlugmodell;
class TFtpQrCodePage;
class TImportPage;
class TJobControl;
class TKeyboardHandler;
class TLizenzInfoPage;
class TMenuList;
class TModellPage;
class TOrt;
class TOrtPage;
class TOverviewPage;
class TPage;
class TPilot;
class TPilotPage;
class TQRScannerPage;
class TSubAuswahlManager;
class TUnterschrift;
class TUnterschriftPage;
class TVantrelo;
struct TFilterRec;
struct TOverviewRow;

// The single-instance lock's name.
inline constexpr const char* kVantreloMutexGuid = "{3AA7D430-A778-4D7D-A653-802D9A4694B6}";

// The timer button SetTimerButtons enables: Start for the idle state, Stop
// while a timed entry runs.
enum class TTimerButton { btTimeStart, btTimeStop };

class TVantreloMainDlg : public QMainWindow {
    Q_OBJECT
public:
    // baseDir holds the program's files; empty means the current directory.
    // arguments is the command line, the program name first.
    explicit TVantreloMainDlg(const QString& baseDir = QString(), const QStringList& arguments = QStringList(),
                              QWidget* parent = nullptr);
    ~TVantreloMainDlg() override;

    // The central object; none only while the window is being made.
    TVantrelo* Vantrelo() const { return fVantrelo.get(); }
    QStackedWidget* Pages() const { return fTabControl1; }
    TPage* ActivePage() const;
    TOverviewPage* OverviewPage() const { return fTabUebersicht; }
    // The no-database panel; none while the database is usable.
    TDatabaseErrorPanel* NoDatabasePanel() const { return fNoDatabasePanel; }
    // The selection strip; its controls go into its content.
    TExpander* AuswahlExpander() const { return fExpanderAuswahl; }
    QToolBar* ToolBar() const { return fToolBar1; }
    QScrollArea* ScrollBox() const { return fVertScrollBox1; }
    TKeyboardHandler* KeyboardHandler() const { return fKeyboardHandler; }
    // The pick-list manager; none once the window is being destroyed.
    TSubAuswahlManager* AuswahlManager() const;
    TMenuList* MenuList() const { return fLbMenu; }
    // The scroll area follows a swiping finger (off on the signature page).
    bool TouchScrolling() const { return fTouchScrolling; }
    // The page object with that page name (objectName); none for others.
    QWidget* PageByName(const QString& name) const;

    // The creation asked the program to end without showing the window (a
    // second instance, or a batch run done); the run's exit status.
    bool TerminationRequested() const { return fTerminationRequested; }
    int ExitCode() const { return fExitCode; }
    // The database is usable and the stored settings are in the controls:
    // from now on change handlers store what the user changes.
    bool IsInit() const { return fIsInit; }

    // Id of the site page's site; -1 when there is none.
    int OrtId() const;
    // Keeps a control clear of the device's notches; nothing to do on a desktop.
    void CheckDeviceMargins(QWidget*) {}
    // False (after the message) when another instance holds the lock.
    bool CheckSingleInstance();

    // The show handler's work: the resume offer, the import notice, the
    // wizard offer. Runs once, just after the window is first shown.
    void FormShow();
    // The hint "neue Importdateien vorhanden" shown exactly while files wait
    // in the import folder.
    void UpdateNeueImportDaten();

    // The entry page's entry.
    TVantreloEintragPtr CurrentEintrag() const;
    void SetCurrentEintrag(TVantreloEintragPtr eintrag);
    // The signature of pilot (the pilot selected in the strip when none)
    // into the entry, when the pilot has signed.
    void CopyPilotUnterschrift(TVantreloEintrag& eintrag, TPilot* pilot);

    // Check-in, the entry page and check-out. CreateNewEintrag: a new open
    // entry of the strip's pilot, site and model, none (after the warning
    // and the page for a new pilot or site) when one is missing.
    // NewEditEintrag: -1 checks in, an id opens that entry; true when the
    // entry page is shown. EintraegeAbmelden: the pilot's open entries
    // among the listed rows ended after the question (pilotName may be
    // empty: the pilot's own name is shown).
    TVantreloEintragPtr CreateNewEintrag(bool istFlugleiter);
    bool NewEditEintrag(int ID, bool istFlugleiter);
    void ShowModellDetails();
    void EintraegeAbmelden(int aSteuererID, bool ModeFlugleiter, const QString& pilotName = QString());
    void ShowMultiModellauswahl();
    void CreateMultiModellEintraege(QWidget* Sender, const QList<int>& ModellIdArr);
    void NewEditNotiz(int index);
    // The model page in its entry-details mode for the entry, and back to
    // the entry page as it was left.
    void EditEintragModell(const TVantreloEintrag& eintrag, bool editable);
    void ReturnToEintragPage();

    // Timed entries, kept by the overview's timer tab.
    TVantreloEintragPtr RunningEntry() const;
    bool IsTimerRunning() const;
    // The 500 ms tick of a running timed entry.
    QTimer* Timer() const;
    void ShowTimerStart();
    void SetTimerButtons(TTimerButton Button);
    // A new entry (made by CreateNewEintrag, then changed as a scanned
    // code asks) run as the timed entry; false when it could not be stored.
    bool StartTimedEntry(TVantreloEintragPtr eintrag);
    int GetLaufenderEintragId();
    void DeleteLastStartFile();

    // The overview's list and selection strip.
    void RefreshEintragListe(TDateTime von, TDateTime bis);
    // The overview's period: the days of its two date edits.
    TDateTime VonDatum() const;
    TDateTime BisDatum() const;
    // Both date edits to these days and the list rebuilt for them.
    void SetZeitraum(TDateTime von, TDateTime bis);
    const TFilterRec& Filter() const;
    // The list's pull-to-refresh indicator stops.
    void StopPullRefresh();
    void RefreshListDataset();
    // The site, pilot and model pickers of the strip and the server-access
    // page's site picker refilled, each on the last used item.
    void FillAuswahlCombos();
    TOrt* GetSelectedOrt() const;
    int GetSelectedOrtId() const;
    TPilot* GetSelectedPilot() const;
    TFlugmodell* GetSelectedModell() const;
    const TOverviewRow* GetListItemByIndex(int index) const;
    int GetListItemId(int index) const;
    int ListItemIndexAt(const QPoint& pos) const;
    // A tap on an item of a pick list, routed to the page of its sender.
    void OnAuswahlItemClick(QWidget* Sender, QListWidgetItem* Item);
    // The gestures of the overview's list that lead into the menu.
    void lvVantreloLongTap();
    void lvVantreloDoubleTap();

    // Navigation.
    void ShowPage(QWidget* page);
    void ShowUebersicht();
    // The master-data pages on the strip's selection.
    void ShowSelectGelaende();
    void ShowSelectPilot();
    void ShowSelectModell();
    // The master-data pages filled from the strip (IsNew: empty) and shown.
    void EditGelaende(bool IsNew);
    void EditPilot(bool IsNew);
    void EditModell(bool IsNew);
    // The site page's input stored (also for the big QR code); false when
    // it was refused or failed.
    bool SaveOrtFromPage();
    bool CheckPilotAngabenOK() const;
    bool CheckModellAngabenOK() const;
    // One picker of the strip refilled on the object with that id (below 0:
    // the last used one); sites also refill the server-access page's picker,
    // models have the multi-model list rebuilt.
    void FillComboOrte(int aIndexId);
    void FillComboPilot(int aIndexId);
    void FillComboModell(int aIndexId);
    // The strip's selection of that kind one item up (-1) or down (1).
    void StepAuswahl(TStammArt art, int step);
    // While the first-run wizard is open, master-data saves show no notice
    // and leave the delete buttons alone; the wizard says when it opens
    // and closes.
    bool IsErstEinrichtungOpen() const { return fErstEinrichtungOpen; }
    void SetErstEinrichtungOpen(bool open) { fErstEinrichtungOpen = open; }

    // The signature pad: none until the signature page is first opened and
    // after a pilot save or a signature deletion.
    TUnterschrift* Unterschrift() const;
    void FreeUnterschrift();
    void ShowUnterschriftPage();
    // What the pad holds (or, left empty, the pilot's own signature) into
    // the pilot page's image.
    void UnterschriftToPilotImage();
    // Back from the signature page to the pilot it was drawn for.
    void ShowPilotPage();
    void ShowExportPage();
    // The server-access page for the account of OrtId (-2 guest access, -1 standard).
    void EditFtpZugangsdaten(int OrtId, bool AllowChange);
    // The selected overview row opens on the entry page.
    void mnuEintragEditierenClick();
    // The first-run wizard: made, given the language combo and the pilot
    // and signature pages' content, and shown (application-modal); every
    // way it closes gives them back and acts on its last choice.
    void StartErstEinrichtung();
    // The open wizard; none otherwise.
    TErstEinrichtungDlg* ErstEinrichtung() const;
    // The borrowed controls into the wizard's hosts, or (none) back into
    // their pages, with the site and pilot tool bars shown again.
    void ReparentAssiControls(TErstEinrichtungDlg* wizard);
    // The pilot page filled from the strip's pilot (cleared without one).
    void InitAssis();
    // The pilot page's input stored; false when refused or failed.
    bool SavePilotFromPage();
    // The signature pad, made when there is none, cleared.
    TUnterschrift* PrepareUnterschrift();

    // Settings and language. The timer tab shown or hidden, the input area
    // on its pilot/model tab.
    void SetTimerModeVisible(bool visible);
    // The remark-texts page filled and shown.
    void EditBemerkungstexte();
    // The window in that language (by way of German, as the translator
    // pairs the texts of the language before with those of the new one),
    // the language-dependent pickers refilled, then whoever listens told.
    void ApplyLanguage(TAppLanguage language);
    void RefreshLanguageDependentTexts();
    // Called after every language change while set (the open wizard).
    void SetOnExternChangeSprache(std::function<void()> hook) { fOnExternChangeSprache = std::move(hook); }
    // The scan button shows only where the camera scanner can be used.
    void UpdateScanButton();

    // QR codes. btScanQRClick: the scanner page, remembering the page to
    // return to. HandleScanResult: what a scanned or imported code does
    // (QrCodeReader.h); ftpQrDataOk: its last server-access code was
    // stored. ShowLastActiveTab: back to the page the scan started from.
    void btScanQRClick();
    void HandleScanResult(const QString& text);
    bool ftpQrDataOk() const;
    void ShowLastActiveTab();
    // The site id the server-access page works on (-1 standard, -2 guest).
    int SelectedFtpOrt() const { return fSelectedFtpOrt; }
    void SetSelectedFtpOrt(int OrtId) { fSelectedFtpOrt = OrtId; }
    bool FtpZugangsdatenShown() const;
    // The overview's input mode is the timer tab.
    bool IsTimerModeShown() const;
    // The timer tab shown and set for a model check-in (not flight director).
    void PrepareTimerTabForScan();
    // The big QR page showing text (see TFtpQrCodePage::ShowCode).
    void ShowBigQrCode(const QString& caption, const QString& text, const QString& fileName, bool gast);
    // The site page's fields as typed, the designation trimmed.
    void OrtPageQrFields(TQrGelaende& site, QString& latitude, QString& longitude) const;

    // Menu.
    void btMenuClick();
    void UpdateMenuItems(bool reduced);
    void lbMenuItemClick(QPushButton* item);
    // The national drone-map portal that fits the language.
    static QString DroneMapLink(TAppLanguage language);
    static QString DatenschutzLink();

    // Page change, back, expanders, layout.
    void TabControl1Change();
    void btZurueckClick();
    void ExpanderAuswahlClick();
    void ExpanderExportEintraegeClick();
    void ExpanderAuswahlExpandedChanged();
    void AdjustLayout();

    // Export and upload, kept by the export page. AutoFtpUploadApplies:
    // whether an automatic upload follows a save of an entry of that site
    // (-1: the site selected in the strip). FtpUploadTap: the upload of the
    // listed period as a job on a worker; asked while another job runs, it
    // follows once that job has ended.
    bool AutoFtpUploadApplies(int FtpOrtId) const;
    void FtpUploadTap();

    // The central object's one job at a time (export, upload, download and
    // import, cleaning): see JobControl.h for how a job begins, runs its
    // workers and ends.
    TJobControl& Jobs() const { return *fJobs; }
    bool IsJobRunning() const;
    // The wait overlay over the whole window. While a job runs only the
    // job's end hides it.
    void ShowSperrLayout();
    void HideSperrLayout();

    // The size the window opens at: about 480 x 800, never narrower than
    // the widest page needs and never larger than the screen's available area.
    QSize StartSize() const;

signals:
    // The first-run wizard was asked for.
    void ErstEinrichtungRequested();

public slots:
    void CloseNoDatabaseApp();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Asked to close while a job runs, the window closes once it has ended.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate(const QString& baseDir);
    void FormDestroy();
    void CreateControls();
    void CreateToolBar();
    void CreateMenu();
    void CreatePages();
    void ApplyStoredLanguage();
    void ShowDeclarationTexts();
    void ShowNoDatabasePanel();
    void RunCommandLine();
    void FinishRun(int exitCode);
    void ResumeRunningEntry(int id);
    // The hardware back key; true when it was used here.
    bool FormKeyUp(int key);
    bool IsOnScreenKeyboardVisible() const;
    void PlaceMenu();
    void FitPageStack();
    void SetTouchScrolling(bool on);
    // The wizard after a short delay, unless the window is gone by then.
    void StartErstEinrichtungDelayed();
    // The wizard's close handler: the controls back, then its choice.
    void ErstEinrichtungClosing(TErstEinrichtungDlg* wizard);

    QStringList fArguments;
    bool fTerminationRequested = false;
    int fExitCode = 0;
    bool fShown = false;
    bool fTouchScrolling = false;
    // The back key that went down in this window while no dialog was open;
    // only its release acts.
    int fBackKeyPressed = 0;

    QToolBar* fToolBar1 = nullptr;
    QToolButton* fBtMenu = nullptr;
    QWidget* fLayoutBackButton = nullptr;
    QToolButton* fBtZurueck = nullptr;
    QToolButton* fBtScanQR = nullptr;
    // A tool bar shows or hides its widgets through their actions.
    QAction* fBackButtonAction = nullptr;
    QAction* fScanQRAction = nullptr;
    QScrollArea* fVertScrollBox1 = nullptr;
    QWidget* fLayoutMain = nullptr;
    QWidget* fLayoutErfassung = nullptr;
    TExpander* fExpanderAuswahl = nullptr;
    QWidget* fLayoutNeueImportDaten = nullptr;
    QStackedWidget* fTabControl1 = nullptr;
    TPage* fPreviousPage = nullptr;

    TMenuList* fLbMenu = nullptr;
    QPushButton* fLbMnuEintragNew = nullptr;
    QPushButton* fLbMenuEintragLoeschen = nullptr;
    QPushButton* fLbMenuEintragAbmelden = nullptr;
    QPushButton* fLbMenuEintragEdit = nullptr;
    QPushButton* fLbMenuZurueck = nullptr;

    TOverviewPage* fTabUebersicht = nullptr;
    TEintragPage* fTabEintrag = nullptr;
    TOrtPage* fTabOrt = nullptr;
    TPilotPage* fTabPilot = nullptr;
    TModellPage* fTabModell = nullptr;
    TUnterschriftPage* fTabUnterschrift = nullptr;
    TExportPage* fTabExport = nullptr;
    TImportPage* fTabImport = nullptr;
    TLizenzInfoPage* fTabLizenzInfo = nullptr;
    TFTPZugangsdatenPage* fTabFTPZugangsdaten = nullptr;
    TQRScannerPage* fTabQRScanner = nullptr;
    TFtpQrCodePage* fTabFtpQrCode = nullptr;
    TAppEinstellungenPage* fTabAppEinstellungen = nullptr;
    TBemerkungstextePage* fTabBemerkungstexte = nullptr;
    TCleanPage* fTabClean = nullptr;
    TDatabaseErrorPanel* fNoDatabasePanel = nullptr;

    std::unique_ptr<TVantrelo> fVantrelo;
    TKeyboardHandler* fKeyboardHandler = nullptr;
    // A child of the window; FormDestroy may delete it earlier.
    QPointer<TSubAuswahlManager> fAuswahlManager;
    bool fIsInit = false;
    int fSelectedFtpOrt = -1;
    // The page the scanner was started from; none once a code returned to it.
    QPointer<TPage> fLastActiveTab;
    std::unique_ptr<TQrCodeReader> fQrReader;
    std::unique_ptr<TCameraPermissionHandler> checkHandler;
    bool fErstEinrichtungOpen = false;
    QPointer<TErstEinrichtungDlg> fErstEinrichtung;
    std::function<void()> fOnExternChangeSprache;
    TJobControl* fJobs = nullptr;
    bool fCloseWhenJobEnds = false;
};
