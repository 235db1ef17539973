#include "ui/window/VantreloMain.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethod>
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
#include "core/VantreloObjects.h"
#include "exchange/ShowFileLib.h"
#include "lang/SprachenLib.h"
#include "ui/entry/EintragPage.h"
#include "ui/entry/TimerTab.h"
#include "ui/entry/UnterschriftPage.h"
#include "ui/exchange/ExportPage.h"
#include "ui/exchange/FTPZugangsdatenPage.h"
#include "ui/exchange/FtpQrCodePage.h"
#include "ui/exchange/ImportPage.h"
#include "ui/exchange/QRScannerPage.h"
#include "ui/exchange/QrCodeReader.h"
#include "ui/masterdata/ModellPage.h"
#include "ui/masterdata/OrtPage.h"
#include "ui/masterdata/PilotPage.h"
#include "ui/overview/OverviewListModel.h"
#include "ui/overview/OverviewPage.h"
#include "ui/settings/AppEinstellungenPage.h"
#include "ui/settings/BemerkungstextePage.h"
#include "ui/settings/CleanPage.h"
#include "ui/settings/LizenzInfoPage.h"
#include "ui/settings/SafetyCopyActions.h"
#include "ui/statistics/StatisticsPage.h"
#include "ui/widgets/AccessibleControls.h"
#include "ui/widgets/Expander.h"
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
#include "ui/window/ScannerHandOff.h"
#include "ui/window/Selection.h"
#include "ui/window/StartUpOffers.h"
#include "ui/window/WizardHost.h"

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
    ConnectPages();

    connect(fTabControl1, &QStackedWidget::currentChanged, this, &TVantreloMainDlg::TabControl1Change);
    connect(fExpanderAuswahl, &TExpander::HeaderClicked, fExpanderAuswahl, &TExpander::Toggle);
    connect(fExpanderAuswahl, &TExpander::ExpandedChanged, this, &TVantreloMainDlg::ExpanderAuswahlExpandedChanged);
}

void TVantreloMainDlg::CreatePages() {
    fTabUebersicht = new TOverviewPage(*this);
    fTabEintrag = new TEintragPage(*this);
    fTabOrt = new TOrtPage(*this);
    fTabPilot = new TPilotPage(*this);
    fTabModell = new TModellPage(*this);
    fTabUnterschrift = new TUnterschriftPage(*this);
    fTabExport = new TExportPage(*this);
    fTabImport = new TImportPage(*this);
    fTabLizenzInfo = new TLizenzInfoPage(*this);
    fTabFTPZugangsdaten = new TFTPZugangsdatenPage(*this);
    fTabQRScanner = new TQRScannerPage(*this);
    fTabFtpQrCode = new TFtpQrCodePage(*this);
    fTabAppEinstellungen = new TAppEinstellungenPage(*this);
    fTabBemerkungstexte = new TBemerkungstextePage(*this);
    fTabClean = new TCleanPage(*this);
    fTabStatistik = new TStatisticsPage(*this);
    fTabControl1->AddPages({fTabUebersicht, fTabEintrag, fTabOrt, fTabPilot, fTabModell, fTabUnterschrift, fTabExport,
                            fTabImport, fTabLizenzInfo, fTabFTPZugangsdaten, fTabQRScanner, fTabFtpQrCode,
                            fTabAppEinstellungen, fTabBemerkungstexte, fTabClean, fTabStatistik});
    fPreviousPage = fTabUebersicht;
    fScannerHandOff = new TScannerHandOff(*this, fTabQRScanner);
    fQrReader = std::make_unique<TQrCodeReader>(*this);
    fWizardHost = new TWizardHost(
        *this, {fTabPilot, fTabUnterschrift, fTabAppEinstellungen, fTabOrt, fTabQRScanner, fTabFtpQrCode});
    fSafetyCopy = new TSafetyCopyActions(*this, this);
}

// Each page says what it wants of another with a signal of its own.
void TVantreloMainDlg::ConnectPages() {
    connect(fToolBar1->btScanQR(), &QToolButton::clicked, fScannerHandOff, &TScannerHandOff::btScanQRClick);
    connect(fLayoutNeueImportDaten->btImport(), &QPushButton::clicked, fTabImport, &TImportPage::btImportClick);
    connect(fTabUebersicht, &TOverviewPage::lvVantreloPullRefresh, fTabImport, &TImportPage::lvVantreloPullRefresh);
    connect(fTabUebersicht, &TOverviewPage::FtpDownloadRequested, fTabImport, &TImportPage::mnuFtpDownloadClick);
    connect(fTabImport, &TImportPage::PullRefreshEnded, fTabUebersicht, &TOverviewPage::StopPullRefresh);
    connect(fTabUebersicht, &TOverviewPage::lvVantreloLongTap, this, &TVantreloMainDlg::lvVantreloLongTap);
    connect(fTabUebersicht, &TOverviewPage::lvVantreloDoubleTap, this, &TVantreloMainDlg::lvVantreloDoubleTap);
    connect(fTabUebersicht, &TOverviewPage::ExportRequested, this, &TVantreloMainDlg::ShowExportPage);
    connect(fTabUebersicht, &TOverviewPage::EintragRequested, fTabEintrag, &TEintragPage::NewEditEintrag);
    connect(fTabUebersicht, &TOverviewPage::CurrentEintragChanged, fTabEintrag, &TEintragPage::SetEintrag);
    connect(fQrReader.get(), &TQrCodeReader::AbmeldungRequested, fTabUebersicht, &TOverviewPage::EintraegeAbmelden);
    connect(fTabAppEinstellungen, &TAppEinstellungenPage::TimerModeChanged, fTabUebersicht,
            &TOverviewPage::SetTimerModeVisible);

    connect(fTabEintrag, &TEintragPage::NewPilotRequested, fTabPilot, &TPilotPage::btAddPilotClick);
    connect(fTabEintrag, &TEintragPage::NewOrtRequested, fTabOrt, &TOrtPage::btAddGelaendeClick);
    connect(fTabEintrag, &TEintragPage::NewModellRequested, fTabModell, [this] { fTabModell->EditModell(true); });
    connect(fTabEintrag, &TEintragPage::ModellDetailsRequested, fTabModell, &TModellPage::ShowEintragDetails);
    connect(fTabModell, &TModellPage::EintragDetailsClosed, fTabEintrag, &TEintragPage::ModellDetailsClosed);
    connect(fTabPilot, &TPilotPage::UnterschriftRequested, fTabUnterschrift, &TUnterschriftPage::ShowUnterschriftPage);
    connect(fTabUnterschrift, &TUnterschriftPage::UnterschriftDone, fTabPilot, &TPilotPage::ShowPadSignature);
    connect(fTabUnterschrift, &TUnterschriftPage::UnterschriftDone, this, [this] { ShowPage(fTabPilot); });
    connect(fTabAppEinstellungen, &TAppEinstellungenPage::BemerkungstexteRequested, fTabBemerkungstexte,
            &TBemerkungstextePage::btEditBemerkungstexteClick);

    const auto ftpZugang = &TFTPZugangsdatenPage::EditFtpZugangsdaten;
    connect(fTabOrt, &TOrtPage::FtpZugangsdatenRequested, fTabFTPZugangsdaten, ftpZugang);
    connect(fTabFtpQrCode, &TFtpQrCodePage::FtpZugangsdatenRequested, fTabFTPZugangsdaten, ftpZugang);
    connect(fQrReader.get(), &TQrCodeReader::FtpZugangsdatenRequested, fTabFTPZugangsdaten, ftpZugang);
    connect(fTabOrt, &TOrtPage::BigQrCodeRequested, fTabFtpQrCode, &TFtpQrCodePage::ShowCode);
    connect(fTabFTPZugangsdaten, &TFTPZugangsdatenPage::BigQrCodeRequested, fTabFtpQrCode, &TFtpQrCodePage::ShowCode);
    // The automatic upload after a save.
    const auto upload = &TExportPage::FtpUploadTap;
    connect(fTabUebersicht, &TOverviewPage::FtpUploadRequested, fTabExport, upload);
    connect(fTabEintrag, &TEintragPage::FtpUploadRequested, fTabExport, upload);
    connect(fTabModeTimer, &TTimerTab::FtpUploadRequested, fTabExport, upload);
    connect(fQrReader.get(), &TQrCodeReader::FtpUploadRequested, fTabExport, upload);
    // A restore is decided: the window goes, and a new one starts on the data.
    connect(fSafetyCopy, &TSafetyCopyActions::RestartRequested, this, [this] {
        fRestartRequested = true;
        close();
    });
}

void TVantreloMainDlg::CreateMenu() {
    fLbMenu = new TMenuList(this);
    const auto item = [this](const char* name, const char* text, std::function<void()> action = {},
                             TMenuList::TItemKind kind = TMenuList::TItemKind::Normal) {
        return fLbMenu->AddItem(QString::fromLatin1(name), TranslateText(QString::fromUtf8(text)), std::move(action),
                                kind);
    };
    const auto never = TMenuList::TItemKind::NeverShown;
    const auto always = TMenuList::TItemKind::AlwaysShown;
    // Never shown, and without action.
    item("lbMnuEintragNew", "Eintrag neu anlegen", {}, never);
    item("lbMenuEintragLoeschen", "Eintrag löschen", {}, never);
    item("lbMenuEintragAbmelden", "Eintrag abmelden", {}, never);
    item("lbMenuGelaende", "Fluggelände", std::bind_front(&TOrtPage::ShowSelectGelaende, fTabOrt, nullptr));
    item("lbMenuPiloten", "Piloten", std::bind_front(&TPilotPage::ShowSelectPilot, fTabPilot, nullptr));
    item("lbMenuModell", "Flugmodelle", std::bind_front(&TModellPage::ShowSelectModell, fTabModell, nullptr));
    fLbMenuEintragEdit = item("lbMenuEintragEdit", "Eintrag bearbeiten",
                              std::bind_front(&TOverviewPage::mnuEintragEditierenClick, fTabUebersicht), always);
    item("lbMenuImportXML", "Importiere Dateien", std::bind_front(&TImportPage::ImportDateienClick, fTabImport));
    item("lbMenueFtpZugangsdaten", "FTP Zugangsdaten",
         std::bind_front(&TFTPZugangsdatenPage::EditAccountInUse, fTabFTPZugangsdaten));
    item("lbMenuStatistik", "Statistik", [this] { ShowPage(fTabStatistik); });
    item("lbMenuAppEinstellungen", "App Einstellungen", [this] { ShowPage(fTabAppEinstellungen); });
    item("lbMenuAssis", "Einrichtungsassistenten starten", [this] {
        fLbMenu->hide();
        fWizardHost->StartErstEinrichtungDelayed();
    });
    item("lbMenuDrohnenKarte", "dipul", [] { OpenExternal(DroneMapLink(GetSprachmanager().Language()), false); });
    item("lbMenuDatensicherung", "Datensicherung",
         std::bind_front(&TSafetyCopyActions::MakeSafetyCopyClick, fSafetyCopy));
    // The file dialog comes over the window, not over the menu.
    item("lbMenuWiederherstellen", "Sicherung wiederherstellen", [this] {
        fLbMenu->hide();
        fSafetyCopy->RestoreClick();
    });
    item("lbMenuDeleteData", "Daten löschen", [this] { ShowPage(fTabClean); });
    item("lbMenuLinkDatenschutz", "Datenschutzerklärung", [] { OpenExternal(DatenschutzLink(), false); });
    item("lbMenuLizenzInfo", "App-Info", [this] { ShowPage(fTabLizenzInfo); });
    item(
        "lbMenuZurueck", "zurück", [this] { ShowUebersicht(); }, always);
    fLbMenu->hide();
    connect(fLbMenu, &TMenuList::ItemClicked, this, &TVantreloMainDlg::lbMenuItemClick);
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
    fTabPilot->ClearSignatureImage();
    SetTimerButtons(TTimerButton::btTimeStart);

    fExpanderAuswahl->SetExpanded(false);
    fLayoutNeueImportDaten->hide();
    fTabControl1->RefreshLanguageDependentTexts();

    fAuswahlManager = new TSubAuswahlManager(this);
    fAuswahlManager->setParent(this);
    fAuswahlManager->setOnItemClick(std::bind_front(&TPageStack::AuswahlItemClick, fTabControl1));
    fAuswahlManager->setOnAfterModellauswahl(std::bind_front(&TPageStack::AfterModellauswahl, fTabControl1));

    if (!fVantrelo->HasDBConnection()) {
        ShowNoDatabasePanel();
        return;
    }

    fAuswahlManager->setBemerkungsTexte(&fVantrelo->BemerkungsTexte());
    FillAuswahlCombos();
    fTabModell->FillLists();
    fExpanderAuswahl->SetExpanded(fVantrelo->Settings().Bool(TIniKey::LastAuswahlExpanded));
    fTabAppEinstellungen->LoadAppSettings();
    fTabExport->LoadExportSettings();
    // The stored settings are in the controls now; from here on their
    // change handlers store what the user changes.
    fIsInit = true;

    fCommandLine.CheckInteractiveStart();
    if (fCommandLine.TerminationRequested())
        return;
    RefreshEintragListe(Today(), Today());
    fTabExport->ShowExportId(fVantrelo->AppGuid());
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
void TVantreloMainDlg::ShowNoDatabasePanel() {
    fTabControl1->setEnabled(false);
    fToolBar1->setEnabled(false);
    fNoDatabasePanel = new TDatabaseErrorPanel(this);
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
    MakeStartUpOffers(*this);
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

bool TVantreloMainDlg::IsErstEinrichtungOpen() const {
    return fWizardHost->IsErstEinrichtungOpen();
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
    return fTabEintrag->CreateNewEintrag(istFlugleiter);
}

void TVantreloMainDlg::CopyPilotUnterschrift(TVantreloEintrag& eintrag, TPilot* pilot) {
    const TPilot* signer = pilot ? pilot : fSelection->Pilot();
    if (signer && signer->Unterschrift)
        eintrag.Unterschrift = *signer->Unterschrift;
}

void TVantreloMainDlg::ShowModellDetails() {
    fTabEintrag->ShowModellDetails();
}

void TVantreloMainDlg::ShowTimerStart() {
    fTabModeTimer->ShowTab();
    fTabModeTimer->ShowTimerStart();
    UpdateScanButton();
}

bool TVantreloMainDlg::AutoFtpUploadApplies(int FtpOrtId) const {
    return fTabExport->AutoFtpUploadApplies(FtpOrtId);
}

// --- navigation ---

void TVantreloMainDlg::ShowUebersicht() {
    ShowPage(fTabUebersicht);
}

void TVantreloMainDlg::ShowExportPage() {
    ShowPage(fTabExport);
}

bool TVantreloMainDlg::FtpZugangsdatenShown() const {
    return ActivePage() == fTabFTPZugangsdaten;
}

// A long tap edits the line as the menu item "Eintrag bearbeiten" does.
void TVantreloMainDlg::lvVantreloLongTap() {
    lbMenuItemClick(fLbMenuEintragEdit);
}

void TVantreloMainDlg::lvVantreloDoubleTap() {
    fLbMenu->show();
    PlaceMenu();
    fLbMenu->UpdateMenuItems(true);
}

// --- language ---

void TVantreloMainDlg::ApplyLanguage(TAppLanguage language) {
    fWizardHost->ChangeLanguage([this, language] {
        TSprachmanager& manager = GetSprachmanager();
        manager.SetLanguage(TAppLanguage::de);
        fTabControl1->RefreshLanguageDependentTexts();
        manager.SetLanguage(language);
        fTabControl1->RefreshLanguageDependentTexts();
        InstallQtBaseTranslation(language);
    });
}

void TVantreloMainDlg::UpdateScanButton() {
    // Only where a camera exists; before the window stands none is looked for.
    if (!fShown) {
        fToolBar1->SetScanButtonVisible(false);
        return;
    }
    const bool canUseScanner = fTabQRScanner->CanUseScanner();
    QWidget* page = fTabControl1->currentWidget();
    fToolBar1->SetScanButtonVisible(canUseScanner && page != fTabQRScanner && page != fTabExport &&
                                    page != fTabImport && !IsTimerRunning());
}

// --- menu ---

void TVantreloMainDlg::btMenuClick() {
    if (IsTimerRunning()) {
        ShowMessageToast(QStringLiteral("Timer ist noch aktiv!"));
        return;
    }
    fLbMenu->setVisible(!fLbMenu->isVisible());
    if (fLbMenu->isVisible())
        PlaceMenu();
    fLbMenu->UpdateMenuItems(false);
}

void TVantreloMainDlg::PlaceMenu() {
    fLbMenu->PlaceBelow(fToolBar1->geometry().bottom() + 1);
}

void TVantreloMainDlg::lbMenuItemClick(QPushButton* item) {
    fLbMenu->RunAction(item);
    fLbMenu->hide();
}

// --- page change and back ---

void TVantreloMainDlg::TabControl1Change() {
    TPage* previous = fPreviousPage;
    TPage* page = ActivePage();
    fPreviousPage = page;
    if (!fIsInit)
        return;
    const bool overview = page == fTabUebersicht;
    UpdateScanButton();
    fTabExport->ResetExportInfo();
    fToolBar1->SetBackButtonVisible(!overview);
    fExpanderAuswahl->setVisible(overview);
    if (fKeyboardHandler)
        fKeyboardHandler->SetLock(page->LocksKeyboardHandler());
    if (previous && previous != page)
        previous->PageLeft();
    // Drawing a signature must not move the page; the overview restores it.
    if (page == fTabUnterschrift)
        fVertScrollBox1->SetTouchScrolling(false);
    if (page == fTabExport || page == fTabImport)
        fSelectedFtpOrt = -1;
    if (page == fTabImport)
        fLayoutNeueImportDaten->hide();
    // A running job keeps its overlay whatever page it shows.
    if (overview || page == fTabQRScanner)
        HideSperrLayout();
    if (overview) {
        fSelectedFtpOrt = -1;
        fVertScrollBox1->SetTouchScrolling(true);
    }
    page->PageEntered();
}

// Typed input is dropped only once the user has agreed.
void TVantreloMainDlg::btZurueckClick() {
    if (!MayDropInput(*ActivePage(), *Prompter()))
        return;
    if (fTabControl1->currentWidget() == fTabEintrag)
        fTabEintrag->DropUnsavedEntry();
    ShowUebersicht();
    fLbMenu->hide();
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
    if (fJobs->IsRunning()) {
        fCloseWhenJobEnds = true;
        event->ignore();
        return;
    }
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
    fTabUnterschrift->AdjustLayout();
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
    // An open wizard holds controls of the pages: they go back first.
    fWizardHost->Shutdown();
    // The entries the pages hold and the list query go before the central object.
    fTabEintrag->SetEintrag(nullptr);
    fTabModeTimer->SetRunningEntry(nullptr);
    fMyVantrelo->Close();
    fSelection->SetVantrelo(nullptr);
    fVantrelo.reset();
}
