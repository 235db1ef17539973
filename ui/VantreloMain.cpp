#include "VantreloMain.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "AppEinstellungenPage.h"
#include "BemerkungstextePage.h"
#include "CleanPage.h"
#include "DatabaseErrorPanel.h"
#include "DelayTimer.h"
#include "EintragPage.h"
#include "Expander.h"
#include "ExportPage.h"
#include "FTPZugangsdatenPage.h"
#include "FtpQrCodePage.h"
#include "ImportPage.h"
#include "KeyboardHandler.h"
#include "LizenzInfoPage.h"
#include "MenuList.h"
#include "ModellPage.h"
#include "MutexLib.h"
#include "OrtPage.h"
#include "OverviewPage.h"
#include "PilotPage.h"
#include "Prompter.h"
#include "QRScannerPage.h"
#include "QtBaseTranslation.h"
#include "SFTPImporter.h"
#include "ShowFileLib.h"
#include "SprachenLib.h"
#include "SubAuswahlManager.h"
#include "TextCodec.h"
#include "UnterschriftPage.h"
#include "VantreloCommandLine.h"
#include "VantreloConst.h"
#include "VantreloObjects.h"

namespace {
// The hardware back key of a phone.
constexpr int kBackKeyCode = Qt::Key_Back;
constexpr int kTimerInterval = 500;
constexpr int kWizardDelay = 300;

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

// The recovery file's text: UTF-8, or the encoding of a byte-order mark;
// text that is no valid UTF-8 is read in the 8-bit code page.
QString readRecoveryText(const QByteArray& data) {
    if (auto encoding = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*encoding);
        return decoder.decode(data);
    }
    return DecodeUtf8OrAnsi(data);
}
}  // namespace

TVantreloMainDlg::TVantreloMainDlg(const QString& baseDir, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), fArguments(arguments) {
    setObjectName(QStringLiteral("VantreloMainDlg"));
    setWindowTitle(QStringLiteral("Vantrelo"));
    CreateControls();
    FormCreate(baseDir);
    qApp->installEventFilter(this);
    if (QScreen* shown = screen())
        connect(shown, &QScreen::orientationChanged, this, &TVantreloMainDlg::AdjustLayout);
}

TVantreloMainDlg::~TVantreloMainDlg() {
    FormDestroy();
}

// --- the frame ---

void TVantreloMainDlg::CreateControls() {
    CreateToolBar();

    VertScrollBox1 = new QScrollArea(this);
    VertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    VertScrollBox1->setWidgetResizable(true);
    VertScrollBox1->setFrameShape(QFrame::NoFrame);
    VertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LayoutMain = new QWidget;
    LayoutMain->setObjectName(QStringLiteral("LayoutMain"));
    auto* mainLayout = new QVBoxLayout(LayoutMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    LayoutErfassung = new QWidget(LayoutMain);
    LayoutErfassung->setObjectName(QStringLiteral("LayoutErfassung"));
    mainLayout->addWidget(LayoutErfassung);
    auto* erfassung = new QVBoxLayout(LayoutErfassung);
    erfassung->setContentsMargins(0, 0, 0, 0);

    ExpanderAuswahl = new TExpander(QStringLiteral("ExpanderAuswahl"), QStringLiteral("Auswahl:"), LayoutErfassung);
    erfassung->addWidget(ExpanderAuswahl);

    LayoutNeueImportDaten = new QWidget(LayoutErfassung);
    LayoutNeueImportDaten->setObjectName(QStringLiteral("LayoutNeueImportDaten"));
    auto* callout = new QHBoxLayout(LayoutNeueImportDaten);
    auto* calloutText = new QLabel(QStringLiteral("neue Importdateien vorhanden"), LayoutNeueImportDaten);
    calloutText->setObjectName(QStringLiteral("lbNeueImportDaten"));
    auto* btImport = new QPushButton(QStringLiteral("Import"), LayoutNeueImportDaten);
    btImport->setObjectName(QStringLiteral("btImport"));
    callout->addWidget(calloutText, 1);
    callout->addWidget(btImport);
    erfassung->addWidget(LayoutNeueImportDaten);

    TabControl1 = new QStackedWidget(LayoutErfassung);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    erfassung->addWidget(TabControl1, 1);
    CreatePages();

    VertScrollBox1->setWidget(LayoutMain);
    SetTouchScrolling(true);
    setCentralWidget(VertScrollBox1);

    CreateMenu();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerInterval);
    connect(Timer1, &QTimer::timeout, this, &TVantreloMainDlg::Timer1Timer);

    connect(TabControl1, &QStackedWidget::currentChanged, this, &TVantreloMainDlg::TabControl1Change);
    connect(ExpanderAuswahl, &TExpander::HeaderClicked, this, &TVantreloMainDlg::ExpanderAuswahlClick);
    connect(ExpanderAuswahl, &TExpander::ExpandedChanged, this, &TVantreloMainDlg::ExpanderAuswahlExpandedChanged);
    connect(tabExport->ExpanderExportEintraege(), &TExpander::HeaderClicked, this,
            &TVantreloMainDlg::ExpanderExportEintraegeClick);
    connect(btImport, &QPushButton::clicked, this, [this] { ShowPage(tabImport); });
    connect(tabLizenzInfo->btLinkDatenschutz(), &QPushButton::clicked, this,
            [] { OpenExternal(DatenschutzLink(), false); });
}

void TVantreloMainDlg::CreateToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    addToolBar(ToolBar1);

    btMenu = toolButton(QStringLiteral("btMenu"), QStringLiteral("☰"), QStringLiteral("Menü"), ToolBar1);
    ToolBar1->addWidget(btMenu);
    LayoutBackButton = new QWidget(ToolBar1);
    LayoutBackButton->setObjectName(QStringLiteral("LayoutBackButton"));
    auto* backLayout = new QHBoxLayout(LayoutBackButton);
    backLayout->setContentsMargins(0, 0, 0, 0);
    btZurueck = toolButton(QStringLiteral("btZurueck"), QStringLiteral("◀"), QStringLiteral("zurück zur Übersicht"),
                           LayoutBackButton);
    backLayout->addWidget(btZurueck);
    fBackButtonAction = ToolBar1->addWidget(LayoutBackButton);

    auto* caption = new QLabel(QStringLiteral("Vantrelo"), ToolBar1);
    caption->setObjectName(QStringLiteral("lbCaption"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    ToolBar1->addWidget(caption);

    btScanQR =
        toolButton(QStringLiteral("btScanQR"), QStringLiteral("QR"),
                   QStringLiteral("QR-Code Scannen zum Anmelden von Modellen oder Abmelden eines Piloten"), ToolBar1);
    fScanQRAction = ToolBar1->addWidget(btScanQR);

    auto* logo = new QLabel(ToolBar1);
    logo->setObjectName(QStringLiteral("ImageLogo"));
    logo->setPixmap(QApplication::windowIcon().pixmap(24, 24));
    ToolBar1->addWidget(logo);

    connect(btMenu, &QToolButton::clicked, this, &TVantreloMainDlg::btMenuClick);
    connect(btZurueck, &QToolButton::clicked, this, &TVantreloMainDlg::btZurueckClick);
}

void TVantreloMainDlg::CreatePages() {
    tabUebersicht = new TOverviewPage(TabControl1);
    tabEintrag = new TEintragPage(TabControl1);
    tabOrt = new TOrtPage(TabControl1);
    tabPilot = new TPilotPage(TabControl1);
    tabModell = new TModellPage(TabControl1);
    tabUnterschrift = new TUnterschriftPage(TabControl1);
    tabExport = new TExportPage(TabControl1);
    tabImport = new TImportPage(TabControl1);
    tabLizenzInfo = new TLizenzInfoPage(TabControl1);
    tabFTPZugangsdaten = new TFTPZugangsdatenPage(TabControl1);
    tabQRScanner = new TQRScannerPage(TabControl1);
    tabFtpQrCode = new TFtpQrCodePage(TabControl1);
    tabAppEinstellungen = new TAppEinstellungenPage(TabControl1);
    tabBemerkungstexte = new TBemerkungstextePage(TabControl1);
    tabClean = new TCleanPage(TabControl1);
    for (QWidget* page :
         std::initializer_list<QWidget*>{tabUebersicht, tabEintrag, tabOrt, tabPilot, tabModell, tabUnterschrift,
                                         tabExport, tabImport, tabLizenzInfo, tabFTPZugangsdaten, tabQRScanner,
                                         tabFtpQrCode, tabAppEinstellungen, tabBemerkungstexte, tabClean})
        TabControl1->addWidget(page);
}

void TVantreloMainDlg::CreateMenu() {
    lbMenu = new TMenuList(this);
    const struct {
        const char* name;
        const char* text;
    } items[] = {
        {"lbMnuEintragNew", "Eintrag neu anlegen"},
        {"lbMenuEintragLoeschen", "Eintrag löschen"},
        {"lbMenuEintragAbmelden", "Eintrag abmelden"},
        {"lbMenuGelaende", "Fluggelände"},
        {"lbMenuPiloten", "Piloten"},
        {"lbMenuModell", "Flugmodelle"},
        {"lbMenuEintragEdit", "Eintrag bearbeiten"},
        {"lbMenuImportXML", "Importiere Dateien"},
        {"lbMenueFtpZugangsdaten", "FTP Zugangsdaten"},
        {"lbMenuAppEinstellungen", "App Einstellungen"},
        {"lbMenuAssis", "Einrichtungsassistenten starten"},
        {"lbMenuDrohnenKarte", "dipul"},
        {"lbMenuDeleteData", "Daten löschen"},
        {"lbMenuLinkDatenschutz", "Datenschutzerklärung"},
        {"lbMenuLizenzInfo", "App-Info"},
        {"lbMenuZurueck", "zurück"},
    };
    for (const auto& item : items)
        lbMenu->AddItem(QString::fromLatin1(item.name), TranslateText(QString::fromUtf8(item.text)));
    lbMenu->hide();
    connect(lbMenu, &TMenuList::ItemClicked, this, &TVantreloMainDlg::lbMenuItemClick);
}

QWidget* TVantreloMainDlg::PageByName(const QString& name) const {
    for (int i = 0; i < TabControl1->count(); ++i)
        if (TabControl1->widget(i)->objectName() == name)
            return TabControl1->widget(i);
    return nullptr;
}

// --- creation ---

// The order matters: the central object comes before the language, so the
// texts it writes while loading stay German; nothing that needs the
// database runs without one.
void TVantreloMainDlg::FormCreate(const QString& baseDir) {
    fIsInit = false;
    fQrTextFileName.clear();
    fSelectedFtpOrt = -1;
    fImportParams.Init();
    tabExport->ExpanderExportEintraege()->SetExpanded(false);
    TabControl1->setCurrentWidget(tabUebersicht);

    fVantrelo = std::make_unique<TVantrelo>(baseDir);
    ApplyStoredLanguage();

    fKeyboardHandler = new TKeyboardHandler(this, VertScrollBox1, LayoutMain);
    fKeyboardHandler->SetLock(true);

    tabQRScanner->lbScanInfo()->setText(TranslateText(QStringLiteral("QR Scanner")));
    UpdateScanButton();

    lbMenu->hide();
    fBackButtonAction->setVisible(false);
    tabFTPZugangsdaten->btDeleteFTP()->hide();
    Timer1->stop();

    QLabel* signature = tabPilot->ImageUnterschrift();
    QPixmap blank(qMax(1, signature->width()), qMax(1, signature->height()));
    blank.fill(Qt::white);
    signature->setPixmap(blank);

    fEintrag.reset();
    fOrtObj = nullptr;
    fModellObj = nullptr;
    fPilotObj = nullptr;

    ExpanderAuswahl->SetExpanded(false);
    tabLizenzInfo->lbAppVersion()->setText(QStringLiteral("App-") + TVantrelo::GetAppVersion());
    LayoutNeueImportDaten->hide();
    fFtpQrCode = QImage(500, 500, QImage::Format_ARGB32);
    fFtpQrCode.fill(Qt::white);

    QStringList erklaerung;
    for (const char* line : kPilotenErklaerung) erklaerung << QString::fromUtf8(line);
    const QString notes = TranslateLines(erklaerung.join(QStringLiteral("\r\n")));
    setMemoText(tabUnterschrift->memPilotenNotes(), notes);
    setMemoText(tabPilot->MemoPilotenNotes2(), notes);
    setMemoText(tabLizenzInfo->memLizenzInfo(), TranslateLines(TLizenzInfoPage::LizenzText()));
    InitOverview();

    if (!fVantrelo->HasDBConnection()) {
        ShowNoDatabasePanel();
        // A batch run has nobody to read the panel: it ends with the message.
        if (BatchArtOf(fArguments) != TBatchArt::None) {
            Prompter()->message(TDatabaseErrorPanel::MessageText());
            FinishRun(kExitRefused);
        }
        return;
    }

    FillAuswahlCombos();
    ExpanderAuswahl->SetExpanded(fVantrelo->ShowAuswahl());
    // The stored settings are in the controls now; from here on their
    // change handlers store what the user changes.
    fIsInit = true;

    ShowOverviewStart();
    tabFTPZugangsdaten->btFtpQrTextImport()->show();

    if (!CheckSingleInstance()) {
        FinishRun(kExitRefused);
        return;
    }
    if (fArguments.size() > 1)
        RunCommandLine();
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

void TVantreloMainDlg::ShowNoDatabasePanel() {
    tabUebersicht->setEnabled(false);
    ToolBar1->setEnabled(false);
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

// --- command line ---

void TVantreloMainDlg::RunCommandLine() {
    const TBatchCommand command = ParseCommandLine(fArguments);
    switch (command.Art) {
        case TBatchArt::None:
            return;
        case TBatchArt::FtpImport:
            FinishRun(RunBatchFtpImport(command));
            return;
        default:
            FinishRun(RunBatchExport(command));
            return;
    }
}

int TVantreloMainDlg::RunBatchExport(const TBatchCommand& command) {
    TExportEinstRec einst;
    einst.Init();
    einst.vonDatum = command.Von;
    einst.bisDatum = command.Bis;
    einst.ExPDF = command.Art == TBatchArt::Pdf;
    einst.ExCSV = command.Art == TBatchArt::Csv;
    einst.ExXML = command.Art == TBatchArt::Vtd;
    if (einst.ExPDF)
        einst.PrintModellbezeichnung = fVantrelo->PrintModellbezeichnung();
    TExportResultRec result;
    result.Init();
    try {
        fVantrelo->DoExport(einst, result);
    } catch (const std::exception& e) {
        Prompter()->message(QString::fromStdString(e.what()));
        return kExitNothingDone;
    }
    if (result.CreatedFiles.isEmpty()) {
        if (!result.resultStr.isEmpty())
            Prompter()->message(result.resultStr);
        return kExitNothingDone;
    }
    return kExitDone;
}

int TVantreloMainDlg::RunBatchFtpImport(const TBatchCommand& command) {
    // The site combo stands on the site used last.
    const int ortId = GetSelectedOrtId();
    if (!fVantrelo->HatFTPDaten(ortId))
        return kExitNothingDone;
    fImportParams.Init();
    fImportParams.UseFtp = ftp_More;
    fVantrelo->setZeitraumVon(command.Von);
    fVantrelo->setZeitraumBis(command.Bis);
    StartSFTPImport(*fVantrelo, fImportParams.UseFtp, ortId, TOnChangeImportRec());
    TImportRec outcome;
    fVantrelo->DoImport([&outcome](const TImportRec& rec) { outcome = rec; }, QString());
    if (!outcome.Fertig)
        Prompter()->message(outcome.Protokoll);
    const int imported = outcome.AnzahlEintraege + outcome.Ergaenzungen + outcome.AnzahlOrte + outcome.AnzahlPiloten +
                         outcome.AnzahlModelle;
    return outcome.AnzahlDateien > 0 || imported > 0 ? kExitDone : kExitNothingDone;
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
        ResumeLaufenderEintrag(id);
        return;
    }
    fVantrelo->HasPermission([this] { LayoutNeueImportDaten->setVisible(fVantrelo->HasNewImportFiles()); }, [] {});
    if (fVantrelo->ListOrte().Count() == 0 && fVantrelo->ListPiloten().Count() == 0) {
        if (Prompter()->question(TranslateText(QStringLiteral("Einrichtungsassistenten starten")) + QLatin1Char('?'),
                                 true))
            StartErstEinrichtungDelayed();
    }
}

void TVantreloMainDlg::ResumeLaufenderEintrag(int id) {
    fEintrag = fVantrelo->GetEintrag(id);
    if (!fEintrag) {
        DeleteLastStartFile();
        return;
    }
    const QString start = DateTimeToQt(fEintrag->Start).toString(QStringLiteral("dd.MM.yy HH:mm:ss"));
    const QString question =
        TranslateText(QStringLiteral("Letzte Erfassung fortsetzen?")) + QStringLiteral(" (%1)").arg(start);
    if (Prompter()->question(question, true)) {
        if (auto* timerTab = findChild<QWidget*>(QStringLiteral("tabModeTimer")))
            timerTab->setVisible(true);
        CopyPilotUnterschrift(*fEintrag, nullptr);
        ShowTimerStart();
        return;
    }
    DeleteLastStartFile();
    fVantrelo->DeleteEintrag(fEintrag->ID());
    fEintrag.reset();
    RefreshListDataset();
}

// --- timed entries ---

bool TVantreloMainDlg::IsTimerRunning() const {
    return Timer1->isActive();
}

void TVantreloMainDlg::ShowTimerStart() {
    auto* modes = findChild<QTabWidget*>(QStringLiteral("tabControlEingabeMode"));
    auto* timerTab = findChild<QWidget*>(QStringLiteral("tabModeTimer"));
    if (modes && timerTab)
        modes->setCurrentWidget(timerTab);
    if (auto* label = findChild<QLabel*>(QStringLiteral("lbStartTime")); label && fEintrag)
        label->setText(fEintrag->StartAsString(true));
    if (auto* label = findChild<QLabel*>(QStringLiteral("lbRunning")))
        label->setText(TranslateText(QStringLiteral("dauer:")) + QStringLiteral(" 00:00:00"));
    if (auto* label = findChild<QLabel*>(QStringLiteral("lbEndTime")))
        label->clear();
    Timer1->start();
    UpdateScanButton();
}

void TVantreloMainDlg::Timer1Timer() {
    auto* label = findChild<QLabel*>(QStringLiteral("lbRunning"));
    if (!fEintrag || !label)
        return;
    const qint64 seconds = qAbs(DateTimeToQt(fEintrag->Start).secsTo(DateTimeToQt(Now())));
    const QTime span = QTime(0, 0).addSecs(int(seconds % 86400));
    label->setText(TranslateText(QStringLiteral("dauer:")) + QLatin1Char(' ') +
                   span.toString(QStringLiteral("HH:mm:ss")));
}

int TVantreloMainDlg::GetLaufenderEintragId() {
    QFile file(fVantrelo->JsonFileName());
    if (!file.exists())
        return -1;
    TVantreloEintrag eintrag;
    if (file.open(QIODevice::ReadOnly) && eintrag.FromJson(readRecoveryText(file.readAll())) &&
        DateOf(eintrag.Start) == DateOf(Today()))
        return eintrag.ID();
    file.close();
    DeleteLastStartFile();
    return -1;
}

void TVantreloMainDlg::DeleteLastStartFile() {
    QFile::remove(fVantrelo->JsonFileName());
}

void TVantreloMainDlg::CopyPilotUnterschrift(TVantreloEintrag& eintrag, TPilot* pilot) {
    fPilotObj = pilot ? pilot : GetSelectedPilot();
    if (fPilotObj && fPilotObj->Unterschrift)
        eintrag.Unterschrift = *fPilotObj->Unterschrift;
}

// --- navigation ---

int TVantreloMainDlg::OrtId() const {
    return fOrtObj ? fOrtObj->ID() : -1;
}

void TVantreloMainDlg::ShowPage(QWidget* page) {
    TabControl1->setCurrentWidget(page);
}

void TVantreloMainDlg::ShowUebersicht() {
    ShowPage(tabUebersicht);
}

void TVantreloMainDlg::ShowSelectGelaende() {
    ShowPage(tabOrt);
}

void TVantreloMainDlg::ShowSelectPilot() {
    ShowPage(tabPilot);
}

void TVantreloMainDlg::ShowSelectModell() {
    ShowPage(tabModell);
}

void TVantreloMainDlg::EditFtpZugangsdaten(int OrtId, bool AllowChange) {
    Q_UNUSED(AllowChange);
    fSelectedFtpOrt = OrtId;
    ShowPage(tabFTPZugangsdaten);
}

void TVantreloMainDlg::mnuEintragEditierenClick() {
    const int id = SelectedEintragId();
    TVantreloEintragPtr eintrag = id >= 0 ? fVantrelo->GetEintrag(id) : nullptr;
    if (!eintrag) {
        ShowMessageToast(TranslateText(QStringLiteral("keinen Eintrag gefunden")));
        return;
    }
    fEintrag = eintrag;
    ShowPage(tabEintrag);
}

void TVantreloMainDlg::StartErstEinrichtungDelayed() {
    new TDelayTimer(kWizardDelay, true, [window = QPointer<TVantreloMainDlg>(this)] {
        if (window)
            window->StartErstEinrichtung();
    });
}

void TVantreloMainDlg::StartErstEinrichtung() {
    emit ErstEinrichtungRequested();
}

void TVantreloMainDlg::UpdateScanButton() {
    // The desktop build has no camera the scanner could use.
    const bool canUseScanner = false;
    QWidget* page = TabControl1->currentWidget();
    fScanQRAction->setVisible(canUseScanner && page != tabQRScanner && page != tabExport && page != tabImport &&
                              !IsTimerRunning());
}

// --- menu ---

void TVantreloMainDlg::btMenuClick() {
    if (IsTimerRunning()) {
        ShowMessageToast(QStringLiteral("Timer ist noch aktiv!"));
        return;
    }
    lbMenu->setVisible(!lbMenu->isVisible());
    if (lbMenu->isVisible())
        PlaceMenu();
    UpdateMenuItems(false);
}

void TVantreloMainDlg::UpdateMenuItems(bool reduced) {
    if (!lbMenu->isVisible())
        return;
    for (QPushButton* item : lbMenu->Items()) item->setVisible(!reduced);
    for (const char* hidden : {"lbMnuEintragNew", "lbMenuEintragLoeschen", "lbMenuEintragAbmelden"})
        lbMenu->findChild<QPushButton*>(QLatin1String(hidden))->hide();
    for (const char* shown : {"lbMenuEintragEdit", "lbMenuZurueck"})
        lbMenu->findChild<QPushButton*>(QLatin1String(shown))->show();
    lbMenu->Relayout();
    lbMenu->raise();
}

void TVantreloMainDlg::PlaceMenu() {
    const int top = ToolBar1->geometry().bottom() + 1;
    lbMenu->setGeometry(8, top, qMin(width() - 16, 300), lbMenu->sizeHint().height());
    lbMenu->raise();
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
    const QString name = item->objectName();
    if (name == QLatin1String("lbMenuGelaende")) {
        ShowSelectGelaende();
    } else if (name == QLatin1String("lbMenuPiloten")) {
        ShowSelectPilot();
    } else if (name == QLatin1String("lbMenuModell")) {
        ShowSelectModell();
    } else if (name == QLatin1String("lbMenuEintragEdit")) {
        mnuEintragEditierenClick();
    } else if (name == QLatin1String("lbMenuImportXML")) {
        fImportParams.Init();
        fImportParams.UseFtp = ftp_More;
        ShowPage(tabImport);
    } else if (name == QLatin1String("lbMenueFtpZugangsdaten")) {
        if (fVantrelo->HatAktivenGastzugang())
            fSelectedFtpOrt = -2;
        else if (fVantrelo->HatStandardFTPDaten())
            fSelectedFtpOrt = -1;
        else
            fSelectedFtpOrt = GetSelectedOrtId();
        EditFtpZugangsdaten(fSelectedFtpOrt, true);
    } else if (name == QLatin1String("lbMenuAppEinstellungen")) {
        ShowPage(tabAppEinstellungen);
    } else if (name == QLatin1String("lbMenuAssis")) {
        lbMenu->hide();
        StartErstEinrichtungDelayed();
    } else if (name == QLatin1String("lbMenuDrohnenKarte")) {
        OpenExternal(DroneMapLink(GetSprachmanager().Language()), false);
    } else if (name == QLatin1String("lbMenuDeleteData")) {
        ShowPage(tabClean);
    } else if (name == QLatin1String("lbMenuLinkDatenschutz")) {
        OpenExternal(DatenschutzLink(), false);
    } else if (name == QLatin1String("lbMenuLizenzInfo")) {
        ShowPage(tabLizenzInfo);
    } else if (name == QLatin1String("lbMenuZurueck")) {
        ShowUebersicht();
    }
    lbMenu->hide();
}

// --- page change and back ---

void TVantreloMainDlg::TabControl1Change() {
    if (!fIsInit)
        return;
    QWidget* page = TabControl1->currentWidget();
    const bool overview = page == tabUebersicht;
    UpdateScanButton();
    tabExport->lbExportInfo()->setText(TranslateText(QStringLiteral("Info:")));
    fBackButtonAction->setVisible(!overview);
    ExpanderAuswahl->setVisible(overview);
    if (fKeyboardHandler)
        fKeyboardHandler->SetLock(overview || page == tabBemerkungstexte);

    if (page == tabQRScanner) {
        tabQRScanner->lbScanStatus()->setText(QStringLiteral("Starte Scanner, bitte warten..."));
    }
    // Drawing a signature must not move the page.
    if (page == tabUnterschrift)
        SetTouchScrolling(false);
    if (page == tabClean)
        tabClean->DateEditDelete()->setDate(DateOf(GetAufbewahrungsBeginn()).addDays(-1));
    if (overview) {
        fSelectedFtpOrt = -1;
        SetTouchScrolling(true);
        auto* modes = findChild<QTabWidget*>(QStringLiteral("tabControlEingabeMode"));
        auto* timerTab = findChild<QWidget*>(QStringLiteral("tabModeTimer"));
        if (IsTimerRunning() && modes && timerTab)
            modes->setCurrentWidget(timerTab);
    }
}

void TVantreloMainDlg::btZurueckClick() {
    if (TabControl1->currentWidget() == tabEintrag && fEintrag && fEintrag->ID() == -1)
        fEintrag.reset();
    ShowUebersicht();
    lbMenu->hide();
}

bool TVantreloMainDlg::IsOnScreenKeyboardVisible() const {
    return QGuiApplication::inputMethod()->isVisible() || (fKeyboardHandler && !fKeyboardHandler->KBBounds().isEmpty());
}

bool TVantreloMainDlg::FormKeyUp(int key) {
    if (key != kBackKeyCode && key != Qt::Key_Escape)
        return false;
    if (IsOnScreenKeyboardVisible()) {
        // The key closes the keyboard and does nothing else.
        QGuiApplication::inputMethod()->hide();
        if (fKeyboardHandler)
            fKeyboardHandler->KeyboardHidden();
        return true;
    }
    if (TabControl1->currentWidget() != tabUebersicht) {
        btZurueckClick();
        return true;
    }
    auto* flugleiter = findChild<QAbstractButton*>(QStringLiteral("cbTimerFlugleiter"));
    if (key == kBackKeyCode && IsTimerRunning() && flugleiter && flugleiter->isChecked()) {
        Prompter()->message(TranslateText(
            QStringLiteral("Timer für Flugleitertätigkeit läuft noch, bitte stoppen Sie zuerst den Timer!")));
        return true;
    }
    return false;
}

// The key reaches the window whichever of its controls has the focus, also
// an input field that would keep it for itself.
bool TVantreloMainDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && FormKeyUp(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// --- expanders and layout ---

void TVantreloMainDlg::SetTouchScrolling(bool on) {
    if (on == fTouchScrolling)
        return;
    fTouchScrolling = on;
    if (on)
        QScroller::grabGesture(VertScrollBox1->viewport(), QScroller::TouchGesture);
    else
        QScroller::ungrabGesture(VertScrollBox1->viewport());
}

void TVantreloMainDlg::ExpanderAuswahlClick() {
    ExpanderAuswahl->Toggle();
}

void TVantreloMainDlg::ExpanderExportEintraegeClick() {
    tabExport->ExpanderExportEintraege()->Toggle();
}

void TVantreloMainDlg::ExpanderAuswahlExpandedChanged() {
    if (fIsInit)
        fVantrelo->setShowAuswahl(ExpanderAuswahl->IsExpanded());
}

void TVantreloMainDlg::AdjustLayout() {
    CheckDeviceMargins(lbMenu);
    CheckDeviceMargins(VertScrollBox1);
    QWidget* area = tabUnterschrift->rtUnterschrift();
    area->setFixedHeight(qMax(1, area->width() / 3));
    if (lbMenu->isVisible())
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
    // Deleting the pages makes the page stack report page changes; none
    // of them may reach controls that are already gone.
    fIsInit = false;
    TabControl1->disconnect(this);
    Timer1->stop();
    // The keyboard handler listens to focus changes, which the destruction
    // of the controls still sends: it goes before them.
    delete fKeyboardHandler;
    fKeyboardHandler = nullptr;
    // The pick-list manager goes while the controls it points to still exist.
    delete fAuswahlManager;
    fEintrag.reset();
    fVantrelo.reset();
}

// --- the overview's selection ---

int TVantreloMainDlg::SelectedEintragId() const {
    return GetListItemId(tabUebersicht->lvVantrelo()->currentIndex().row());
}
