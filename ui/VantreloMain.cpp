#include "ui/VantreloMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScroller>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/MutexLib.h"
#include "core/Prompter.h"
#include "core/VantreloObjects.h"
#include "exchange/ShowFileLib.h"
#include "lang/SprachenLib.h"
#include "ui/AppEinstellungenPage.h"
#include "ui/BarcodeManager.h"
#include "ui/BemerkungstextePage.h"
#include "ui/CleanPage.h"
#include "ui/DatabaseErrorPanel.h"
#include "ui/DelayTimer.h"
#include "ui/EintragPage.h"
#include "ui/ErstEinrichtungDlg.h"
#include "ui/Expander.h"
#include "ui/ExportPage.h"
#include "ui/FTPZugangsdatenPage.h"
#include "ui/FilterPicker.h"
#include "ui/FtpQrCodePage.h"
#include "ui/ImportPage.h"
#include "ui/JobControl.h"
#include "ui/KeyboardHandler.h"
#include "ui/LizenzInfoPage.h"
#include "ui/MenuList.h"
#include "ui/ModellPage.h"
#include "ui/OrtPage.h"
#include "ui/OverviewPage.h"
#include "ui/PilotPage.h"
#include "ui/QRScannerPage.h"
#include "ui/QrCodeReader.h"
#include "ui/QtBaseTranslation.h"
#include "ui/SubAuswahlManager.h"
#include "ui/TimerTab.h"
#include "ui/Unterschrift.h"
#include "ui/UnterschriftPage.h"
#include "ui/VantreloBatchRun.h"
#include "ui/VantreloCommandLine.h"
#include "ui/VertScrollBox.h"

namespace {
// The hardware back key of a phone.
constexpr int kBackKeyCode = Qt::Key_Back;
constexpr int kWizardDelay = 300;
// Portrait, as on a handheld.
constexpr QSize kPreferredSize(480, 800);
constexpr int kMenuMargin = 8;
constexpr int kMenuWidth = 300;

const char* const kPilotenErklaerung[] = {
    "Der Pilot bestätigt, Kenntnis zu haben von",
    " - den Verbandsregeln, die für sein Flugvorhaben relevant sind,",
    " - der Fluggeländeordnung, sofern eine solche für das beflogene Gelände besteht,",
    " - der Erlaubnis des örtlichen Luftamts, soweit sein Flugvorhaben erlaubnisbedürftig ist, sowie",
    " - der Erforderlichkeit einer Modellflughalterhaftpflichtversicherung",
};

// Memos show LF line breaks; the translator gives CR LF.
void setMemoText(QPlainTextEdit* memo, QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    memo->setPlainText(text);
}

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

TVantreloMainDlg::TVantreloMainDlg(const QString& baseDir, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), fArguments(arguments) {
    setObjectName(QStringLiteral("VantreloMainDlg"));
    setWindowTitle(QStringLiteral("Vantrelo"));
    setWindowIcon(vantreloIcon());
    CreateControls();
    FormCreate(baseDir);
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
    connect(fJobs, &TJobControl::Ended, this, [this] {
        if (fCloseWhenJobEnds)
            close();
    });
    CreateToolBar();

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
    auto* btImport = new QPushButton(QStringLiteral("Import"), fLayoutNeueImportDaten);
    btImport->setObjectName(QStringLiteral("btImport"));
    callout->addWidget(calloutText, 1);
    callout->addWidget(btImport);
    erfassung->addWidget(fLayoutNeueImportDaten);

    fTabControl1 = new QStackedWidget(fLayoutErfassung);
    fTabControl1->setObjectName(QStringLiteral("TabControl1"));
    erfassung->addWidget(fTabControl1, 1);
    CreatePages();

    fVertScrollBox1->setWidget(fLayoutMain);
    SetTouchScrolling(true);
    setCentralWidget(fVertScrollBox1);

    CreateMenu();

    connect(fTabControl1, &QStackedWidget::currentChanged, this, &TVantreloMainDlg::FitPageStack);
    connect(fTabControl1, &QStackedWidget::currentChanged, this, &TVantreloMainDlg::TabControl1Change);
    FitPageStack();
    connect(fExpanderAuswahl, &TExpander::HeaderClicked, this, &TVantreloMainDlg::ExpanderAuswahlClick);
    connect(fExpanderAuswahl, &TExpander::ExpandedChanged, this, &TVantreloMainDlg::ExpanderAuswahlExpandedChanged);
    connect(btImport, &QPushButton::clicked, fTabImport, &TImportPage::btImportClick);
    connect(fTabUebersicht, &TOverviewPage::lvVantreloPullRefresh, fTabImport, &TImportPage::lvVantreloPullRefresh);
    connect(fTabUebersicht->mnuFtpDownload(), &QAction::triggered, fTabImport, &TImportPage::mnuFtpDownloadClick);
    connect(fTabUebersicht, &TOverviewPage::lvVantreloLongTap, this, &TVantreloMainDlg::lvVantreloLongTap);
    connect(fTabUebersicht, &TOverviewPage::lvVantreloDoubleTap, this, &TVantreloMainDlg::lvVantreloDoubleTap);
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
    connect(fBtScanQR, &QToolButton::clicked, this, &TVantreloMainDlg::btScanQRClick);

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
    for (TPage* page :
         std::initializer_list<TPage*>{fTabUebersicht, fTabEintrag, fTabOrt, fTabPilot, fTabModell, fTabUnterschrift,
                                       fTabExport, fTabImport, fTabLizenzInfo, fTabFTPZugangsdaten, fTabQRScanner,
                                       fTabFtpQrCode, fTabAppEinstellungen, fTabBemerkungstexte, fTabClean})
        fTabControl1->addWidget(page);
    fTabUebersicht->AttachAuswahlStrip(fExpanderAuswahl);
    fPreviousPage = fTabUebersicht;
    fQrReader = std::make_unique<TQrCodeReader>(*this);
    connect(fTabOrt->btShowBigOrtQRCode(), &QPushButton::clicked, fTabFtpQrCode,
            &TFtpQrCodePage::btShowBigOrtQRCodeClick);
}

void TVantreloMainDlg::CreateMenu() {
    fLbMenu = new TMenuList(this);
    const auto item = [this](const char* name, const char* text, std::function<void()> action = {}) {
        return fLbMenu->AddItem(QString::fromLatin1(name), TranslateText(QString::fromUtf8(text)), std::move(action));
    };
    // Never shown, and without action.
    fLbMnuEintragNew = item("lbMnuEintragNew", "Eintrag neu anlegen");
    fLbMenuEintragLoeschen = item("lbMenuEintragLoeschen", "Eintrag löschen");
    fLbMenuEintragAbmelden = item("lbMenuEintragAbmelden", "Eintrag abmelden");
    item("lbMenuGelaende", "Fluggelände", [this] { ShowSelectGelaende(); });
    item("lbMenuPiloten", "Piloten", [this] { ShowSelectPilot(); });
    item("lbMenuModell", "Flugmodelle", [this] { ShowSelectModell(); });
    fLbMenuEintragEdit = item("lbMenuEintragEdit", "Eintrag bearbeiten", [this] { mnuEintragEditierenClick(); });
    item("lbMenuImportXML", "Importiere Dateien", [this] { fTabImport->ImportDateienClick(); });
    item("lbMenueFtpZugangsdaten", "FTP Zugangsdaten", [this] {
        if (fVantrelo->HatAktivenGastzugang())
            fSelectedFtpOrt = -2;
        else if (fVantrelo->HatStandardFTPDaten())
            fSelectedFtpOrt = -1;
        else
            fSelectedFtpOrt = GetSelectedOrtId();
        EditFtpZugangsdaten(fSelectedFtpOrt, true);
    });
    item("lbMenuAppEinstellungen", "App Einstellungen", [this] { ShowPage(fTabAppEinstellungen); });
    item("lbMenuAssis", "Einrichtungsassistenten starten", [this] {
        fLbMenu->hide();
        StartErstEinrichtungDelayed();
    });
    item("lbMenuDrohnenKarte", "dipul", [] { OpenExternal(DroneMapLink(GetSprachmanager().Language()), false); });
    item("lbMenuDeleteData", "Daten löschen", [this] { ShowPage(fTabClean); });
    item("lbMenuLinkDatenschutz", "Datenschutzerklärung", [] { OpenExternal(DatenschutzLink(), false); });
    item("lbMenuLizenzInfo", "App-Info", [this] { ShowPage(fTabLizenzInfo); });
    fLbMenuZurueck = item("lbMenuZurueck", "zurück", [this] { ShowUebersicht(); });
    fLbMenu->hide();
    connect(fLbMenu, &TMenuList::ItemClicked, this, &TVantreloMainDlg::lbMenuItemClick);
}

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
        page->setSizePolicy(QSizePolicy::Preferred, page == current ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    fTabControl1->updateGeometry();
}

TPage* TVantreloMainDlg::ActivePage() const {
    return static_cast<TPage*>(fTabControl1->currentWidget());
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
// database runs without one; a batch run or a refused second start ends
// before the list is filled for a window that is never shown.
void TVantreloMainDlg::FormCreate(const QString& baseDir) {
    fIsInit = false;
    fSelectedFtpOrt = -1;
    fTabControl1->setCurrentWidget(fTabUebersicht);

    QStringList notices;
    fVantrelo = std::make_unique<TVantrelo>(baseDir, &notices);
    for (const QString& notice : std::as_const(notices)) ShowMessageToast(notice);
    ApplyStoredLanguage();

    fKeyboardHandler = new TKeyboardHandler(this, fVertScrollBox1, fLayoutMain);
    fKeyboardHandler->SetLock(true);
    UpdateScanButton();

    fLbMenu->hide();
    fBackButtonAction->setVisible(false);
    fTabPilot->ClearSignatureImage();
    SetTimerButtons(TTimerButton::btTimeStart);

    fExpanderAuswahl->SetExpanded(false);
    fLayoutNeueImportDaten->hide();
    ShowDeclarationTexts();

    fAuswahlManager = new TSubAuswahlManager(this);
    fAuswahlManager->setParent(this);
    fAuswahlManager->setOnItemClick(
        [this](QWidget* sender, QListWidgetItem* item) { OnAuswahlItemClick(sender, item); });
    fAuswahlManager->setOnAfterModellauswahl(
        [this](QWidget* sender, const QList<int>& ids) { CreateMultiModellEintraege(sender, ids); });

    if (QString why; !fVantrelo->HasDBConnection(&why)) {
        ShowNoDatabasePanel();
        // A batch run has nobody to read the panel: it ends with the message.
        if (BatchArtOf(fArguments) != TBatchArt::None) {
            // A full disk is no matter of rights: the reason says what it is.
            Prompter()->message(TDatabaseErrorPanel::MessageText() +
                                (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why));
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

    if (!CheckSingleInstance()) {
        FinishRun(kExitRefused);
        return;
    }
    if (fArguments.size() > 1) {
        RunCommandLine();
        if (fTerminationRequested)
            return;
    }
    fTabUebersicht->ShowToday();
    fTabExport->ShowExportId(fVantrelo->AppGuid());
}

void TVantreloMainDlg::ApplyStoredLanguage() {
    TSprachmanager& manager = GetSprachmanager();
    manager.SetForm(this);
    manager.SetAppPath(fVantrelo->AppPath());
    // The manager stands at German here, so this single step leads straight
    // to the stored language.
    manager.SetLanguage(static_cast<TAppLanguage>(fVantrelo->Sprache()));
    InstallQtBaseTranslation(static_cast<TAppLanguage>(fVantrelo->Sprache()));
}

// The declaration the pilot signs, on the signature and the pilot page,
// and the licence text, each in the language just applied.
void TVantreloMainDlg::ShowDeclarationTexts() {
    QStringList erklaerung;
    for (const char* line : kPilotenErklaerung) erklaerung << QString::fromUtf8(line);
    const QString notes = TranslateLines(erklaerung.join(QStringLiteral("\r\n")));
    setMemoText(fTabUnterschrift->memPilotenNotes(), notes);
    setMemoText(fTabPilot->MemoPilotenNotes2(), notes);
    setMemoText(fTabLizenzInfo->memLizenzInfo(), TranslateLines(TLizenzInfoPage::LizenzText()));
}

void TVantreloMainDlg::ShowNoDatabasePanel() {
    fTabUebersicht->setEnabled(false);
    fToolBar1->setEnabled(false);
    fNoDatabasePanel = new TDatabaseErrorPanel(this);
    connect(fNoDatabasePanel->CloseButton(), &QPushButton::clicked, this, &TVantreloMainDlg::CloseNoDatabaseApp);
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
    if (mutex.InitMutex(guid))
        return true;
    Prompter()->message(TranslateText(QStringLiteral("Das Programm ist bereits gestartet.")));
    return false;
}

void TVantreloMainDlg::FinishRun(int exitCode) {
    fTerminationRequested = true;
    fExitCode = exitCode;
    // No event loop runs yet: the caller reads TerminationRequested and
    // ends the program without showing the window.
}

void TVantreloMainDlg::RunCommandLine() {
    const TBatchCommand command = ParseCommandLine(fArguments);
    if (command.Art != TBatchArt::None)
        FinishRun(RunBatchCommand(*fVantrelo, command, GetSelectedOrtId()));
}

// --- show ---

void TVantreloMainDlg::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (fShown)
        return;
    fShown = true;
    // The questions come once the window stands on the screen.
    QTimer::singleShot(0, this, &TVantreloMainDlg::FormShow);
}

void TVantreloMainDlg::FormShow() {
    AdjustLayout();
    if (!fVantrelo->HasDBConnection())
        return;
    const int id = GetLaufenderEintragId();
    if (id >= 0) {
        ResumeRunningEntry(id);
        return;
    }
    fVantrelo->HasPermission([this] { UpdateNeueImportDaten(); }, [] {});
    if (fVantrelo->ListOrte().Count() == 0 && fVantrelo->ListPiloten().Count() == 0) {
        if (Prompter()->question(TranslateText(QStringLiteral("Einrichtungsassistenten starten")) + QLatin1Char('?'),
                                 true))
            StartErstEinrichtungDelayed();
    }
}

void TVantreloMainDlg::UpdateNeueImportDaten() {
    fLayoutNeueImportDaten->setVisible(fVantrelo->HasNewImportFiles());
}

void TVantreloMainDlg::ResumeRunningEntry(int id) {
    TVantreloEintragPtr eintrag = fVantrelo->GetEintrag(id);
    if (!eintrag) {
        DeleteLastStartFile();
        return;
    }
    // From the wall-clock parts, as stored: no local time is made that a
    // change to summer time could skip.
    const QString start = DateOf(eintrag->Start).toString(QStringLiteral("dd.MM.yy")) + QLatin1Char(' ') +
                          TimeOf(eintrag->Start).toString(QStringLiteral("HH:mm:ss"));
    const QString question =
        TranslateText(QStringLiteral("Letzte Erfassung fortsetzen?")) + QStringLiteral(" (%1)").arg(start);
    if (Prompter()->question(question, true, TDialogKind::Warning)) {
        // Shown also when timer mode is off in the settings.
        fTabUebersicht->SetTimerTabVisible(true);
        fTabUebersicht->tabModeTimer()->SetRunningEntry(eintrag);
        // The entry's own pilot signs it, whoever the strip shows now; an
        // entry of a scanned code (no pilot of the list) stays unsigned.
        if (TPilot* pilot = fVantrelo->GetPilotById(eintrag->SteuererID))
            CopyPilotUnterschrift(*eintrag, pilot);
        SetTimerButtons(TTimerButton::btTimeStop);
        ShowTimerStart();
        return;
    }
    DeleteLastStartFile();
    fVantrelo->DeleteEintrag(eintrag->ID());
    RefreshListDataset();
}

// --- forwards to the pages ---

TVantreloEintragPtr TVantreloMainDlg::CurrentEintrag() const {
    return fTabEintrag->Eintrag();
}

void TVantreloMainDlg::SetCurrentEintrag(TVantreloEintragPtr eintrag) {
    fTabEintrag->SetEintrag(std::move(eintrag));
}

TVantreloEintragPtr TVantreloMainDlg::RunningEntry() const {
    return fTabUebersicht->tabModeTimer()->RunningEntry();
}

bool TVantreloMainDlg::IsTimerRunning() const {
    return fTabUebersicht->tabModeTimer()->IsTimerRunning();
}

QTimer* TVantreloMainDlg::Timer() const {
    return fTabUebersicht->tabModeTimer()->Timer1();
}

void TVantreloMainDlg::ShowTimerStart() {
    fTabUebersicht->ShowTimerStart();
    UpdateScanButton();
}

void TVantreloMainDlg::SetTimerButtons(TTimerButton Button) {
    fTabUebersicht->SetTimerButtons(Button);
}

bool TVantreloMainDlg::StartTimedEntry(TVantreloEintragPtr eintrag) {
    return fTabUebersicht->tabModeTimer()->StartTimedEntry(std::move(eintrag));
}

int TVantreloMainDlg::GetLaufenderEintragId() {
    return fTabUebersicht->tabModeTimer()->GetLaufenderEintragId();
}

void TVantreloMainDlg::DeleteLastStartFile() {
    fTabUebersicht->tabModeTimer()->DeleteLastStartFile();
}

void TVantreloMainDlg::CopyPilotUnterschrift(TVantreloEintrag& eintrag, TPilot* pilot) {
    const TPilot* signer = pilot ? pilot : GetSelectedPilot();
    if (signer && signer->Unterschrift)
        eintrag.Unterschrift = *signer->Unterschrift;
}

TVantreloEintragPtr TVantreloMainDlg::CreateNewEintrag(bool istFlugleiter) {
    return fTabEintrag->CreateNewEintrag(istFlugleiter);
}

bool TVantreloMainDlg::NewEditEintrag(int ID, bool istFlugleiter) {
    return fTabEintrag->NewEditEintrag(ID, istFlugleiter);
}

void TVantreloMainDlg::ShowModellDetails() {
    fTabEintrag->ShowModellDetails();
}

void TVantreloMainDlg::EintraegeAbmelden(int aSteuererID, bool ModeFlugleiter, const QString& pilotName) {
    fTabUebersicht->EintraegeAbmelden(aSteuererID, ModeFlugleiter, pilotName);
}

void TVantreloMainDlg::ShowMultiModellauswahl() {
    fTabUebersicht->ShowMultiModellauswahl();
}

void TVantreloMainDlg::CreateMultiModellEintraege(QWidget* /*Sender*/, const QList<int>& ModellIdArr) {
    fTabUebersicht->CreateMultiModellEintraege(ModellIdArr);
}

void TVantreloMainDlg::NewEditNotiz(int index) {
    fTabUebersicht->NewEditNotiz(index);
}

void TVantreloMainDlg::EditEintragModell(const TVantreloEintrag& eintrag, bool editable) {
    fTabModell->ShowEintragDetails(eintrag, editable);
}

void TVantreloMainDlg::ReturnToEintragPage() {
    ShowPage(fTabEintrag);
}

TUnterschrift* TVantreloMainDlg::Unterschrift() const {
    return fTabUnterschrift->Unterschrift();
}

void TVantreloMainDlg::FreeUnterschrift() {
    fTabUnterschrift->FreeUnterschrift();
}

void TVantreloMainDlg::ShowUnterschriftPage() {
    fTabUnterschrift->ShowUnterschriftPage();
}

void TVantreloMainDlg::UnterschriftToPilotImage() {
    fTabPilot->ShowPadSignature();
}

void TVantreloMainDlg::ShowPilotPage() {
    ShowPage(fTabPilot);
}

void TVantreloMainDlg::RefreshEintragListe(TDateTime von, TDateTime bis) {
    fTabUebersicht->RefreshEintragListe(von, bis);
}

void TVantreloMainDlg::RefreshListDataset() {
    fTabUebersicht->RefreshListDataset();
}

TDateTime TVantreloMainDlg::VonDatum() const {
    return EncodeDateTime(fTabUebersicht->deVonDatum()->date());
}

TDateTime TVantreloMainDlg::BisDatum() const {
    return EncodeDateTime(fTabUebersicht->deBisDatum()->date());
}

// The edits' own change handlers act only while the overview is shown.
void TVantreloMainDlg::SetZeitraum(TDateTime von, TDateTime bis) {
    fTabUebersicht->deVonDatum()->setDate(DateOf(von));
    fTabUebersicht->deBisDatum()->setDate(DateOf(bis));
    RefreshEintragListe(von, bis);
}

const TFilterRec& TVantreloMainDlg::Filter() const {
    return fTabUebersicht->Filter();
}

void TVantreloMainDlg::StopPullRefresh() {
    fTabUebersicht->StopPullRefresh();
}

void TVantreloMainDlg::FillAuswahlCombos() {
    fTabUebersicht->FillAuswahlCombos();
    fTabFTPZugangsdaten->FillSiteCombo();
    if (fAuswahlManager)
        fAuswahlManager->setMustReinitModelle(true);
}

TOrt* TVantreloMainDlg::GetSelectedOrt() const {
    return fTabUebersicht->GetSelectedOrt();
}

int TVantreloMainDlg::GetSelectedOrtId() const {
    return fTabUebersicht->GetSelectedOrtId();
}

TPilot* TVantreloMainDlg::GetSelectedPilot() const {
    return fTabUebersicht->GetSelectedPilot();
}

TFlugmodell* TVantreloMainDlg::GetSelectedModell() const {
    return fTabUebersicht->GetSelectedModell();
}

const TOverviewRow* TVantreloMainDlg::GetListItemByIndex(int index) const {
    return fTabUebersicht->GetListItemByIndex(index);
}

int TVantreloMainDlg::GetListItemId(int index) const {
    return fTabUebersicht->GetListItemId(index);
}

int TVantreloMainDlg::ListItemIndexAt(const QPoint& pos) const {
    return fTabUebersicht->ListItemIndexAt(pos);
}

// The remark-text pick list of the entry page joins here with its page.
void TVantreloMainDlg::OnAuswahlItemClick(QWidget* Sender, QListWidgetItem* Item) {
    if (Sender == fTabUebersicht->AuswahlFilterArt())
        fTabUebersicht->FilterItemClick(Item);
    else if (Sender == fTabEintrag->AuswahlSonderTexte())
        fTabEintrag->SonderTextItemClick(Item);
}

// A long tap edits the line as the menu item "Eintrag bearbeiten" does.
void TVantreloMainDlg::lvVantreloLongTap() {
    lbMenuItemClick(fLbMenuEintragEdit);
}

void TVantreloMainDlg::lvVantreloDoubleTap() {
    fLbMenu->show();
    PlaceMenu();
    UpdateMenuItems(true);
}

// --- navigation ---

int TVantreloMainDlg::OrtId() const {
    return fTabOrt->OrtId();
}

void TVantreloMainDlg::ShowPage(QWidget* page) {
    fTabControl1->setCurrentWidget(page);
}

void TVantreloMainDlg::ShowUebersicht() {
    ShowPage(fTabUebersicht);
}

void TVantreloMainDlg::ShowSelectGelaende() {
    fTabOrt->ShowSelectGelaende(nullptr);
}

void TVantreloMainDlg::ShowSelectPilot() {
    fTabPilot->ShowSelectPilot(nullptr);
}

void TVantreloMainDlg::ShowSelectModell() {
    fTabModell->ShowSelectModell(nullptr);
}

void TVantreloMainDlg::EditGelaende(bool IsNew) {
    fTabOrt->EditGelaende(IsNew);
}

void TVantreloMainDlg::EditPilot(bool IsNew) {
    fTabPilot->EditPilot(IsNew);
}

void TVantreloMainDlg::EditModell(bool IsNew) {
    fTabModell->EditModell(IsNew);
}

bool TVantreloMainDlg::SaveOrtFromPage() {
    return fTabOrt->SaveOrtFromPage();
}

bool TVantreloMainDlg::CheckPilotAngabenOK() const {
    return fTabPilot->CheckPilotAngabenOK();
}

bool TVantreloMainDlg::CheckModellAngabenOK() const {
    return fTabModell->CheckModellAngabenOK();
}

void TVantreloMainDlg::FillComboOrte(int aIndexId) {
    fTabUebersicht->FillComboOrte(aIndexId);
    fTabFTPZugangsdaten->FillSiteCombo();
}

void TVantreloMainDlg::FillComboPilot(int aIndexId) {
    fTabUebersicht->FillComboPilot(aIndexId);
}

void TVantreloMainDlg::FillComboModell(int aIndexId) {
    fTabUebersicht->FillComboModell(aIndexId);
    if (fAuswahlManager)
        fAuswahlManager->setMustReinitModelle(true);
}

void TVantreloMainDlg::StepAuswahl(TStammArt art, int step) {
    fTabUebersicht->StepAuswahl(art, step);
}

void TVantreloMainDlg::ShowExportPage() {
    ShowPage(fTabExport);
}

void TVantreloMainDlg::EditFtpZugangsdaten(int OrtId, bool AllowChange) {
    fTabFTPZugangsdaten->EditFtpZugangsdaten(OrtId, AllowChange);
}

// --- QR codes ---

void TVantreloMainDlg::btScanQRClick() {
    fLastActiveTab = ActivePage();
    if (!checkHandler)
        checkHandler = std::make_unique<TCameraPermissionHandler>(
            [this] { ShowPage(fTabQRScanner); },
            [] { ShowMessageToast(TranslateText(QStringLiteral("Berechtigungen für Kamera sind erforderlich!"))); });
    checkHandler->hasCameraPermission();
}

void TVantreloMainDlg::HandleScanResult(const QString& text) {
    fQrReader->HandleScanResult(text);
}

bool TVantreloMainDlg::ftpQrDataOk() const {
    return fQrReader->ftpQrDataOk();
}

void TVantreloMainDlg::ShowLastActiveTab() {
    if (fLastActiveTab)
        ShowPage(fLastActiveTab);
    fLastActiveTab = nullptr;
}

bool TVantreloMainDlg::FtpZugangsdatenShown() const {
    return ActivePage() == fTabFTPZugangsdaten;
}

bool TVantreloMainDlg::IsTimerModeShown() const {
    const auto* tab = static_cast<QWidget*>(fTabUebersicht->tabModeTimer());
    return fTabUebersicht->tabControlEingabeMode()->currentWidget() == tab;
}

void TVantreloMainDlg::PrepareTimerTabForScan() {
    fTabUebersicht->tabModeTimer()->cbTimerFlugleiter()->setChecked(false);
    fTabUebersicht->SetTimerTabVisible(true);
}

void TVantreloMainDlg::ShowBigQrCode(const QString& caption, const QString& text, const QString& fileName, bool gast) {
    fTabFtpQrCode->ShowCode(caption, text, fileName, gast);
}

void TVantreloMainDlg::OrtPageQrFields(TQrGelaende& site, QString& latitude, QString& longitude) const {
    site.OrtsName = fTabOrt->edOrtsbezeichnung()->text().trimmed();
    site.Strasse = fTabOrt->edOrtStrasse()->text();
    site.Plz = fTabOrt->edOrtPlz()->text();
    site.Ort = fTabOrt->edOrtOrt()->text();
    latitude = fTabOrt->edLatitude()->text();
    longitude = fTabOrt->edLongitude()->text();
}

// Only the entry page's entry changes: a running timed entry stays as it is.
void TVantreloMainDlg::mnuEintragEditierenClick() {
    const int id = fTabUebersicht->SelectedEintragId();
    if (id < 0) {
        ShowMessageToast(TranslateText(QStringLiteral("keinen Eintrag gefunden")));
        return;
    }
    fTabEintrag->NewEditEintrag(id, false);
}

void TVantreloMainDlg::StartErstEinrichtungDelayed() {
    new TDelayTimer(kWizardDelay, true, [window = QPointer<TVantreloMainDlg>(this)] {
        if (window)
            window->StartErstEinrichtung();
    });
}

void TVantreloMainDlg::StartErstEinrichtung() {
    emit ErstEinrichtungRequested();
    if (fErstEinrichtung || !fVantrelo->HasDBConnection())
        return;
    auto* wizard = new TErstEinrichtungDlg(*this);
    fErstEinrichtung = wizard;
    SetErstEinrichtungOpen(true);
    wizard->rbKeinGelaende()->setChecked(true);
    SetOnExternChangeSprache([this, wizard] {
        wizard->SetSprache();
        InitAssis();
    });
    ReparentAssiControls(wizard);
    InitAssis();
    connect(wizard, &TErstEinrichtungDlg::Closing, this, [this, wizard] { ErstEinrichtungClosing(wizard); });
    wizard->show();
}

TErstEinrichtungDlg* TVantreloMainDlg::ErstEinrichtung() const {
    return fErstEinrichtung.data();
}

void TVantreloMainDlg::ErstEinrichtungClosing(TErstEinrichtungDlg* wizard) {
    fOnExternChangeSprache = nullptr;
    fErstEinrichtung = nullptr;
    ReparentAssiControls(nullptr);
    SetErstEinrichtungOpen(false);
    if (wizard->rbVereinsFTP()->isChecked()) {
        if (fTabQRScanner->CanUseScanner()) {
            btScanQRClick();
            return;
        }
        // Without a camera the club's code comes as its text file, read by
        // the big server-access code's Import; its file dialog opens once
        // the wizard has gone.
        fTabFtpQrCode->ShowCode(TranslateText(QStringLiteral("Server FTP QR-Code")), QString(), QString(), false);
        QTimer::singleShot(0, fTabFtpQrCode, [this] {
            if (ActivePage() == fTabFtpQrCode)
                fTabFtpQrCode->btFtpQrTextImportClick();
        });
        return;
    }
    if (wizard->rbKeinGelaende()->isChecked() && !GetSelectedOrt()) {
        auto ort = std::make_unique<TOrt>();
        ort->setOrtsName(TranslateText(QString::fromUtf8("außerhalb Vereinsgelände")));
        const TOrt& stored = *ort;
        if (QString error; fVantrelo->SaveOrt(std::move(ort), &error))
            FillComboOrte(stored.ID());
        else
            ShowMessageToast(SaveErrorText(sa_Ort, error));
    }
    ShowUebersicht();
}

void TVantreloMainDlg::ReparentAssiControls(TErstEinrichtungDlg* wizard) {
    if (wizard) {
        fTabAppEinstellungen->LendLanguage(wizard->SpracheHost());
        fTabPilot->LendContent(wizard->PilotHost());
        fTabUnterschrift->LendContent(wizard->UnterschriftHost());
        fTabOrt->ToolBarGelaende()->hide();
        return;
    }
    fTabAppEinstellungen->ReturnLanguage();
    fTabPilot->ReturnContent();
    fTabUnterschrift->ReturnContent();
    fTabOrt->ToolBarGelaende()->show();
}

void TVantreloMainDlg::InitAssis() {
    fTabPilot->FillPage(false);
}

bool TVantreloMainDlg::SavePilotFromPage() {
    return fTabPilot->btPilotSpeichernClick();
}

TUnterschrift* TVantreloMainDlg::PrepareUnterschrift() {
    return fTabUnterschrift->PrepareUnterschrift();
}

void TVantreloMainDlg::SetTimerModeVisible(bool visible) {
    fTabUebersicht->SetTimerTabVisible(visible);
    fTabUebersicht->tabControlEingabeMode()->setCurrentWidget(fTabUebersicht->tabModeModell());
}

void TVantreloMainDlg::EditBemerkungstexte() {
    fTabBemerkungstexte->btEditBemerkungstexteClick();
}

void TVantreloMainDlg::ApplyLanguage(TAppLanguage language) {
    // Controls lent to the wizard are the window's own and are translated
    // with it: they come home for the change and go out again.
    TErstEinrichtungDlg* wizard = fErstEinrichtung.data();
    if (wizard)
        ReparentAssiControls(nullptr);
    TSprachmanager& manager = GetSprachmanager();
    manager.SetLanguage(TAppLanguage::de);
    RefreshLanguageDependentTexts();
    manager.SetLanguage(language);
    RefreshLanguageDependentTexts();
    InstallQtBaseTranslation(language);
    if (wizard)
        ReparentAssiControls(wizard);
    if (fOnExternChangeSprache)
        fOnExternChangeSprache();
}

// The pickers' item texts are made translated; a language change makes
// them anew. The memos take the declaration and the licence from their
// German source, so no text drifts through a chain of translations. The
// strip's model picker holds the user's models, which the translator leaves
// alone: only the temporary model's name is a caption, renamed in place so
// the choice stays as it is. The entry's model details are made anew.
void TVantreloMainDlg::RefreshLanguageDependentTexts() {
    QWidget* lastActiveTab = fTabControl1->currentWidget();
    fTabFTPZugangsdaten->FillSiteCombo();
    fTabModell->FillLists();
    QComboBox* modelle = fTabUebersicht->cbModell();
    const int temp = modelle->findData(TFlugmodell::tempModellId);
    if (temp >= 0)
        modelle->setItemText(temp, TranslateText(QStringLiteral("temp. Modell")));
    if (fAuswahlManager)
        fAuswahlManager->setMustReinitModelle(true);
    fTabEintrag->ShowModellDetails();
    ShowDeclarationTexts();
    fTabControl1->setCurrentWidget(lastActiveTab);
}

void TVantreloMainDlg::UpdateScanButton() {
    // Only where a camera exists.
    const bool canUseScanner = fTabQRScanner->CanUseScanner();
    QWidget* page = fTabControl1->currentWidget();
    fScanQRAction->setVisible(canUseScanner && page != fTabQRScanner && page != fTabExport && page != fTabImport &&
                              !IsTimerRunning());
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
    UpdateMenuItems(false);
}

void TVantreloMainDlg::UpdateMenuItems(bool reduced) {
    if (!fLbMenu->isVisible())
        return;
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
    const int width = qMin(qMax(fLbMenu->sizeHint().width(), kMenuWidth), this->width() - 2 * kMenuMargin);
    fLbMenu->Place(QPoint(kMenuMargin, top), width, height() - top - kMenuMargin);
    fLbMenu->raise();
}

QString TVantreloMainDlg::DroneMapLink(TAppLanguage language) {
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
    fBackButtonAction->setVisible(!overview);
    fExpanderAuswahl->setVisible(overview);
    if (fKeyboardHandler)
        fKeyboardHandler->SetLock(page->LocksKeyboardHandler());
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
    page->PageEntered();
}

void TVantreloMainDlg::btZurueckClick() {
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
    if (key == kBackKeyCode && IsTimerRunning() && fTabUebersicht->tabModeTimer()->RunsForFlightDirector()) {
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
    if (!backKey || key->isAutoRepeat())
        return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        fBackKeyPressed =
            here && !QApplication::activeModalWidget() && !QApplication::activePopupWidget() ? key->key() : 0;
        return QMainWindow::eventFilter(watched, event);
    }
    if (here && fBackKeyPressed == key->key()) {
        fBackKeyPressed = 0;
        if (FormKeyUp(key->key()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- expanders and layout ---

void TVantreloMainDlg::SetTouchScrolling(bool on) {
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

bool TVantreloMainDlg::AutoFtpUploadApplies(int FtpOrtId) const {
    return fTabExport->AutoFtpUploadApplies(FtpOrtId);
}

void TVantreloMainDlg::FtpUploadTap() {
    fTabExport->FtpUploadTap();
}

bool TVantreloMainDlg::IsJobRunning() const {
    return fJobs->IsRunning();
}

void TVantreloMainDlg::ShowSperrLayout() {
    fJobs->ShowOverlay();
}

void TVantreloMainDlg::HideSperrLayout() {
    fJobs->HideOverlay();
}

void TVantreloMainDlg::closeEvent(QCloseEvent* event) {
    if (fJobs->IsRunning()) {
        fCloseWhenJobEnds = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TVantreloMainDlg::ExpanderExportEintraegeClick() {
    fTabExport->ExpanderExportEintraegeClick();
}

void TVantreloMainDlg::ExpanderAuswahlExpandedChanged() {
    if (QString error; fIsInit && !fVantrelo->setShowAuswahl(fExpanderAuswahl->IsExpanded(), &error))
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
    fTabControl1->disconnect(this);
    fTabUebersicht->tabModeTimer()->Timer1()->stop();
    // The keyboard handler listens to focus changes, which the destruction
    // of the controls still sends: it goes before them.
    delete fKeyboardHandler;
    fKeyboardHandler = nullptr;
    // The pick-list manager goes while the controls it points to still exist.
    delete fAuswahlManager;
    // An open wizard holds controls of the pages: they go back first, and
    // the wizard goes without acting on its choice.
    if (TErstEinrichtungDlg* wizard = fErstEinrichtung.data()) {
        fErstEinrichtung = nullptr;
        fOnExternChangeSprache = nullptr;
        wizard->disconnect(this);
        ReparentAssiControls(nullptr);
        delete wizard;
    }
    // The entries the pages hold go before the central object.
    fTabEintrag->SetEintrag(nullptr);
    fTabUebersicht->tabModeTimer()->SetRunningEntry(nullptr);
    fVantrelo.reset();
}
