/*
 * Main window. It builds a tool bar and a scroll box that holds the selection expander, a notice
 * about new import files and a stack of pages, then builds the side menu and connects the pages to
 * each other through signals. FormCreate loads the central data object, the language and the
 * settings. It can end the run early when there is no database, when another instance is already
 * running, or when a batch command is given; the caller checks TerminationRequested. Every page
 * change passes through TabControl1Change. The back key is caught by an application-wide event
 * filter, and FormDestroy tears things down in a fixed order so that the central object goes last.
 */
#include "ui/VantreloMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QScreen>
#include <QScroller>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "core/MutexLib.h"
#include "core/Prompter.h"
#include "core/VantreloObjects.h"
#include "exchange/ShowFileLib.h"
#include "lang/SprachenLib.h"
#include "ui/AppEinstellungenPage.h"
#include "ui/BemerkungstextePage.h"
#include "ui/CleanPage.h"
#include "ui/DatabaseErrorPanel.h"
#include "ui/EintragPage.h"
#include "ui/Expander.h"
#include "ui/ExportPage.h"
#include "ui/FTPZugangsdatenPage.h"
#include "ui/FtpQrCodePage.h"
#include "ui/ImportPage.h"
#include "ui/JobControl.h"
#include "ui/KeyboardHandler.h"
#include "ui/LizenzInfoPage.h"
#include "ui/MenuList.h"
#include "ui/ModellPage.h"
#include "ui/OrtPage.h"
#include "ui/OverviewListModel.h"
#include "ui/OverviewPage.h"
#include "ui/PilotPage.h"
#include "ui/QRScannerPage.h"
#include "ui/QrCodeReader.h"
#include "ui/QtBaseTranslation.h"
#include "ui/ScannerHandOff.h"
#include "ui/Selection.h"
#include "ui/StartUpOffers.h"
#include "ui/SubAuswahlManager.h"
#include "ui/TimerTab.h"
#include "ui/Unterschrift.h"
#include "ui/UnterschriftPage.h"
#include "ui/VantreloBatchRun.h"
#include "ui/VantreloCommandLine.h"
#include "ui/VertScrollBox.h"
#include "ui/WizardHost.h"

namespace {
// The hardware back key of a phone.
constexpr int kBackKeyCode = Qt::Key_Back;
// Portrait, as on a handheld.
constexpr QSize kPreferredSize(480, 800);
// Distance in pixels between the side menu and the window edges, used by PlaceMenu.
constexpr int kMenuMargin = 8;
// Smallest width of the side menu in pixels, unless the window is narrower.
constexpr int kMenuWidth = 300;

QToolButton* toolButton(const QString& name, const QString& text, const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

QIcon vantreloIcon() {
    return QIcon(QStringLiteral(":/vantrelo/vantrelo.svg"));
}
}  // namespace

// The controls are built before FormCreate, which fills them. The resize comes last so that
// StartSize sees the minimum size hint of the finished layout.
TVantreloMainDlg::TVantreloMainDlg(const QString& baseDir, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), fArguments(arguments) {
    setObjectName(QStringLiteral("VantreloMainDlg"));
    setWindowTitle(QStringLiteral("Vantrelo"));
    setWindowIcon(vantreloIcon());
    CreateControls();
    FormCreate(baseDir);
    // Installed on the application rather than on the window, so key events sent to any widget
    // pass through eventFilter.
    qApp->installEventFilter(this);
    if (QScreen* shown = screen())
        connect(shown, &QScreen::orientationChanged, this, &TVantreloMainDlg::AdjustLayout);
    resize(StartSize());
}

TVantreloMainDlg::~TVantreloMainDlg() {
    FormDestroy();
}

// --- the frame ---

void TVantreloMainDlg::CreateControls() {
    // The pages wire themselves to the jobs when they are made.
    fJobs = new TJobControl(*this);
    // fCloseWhenJobEnds is set when closeEvent turned down a close during a job; the close is
    // tried again once the job ends.
    connect(fJobs, &TJobControl::Ended, this, [this] {
        if (fCloseWhenJobEnds)
            close();
    });
    // What the pages share comes before them.
    fSelection = new TSelection(this);
    // The list model the overview shows; RefreshListDataset and GetListItemId work on it.
    fMyVantrelo = new TOverviewListModel(this);
    fMyVantrelo->setObjectName(QStringLiteral("myVantrelo"));
    fTabModeTimer = new TTimerTab(*this);
    CreateToolBar();

    // All content sits inside one vertical scroll box, so a small screen scrolls it; the keyboard
    // handler is later given this box and its content.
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

    fLayoutNeueImportDaten = new QWidget(fLayoutErfassung);
    fLayoutNeueImportDaten->setObjectName(QStringLiteral("LayoutNeueImportDaten"));
    auto* callout = new QHBoxLayout(fLayoutNeueImportDaten);
    auto* calloutText = new QLabel(QStringLiteral("neue Importdateien vorhanden"), fLayoutNeueImportDaten);
    calloutText->setObjectName(QStringLiteral("lbNeueImportDaten"));
    fBtImport = new QPushButton(QStringLiteral("Import"), fLayoutNeueImportDaten);
    fBtImport->setObjectName(QStringLiteral("btImport"));
    callout->addWidget(calloutText, 1);
    callout->addWidget(fBtImport);
    erfassung->addWidget(fLayoutNeueImportDaten);

    // Stretch factor 1 gives the page stack the height left over after the expander and the
    // notice.
    fTabControl1 = new QStackedWidget(fLayoutErfassung);
    fTabControl1->setObjectName(QStringLiteral("TabControl1"));
    erfassung->addWidget(fTabControl1, 1);
    // The pages are created only after the job control, the selection, the list model and the
    // timer tab exist, because they connect to these while they are being built.
    CreatePages();

    fVertScrollBox1->setWidget(fLayoutMain);
    SetTouchScrolling(true);
    setCentralWidget(fVertScrollBox1);

    // The menu comes after the pages because its actions bind the page pointers at the moment they
    // are created.
    CreateMenu();
    ConnectPages();

    // Both slots react to currentChanged and run in the order they were connected: sizes are
    // fitted first, then the change logic runs.
    connect(fTabControl1, &QStackedWidget::currentChanged, this, &TVantreloMainDlg::FitPageStack);
    connect(fTabControl1, &QStackedWidget::currentChanged, this, &TVantreloMainDlg::TabControl1Change);
    // Called once directly so the initial page already has the right size policies.
    FitPageStack();
    connect(fExpanderAuswahl, &TExpander::HeaderClicked, this, &TVantreloMainDlg::ExpanderAuswahlClick);
    connect(fExpanderAuswahl, &TExpander::ExpandedChanged, this, &TVantreloMainDlg::ExpanderAuswahlExpandedChanged);
}

void TVantreloMainDlg::CreateToolBar() {
    fToolBar1 = new QToolBar(this);
    fToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    fToolBar1->setMovable(false);
    fToolBar1->setFloatable(false);
    addToolBar(fToolBar1);

    fBtMenu = toolButton(QStringLiteral("btMenu"), QStringLiteral("☰"), QStringLiteral("Menü"), fToolBar1);
    fToolBar1->addWidget(fBtMenu);
    fLayoutBackButton = new QWidget(fToolBar1);
    fLayoutBackButton->setObjectName(QStringLiteral("LayoutBackButton"));
    auto* backLayout = new QHBoxLayout(fLayoutBackButton);
    backLayout->setContentsMargins(0, 0, 0, 0);
    fBtZurueck = toolButton(QStringLiteral("btZurueck"), QStringLiteral("◀"), QStringLiteral("zurück zur Übersicht"),
                            fLayoutBackButton);
    backLayout->addWidget(fBtZurueck);
    // The returned action stands for the back-button widget in the tool bar; showing or hiding the
    // action shows or hides that widget.
    fBackButtonAction = fToolBar1->addWidget(fLayoutBackButton);

    auto* caption = new QLabel(QStringLiteral("Vantrelo"), fToolBar1);
    caption->setObjectName(QStringLiteral("lbCaption"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    fToolBar1->addWidget(caption);

    fBtScanQR =
        toolButton(QStringLiteral("btScanQR"), QStringLiteral("QR"),
                   QStringLiteral("QR-Code Scannen zum Anmelden von Modellen oder Abmelden eines Piloten"), fToolBar1);
    fScanQRAction = fToolBar1->addWidget(fBtScanQR);

    auto* logo = new QLabel(fToolBar1);
    logo->setObjectName(QStringLiteral("ImageLogo"));
    logo->setPixmap(vantreloIcon().pixmap(32, 32));
    logo->setContentsMargins(4, 0, 4, 0);
    fToolBar1->addWidget(logo);

    connect(fBtMenu, &QToolButton::clicked, this, &TVantreloMainDlg::btMenuClick);
    connect(fBtZurueck, &QToolButton::clicked, this, &TVantreloMainDlg::btZurueckClick);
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
    // The first page added becomes the stack's current page, so the overview is shown at start.
    // currentChanged is not connected yet at this point, so this does not trigger
    // TabControl1Change.
    for (TPage* page :
         std::initializer_list<TPage*>{fTabUebersicht, fTabEintrag, fTabOrt, fTabPilot, fTabModell, fTabUnterschrift,
                                       fTabExport, fTabImport, fTabLizenzInfo, fTabFTPZugangsdaten, fTabQRScanner,
                                       fTabFtpQrCode, fTabAppEinstellungen, fTabBemerkungstexte, fTabClean})
        fTabControl1->addWidget(page);
    // Starting at the overview means the first real page change reports the overview as the page
    // that was left.
    fPreviousPage = fTabUebersicht;
    fScannerHandOff = new TScannerHandOff(*this, fTabQRScanner);
    fQrReader = std::make_unique<TQrCodeReader>(*this);
    // The wizard host is given the pages its setup steps work on.
    fWizardHost = new TWizardHost(
        *this, {fTabPilot, fTabUnterschrift, fTabAppEinstellungen, fTabOrt, fTabQRScanner, fTabFtpQrCode});
}

// Each page says what it wants of another with a signal of its own.
void TVantreloMainDlg::ConnectPages() {
    connect(fBtScanQR, &QToolButton::clicked, fScannerHandOff, &TScannerHandOff::btScanQRClick);
    connect(fBtImport, &QPushButton::clicked, fTabImport, &TImportPage::btImportClick);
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
    // A lambda is used because EditModell takes an argument, which the signal does not supply.
    connect(fTabEintrag, &TEintragPage::NewModellRequested, fTabModell, [this] { fTabModell->EditModell(true); });
    connect(fTabEintrag, &TEintragPage::ModellDetailsRequested, fTabModell, &TModellPage::ShowEintragDetails);
    connect(fTabModell, &TModellPage::EintragDetailsClosed, fTabEintrag, &TEintragPage::ModellDetailsClosed);
    connect(fTabPilot, &TPilotPage::UnterschriftRequested, fTabUnterschrift, &TUnterschriftPage::ShowUnterschriftPage);
    connect(fTabUnterschrift, &TUnterschriftPage::UnterschriftDone, fTabPilot, &TPilotPage::ShowPadSignature);
    // Connected after the pilot page's slot, so the signature already reaches the pilot page
    // before that page is shown.
    connect(fTabUnterschrift, &TUnterschriftPage::UnterschriftDone, this, [this] { ShowPage(fTabPilot); });
    connect(fTabAppEinstellungen, &TAppEinstellungenPage::BemerkungstexteRequested, fTabBemerkungstexte,
            &TBemerkungstextePage::btEditBemerkungstexteClick);

    // One member pointer serves all three senders that ask for the FTP access page.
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
}

void TVantreloMainDlg::CreateMenu() {
    fLbMenu = new TMenuList(this);
    // Each item's text is translated when it is created; with no action given, tapping the item
    // runs nothing.
    const auto item = [this](const char* name, const char* text, std::function<void()> action = {}) {
        return fLbMenu->AddItem(QString::fromLatin1(name), TranslateText(QString::fromUtf8(text)), std::move(action));
    };
    // Never shown, and without action.
    fLbMnuEintragNew = item("lbMnuEintragNew", "Eintrag neu anlegen");
    fLbMenuEintragLoeschen = item("lbMenuEintragLoeschen", "Eintrag löschen");
    fLbMenuEintragAbmelden = item("lbMenuEintragAbmelden", "Eintrag abmelden");
    // bind_front stores the page pointer and the nullptr argument now, so the pages must already
    // exist.
    item("lbMenuGelaende", "Fluggelände", std::bind_front(&TOrtPage::ShowSelectGelaende, fTabOrt, nullptr));
    item("lbMenuPiloten", "Piloten", std::bind_front(&TPilotPage::ShowSelectPilot, fTabPilot, nullptr));
    item("lbMenuModell", "Flugmodelle", std::bind_front(&TModellPage::ShowSelectModell, fTabModell, nullptr));
    fLbMenuEintragEdit = item("lbMenuEintragEdit", "Eintrag bearbeiten",
                              std::bind_front(&TOverviewPage::mnuEintragEditierenClick, fTabUebersicht));
    item("lbMenuImportXML", "Importiere Dateien", std::bind_front(&TImportPage::ImportDateienClick, fTabImport));
    // The FTP site id becomes -2 if a guest access is active, otherwise -1 if standard FTP data
    // exist, otherwise the selected site's id. The guest case wins when both conditions hold.
    item("lbMenueFtpZugangsdaten", "FTP Zugangsdaten", [this] {
        if (fVantrelo->HatAktivenGastzugang())
            fSelectedFtpOrt = -2;
        else if (fVantrelo->HatStandardFTPDaten())
            fSelectedFtpOrt = -1;
        else
            fSelectedFtpOrt = GetSelectedOrtId();
        fTabFTPZugangsdaten->EditFtpZugangsdaten(fSelectedFtpOrt, true);
    });
    item("lbMenuAppEinstellungen", "App Einstellungen", [this] { ShowPage(fTabAppEinstellungen); });
    item("lbMenuAssis", "Einrichtungsassistenten starten", [this] {
        fLbMenu->hide();
        // The menu is hidden first so it does not cover the wizard, which starts later.
        fWizardHost->StartErstEinrichtungDelayed();
    });
    item("lbMenuDrohnenKarte", "dipul", [] { OpenExternal(DroneMapLink(GetSprachmanager().Language()), false); });
    item("lbMenuDeleteData", "Daten löschen", [this] { ShowPage(fTabClean); });
    item("lbMenuLinkDatenschutz", "Datenschutzerklärung", [] { OpenExternal(DatenschutzLink(), false); });
    item("lbMenuLizenzInfo", "App-Info", [this] { ShowPage(fTabLizenzInfo); });
    fLbMenuZurueck = item("lbMenuZurueck", "zurück", [this] { ShowUebersicht(); });
    // Stays hidden until the menu button or a double tap opens it.
    fLbMenu->hide();
    connect(fLbMenu, &TMenuList::ItemClicked, this, &TVantreloMainDlg::lbMenuItemClick);
}

// Linear search by object name; returns nullptr if no page has that name.
QWidget* TVantreloMainDlg::PageByName(const QString& name) const {
    for (int i = 0; i < fTabControl1->count(); ++i)
        if (fTabControl1->widget(i)->objectName() == name)
            return fTabControl1->widget(i);
    return nullptr;
}

TSubAuswahlManager* TVantreloMainDlg::AuswahlManager() const {
    return fAuswahlManager.data();
}

// The stack is as high as the page shown needs: a tall page (the model
// page with its type lists) must not make the overview scroll. The width
// still counts every page, so none is cut off when it is shown.
void TVantreloMainDlg::FitPageStack() {
    QWidget* current = fTabControl1->currentWidget();
    for (int i = 0; i < fTabControl1->count(); ++i) {
        QWidget* page = fTabControl1->widget(i);
        // Hidden pages get an Ignored vertical policy, so their heights do not count; the
        // horizontal policy stays Preferred for every page, so the widest page still sets the
        // width.
        page->setSizePolicy(QSizePolicy::Preferred, page == current ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    // Makes the surrounding layout ask for the stack's new size hint.
    fTabControl1->updateGeometry();
}

TPage* TVantreloMainDlg::ActivePage() const {
    // The cast holds because CreatePages adds nothing but TPage objects to the stack.
    return static_cast<TPage*>(fTabControl1->currentWidget());
}

QSize TVantreloMainDlg::StartSize() const {
    // Example: 480×800 widened to a minimum hint of 520×600 gives 520×800; on a screen with an
    // available area of 1366×728 this is cut to 520×728.
    QSize size = kPreferredSize.expandedTo(minimumSizeHint());
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size());
    return size;
}

// --- creation ---

// The order matters: the central object comes before the language, so the
// texts it writes while loading stay German; nothing that needs the
// database runs without one; a batch run or a refused second start ends
// before the list is filled for a window that is never shown.
void TVantreloMainDlg::FormCreate(const QString& baseDir) {
    // While this is false, TabControl1Change and ExpanderAuswahlExpandedChanged neither react nor
    // store anything, so loading the settings into the controls is not saved back.
    fIsInit = false;
    // -1 is also the value that the overview and the export and import pages reset the FTP site
    // choice to.
    fSelectedFtpOrt = -1;
    fTabControl1->setCurrentWidget(fTabUebersicht);

    // The central object comes first, because the selection and ApplyStoredLanguage both read from
    // it.
    fVantrelo = std::make_unique<TVantrelo>(baseDir);
    fSelection->SetVantrelo(fVantrelo.get());
    ApplyStoredLanguage();

    fKeyboardHandler = new TKeyboardHandler(this, fVertScrollBox1, fLayoutMain);
    // Locked at start; after init, each page change sets the lock to what the page shown asks for.
    fKeyboardHandler->SetLock(true);
    UpdateScanButton();

    fLbMenu->hide();
    fBackButtonAction->setVisible(false);
    fTabPilot->ClearSignatureImage();
    SetTimerButtons(TTimerButton::btTimeStart);

    // Collapsed until the database is known to be there; the stored state is applied further down
    // while fIsInit is still false.
    fExpanderAuswahl->SetExpanded(false);
    fLayoutNeueImportDaten->hide();
    RefreshLanguageDependentTexts();

    fAuswahlManager = new TSubAuswahlManager(this);
    fAuswahlManager->setParent(this);
    fAuswahlManager->setOnItemClick(
        [this](QWidget* sender, QListWidgetItem* item) { OnAuswahlItemClick(sender, item); });
    // The pages are asked in stack order, and the first one whose AfterModellauswahl returns true
    // ends the search.
    fAuswahlManager->setOnAfterModellauswahl([this](QWidget* sender, const QList<int>& ids) {
        for (int i = 0; i < fTabControl1->count(); ++i)
            if (static_cast<TPage*>(fTabControl1->widget(i))->AfterModellauswahl(sender, ids))
                return;
    });

    // Without a database FormCreate stops here and fIsInit stays false, so later page changes and
    // expander toggles have no effect.
    if (!fVantrelo->HasDBConnection()) {
        ShowNoDatabasePanel();
        // A batch run has nobody to read the panel: it ends with the message.
        if (BatchArtOf(fArguments) != TBatchArt::None) {
            // A full disk is no matter of rights: the reason says what it is.
            const QString why = fVantrelo->WorkingFolderError();
            Prompter()->message(TDatabaseErrorPanel::MessageText() +
                                (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why));
            // Only a batch run ends here; an interactive run keeps the window, with the panel
            // showing.
            FinishRun(kExitRefused);
        }
        return;
    }

    fAuswahlManager->setBemerkungsTexte(&fVantrelo->BemerkungsTexte());
    FillAuswahlCombos();
    fTabModell->FillLists();
    fExpanderAuswahl->SetExpanded(fVantrelo->ShowAuswahl());
    fTabAppEinstellungen->LoadAppSettings();
    fTabExport->LoadExportSettings();
    // The stored settings are in the controls now; from here on their
    // change handlers store what the user changes.
    fIsInit = true;

    // A second start is refused only once the settings are loaded; the message is shown by
    // CheckSingleInstance.
    if (!CheckSingleInstance()) {
        FinishRun(kExitRefused);
        return;
    }
    // A single argument carries no command. With more arguments a batch command may end the run,
    // and then the list is never filled.
    if (fArguments.size() > 1) {
        RunCommandLine();
        if (fTerminationRequested)
            return;
    }
    // The overview starts with today as both the first and the last day of the period.
    RefreshEintragListe(Today(), Today());
    fTabExport->ShowExportId(fVantrelo->AppGuid());
}

void TVantreloMainDlg::ApplyStoredLanguage() {
    TSprachmanager& manager = GetSprachmanager();
    manager.SetForm(this);
    manager.SetAppPath(fVantrelo->AppPath());
    // The manager stands at German here, so this single step leads straight
    // to the stored language.
    manager.SetLanguage(static_cast<TAppLanguage>(fVantrelo->Sprache()));
    // The result is ignored; if the load fails, Qt's own dialogs stay untranslated.
    InstallQtBaseTranslation(static_cast<TAppLanguage>(fVantrelo->Sprache()));
}

// Nothing on the pages can be used; only the panel's button closes.
void TVantreloMainDlg::ShowNoDatabasePanel() {
    fTabControl1->setEnabled(false);
    fToolBar1->setEnabled(false);
    fNoDatabasePanel = new TDatabaseErrorPanel(this);
    connect(fNoDatabasePanel->CloseButton(), &QPushButton::clicked, this, &TVantreloMainDlg::CloseNoDatabaseApp);
    // The panel covers the whole window, and resizeEvent keeps it that way.
    fNoDatabasePanel->setGeometry(rect());
    fNoDatabasePanel->raise();
    fNoDatabasePanel->show();
}

void TVantreloMainDlg::CloseNoDatabaseApp() {
    close();
}

bool TVantreloMainDlg::CheckSingleInstance() {
    TMutexClass& mutex = TMutexClass::Current();
    const QString guid = QString::fromLatin1(kVantreloMutexGuid);
    // A window made again in the same process is no second instance.
    if (mutex.OwnsLock() && mutex.Guid() == guid)
        return true;
    // The handle of an earlier refused attempt in this process.
    mutex.FreeMutex();
    // InitMutex fails when another process holds the lock, and then this start is refused.
    if (mutex.InitMutex(guid))
        return true;
    Prompter()->message(TranslateText(QStringLiteral("Das Programm ist bereits gestartet.")));
    return false;
}

void TVantreloMainDlg::FinishRun(int exitCode) {
    fTerminationRequested = true;
    // The caller reads this code as the program's exit code.
    fExitCode = exitCode;
    // No event loop runs yet: the caller reads TerminationRequested and
    // ends the program without showing the window.
}

void TVantreloMainDlg::RunCommandLine() {
    const TBatchCommand command = ParseCommandLine(fArguments);
    // The batch result becomes the exit code; the selected site's id is passed along with the
    // command.
    if (command.Art != TBatchArt::None)
        FinishRun(RunBatchCommand(*fVantrelo, command, GetSelectedOrtId()));
}

// --- show ---

void TVantreloMainDlg::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // fShown makes the start-up questions run only on the first show and not after every minimize
    // and restore.
    if (fShown)
        return;
    fShown = true;
    // The questions come once the window stands on the screen.
    QTimer::singleShot(0, this, &TVantreloMainDlg::FormShow);
}

void TVantreloMainDlg::FormShow() {
    AdjustLayout();
    MakeStartUpOffers(*this);
}

void TVantreloMainDlg::UpdateNeueImportDaten() {
    fLayoutNeueImportDaten->setVisible(fVantrelo->HasNewImportFiles());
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

// The overview follows the selection: its period edits show the days and
// its list is read for them.
void TVantreloMainDlg::RefreshEintragListe(TDateTime von, TDateTime bis) {
    fSelection->SetZeitraum(von, bis);
}

void TVantreloMainDlg::RefreshListDataset() {
    fMyVantrelo->RefreshDataset();
}

void TVantreloMainDlg::FillAuswahlCombos() {
    for (const TStammArt art : {sa_Ort, sa_Pilot, sa_Modell}) fSelection->ReloadChoices(art, -1);
}

TOrt* TVantreloMainDlg::GetSelectedOrt() const {
    return fSelection->Ort();
}

int TVantreloMainDlg::GetSelectedOrtId() const {
    return fSelection->OrtId();
}

TPilot* TVantreloMainDlg::GetSelectedPilot() const {
    return fSelection->Pilot();
}

TFlugmodell* TVantreloMainDlg::GetSelectedModell() const {
    return fSelection->Modell();
}

int TVantreloMainDlg::GetListItemId(int index) const {
    return fMyVantrelo->EintragId(index);
}

TVantreloEintragPtr TVantreloMainDlg::CreateNewEintrag(bool istFlugleiter) {
    return fTabEintrag->CreateNewEintrag(istFlugleiter);
}

void TVantreloMainDlg::CopyPilotUnterschrift(TVantreloEintrag& eintrag, TPilot* pilot) {
    // A null pilot means the selected pilot is used; if there is no pilot or the pilot has no
    // signature, the entry is left unchanged.
    const TPilot* signer = pilot ? pilot : fSelection->Pilot();
    if (signer && signer->Unterschrift)
        eintrag.Unterschrift = *signer->Unterschrift;
}

void TVantreloMainDlg::ShowModellDetails() {
    fTabEintrag->ShowModellDetails();
}

void TVantreloMainDlg::SetTimerButtons(TTimerButton Button) {
    fTabModeTimer->SetTimerButtons(Button);
}

void TVantreloMainDlg::ShowTimerStart() {
    fTabModeTimer->ShowTab();
    fTabModeTimer->ShowTimerStart();
    UpdateScanButton();
}

bool TVantreloMainDlg::IsTimerRunning() const {
    return fTabModeTimer->IsTimerRunning();
}

void TVantreloMainDlg::DeleteLastStartFile() {
    fTabModeTimer->DeleteLastStartFile();
}

void TVantreloMainDlg::ShowSperrLayout() {
    fJobs->ShowOverlay();
}

void TVantreloMainDlg::HideSperrLayout() {
    fJobs->HideOverlay();
}

void TVantreloMainDlg::HandleScanResult(const QString& text) {
    fQrReader->HandleScanResult(text);
}

bool TVantreloMainDlg::AutoFtpUploadApplies(int FtpOrtId) const {
    return fTabExport->AutoFtpUploadApplies(FtpOrtId);
}

// --- navigation ---

void TVantreloMainDlg::ShowPage(QWidget* page) {
    fTabControl1->setCurrentWidget(page);
}

void TVantreloMainDlg::ShowUebersicht() {
    ShowPage(fTabUebersicht);
}

void TVantreloMainDlg::ShowExportPage() {
    ShowPage(fTabExport);
}

bool TVantreloMainDlg::FtpZugangsdatenShown() const {
    return ActivePage() == fTabFTPZugangsdaten;
}

void TVantreloMainDlg::OnAuswahlItemClick(QWidget* Sender, QListWidgetItem* Item) {
    // The pages are asked in stack order, and the first page that handles the click ends the
    // search.
    for (int i = 0; i < fTabControl1->count(); ++i)
        if (static_cast<TPage*>(fTabControl1->widget(i))->AuswahlItemClick(Sender, Item))
            return;
}

// A long tap edits the line as the menu item "Eintrag bearbeiten" does.
void TVantreloMainDlg::lvVantreloLongTap() {
    lbMenuItemClick(fLbMenuEintragEdit);
}

void TVantreloMainDlg::lvVantreloDoubleTap() {
    // The menu is shown before UpdateMenuItems, which does nothing while the menu is hidden.
    // Reduced mode leaves only "Eintrag bearbeiten" and "zurück" visible.
    fLbMenu->show();
    PlaceMenu();
    UpdateMenuItems(true);
}

// --- language ---

void TVantreloMainDlg::ApplyLanguage(TAppLanguage language) {
    // The switch goes through German, just as ApplyStoredLanguage starts from German: the texts
    // are first set back to German, then moved in one step to the new language. The wizard host
    // runs this as its change step.
    fWizardHost->ChangeLanguage([this, language] {
        TSprachmanager& manager = GetSprachmanager();
        manager.SetLanguage(TAppLanguage::de);
        RefreshLanguageDependentTexts();
        manager.SetLanguage(language);
        RefreshLanguageDependentTexts();
        InstallQtBaseTranslation(language);
    });
}

// Refilling a picker must not move the window to another page.
void TVantreloMainDlg::RefreshLanguageDependentTexts() {
    // Remembered here and set again afterwards, so a page refilling its picker cannot leave
    // another page current.
    QWidget* lastActiveTab = fTabControl1->currentWidget();
    for (int i = 0; i < fTabControl1->count(); ++i)
        static_cast<TPage*>(fTabControl1->widget(i))->RefreshLanguageDependentTexts();
    fTabControl1->setCurrentWidget(lastActiveTab);
}

void TVantreloMainDlg::UpdateScanButton() {
    // Only where a camera exists.
    const bool canUseScanner = fTabQRScanner->CanUseScanner();
    QWidget* page = fTabControl1->currentWidget();
    // The scan button is also hidden on the scanner, export and import pages and while a timer
    // runs.
    fScanQRAction->setVisible(canUseScanner && page != fTabQRScanner && page != fTabExport && page != fTabImport &&
                              !IsTimerRunning());
}

// --- menu ---

void TVantreloMainDlg::btMenuClick() {
    // The menu cannot be opened while a timer runs; only a toast appears.
    if (IsTimerRunning()) {
        ShowMessageToast(QStringLiteral("Timer ist noch aktiv!"));
        return;
    }
    // Each tap toggles the menu; it is placed only when it becomes visible.
    fLbMenu->setVisible(!fLbMenu->isVisible());
    if (fLbMenu->isVisible())
        PlaceMenu();
    UpdateMenuItems(false);
}

void TVantreloMainDlg::UpdateMenuItems(bool reduced) {
    if (!fLbMenu->isVisible())
        return;
    // With reduced false every item is shown first; the three entry items are then hidden in both
    // modes.
    for (QPushButton* item : fLbMenu->Items()) item->setVisible(!reduced);
    for (QPushButton* hidden : {fLbMnuEintragNew, fLbMenuEintragLoeschen, fLbMenuEintragAbmelden}) hidden->hide();
    for (QPushButton* shown : {fLbMenuEintragEdit, fLbMenuZurueck}) shown->show();
    fLbMenu->Relayout();
    fLbMenu->raise();
}

// Below the tool bar, as wide as its texts need and as tall as the window
// allows; the rest of the items scrolls.
void TVantreloMainDlg::PlaceMenu() {
    const int top = fToolBar1->geometry().bottom() + 1;
    // Example: a size hint of 250 is raised to 300; in a window 280 wide it is capped at 280 − 16
    // = 264.
    const int width = qMin(qMax(fLbMenu->sizeHint().width(), kMenuWidth), this->width() - 2 * kMenuMargin);
    // The height is what the window leaves below the tool bar minus one margin; the menu scrolls
    // whatever does not fit.
    fLbMenu->Place(QPoint(kMenuMargin, top), width, height() - top - kMenuMargin);
    fLbMenu->raise();
}

QString TVantreloMainDlg::DroneMapLink(TAppLanguage language) {
    // Spanish and Catalan share one map; German gets the German version, and every other language
    // gets the English one.
    switch (language) {
        case TAppLanguage::de:
            return QStringLiteral("https://maptool-dipul.dfs.de/?language=de");
        case TAppLanguage::es:
        case TAppLanguage::ca:
            return QStringLiteral("https://drones.enaire.es/");
        default:
            return QStringLiteral("https://maptool-dipul.dfs.de/?language=en");
    }
}

QString TVantreloMainDlg::DatenschutzLink() {
    return QStringLiteral("https://www.vantrelo.de/datenschutz-vantrelo-app/");
}

void TVantreloMainDlg::lbMenuItemClick(QPushButton* item) {
    // The action runs before the menu hides, so an action that shows something, such as the FTP
    // page, works on the current state.
    fLbMenu->RunAction(item);
    fLbMenu->hide();
}

// --- page change and back ---

void TVantreloMainDlg::TabControl1Change() {
    // fPreviousPage is updated even before init, so the first change after init reports the right
    // page as left.
    TPage* previous = fPreviousPage;
    TPage* page = ActivePage();
    fPreviousPage = page;
    if (!fIsInit)
        return;
    const bool overview = page == fTabUebersicht;
    UpdateScanButton();
    fTabExport->ResetExportInfo();
    fBackButtonAction->setVisible(!overview);
    fExpanderAuswahl->setVisible(overview);
    // The handler is null after FormDestroy has deleted it.
    if (fKeyboardHandler)
        fKeyboardHandler->SetLock(page->LocksKeyboardHandler());
    // The old page is told it was left before the new page is told it was entered.
    if (previous && previous != page)
        previous->PageLeft();
    // Drawing a signature must not move the page; the overview restores it.
    if (page == fTabUnterschrift)
        SetTouchScrolling(false);
    if (page == fTabExport || page == fTabImport)
        fSelectedFtpOrt = -1;
    if (page == fTabImport)
        fLayoutNeueImportDaten->hide();
    // A running job keeps its overlay whatever page it shows.
    if (overview || page == fTabQRScanner)
        HideSperrLayout();
    if (overview) {
        fSelectedFtpOrt = -1;
        SetTouchScrolling(true);
    }
    // PageEntered comes last, after the tool bar, the overlay and scrolling have been set for the
    // new page.
    page->PageEntered();
}

void TVantreloMainDlg::btZurueckClick() {
    // Leaving the entry page with back discards an entry that was never saved.
    if (fTabControl1->currentWidget() == fTabEintrag)
        fTabEintrag->DropUnsavedEntry();
    ShowUebersicht();
    fLbMenu->hide();
}

bool TVantreloMainDlg::IsOnScreenKeyboardVisible() const {
    // The keyboard counts as visible if the platform input method says so, or if the keyboard
    // handler still holds keyboard bounds.
    return QGuiApplication::inputMethod()->isVisible() || (fKeyboardHandler && !fKeyboardHandler->KBBounds().isEmpty());
}

// Returns true when the key was used, which stops it from being delivered further.
bool TVantreloMainDlg::FormKeyUp(int key) {
    if (IsOnScreenKeyboardVisible()) {
        // The key closes the keyboard and does nothing else.
        QGuiApplication::inputMethod()->hide();
        if (fKeyboardHandler)
            fKeyboardHandler->KeyboardHidden();
        return true;
    }
    // On any page except the overview, the key acts like the back button.
    if (fTabControl1->currentWidget() != fTabUebersicht) {
        btZurueckClick();
        return true;
    }
    // Only the real back key warns about a running flight-director timer; Escape on the overview
    // returns false and is passed on.
    if (key == kBackKeyCode && IsTimerRunning() && fTabModeTimer->RunsForFlightDirector()) {
        Prompter()->message(TranslateText(
            QStringLiteral("Timer für Flugleitertätigkeit läuft noch, bitte stoppen Sie zuerst den Timer!")));
        return true;
    }
    return false;
}

// The key reaches the window whichever of its controls has the focus, also
// an input field that would keep it for itself. Only a key that went down
// in this window counts: the release of a key that closed a message box
// must not also leave the page.
bool TVantreloMainDlg::eventFilter(QObject* watched, QEvent* event) {
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!keyEvent || !watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool backKey = key->key() == kBackKeyCode || key->key() == Qt::Key_Escape;
    const bool here = static_cast<QWidget*>(watched)->window() == this;
    // Auto-repeat is ignored, so holding the key does not walk back through several pages.
    if (!backKey || key->isAutoRepeat())
        return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        // A press counts only inside this window and with no modal dialog or popup open; otherwise
        // it stores 0.
        fBackKeyPressed =
            here && !QApplication::activeModalWidget() && !QApplication::activePopupWidget() ? key->key() : 0;
        return QMainWindow::eventFilter(watched, event);
    }
    // The release acts only if it matches a recorded press. Escape pressed to close a message box
    // stores 0, so the release that follows is ignored.
    if (here && fBackKeyPressed == key->key()) {
        fBackKeyPressed = 0;
        if (FormKeyUp(key->key()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- expanders and layout ---

void TVantreloMainDlg::SetTouchScrolling(bool on) {
    // Nothing happens when the state is unchanged, so the gesture is never grabbed twice.
    if (on == fTouchScrolling)
        return;
    fTouchScrolling = on;
    if (on)
        QScroller::grabGesture(fVertScrollBox1->viewport(), QScroller::TouchGesture);
    else
        QScroller::ungrabGesture(fVertScrollBox1->viewport());
}

void TVantreloMainDlg::ExpanderAuswahlClick() {
    fExpanderAuswahl->Toggle();
}

bool TVantreloMainDlg::IsJobRunning() const {
    return fJobs->IsRunning();
}

void TVantreloMainDlg::closeEvent(QCloseEvent* event) {
    // A close during a job is turned down and marked; the Ended handler calls close again.
    if (fJobs->IsRunning()) {
        fCloseWhenJobEnds = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TVantreloMainDlg::ExpanderAuswahlExpandedChanged() {
    // Only a toggle made after init is saved as the stored setting.
    if (fIsInit)
        fVantrelo->setShowAuswahl(fExpanderAuswahl->IsExpanded());
}

void TVantreloMainDlg::AdjustLayout() {
    // The menu and the scroll box are adjusted, the signing area gets its height again, and an
    // open menu is placed again.
    CheckDeviceMargins(fLbMenu);
    CheckDeviceMargins(fVertScrollBox1);
    fTabUnterschrift->AdjustLayout();
    if (fLbMenu->isVisible())
        PlaceMenu();
}

void TVantreloMainDlg::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Keeps the no-database panel covering the whole window after every resize.
    if (fNoDatabasePanel)
        fNoDatabasePanel->setGeometry(rect());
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
    // Cuts every connection from the page stack to this window, so the page changes caused by the
    // pages being deleted reach neither FitPageStack nor TabControl1Change.
    fTabControl1->disconnect(this);
    // Stopped so the timer tab cannot fire during the teardown.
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
    // The timer tab drops its running entry as well, before the central object goes.
    fTabModeTimer->SetRunningEntry(nullptr);
    fMyVantrelo->Close();
    fSelection->SetVantrelo(nullptr);
    // The central object is destroyed last, after everything that refers to it has let go.
    fVantrelo.reset();
}
