#pragma once
// The program's one window. Its creation builds everything else: the
// central object, the language, the frame with its pages and menu; without
// a usable database it covers itself with a panel that only lets the user
// close the program. With a batch switch on the command line it does the
// batch work while it is created and asks to end, never to be shown.

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "ImportRec.h"
#include "SprachenBasisLib.h"
#include "VantreloEintrag.h"

class QAction;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;
class TAppEinstellungenPage;
class TBemerkungstextePage;
class TCleanPage;
class TDatabaseErrorPanel;
class TEintragPage;
class TExpander;
class TExportPage;
class TFTPZugangsdatenPage;
class TFlugmodell;
class TFtpQrCodePage;
class TImportPage;
class TKeyboardHandler;
class TLizenzInfoPage;
class TMenuList;
class TModellPage;
class TOrt;
class TOrtPage;
class TOverviewPage;
class TPilot;
class TPilotPage;
class TQRScannerPage;
class TUnterschriftPage;
class TVantrelo;

// The single-instance lock's name.
inline constexpr const char* kVantreloMutexGuid = "{3AA7D430-A778-4D7D-A653-802D9A4694B6}";

class TVantreloMainDlg : public QMainWindow {
    Q_OBJECT
public:
    // baseDir holds the program's files; empty means the current directory.
    // arguments is the command line, the program name first.
    explicit TVantreloMainDlg(const QString& baseDir = QString(), const QStringList& arguments = QStringList(),
                              QWidget* parent = nullptr);
    ~TVantreloMainDlg() override;

    TVantrelo* Vantrelo() const { return fVantrelo.get(); }
    QStackedWidget* Pages() const { return TabControl1; }
    TOverviewPage* OverviewPage() const { return tabUebersicht; }
    // The no-database panel; none while the database is usable.
    TDatabaseErrorPanel* NoDatabasePanel() const { return fNoDatabasePanel; }
    // The selection strip; its controls go into its content.
    TExpander* AuswahlExpander() const { return ExpanderAuswahl; }
    QToolBar* ToolBar() const { return ToolBar1; }
    QScrollArea* ScrollBox() const { return VertScrollBox1; }
    TKeyboardHandler* KeyboardHandler() const { return fKeyboardHandler; }
    // The scroll area follows a swiping finger (off on the signature page).
    bool TouchScrolling() const { return fTouchScrolling; }
    // The page object with that page name (objectName); none for others.
    QWidget* PageByName(const QString& name) const;

    // The creation asked the program to end without showing the window (a
    // second instance, or a batch run done); the run's exit status.
    bool TerminationRequested() const { return fTerminationRequested; }
    int ExitCode() const { return fExitCode; }
    // The database is usable and the creation went through.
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

    // The current entry: the one on the entry page or the running timed entry.
    TVantreloEintragPtr CurrentEintrag() const { return fEintrag; }
    void SetCurrentEintrag(TVantreloEintragPtr eintrag) { fEintrag = std::move(eintrag); }

    // Timed entries: the 500 ms tick runs while a timed entry runs.
    bool IsTimerRunning() const;
    QTimer* Timer() const { return Timer1; }
    // The running entry is shown as running again and the tick starts.
    void ShowTimerStart();
    // The id of an entry of today named in "LastStart.txt"; else -1, and
    // the file is gone.
    int GetLaufenderEintragId();
    // Deletes "LastStart.txt" when it exists; a failure is ignored.
    void DeleteLastStartFile();

    // The signature of pilot (the pilot selected in the strip when none)
    // into the entry, when the pilot has signed.
    void CopyPilotUnterschrift(TVantreloEintrag& eintrag, TPilot* pilot);

    // Navigation.
    void ShowPage(QWidget* page);
    void ShowUebersicht();
    void ShowSelectGelaende();
    void ShowSelectPilot();
    void ShowSelectModell();
    // The server-access page for the account of OrtId (-2 guest access, -1 standard).
    void EditFtpZugangsdaten(int OrtId, bool AllowChange);
    // The selected overview row opens on the entry page.
    void mnuEintragEditierenClick();
    // The first-run wizard.
    void StartErstEinrichtung();
    // The scan button shows only where the camera scanner can be used.
    void UpdateScanButton();

    // Menu.
    void btMenuClick();
    void UpdateMenuItems(bool reduced);
    void lbMenuItemClick(QPushButton* item);
    TMenuList* MenuList() const { return lbMenu; }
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

    // [overview section: public members]
    // The overview's list filter; cleared at creation and never stored.
    struct TFilterRec {
        bool Ort = false;
        bool Pilot = false;
        bool AktivePiloten = false;
        void Init() { Ort = Pilot = AktivePiloten = false; }
        bool hasFilter() const { return Ort || Pilot || AktivePiloten; }
    };
    // Wires the overview's controls to the window, moves the selection
    // strip into ExpanderAuswahl and makes the pick-list manager. Runs once
    // the pages exist; calling it again changes nothing.
    void InitOverview();
    // With a database: both period edits to today, today's entries listed,
    // and the installation id shown ("Export ID:").
    void ShowOverviewStart();
    // Lists the entries of von's day, or of the days von to bis when bis
    // lies after von, under the filters that are on.
    void RefreshEintragListe(TDateTime von, TDateTime bis);
    // The list read anew after a save (the selected line stays selected).
    void RefreshListDataset();
    // Site, server-site, pilot and model pickers refilled, each on the last
    // used item.
    void FillAuswahlCombos();
    // The objects selected in the selection strip; none when nothing is.
    TOrt* GetSelectedOrt() const;
    int GetSelectedOrtId() const;
    TPilot* GetSelectedPilot() const;
    TFlugmodell* GetSelectedModell() const;
    // Items of the overview list, header items included; none / -1 outside.
    const struct TOverviewRow* GetListItemByIndex(int index) const;
    // The entry id of the item; -1 for a header or no item.
    int GetListItemId(int index) const;
    // The item under a point of the list (lvVantrelo coordinates); -1 when none.
    int ListItemIndexAt(const QPoint& pos) const;
    const TFilterRec& Filter() const { return fFilter; }
    class TSubAuswahlManager* AuswahlManager() const;
    // Handlers of the overview's controls.
    void btHeuteClick();
    void deVonDatumChange();
    void deBisDatumChange();
    void btExportAuswahlClick();
    void AuswahlFilterArtClick();
    void OnAuswahlItemClick(QWidget* Sender, class QListWidgetItem* Item);
    void cbGelaendeChange();
    void cbPilotChange();
    void cbModellChange();
    void lvVantreloLongTap();
    void lvVantreloDoubleTap();
    void lvVantreloMouseDown(const QPoint& pos);

signals:
    // The first-run wizard was asked for.
    void ErstEinrichtungRequested();

public slots:
    void CloseNoDatabaseApp();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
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
    void ShowNoDatabasePanel();
    void RunCommandLine();
    int RunBatchExport(const struct TBatchCommand& command);
    int RunBatchFtpImport(const struct TBatchCommand& command);
    void FinishRun(int exitCode);
    void ResumeLaufenderEintrag(int id);
    void Timer1Timer();
    // The hardware back key; true when it was used here.
    bool FormKeyUp(int key);
    bool IsOnScreenKeyboardVisible() const;
    void PlaceMenu();
    void SetTouchScrolling(bool on);
    // The wizard after a short delay, unless the window is gone by then.
    void StartErstEinrichtungDelayed();
    // The entry id of the overview's selected list row; -1 for none.
    int SelectedEintragId() const;

    QStringList fArguments;
    bool fTerminationRequested = false;
    int fExitCode = 0;
    bool fShown = false;
    bool fTouchScrolling = false;

    QToolBar* ToolBar1 = nullptr;
    QToolButton* btMenu = nullptr;
    QWidget* LayoutBackButton = nullptr;
    QToolButton* btZurueck = nullptr;
    QToolButton* btScanQR = nullptr;
    // A tool bar shows or hides its widgets through their actions.
    QAction* fBackButtonAction = nullptr;
    QAction* fScanQRAction = nullptr;
    QScrollArea* VertScrollBox1 = nullptr;
    QWidget* LayoutMain = nullptr;
    QWidget* LayoutErfassung = nullptr;
    TExpander* ExpanderAuswahl = nullptr;
    QWidget* LayoutNeueImportDaten = nullptr;
    QStackedWidget* TabControl1 = nullptr;
    TMenuList* lbMenu = nullptr;
    QTimer* Timer1 = nullptr;

    TOverviewPage* tabUebersicht = nullptr;
    TEintragPage* tabEintrag = nullptr;
    TOrtPage* tabOrt = nullptr;
    TPilotPage* tabPilot = nullptr;
    TModellPage* tabModell = nullptr;
    TUnterschriftPage* tabUnterschrift = nullptr;
    TExportPage* tabExport = nullptr;
    TImportPage* tabImport = nullptr;
    TLizenzInfoPage* tabLizenzInfo = nullptr;
    TFTPZugangsdatenPage* tabFTPZugangsdaten = nullptr;
    TQRScannerPage* tabQRScanner = nullptr;
    TFtpQrCodePage* tabFtpQrCode = nullptr;
    TAppEinstellungenPage* tabAppEinstellungen = nullptr;
    TBemerkungstextePage* tabBemerkungstexte = nullptr;
    TCleanPage* tabClean = nullptr;
    TDatabaseErrorPanel* fNoDatabasePanel = nullptr;

    std::unique_ptr<TVantrelo> fVantrelo;
    TKeyboardHandler* fKeyboardHandler = nullptr;
    bool fIsInit = false;
    TImportParams fImportParams;
    QString fQrTextFileName;
    int fSelectedFtpOrt = -1;
    QImage fFtpQrCode;
    TVantreloEintragPtr fEintrag;
    TOrt* fOrtObj = nullptr;
    TFlugmodell* fModellObj = nullptr;
    TPilot* fPilotObj = nullptr;
    bool fHasChangedExport = false;

    // [overview section: private members]
    // The period of the two date edits.
    void RefreshEintragListeZeitraum();
    TDateTime ZeitraumVonEdit() const;
    TDateTime ZeitraumBisEdit() const;
    TFilterRec fFilter;
    // A child of the window; FormDestroy may delete it earlier.
    QPointer<class TSubAuswahlManager> fAuswahlManager;
};
