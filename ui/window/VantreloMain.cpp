#include "ui/window/VantreloMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "core/LogbookImport.h"
#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/Settings.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "exchange/ShowFileLib.h"
#include "lang/SprachenLib.h"
#include "ui/entry/EintragPage.h"
#include "ui/entry/UnterschriftPage.h"
#include "ui/exchange/ExportPage.h"
#include "ui/exchange/ImportPage.h"
#include "ui/exchange/QRScannerPage.h"
#include "ui/overview/OverviewListModel.h"
#include "ui/overview/OverviewPage.h"
#include "ui/overview/TimerTab.h"
#include "ui/settings/SafetyCopyActions.h"
#include "ui/widgets/AccessibleControls.h"
#include "ui/widgets/Expander.h"
#include "ui/widgets/FirstFrame.h"
#include "ui/widgets/KeyboardHandler.h"
#include "ui/widgets/QtBaseTranslation.h"
#include "ui/widgets/ScreenFit.h"
#include "ui/widgets/SubAuswahlManager.h"
#include "ui/widgets/Unterschrift.h"
#include "ui/widgets/WebLinks.h"
#include "ui/window/BackKeyFilter.h"
#include "ui/window/DatabaseErrorPanel.h"
#include "ui/window/DropInputQuestion.h"
#include "ui/window/ImportCallout.h"
#include "ui/window/JobControl.h"
#include "ui/window/MainToolBar.h"
#include "ui/window/MenuList.h"
#include "ui/window/PageChangeGuard.h"
#include "ui/window/PageTable.h"
#include "ui/window/QrCodeReader.h"
#include "ui/window/ScannerHandOff.h"
#include "ui/window/Selection.h"
#include "ui/window/StartUpOffers.h"
#include "ui/wizard/WizardHost.h"

namespace {
// Portrait, as on a handheld.
constexpr QSize kPreferredSize(480, 800);
constexpr int kCameraLookUpDelayMs = 500;
}  // namespace

TVantreloMainDlg::TVantreloMainDlg(const QString& baseDir, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), fCommandLine(arguments) {
    setObjectName(QStringLiteral("VantreloMainDlg"));
    setWindowTitle(QStringLiteral("Vantrelo"));
    setWindowIcon(VantreloIcon());
    CreateControls();
    FormCreate(baseDir);
    auto* backKeys = new TBackKeyFilter(*this, [this](int key) { return FormKeyUp(key); });
    // After the back key's filter, so it sees a held key first.
    fPageChangeGuard = new TPageChangeGuard(*this);
    // The pick list lies over everything, the menu over the pages.
    backKeys->AddInnerLayer([this] { return fAuswahlManager && fAuswahlManager->CloseIfOpen(); });
    backKeys->AddInnerLayer([this] { return fLbMenu->CloseIfOpen(); });
    if (QScreen* shown = screen())
        connect(shown, &QScreen::orientationChanged, this, &TVantreloMainDlg::AdjustLayout);
    resize(StartSize());
}

TVantreloMainDlg::~TVantreloMainDlg() {
    FormDestroy();
}

// --- the frame ---

void TVantreloMainDlg::CreateControls() {
    // Before any control is asked what it is.
    InstallAccessibleControls();
    // The pages wire themselves to the jobs when they are made.
    fJobs = new TJobControl(*this);
    connect(fJobs, &TJobControl::Ended, this, [this] {
        if (fCloseWhenJobEnds)
            close();
    });
    // What the pages share comes before them.
    fSelection = new TSelection(this);
    fMyVantrelo = new TOverviewListModel(this);
    fMyVantrelo->setObjectName(QStringLiteral("myVantrelo"));
    fTabModeTimer = new TTimerTab(*this);
    fToolBar1 = new TMainToolBar(this);
    addToolBar(fToolBar1);
    connect(fToolBar1->btMenu(), &QToolButton::clicked, this, &TVantreloMainDlg::btMenuClick);
    connect(fToolBar1->btZurueck(), &QToolButton::clicked, this, &TVantreloMainDlg::btZurueckClick);

    fVertScrollBox1 = new TVertScrollBox(this);
    fLayoutMain = new QWidget;
    fLayoutMain->setObjectName(QStringLiteral("LayoutMain"));
    auto* mainLayout = new QVBoxLayout(fLayoutMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    fLayoutErfassung = new QWidget(fLayoutMain);
    fLayoutErfassung->setObjectName(QStringLiteral("LayoutErfassung"));
    mainLayout->addWidget(fLayoutErfassung);
    auto* erfassung = new QVBoxLayout(fLayoutErfassung);
    erfassung->setContentsMargins(0, 0, 0, 0);

    fExpanderAuswahl = new TExpander(QStringLiteral("ExpanderAuswahl"), QStringLiteral("Auswahl:"), fLayoutErfassung);
    erfassung->addWidget(fExpanderAuswahl);

    fLayoutNeueImportDaten = new TImportCallout(fLayoutErfassung);
    erfassung->addWidget(fLayoutNeueImportDaten);

    fTabControl1 = new TPageStack(fLayoutErfassung);
    erfassung->addWidget(fTabControl1, 1);
    CreatePages();

    fVertScrollBox1->setWidget(fLayoutMain);
    fVertScrollBox1->SetTouchScrolling(true);
    setCentralWidget(fVertScrollBox1);

    CreateMenu();

    connect(fTabControl1, &QStackedWidget::currentChanged, this, &TVantreloMainDlg::TabControl1Change);
    connect(fExpanderAuswahl, &TExpander::HeaderClicked, fExpanderAuswahl, &TExpander::Toggle);
    connect(fExpanderAuswahl, &TExpander::ExpandedChanged, this, &TVantreloMainDlg::ExpanderAuswahlExpandedChanged);
}

// The overview is made with the window; every other page when it is first
// needed (PageMade wires it then).
void TVantreloMainDlg::CreatePages() {
    fScannerHandOff = new TScannerHandOff(
        *this, [this] { return Page<TQRScannerPage>(); }, this);
    fQrReader = std::make_unique<TQrCodeReader>(*this, *fScannerHandOff);
    fWizardHost = new TWizardHost(
        *this, [this] { ReadClubAccessCode(); }, this);
    fTabControl1->SetPageTable(*this, [this](TPage* page) { PageMade(page); });
    fTabUebersicht = Page<TOverviewPage>();
    fPreviousPage = fTabUebersicht;
    connect(fToolBar1->btScanQR(), &QToolButton::clicked, fScannerHandOff, &TScannerHandOff::btScanQRClick);
    connect(fLayoutNeueImportDaten->btImport(), &QPushButton::clicked, this,
            [this] { Page<TImportPage>()->btImportClick(); });
    fSafetyCopy = new TSafetyCopyActions(*this, this);
    // A restore is decided: the window goes, and a new one starts on the data.
    connect(fSafetyCopy, &TSafetyCopyActions::RestartRequested, this, [this] {
        fRestartRequested = true;
        // Decided: the data the window holds is about to be replaced, so
        // nothing may keep it open.
        fCloseAgreed = true;
        close();
    });
}

QSize TVantreloMainDlg::StartSize() const {
    QSize size = kPreferredSize.expandedTo(minimumSizeHint());
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size());
    return size;
}

// --- creation ---

// The order matters: the central object comes before the language, so the
// texts it writes while loading stay German; nothing that needs the
// database runs without one; a refused second start ends before the list
// is filled for a window that is never shown. The camera is looked for
// only once the window stands (FormShow).
void TVantreloMainDlg::FormCreate(const QString& baseDir) {
    fIsInit = false;
    fSelectedFtpOrt = -1;
    fTabControl1->setCurrentWidget(fTabUebersicht);

    // A restore is put in place before anything opens the data.
    const TRestoreOutcome restored = TCommandLineRun::FinishRestore(baseDir);
    QStringList notices;
    fVantrelo = std::make_unique<TVantrelo>(baseDir, &notices);
    for (const QString& notice : std::as_const(notices)) ShowMessageToast(notice);
    fSelection->SetVantrelo(fVantrelo.get());
    ApplyStoredLanguage();
    // Told once the window stands, in its language.
    fRestoreNotice = restored.Notice();

    fKeyboardHandler = new TKeyboardHandler(this, fVertScrollBox1, fLayoutMain);
    fKeyboardHandler->SetLock(true);
    UpdateScanButton();

    fLbMenu->hide();
    fToolBar1->SetBackButtonVisible(false);
    SetTimerButtons(TTimerButton::btTimeStart);

    fExpanderAuswahl->SetExpanded(false);
    fLayoutNeueImportDaten->hide();
    fTabControl1->RefreshLanguageDependentTexts();

    fAuswahlManager = new TSubAuswahlManager(this);
    fAuswahlManager->setParent(this);
    fAuswahlManager->setOnItemClick(std::bind_front(&TPageStack::AuswahlItemClick, fTabControl1));
    fAuswahlManager->setOnAfterModellauswahl(std::bind_front(&TPageStack::AfterModellauswahl, fTabControl1));

    // A restore decided and not put in place: a line saved now would be
    // replaced by the next start's restore, so the data stays closed.
    const bool restoreUnfinished = !restored.Failure.isEmpty();
    if (!fVantrelo->HasDBConnection() || restoreUnfinished) {
        ShowNoDatabasePanel(restoreUnfinished ? std::exchange(fRestoreNotice, QString()) : QString());
        return;
    }

    fAuswahlManager->setBemerkungsTexte(&fVantrelo->BemerkungsTexte());
    FillAuswahlCombos();
    fExpanderAuswahl->SetExpanded(fVantrelo->Settings().Bool(TIniKey::LastAuswahlExpanded));
    // The settings page, when it is made, shows the same.
    fTabUebersicht->SetTimerModeVisible(fVantrelo->Settings().Bool(TIniKey::ShowTimerMode));
    // The stored settings are in the controls now; from here on their
    // change handlers store what the user changes.
    fIsInit = true;

    fCommandLine.CheckInteractiveStart();
    if (fCommandLine.TerminationRequested())
        return;
    RefreshEintragListe(Today(), Today());
}

void TVantreloMainDlg::ApplyStoredLanguage() {
    TSprachmanager& manager = GetSprachmanager();
    manager.SetForm(this);
    manager.SetAppPath(fVantrelo->AppPath());
    // The manager stands at German here, so this single step leads straight
    // to the stored language.
    manager.SetLanguage(static_cast<TAppLanguage>(fVantrelo->Settings().Integer(TIniKey::Sprache)));
    InstallQtBaseTranslation(static_cast<TAppLanguage>(fVantrelo->Settings().Integer(TIniKey::Sprache)));
}

// Nothing on the pages can be used; only the panel's button closes.
void TVantreloMainDlg::ShowNoDatabasePanel(const QString& message) {
    fTabControl1->setEnabled(false);
    fToolBar1->setEnabled(false);
    fNoDatabasePanel = new TDatabaseErrorPanel(this);
    if (!message.isEmpty())
        fNoDatabasePanel->MessageLabel()->setText(message);
    connect(fNoDatabasePanel->CloseButton(), &QPushButton::clicked, this, &TVantreloMainDlg::CloseNoDatabaseApp);
}

void TVantreloMainDlg::CloseNoDatabaseApp() {
    close();
}

// --- show ---

void TVantreloMainDlg::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (fShown)
        return;
    fShown = true;
    // The start size left room for the window, not for its frame.
    KeepOnScreen(this);
    // Every start makes, encrypts and tightens the settings database, on a
    // thread of its own once the window is seen, so that the first account
    // asked for finds it open.
    AfterFirstFrame(this, [this] { fVantrelo->DatabaseManager().OpenSettingsInBackground(); });
    // The questions come once the window stands on the screen.
    QTimer::singleShot(0, this, &TVantreloMainDlg::FormShow);
}

void TVantreloMainDlg::FormShow() {
    AdjustLayout();
    // Looking for a camera loads the media backend (GStreamer and its
    // libraries, about a tenth of a second): only once the window has been
    // standing idle a moment, unless a page change asks for it first.
    QTimer::singleShot(kCameraLookUpDelayMs, this, &TVantreloMainDlg::UpdateScanButton);
    ShowMessageToast(std::exchange(fRestoreNotice, QString()));
    MakeStartUpOffers(*this, [this] { fWizardHost->StartErstEinrichtungDelayed(); });
}

void TVantreloMainDlg::UpdateNeueImportDaten() {
    fLayoutNeueImportDaten->setVisible(fVantrelo->Import().HasNewImportFiles());
}

TUnterschrift* TVantreloMainDlg::Unterschrift() const {
    return fUnterschrift.data();
}

void TVantreloMainDlg::SetUnterschrift(TUnterschrift* pad) {
    fUnterschrift = pad;
}

void TVantreloMainDlg::FreeUnterschrift() {
    delete fUnterschrift.data();
}

// --- the shared operations ---

std::shared_ptr<TPrompter> TVantreloMainDlg::Prompter() const {
    return ::Prompter();
}

void TVantreloMainDlg::SetFrameEnabled(bool enabled) {
    fVertScrollBox1->setEnabled(enabled);
    fToolBar1->setEnabled(enabled);
}

void TVantreloMainDlg::RestoreKeyboardPosition() {
    if (fKeyboardHandler)
        fKeyboardHandler->DoRestorePosition();
}

void TVantreloMainDlg::FillAuswahlCombos() {
    for (const TStammArt art : {sa_Ort, sa_Pilot, sa_Modell}) fSelection->ReloadChoices(art, -1);
}

TVantreloEintragPtr TVantreloMainDlg::CreateNewEintrag(bool istFlugleiter) {
    return Page<TEintragPage>()->CreateNewEintrag(istFlugleiter);
}

void TVantreloMainDlg::CopyPilotUnterschrift(TVantreloEintrag& eintrag, TPilot* pilot) {
    const TPilot* signer = pilot ? pilot : fSelection->Pilot();
    if (signer && signer->Unterschrift)
        eintrag.Unterschrift = *signer->Unterschrift;
}

void TVantreloMainDlg::ShowModellDetails() {
    Page<TEintragPage>()->ShowModellDetails();
}

bool TVantreloMainDlg::HandleScanResult(const QString& text) {
    fQrReader->HandleScanResult(text);
    return fQrReader->ftpQrDataOk();
}

bool TVantreloMainDlg::AutoFtpUploadApplies(int FtpOrtId) const {
    return Page<TExportPage>()->AutoFtpUploadApplies(FtpOrtId);
}

// --- navigation ---

// Only the menu button keeps the focus across a change of page: the page
// it opened is left by it again.
void TVantreloMainDlg::ShowPage(QWidget* page) {
    if (QWidget* focused = focusWidget();
        page != fTabControl1->currentWidget() && focused && focused != fToolBar1->btMenu())
        focused->clearFocus();
    fTabControl1->setCurrentWidget(page);
}

void TVantreloMainDlg::ShowUebersicht() {
    ShowPage(fTabUebersicht);
}

void TVantreloMainDlg::ShowExportPage() {
    ShowPage(Page<TExportPage>());
}

// A long tap edits the line as the menu item "Eintrag bearbeiten" does.
void TVantreloMainDlg::lvVantreloLongTap() {
    lbMenuItemClick(fLbMenuEintragEdit);
}

// --- language ---

void TVantreloMainDlg::ApplyLanguage(TAppLanguage language) {
    TSprachmanager& manager = GetSprachmanager();
    manager.SetLanguage(TAppLanguage::de);
    fTabControl1->RefreshLanguageDependentTexts();
    manager.SetLanguage(language);
    fTabControl1->RefreshLanguageDependentTexts();
    InstallQtBaseTranslation(language);
}

void TVantreloMainDlg::UpdateScanButton() {
    // Only where a camera exists; before the window stands none is looked for.
    if (!fShown) {
        fToolBar1->SetScanButtonVisible(false);
        return;
    }
    TQRScannerPage* scanner = Page<TQRScannerPage>();
    QWidget* page = fTabControl1->currentWidget();
    fToolBar1->SetScanButtonVisible(scanner->CanUseScanner() && page != scanner && page != MadePage<TExportPage>() &&
                                    page != MadePage<TImportPage>() && !IsTimerRunning());
}

// --- page change and back ---

void TVantreloMainDlg::TabControl1Change() {
    TPage* previous = fPreviousPage;
    TPage* page = ActivePage();
    fPreviousPage = page;
    if (fPageChangeGuard)
        fPageChangeGuard->PageChanged();
    if (!fIsInit)
        return;
    const bool overview = page == fTabUebersicht;
    UpdateScanButton();
    if (TExportPage* exportPage = MadePage<TExportPage>())
        exportPage->ResetExportInfo();
    fToolBar1->SetBackButtonVisible(!overview);
    fExpanderAuswahl->setVisible(overview);
    if (fKeyboardHandler)
        fKeyboardHandler->SetLock(page->LocksKeyboardHandler());
    if (previous && previous != page)
        previous->PageLeft();
    // Drawing a signature must not move the page; the overview restores it.
    if (page == MadePage<TUnterschriftPage>())
        fVertScrollBox1->SetTouchScrolling(false);
    if (page == MadePage<TExportPage>() || page == MadePage<TImportPage>())
        fSelectedFtpOrt = -1;
    if (page == MadePage<TImportPage>())
        fLayoutNeueImportDaten->hide();
    // A running job keeps its overlay whatever page it shows.
    if (overview || page == MadePage<TQRScannerPage>())
        HideSperrLayout();
    if (overview) {
        fSelectedFtpOrt = -1;
        fVertScrollBox1->SetTouchScrolling(true);
    }
    page->PageEntered();
    if (QWidget* focused = focusWidget(); !focused || !focused->isVisible())
        if (QWidget* target = page->FocusTarget())
            target->setFocus(Qt::OtherFocusReason);
}

void TVantreloMainDlg::btZurueckClick() {
    if (!MayLeavePage())
        return;
    ShowUebersicht();
    fLbMenu->hide();
}

// Typed input is dropped only once the user has agreed.
bool TVantreloMainDlg::MayLeavePage() {
    TPage* page = ActivePage();
    if (!MayDropInput(*page, *Prompter()))
        return false;
    page->DropUnsavedInput();
    return true;
}

bool TVantreloMainDlg::IsOnScreenKeyboardVisible() const {
    return QGuiApplication::inputMethod()->isVisible() || (fKeyboardHandler && !fKeyboardHandler->KBBounds().isEmpty());
}

bool TVantreloMainDlg::FormKeyUp(int key) {
    if (IsOnScreenKeyboardVisible()) {
        // The key closes the keyboard and does nothing else.
        QGuiApplication::inputMethod()->hide();
        if (fKeyboardHandler)
            fKeyboardHandler->KeyboardHidden();
        return true;
    }
    if (fTabControl1->currentWidget() != fTabUebersicht) {
        btZurueckClick();
        return true;
    }
    if (key == kBackKeyCode && IsTimerRunning() && fTabModeTimer->RunsForFlightDirector()) {
        Prompter()->message(TranslateText(
            QStringLiteral("Timer für Flugleitertätigkeit läuft noch, bitte stoppen Sie zuerst den Timer!")));
        return true;
    }
    return false;
}

// --- expanders and layout ---

void TVantreloMainDlg::closeEvent(QCloseEvent* event) {
    if (!fCloseAgreed && fIsInit && !MayDropInput(*ActivePage(), *Prompter())) {
        event->ignore();
        return;
    }
    if (fJobs->IsRunning()) {
        fCloseAgreed = true;
        fCloseWhenJobEnds = true;
        event->ignore();
        return;
    }
    fCloseAgreed = false;
    QMainWindow::closeEvent(event);
}

void TVantreloMainDlg::ExpanderAuswahlExpandedChanged() {
    if (QString error; fIsInit && !fVantrelo->Settings().setValue(TIniKey::LastAuswahlExpanded,
                                                                  fExpanderAuswahl->IsExpanded(), &error))
        ShowMessageToast(SaveErrorText(error));
}

void TVantreloMainDlg::AdjustLayout() {
    CheckDeviceMargins(fLbMenu);
    CheckDeviceMargins(fVertScrollBox1);
    if (TUnterschriftPage* unterschrift = MadePage<TUnterschriftPage>())
        unterschrift->AdjustLayout();
    if (fLbMenu->isVisible())
        PlaceMenu();
}

void TVantreloMainDlg::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    AdjustLayout();
}

void TVantreloMainDlg::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A turned device arrives as a new window state or size.
    if (event->type() == QEvent::WindowStateChange)
        AdjustLayout();
}

// --- destroy ---

void TVantreloMainDlg::FormDestroy() {
    // A worker still running uses the central object and reports to the
    // pages: it ends first.
    fJobs->Shutdown();
    // Deleting the pages makes the page stack report page changes; none
    // of them may reach controls that are already gone.
    fIsInit = false;
    fTabControl1->disconnect(this);
    fTabModeTimer->Timer1()->stop();
    // The keyboard handler listens to focus changes, which the destruction
    // of the controls still sends: it goes before them.
    delete fKeyboardHandler;
    fKeyboardHandler = nullptr;
    // The pick-list manager goes while the controls it points to still exist.
    delete fAuswahlManager;
    // An open wizard stores into the central object: it goes first.
    fWizardHost->Shutdown();
    // The entries the pages hold and the list query go before the central object.
    if (TEintragPage* eintrag = MadePage<TEintragPage>())
        eintrag->SetEintrag(nullptr);
    fTabModeTimer->SetRunningEntry(nullptr);
    fMyVantrelo->Close();
    fSelection->SetVantrelo(nullptr);
    fVantrelo.reset();
}
