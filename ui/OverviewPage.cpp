/*
 * Builds the overview page from four parts: a selection strip (site, pilot and model pickers plus
 * the filter field) that moves into the window's expander, the logbook list on the window's shared
 * model, a period strip, and the entry-mode tabs. Most state passes through the host's TSelection.
 * The pickers and date edits write into it, and its signals put the values back into the controls
 * and read the list again. The list's mouse, key and gesture input reaches the page through its
 * event filter. That input becomes long taps, double taps, the context menu and a pull-to-refresh,
 * all signalled or handled here.
 */
#include "ui/OverviewPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGestureEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "core/VantreloObjects.h"
#include "lang/SprachenLib.h"
#include "ui/EingabeModeTabs.h"
#include "ui/Expander.h"
#include "ui/FilterPicker.h"
#include "ui/KeyboardHandler.h"
#include "ui/OverviewItemDelegate.h"
#include "ui/OverviewListModel.h"
#include "ui/Selection.h"
#include "ui/SubAuswahlKeys.h"
#include "ui/SubAuswahlManager.h"
#include "ui/TimerTab.h"
#include "ui/WidgetPickers.h"

namespace {
// Rows of the filter pick list. AuswahlFilterArtClick and FilterItemClick expect site, pilot and
// active pilots in this order.
constexpr int kFilterOrt = 0;
constexpr int kFilterPilot = 1;
constexpr int kFilterAktivePiloten = 2;
// Site, pilot and model names are data of any length: they must not
// decide how wide the window is.
constexpr int kComboMinimumChars = 8;

QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A change of language leaves the names alone.
QComboBox* dataCombo(const QString& name, const QString& hint, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setToolTip(hint);
    // The property marks the picker's item texts so a change of language leaves them alone.
    combo->setProperty(kKeepTextsProperty, true);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The picker's width comes from eight characters plus the icon, not from its longest item.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(kComboMinimumChars);
    return combo;
}

QDateEdit* dateEdit(const QString& name, const QString& hint, QWidget* parent) {
    // A new edit starts at today's date, shows a two-digit year and opens a calendar to pick from.
    auto* edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    edit->setToolTip(hint);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yy"));
    edit->setCalendarPopup(true);
    return edit;
}

QAction* namedAction(const QString& name, const QString& text, QMenu* menu) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

QPushButton* namedButton(const QString& name, const QString& text, const QString& hint, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

// The flight director's two images: a green start and a red end mark.
QIcon flugleiterIcon(const QColor& color, bool start) {
    // The image is drawn on a transparent 64 by 64 pixmap as a filled circle with a 2-pixel
    // margin. A white right-pointing triangle is added for the start, and a centred 24 by 24
    // square for the end.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(2, 2, 60, 60);
    painter.setBrush(Qt::white);
    if (start)
        painter.drawPolygon(QPolygon({QPoint(24, 16), QPoint(48, 32), QPoint(24, 48)}));
    else
        painter.drawRect(20, 20, 24, 24);
    return QIcon(pixmap);
}

QToolButton* flugleiterImage(const QString& name, const QColor& color, bool start, QWidget* parent) {
    auto* image = new QToolButton(parent);
    image->setObjectName(name);
    image->setAutoRaise(true);
    image->setIcon(flugleiterIcon(color, start));
    // The 64-pixel drawing is shown scaled down to 40 pixels.
    image->setIconSize(QSize(40, 40));
    return image;
}
}  // namespace

TOverviewPage::TOverviewPage(IPageHost& host) : TPage(QStringLiteral("tabUebersicht"), host) {
    // The parts are created in their vertical order in the page layout. The controls must all
    // exist before ConnectControls wires them. The strip is moved into the expander last; without
    // an expander it stays at the top of the page.
    PageLayout()->setContentsMargins(4, 4, 4, 4);
    CreateAuswahlStrip();
    CreateList();
    CreatePeriodStrip();
    CreateEingabeMode();
    ConnectControls();
    AttachAuswahlStrip(host.AuswahlExpander());
}

// The strip's controls are made with the page and then put into the
// window's selection-strip expander (AttachAuswahlStrip).
void TOverviewPage::CreateAuswahlStrip() {
    fAuswahlStrip = new QWidget(this);
    fAuswahlStrip->setObjectName(QStringLiteral("LayoutAuswahl"));
    QWidget* content = fAuswahlStrip;
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(4, 2, 4, 4);

    fCbGelaende = dataCombo(QStringLiteral("cbGelaende"),
                            QStringLiteral("Modellfluggelände auf dem man sich gerade befindet"), content);
    fLbBezPilot = namedLabel(QStringLiteral("lbBezPilot"), QStringLiteral("Pilot:"), content);
    fCbPilot = dataCombo(QStringLiteral("cbPilot"), QStringLiteral("Pilot für den Einträge erstellt werden"), content);
    fCbModell =
        dataCombo(QStringLiteral("cbModell"), QStringLiteral("Gewähltes Modell für einen neuen Eintrag"), content);
    fModellPopUp = new QMenu(fCbModell);
    fModellPopUp->setObjectName(QStringLiteral("ModellPopUp"));
    fMnuMultiModellauswahl =
        namedAction(QStringLiteral("mnuMultiModellauswahl"), QStringLiteral("Öffne Multi-Modellauswahl"), fModellPopUp);
    // A right click or press-and-hold on the model picker opens its menu at that point, mapped to
    // screen coordinates.
    fCbModell->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fCbModell, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { fModellPopUp->popup(fCbModell->mapToGlobal(pos)); });
    // A long tap on the model picker opens the choice of several models.
    fCbModell->grabGesture(Qt::TapAndHoldGesture);
    // The filter passes the picker's gesture events to ModellComboEvent.
    fCbModell->installEventFilter(this);
    fAuswahlFilterArt = new TFilterPicker(content);

    grid->addWidget(namedLabel(QStringLiteral("lbGelaende"), QStringLiteral("Gelände:"), content), 0, 0);
    grid->addWidget(fCbGelaende, 0, 1);
    grid->addWidget(fLbBezPilot, 1, 0);
    grid->addWidget(fCbPilot, 1, 1);
    grid->addWidget(namedLabel(QStringLiteral("lbModell"), QStringLiteral("Flugmodell(e):"), content), 2, 0);
    grid->addWidget(fCbModell, 2, 1);
    grid->addWidget(namedLabel(QStringLiteral("lbFiltern"), QStringLiteral("Filtern:"), content), 3, 0);
    grid->addWidget(fAuswahlFilterArt, 3, 1);
    // Only the pickers' column stretches, so the labels keep their own width.
    grid->setColumnStretch(1, 1);
    // The strip sits in the page's own layout until AttachAuswahlStrip moves it.
    PageLayout()->addWidget(fAuswahlStrip);
}

void TOverviewPage::AttachAuswahlStrip(TExpander* expander) {
    // A second call, or a call without an expander, changes nothing.
    if (!expander || fAuswahlStrip->parentWidget() == expander->Content())
        return;
    // The strip is taken out of the page layout before the expander's layout takes it. It is shown
    // explicitly in its new place.
    PageLayout()->removeWidget(fAuswahlStrip);
    expander->ContentLayout()->addWidget(fAuswahlStrip);
    fAuswahlStrip->show();
}

void TOverviewPage::CreateList() {
    fLvVantrelo = new QListView(this);
    fLvVantrelo->setObjectName(QStringLiteral("lvVantrelo"));
    // The list query is the window's; reading it again keeps the line selected.
    fModel = Host().myVantrelo();
    fLvVantrelo->setModel(fModel);
    // A reset of the shared model, whoever starts it, first stores the selected entry's id.
    // Afterwards it selects that line again if the list still holds it.
    connect(fModel, &QAbstractItemModel::modelAboutToBeReset, this, &TOverviewPage::KeepSelectedLine);
    connect(fModel, &QAbstractItemModel::modelReset, this, &TOverviewPage::SelectKeptLine);
    fLvVantrelo->setItemDelegate(new TOverviewItemDelegate(fLvVantrelo));
    fLvVantrelo->setSelectionMode(QAbstractItemView::SingleSelection);
    fLvVantrelo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fLvVantrelo->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The list gets no context-menu events. The right button is handled in ListMouseEvent and the
    // menu key in ListKeyEvent.
    fLvVantrelo->setContextMenuPolicy(Qt::PreventContextMenu);
    // Mouse events arrive on the viewport and key events on the view itself, so both need the
    // filter.
    fLvVantrelo->viewport()->installEventFilter(this);
    fLvVantrelo->installEventFilter(this);
    PageLayout()->addWidget(fLvVantrelo, 1);

    // Which of the menu's actions are visible is decided each time in lvVantreloMouseDown.
    fMousePopUp = new QMenu(fLvVantrelo);
    fMousePopUp->setObjectName(QStringLiteral("MousePopUp"));
    fMnuNotizErfassen = namedAction(QStringLiteral("mnuNotizErfassen"), QStringLiteral("Notiz erfassen"), fMousePopUp);
    fMnuEintragEditieren =
        namedAction(QStringLiteral("mnuEintragEditieren"), QStringLiteral("Eintrag bearbeiten"), fMousePopUp);
    fMnuFtpDownload =
        namedAction(QStringLiteral("mnuFtpDownload"), QStringLiteral("Einträge per FTP aktualisieren"), fMousePopUp);

    fRefreshIndicator = new QProgressBar(fLvVantrelo);
    fRefreshIndicator->setObjectName(QStringLiteral("lvVantreloRefreshIndicator"));
    // A range of 0 to 0 makes the bar a busy indicator. It stays hidden except during a pull
    // refresh.
    fRefreshIndicator->setRange(0, 0);
    fRefreshIndicator->setTextVisible(false);
    fRefreshIndicator->hide();

    // The long-tap timer uses the platform's press-and-hold interval. It starts on a left press
    // and is stopped by movement past the drag distance, by release or by a double click.
    fLongTapTimer = new QTimer(this);
    fLongTapTimer->setSingleShot(true);
    fLongTapTimer->setInterval(QApplication::styleHints()->mousePressAndHoldInterval());
    connect(fLongTapTimer, &QTimer::timeout, this, &TOverviewPage::LongTapFired);
}

void TOverviewPage::CreatePeriodStrip() {
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("LayoutZeitraum"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    fDeVonDatum = dateEdit(QStringLiteral("deVonDatum"), QStringLiteral("Einträge ab Datum anzeigen"), strip);
    fDeBisDatum = dateEdit(QStringLiteral("deBisDatum"), QStringLiteral("Einträge bis Datum anzeigen"), strip);
    fBtHeute = new QToolButton(strip);
    fBtHeute->setObjectName(QStringLiteral("btHeute"));
    fBtHeute->setToolTip(QStringLiteral("Alle Einträge von Heute anzeigen"));
    fBtHeute->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    fBtExportAuswahl = new QToolButton(strip);
    fBtExportAuswahl->setObjectName(QStringLiteral("btExportAuswahl"));
    fBtExportAuswahl->setToolTip(QStringLiteral("Vantrelo exportieren"));
    fBtExportAuswahl->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    row->addWidget(namedLabel(QStringLiteral("lbVonDatum"), QStringLiteral("(von)"), strip));
    row->addWidget(fDeVonDatum, 1);
    row->addWidget(namedLabel(QStringLiteral("lbBisDatum"), QStringLiteral("(bis)"), strip));
    row->addWidget(fDeBisDatum, 1);
    row->addWidget(fBtHeute);
    row->addWidget(fBtExportAuswahl);
    PageLayout()->addWidget(strip);
}

// The tabs hold their controls; what the check-in, check-out and timer
// buttons do is wired where that work lives.
void TOverviewPage::CreateEingabeMode() {
    // The tab widget keeps its vertical size no larger than its content needs.
    fTabControlEingabeMode = new TEingabeModeTabs(this);
    fTabControlEingabeMode->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    // The tab pages are created without a parent because addTab takes them over.
    fTabModeModell = new QWidget;
    fTabModeModell->setObjectName(QStringLiteral("tabModeModell"));
    auto* modellLayout = new QVBoxLayout(fTabModeModell);
    modellLayout->setContentsMargins(0, 0, 0, 0);
    auto* anAbmeldungen = new QWidget(fTabModeModell);
    anAbmeldungen->setObjectName(QStringLiteral("LayoutAnAbmeldungen"));
    modellLayout->addWidget(anAbmeldungen);
    auto* buttons = new QHBoxLayout(anAbmeldungen);
    fBtAnmelden = namedButton(QStringLiteral("btAnmelden"), QStringLiteral("Anmelden"),
                              QStringLiteral("Start eines Eintrages"), anAbmeldungen);
    fBtPilotAbmelden = namedButton(QStringLiteral("btPilotAbmelden"), QStringLiteral("Abmelden"),
                                   QStringLiteral("Beenden eines Eintrages"), anAbmeldungen);
    buttons->addWidget(fBtAnmelden);
    buttons->addWidget(fBtPilotAbmelden);

    fTabModeFlugleiter = new QWidget;
    fTabModeFlugleiter->setObjectName(QStringLiteral("tabModeFlugleiter"));
    auto* flugleiterLayout = new QVBoxLayout(fTabModeFlugleiter);
    flugleiterLayout->setContentsMargins(0, 0, 0, 0);
    auto* flugleiterControls = new QWidget(fTabModeFlugleiter);
    flugleiterControls->setObjectName(QStringLiteral("LayoutFlugleiterControls"));
    flugleiterLayout->addWidget(flugleiterControls);
    auto* images = new QHBoxLayout(flugleiterControls);
    // The colours are given as ARGB values with full opacity.
    fImgFlugleiterStart =
        flugleiterImage(QStringLiteral("imgFlugleiterStart"), QColor(0xFF2E8B57), true, flugleiterControls);
    fImgFlugleiterEnde =
        flugleiterImage(QStringLiteral("imgFlugleiterEnde"), QColor(0xFFCD2626), false, flugleiterControls);
    images->addStretch();
    images->addWidget(fImgFlugleiterStart);
    images->addStretch();
    images->addWidget(fImgFlugleiterEnde);
    images->addStretch();

    // The timer tab belongs to the host; the page only places it among its own tabs.
    fTabModeTimer = Host().tabModeTimer();

    fTabControlEingabeMode->addTab(fTabModeModell, QStringLiteral("Pilot/Modell"));
    fTabControlEingabeMode->addTab(fTabModeFlugleiter, QStringLiteral("Flugleiter"));
    fTabControlEingabeMode->addTab(fTabModeTimer, QStringLiteral("Timer"));
    // The model tab is shown first. PageEntered switches to the timer tab while a timed entry
    // runs.
    fTabControlEingabeMode->setCurrentWidget(fTabModeModell);
    fTabModeTimer->SetTabControl(fTabControlEingabeMode);
    PageLayout()->addWidget(fTabControlEingabeMode);
}

void TOverviewPage::ConnectControls() {
    connect(fBtHeute, &QToolButton::clicked, this, &TOverviewPage::btHeuteClick);
    connect(fBtExportAuswahl, &QToolButton::clicked, this, &TOverviewPage::ExportRequested);
    // Both edits lead to the same handler, deVonDatumChange.
    connect(fDeVonDatum, &QDateEdit::dateChanged, this, &TOverviewPage::deVonDatumChange);
    connect(fDeBisDatum, &QDateEdit::dateChanged, this, &TOverviewPage::deBisDatumChange);
    connect(fAuswahlFilterArt, &TFilterPicker::clicked, this, &TOverviewPage::AuswahlFilterArtClick);
    // currentIndexChanged also fires when code sets the index. ShowSelectedItem and FillCombo
    // therefore go through these handlers too.
    connect(fCbGelaende, &QComboBox::currentIndexChanged, this, &TOverviewPage::cbGelaendeChange);
    connect(fCbPilot, &QComboBox::currentIndexChanged, this, &TOverviewPage::cbPilotChange);
    connect(fCbModell, &QComboBox::currentIndexChanged, this, &TOverviewPage::cbModellChange);
    connect(fMnuEintragEditieren, &QAction::triggered, this, &TOverviewPage::mnuEintragEditierenClick);
    connect(fMnuFtpDownload, &QAction::triggered, this, &TOverviewPage::FtpDownloadRequested);
    // The note action works on the current line. Without one, nothing happens.
    connect(fMnuNotizErfassen, &QAction::triggered, this, [this] {
        if (fLvVantrelo->currentIndex().isValid())
            NewEditNotiz(fLvVantrelo->currentIndex().row());
    });
    connect(fMnuMultiModellauswahl, &QAction::triggered, this, &TOverviewPage::ShowMultiModellauswahl);
    // The keys beside the taps: the filter field opens its list, Enter on
    // the model picker the choice of several models (its Space and
    // Alt+Down open its own list of one model).
    OpenPickListOnKeys(fAuswahlFilterArt, [this] { AuswahlFilterArtClick(); });
    OpenPickListOnKeys(
        fCbModell, [this] { ShowMultiModellauswahl(); }, TOpenKeys::EnterOnly);
    // Both new-entry controls ask for an entry with id -1. Only the flight director's start image
    // sets the flag.
    connect(fBtAnmelden, &QPushButton::clicked, this, [this] { emit EintragRequested(-1, false); });
    connect(fImgFlugleiterStart, &QToolButton::clicked, this, [this] { emit EintragRequested(-1, true); });
    connect(fBtPilotAbmelden, &QPushButton::clicked, this, &TOverviewPage::btPilotAbmeldenClick);
    connect(fImgFlugleiterEnde, &QToolButton::clicked, this, &TOverviewPage::imgFlugleiterEndeClick);
    connect(fTabControlEingabeMode, &QTabWidget::currentChanged, this, &TOverviewPage::tabControlEingabeModeChange);
    // A timed entry runs from one day: the period stays while it runs.
    connect(fTabModeTimer, &TTimerTab::RunningStateChanged, this, [this](bool running) {
        fDeVonDatum->setEnabled(!running);
        // The end date follows the start date's enabled state, so both are locked together while a
        // timed entry runs.
        fDeBisDatum->setEnabled(fDeVonDatum->isEnabled());
    });

    // The selection drives the strip. Each change of site, pilot or model selects that id in its
    // picker, and a reload request refills a picker.
    TSelection& selection = Host().Selection();
    connect(&selection, &TSelection::OrtChanged, this, [this] { ShowSelectedItem(sa_Ort); });
    connect(&selection, &TSelection::PilotChanged, this, [this] { ShowSelectedItem(sa_Pilot); });
    connect(&selection, &TSelection::ModellChanged, this, [this] { ShowSelectedItem(sa_Modell); });
    connect(&selection, &TSelection::ZeitraumChanged, this, &TOverviewPage::ShowZeitraum);
    connect(&selection, &TSelection::FilterChanged, this, &TOverviewPage::ShowFilter);
    connect(&selection, &TSelection::ChoicesReloadRequested, this, &TOverviewPage::FillCombo);
    connect(&selection, &TSelection::StepRequested, this, &TOverviewPage::StepAuswahl);
}

void TOverviewPage::PageEntered() {
    // Back from another page a running timed entry is in view again.
    if (fTabModeTimer->IsTimerRunning())
        fTabControlEingabeMode->setCurrentWidget(fTabModeTimer);
}

// The temporary model's name is a caption, renamed in place so the choice
// stays as it is; the user's models are data the translator leaves alone.
void TOverviewPage::RefreshLanguageDependentTexts() {
    // findData returns -1 when the temporary model is not offered, and then nothing is renamed.
    const int temp = fCbModell->findData(TFlugmodell::tempModellId);
    if (temp >= 0)
        fCbModell->setItemText(temp, TranslateText(QStringLiteral("temp. Modell")));
    // The multi-model pick list is marked to be built again, so it picks up the new caption.
    if (TSubAuswahlManager* manager = Host().AuswahlManager())
        manager->setMustReinitModelle(true);
}

bool TOverviewPage::AuswahlItemClick(QWidget* Sender, QListWidgetItem* Item) {
    // The answer tells the caller whether this page handled the click; clicks from other senders
    // return false.
    if (Sender != fAuswahlFilterArt)
        return false;
    FilterItemClick(Item);
    return true;
}

bool TOverviewPage::AfterModellauswahl(QWidget* Sender, const QList<int>& ModellIdArr) {
    // Models chosen for any other sender are left to the caller.
    if (Sender != fCbModell)
        return false;
    CreateMultiModellEintraege(ModellIdArr);
    return true;
}

// --- the list ---

void TOverviewPage::RefreshEintragListeZeitraum() {
    const TSelection& selection = Host().Selection();
    RefreshEintragListe(selection.VonDatum(), selection.BisDatum());
}

// A filter whose site or pilot is not selected adds no condition. Names go
// in as bound values, so apostrophes and pattern signs are plain text.
void TOverviewPage::RefreshEintragListe(TDateTime von, TDateTime bis) {
    // Without a database connection the list keeps what it showed before.
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo || !vantrelo->HasDBConnection())
        return;
    const TSelection& selection = Host().Selection();
    TOverviewListFilter filter;
    filter.von = von;
    filter.bis = bis;
    // A site or pilot filter that is on but has nothing selected adds no condition.
    if (Filter().Ort) {
        if (const TOrt* ort = selection.Ort()) {
            filter.hasOrt = true;
            filter.ortsName = ort->OrtsName();
            filter.ortId = ort->ID();
        }
    }
    if (Filter().Pilot) {
        if (const TPilot* pilot = selection.Pilot()) {
            filter.hasPilot = true;
            filter.pilotName = pilot->GetBezeichnung();
        }
    }
    filter.nurOffene = Filter().AktivePiloten;

    // Repaints stay off while the model is reset and the selection cleared. They come back at the
    // end together with one full repaint.
    fLvVantrelo->setUpdatesEnabled(false);
    // A failed open leaves the list empty and shows the query's error text.
    if (!fModel->Open(vantrelo->DatabaseManager().Connection(), BuildOverviewStatement(filter)))
        ShowMessageToast(fModel->LastError());

    const QDate today = QDate::currentDate();
    // Example: von today with bis 0 counts as today and hides the Today button. Von yesterday
    // shows it.
    const bool zeigtHeute = DateOf(von) == today && (bis == 0 || DateOf(bis) == today);
    fBtHeute->setVisible(!zeigtHeute);

    // This clears what SelectKeptLine restored during Open's reset, so a new query starts without
    // a chosen line. Refresh and RefreshDataset do not pass through here and keep it.
    fLvVantrelo->clearSelection();
    fLvVantrelo->setCurrentIndex(QModelIndex());
    if (fModel->rowCount() > 0)
        fLvVantrelo->scrollToTop();
    fLvVantrelo->setUpdatesEnabled(true);
    fLvVantrelo->viewport()->update();
}

void TOverviewPage::KeepSelectedLine() {
    // A header row or no current line stores -1.
    fKeptLineId = SelectedEintragId();
}

// Only a line the list still holds is selected again: a list closed and
// opened again has lost its selection on the way.
void TOverviewPage::SelectKeptLine() {
    // The kept id is used once. It is cleared so that a later reset without a preceding store
    // selects nothing.
    const int id = fKeptLineId;
    fKeptLineId = -1;
    if (const int row = id >= 0 ? fModel->RowOfEintrag(id) : -1; row >= 0)
        fLvVantrelo->setCurrentIndex(fModel->index(row));
}

const TOverviewRow* TOverviewPage::GetListItemByIndex(int index) const {
    // The pointer points into the model's rows and is valid only until the next reset.
    if (index < 0 || index >= fModel->rowCount())
        return nullptr;
    return &fModel->Row(index);
}

int TOverviewPage::GetListItemId(int index) const {
    return fModel->EintragId(index);
}

int TOverviewPage::ListItemIndexAt(const QPoint& pos) const {
    // The point is given in the list's coordinates and mapped to the viewport for the hit test. It
    // returns -1 off every row.
    const QModelIndex index = fLvVantrelo->indexAt(fLvVantrelo->viewport()->mapFrom(fLvVantrelo, pos));
    return index.isValid() ? index.row() : -1;
}

int TOverviewPage::SelectedEintragId() const {
    // Without a current line the row is -1, and EintragId answers -1.
    return GetListItemId(fLvVantrelo->currentIndex().row());
}

const TFilterRec& TOverviewPage::Filter() const {
    return Host().Selection().Filter();
}

// --- the selection strip ---

QComboBox* TOverviewPage::ComboOf(TStammArt art) const {
    switch (art) {
        case sa_Ort:
            return fCbGelaende;
        case sa_Pilot:
            return fCbPilot;
        case sa_Modell:
            return fCbModell;
        // Other kinds have no picker on this page.
        default:
            return nullptr;
    }
}

// A refill to an empty list reports no change: the selection is set to
// what the picker shows in any case.
void TOverviewPage::FillCombo(TStammArt art, int aIndexId) {
    TVantrelo* vantrelo = Vantrelo();
    QComboBox* combo = ComboOf(art);
    if (!vantrelo || !combo)
        return;
    // The picker is filled first and its chosen tag is then read back into the selection. The
    // selection follows what is shown even when the wanted id was not offered.
    TComboPicker picker(combo);
    TSelection& selection = Host().Selection();
    const int tag = [&] {
        if (art == sa_Ort)
            vantrelo->FillComboOrte(picker, aIndexId, false);
        else if (art == sa_Pilot)
            vantrelo->FillComboPilot(picker, aIndexId);
        else
            vantrelo->FillComboModell(picker, aIndexId);
        return TComboPicker::SelectedTag(combo);
    }();
    if (art == sa_Ort) {
        selection.SetOrtId(tag);
    } else if (art == sa_Pilot) {
        selection.SetPilotId(tag);
    } else {
        // A new model list also means the multi-model pick list must be built again.
        selection.SetModellId(tag);
        if (TSubAuswahlManager* manager = Host().AuswahlManager())
            manager->setMustReinitModelle(true);
    }
}

// An id the picker does not offer leaves it without a choice.
void TOverviewPage::ShowSelectedItem(TStammArt art) {
    QComboBox* combo = ComboOf(art);
    const TSelection& selection = Host().Selection();
    const int id = art == sa_Ort ? selection.OrtId() : art == sa_Pilot ? selection.PilotId() : selection.ModellId();
    // A picker already showing the id is left alone, so its change handler does not run again.
    if (!combo || TComboPicker::SelectedTag(combo) == id)
        return;
    // kNone clears the choice. An id the picker lacks gives findData -1 and clears it as well.
    combo->setCurrentIndex(id == TSelection::kNone ? -1 : combo->findData(id));
}

void TOverviewPage::StepAuswahl(TStammArt art, int step) {
    // Any kind other than site or pilot steps the model picker.
    QComboBox* combo = art == sa_Ort ? fCbGelaende : art == sa_Pilot ? fCbPilot : fCbModell;
    const int index = combo->currentIndex();
    // No wrapping: index 0 stepped by -1, or index 4 stepped by 1 in a picker of five, leaves the
    // choice as it is.
    if (index < 0 || index + step < 0 || index + step >= combo->count())
        return;
    combo->setCurrentIndex(index + step);
}

void TOverviewPage::btHeuteClick() {
    // Setting the edits fires their change handlers, which set the selection's period. An edit
    // already at today fires nothing.
    const QDate today = QDate::currentDate();
    fDeVonDatum->setDate(today);
    fDeBisDatum->setDate(today);
}

// Both period edits act alike, and only on the overview: the entry page's
// filling must not move the period. A timed entry can be started only
// while the overview shows today.
void TOverviewPage::deVonDatumChange() {
    // The same edits are filled while another page is active; those changes must not reach the
    // selection.
    if (Host().ActivePage() != this)
        return;
    const QDate von = fDeVonDatum->date();
    // Example: bis on day 3 and von changed to day 5 sets bis to day 5. A bis moved before von is
    // pulled back to von the same way. The blocker keeps deBisDatumChange from running again.
    if (fDeBisDatum->date() < von) {
        const QSignalBlocker blocker(fDeBisDatum);
        fDeBisDatum->setDate(von);
    }
    Host().Selection().SetZeitraum(EncodeDateTime(von), EncodeDateTime(fDeBisDatum->date()));
    // Any change of period puts the timer buttons back to their start state.
    fTabModeTimer->SetTimerButtons(TTimerButton::btTimeStart);
}

void TOverviewPage::deBisDatumChange() {
    deVonDatumChange();
}

// The edits show the selection's days; their own handlers stay silent, as
// the list is read here.
void TOverviewPage::ShowZeitraum() {
    const TSelection& selection = Host().Selection();
    {
        // Without the blockers, deVonDatumChange would write the same period back into the
        // selection.
        const QSignalBlocker von(fDeVonDatum);
        const QSignalBlocker bis(fDeBisDatum);
        fDeVonDatum->setDate(DateOf(selection.VonDatum()));
        fDeBisDatum->setDate(DateOf(selection.BisDatum()));
    }
    RefreshEintragListeZeitraum();
}

// The pick list opens just below the selection strip.
void TOverviewPage::AuswahlFilterArtClick() {
    TSubAuswahlManager* manager = Host().AuswahlManager();
    if (!manager)
        return;
    const QWidget* strip = Host().AuswahlExpander();
    // The bottom edge of the expander in window coordinates is where the pick list opens.
    const int y = strip->mapTo(window(), QPoint(0, strip->height())).y();
    manager->SetSender(fAuswahlFilterArt, y, QStringLiteral("Eintragsfilter"));
    // The check marks show the selection's filter.
    if (QListWidget* list = manager->ListBox(); list && list->count() > kFilterAktivePiloten) {
        const TFilterRec& filter = Filter();
        const auto state = [](bool on) { return on ? Qt::Checked : Qt::Unchecked; };
        list->item(kFilterOrt)->setCheckState(state(filter.Ort));
        list->item(kFilterPilot)->setCheckState(state(filter.Pilot));
        list->item(kFilterAktivePiloten)->setCheckState(state(filter.AktivePiloten));
    }
}

void TOverviewPage::FilterItemClick(QListWidgetItem* Item) {
    if (!Item)
        return;
    const bool checked = Item->checkState() == Qt::Checked;
    // The selection's filter is copied, one flag is changed from the clicked row, and the copy is
    // set back. Rows past the three filters set the filter unchanged.
    TFilterRec filter = Filter();
    switch (Item->listWidget()->row(Item)) {
        case kFilterOrt:
            filter.Ort = checked;
            break;
        case kFilterPilot:
            filter.Pilot = checked;
            break;
        case kFilterAktivePiloten:
            filter.AktivePiloten = checked;
            break;
        default:
            break;
    }
    Host().Selection().SetFilter(filter);
}

void TOverviewPage::ShowFilter() {
    // The field's colour and mark show whether any filter is on, and the list is read again under
    // the new filter.
    const bool hasFilter = Filter().hasFilter();
    fAuswahlFilterArt->SetFillColor(
        QColor(hasFilter ? TFilterPicker::kColorMitFilter : TFilterPicker::kColorOhneFilter));
    fAuswahlFilterArt->FilterMark()->setVisible(hasFilter);
    RefreshEintragListeZeitraum();
}

// The last site, pilot and model used are stored where the user picks
// them, once the stored settings are in the controls.
void TOverviewPage::cbGelaendeChange() {
    const int ortId = TComboPicker::SelectedTag(fCbGelaende);
    // Storing waits for the host to be initialised and needs a site chosen. A failed store only
    // shows a toast; the selection changes anyway.
    if (QString error; Host().IsInit() && fCbGelaende->currentIndex() >= 0 && !Vantrelo()->setAuswahlOrt(ortId, &error))
        ShowMessageToast(SaveErrorText(error));
    Host().Selection().SetOrtId(ortId);
    // The list depends on the site only while the site filter is on.
    if (Filter().Ort)
        RefreshEintragListeZeitraum();
}

void TOverviewPage::cbPilotChange() {
    const int pilotId = TComboPicker::SelectedTag(fCbPilot);
    // The selection takes the tag even when nothing is chosen.
    Host().Selection().SetPilotId(pilotId);
    // With no pilot chosen, the label goes back to its caption and nothing is stored or read
    // again.
    if (fCbPilot->currentIndex() < 0) {
        fLbBezPilot->setText(TranslateText(QStringLiteral("Pilot:")));
        return;
    }
    if (QString error; Host().IsInit() && !Vantrelo()->setAuswahlPilot(pilotId, &error))
        ShowMessageToast(SaveErrorText(error));
    // Only the caption is translated. Example: pilot id 12 shows the caption followed by " (12):".
    SetComposedText(fLbBezPilot, {TTextPart::Caption(QStringLiteral("Pilot")),
                                  TTextPart::Data(QStringLiteral(" (%1):").arg(pilotId))});
    if (Filter().Pilot)
        RefreshEintragListeZeitraum();
}

void TOverviewPage::cbModellChange() {
    const int modellId = TComboPicker::SelectedTag(fCbModell);
    // Same storing rule as the site picker. No list refresh follows, because the list has no model
    // filter.
    if (QString error;
        Host().IsInit() && fCbModell->currentIndex() >= 0 && !Vantrelo()->setAuswahlModell(modellId, &error))
        ShowMessageToast(SaveErrorText(error));
    Host().Selection().SetModellId(modellId);
    Host().ShowModellDetails();
}

// --- timed entries ---

void TOverviewPage::SetTimerModeVisible(bool visible) {
    fTabModeTimer->SetTabVisible(visible);
    // Showing or hiding the timer tab always goes back to the model tab.
    fTabControlEingabeMode->setCurrentWidget(fTabModeModell);
}

// The tab control itself takes the height of the tab shown (TEingabeModeTabs).
void TOverviewPage::tabControlEingabeModeChange() {
    // While a timed entry runs, leaving its tab switches straight back with a warning. The switch
    // back fires this handler again, which then returns at once.
    if (!fTabModeTimer->IsTimerRunning() || fTabControlEingabeMode->currentWidget() == fTabModeTimer)
        return;
    fTabControlEingabeMode->setCurrentWidget(fTabModeTimer);
    ShowMessageToast(TranslateText(QStringLiteral("Timer ist noch aktiv!")));
}

// --- check-in of several models, check-out, notes ---

void TOverviewPage::btPilotAbmeldenClick() {
    // Without a selected pilot the button does nothing. The flag chooses model entries here and
    // flight-director entries in imgFlugleiterEndeClick.
    if (const TPilot* pilot = Host().Selection().Pilot())
        EintraegeAbmelden(pilot->SteuererID(), false, pilot->GetBezeichnung());
}

void TOverviewPage::imgFlugleiterEndeClick() {
    if (const TPilot* pilot = Host().Selection().Pilot())
        EintraegeAbmelden(pilot->SteuererID(), true, pilot->GetBezeichnung());
}

// Only rows of the list as it stands (its period and filters) are ended;
// a line of another day stays open unless the period lists it.
void TOverviewPage::EintraegeAbmelden(int aSteuererID, bool ModeFlugleiter, QString pilotName) {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo)
        return;
    // The timer is stopped and the last start file deleted before the question. Declining still
    // leaves both done.
    fTabModeTimer->Timer1()->stop();
    Host().DeleteLastStartFile();
    // A caller without a name gets the pilot's display name looked up by id.
    if (pilotName.isEmpty())
        if (const TPilot* pilot = vantrelo->GetPilotById(aSteuererID))
            pilotName = pilot->GetBezeichnung();
    const QString question =
        TranslateText(ModeFlugleiter ? QStringLiteral("Soll die Flugleitertätigkeit des Piloten beendet werden?")
                                     : QStringLiteral("Sollen alle Modelleinträge des Piloten abgemeldet werden?")) +
        QStringLiteral("\" %1\"").arg(pilotName);
    if (!Prompter()->question(question, true, TDialogKind::Warning))
        return;
    QList<int> ids;
    // Also the lines the list has not shown yet.
    fModel->FetchAll();
    for (int i = 0; i < fModel->rowCount(); ++i) {
        const TOverviewRow& row = fModel->Row(i);
        // Only this pilot's lines of the matching kind are taken: flight-director lines when
        // ModeFlugleiter is set, model lines otherwise.
        if (!row.isHeader && row.steuererId == aSteuererID && row.istFlugleiter == ModeFlugleiter)
            ids << row.id;
    }
    int count = 0;
    for (const int id : std::as_const(ids)) {
        TVantreloEintragPtr eintrag = vantrelo->GetEintrag(id);
        // Entries that are gone or already ended are skipped and not counted.
        if (!eintrag || !eintrag->IstOffen())
            continue;
        const TDateTime before = eintrag->Ende;
        eintrag->SetEnde();
        QString error;
        if (vantrelo->SaveEintrag(*eintrag, false, &error)) {
            ++count;
        } else {
            // On a failed save the old end is put back, so the entry in memory matches the stored
            // one. The other entries are still tried.
            eintrag->Ende = before;
            ShowMessageToast(SaveErrorText(error));
        }
    }
    fTabModeTimer->SetEntryRunning(false);
    fTabModeTimer->SetTimerButtons(TTimerButton::btTimeStart);
    // The host reads the list again so the ended lines show their end time.
    Host().RefreshListDataset();
    if (fModel->rowCount() > 0)
        fLvVantrelo->scrollToTop();
    // The count is shown even when it is 0.
    ShowMessageToast(QStringLiteral("%1 ").arg(count) +
                     TranslateText(QStringLiteral("Einträge wurden als beendet eingetragen.")));
    // An upload is requested only when something was ended and the host's automatic-upload rule
    // applies.
    if (count > 0 && Host().AutoFtpUploadApplies(-1))
        emit FtpUploadRequested();
}

void TOverviewPage::ShowMultiModellauswahl() {
    TSubAuswahlManager* manager = Host().AuswahlManager();
    if (!manager)
        return;
    // The picker's own list is closed so the multi-model list replaces it.
    fCbModell->hidePopup();
    const QWidget* strip = Host().AuswahlExpander();
    const int y = strip->mapTo(window(), QPoint(0, strip->height())).y();
    manager->SetSender(fCbModell, y, TranslateText(QStringLiteral("Multi-Modellauswahl")));
}

// Every chosen model that still exists gets its own entry, stored at once;
// without a pilot or a site the one warning is enough.
void TOverviewPage::CreateMultiModellEintraege(const QList<int>& ModellIdArr) {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo)
        return;
    TVantreloEintragPtr last;
    for (const int id : ModellIdArr) {
        // A chosen model that no longer exists is skipped.
        const TFlugmodell* modell = vantrelo->ListFlugmodelle().GetById(id);
        if (!modell)
            continue;
        TVantreloEintragPtr eintrag = Host().CreateNewEintrag(false);
        // No new entry means the host could not make one, so the remaining models are not tried
        // either.
        if (!eintrag)
            break;
        eintrag->TakeModellDaten(*modell);
        eintrag->ModellID = modell->ID();
        eintrag->Notizen = RegistrierNotiz(*modell);
        QString error;
        if (vantrelo->SaveEintrag(*eintrag, false, &error)) {
            // An entry joins the in-memory list only after its save succeeded.
            vantrelo->AddEintrag(eintrag);
            last = eintrag;
        } else {
            ShowMessageToast(SaveErrorText(error));
        }
    }
    // The last entry saved becomes the current one. The list is read again once, after all saves.
    if (last)
        emit CurrentEintragChanged(last);
    Host().RefreshListDataset();
}

void TOverviewPage::NewEditNotiz(int index) {
    TVantrelo* vantrelo = Vantrelo();
    const int id = GetListItemId(index);
    // A header row, an index off the list or no data layer leaves without a prompt.
    TVantreloEintragPtr eintrag = vantrelo && id >= 0 ? vantrelo->GetEintrag(id) : nullptr;
    if (!eintrag)
        return;
    // The entry becomes current before the prompt opens.
    emit CurrentEintragChanged(eintrag);
    QString text = eintrag->Notizen;
    // The prompt edits a copy. Cancelling changes nothing, and a failed save puts the old note
    // back.
    if (Prompter()->inputText(QStringLiteral("Notiz eingeben"), QStringLiteral("Text:"), text)) {
        const QString before = eintrag->Notizen;
        eintrag->Notizen = text;
        if (QString error; !vantrelo->SaveEintrag(*eintrag, false, &error)) {
            eintrag->Notizen = before;
            ShowMessageToast(SaveErrorText(error));
        }
    }
    // The keyboard position is restored whether or not the note was saved.
    Host().RestoreKeyboardPosition();
}

// Only the entry page's entry changes: a running timed entry stays as it is.
void TOverviewPage::mnuEintragEditierenClick() {
    const int id = SelectedEintragId();
    // A header row or no current line gives -1 and only a toast.
    if (id < 0) {
        ShowMessageToast(TranslateText(QStringLiteral("keinen Eintrag gefunden")));
        return;
    }
    emit EintragRequested(id, false);
}

// --- the list's gestures ---

void TOverviewPage::lvVantreloMouseDown(const QPoint& pos) {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo)
        return;
    // The FTP download action needs a database connection and FTP data for the selected site.
    const bool ftpVisible = vantrelo->HasDBConnection() && vantrelo->HatFTPDaten(Host().Selection().OrtId());
    fMnuFtpDownload->setVisible(ftpVisible);
    const int index = ListItemIndexAt(pos);
    // On a line, the note and edit actions show and that line becomes current.
    if (GetListItemId(index) >= 0) {
        fMnuNotizErfassen->setVisible(true);
        fMnuEintragEditieren->setVisible(true);
        fLvVantrelo->setCurrentIndex(fModel->index(index));
    } else if (ftpVisible) {
        fMnuNotizErfassen->setVisible(false);
        fMnuEintragEditieren->setVisible(false);
        fLvVantrelo->clearSelection();
        fLvVantrelo->setCurrentIndex(QModelIndex());
    } else {
        return;
    }
    fMousePopUp->popup(fLvVantrelo->mapToGlobal(pos));
}

bool TOverviewPage::IsPullRefreshing() const {
    // The visible indicator doubles as the flag that a pull refresh is running.
    return fRefreshIndicator->isVisible();
}

void TOverviewPage::StopPullRefresh() {
    fRefreshIndicator->hide();
}

void TOverviewPage::PlaceRefreshIndicator() {
    // Example: a list 400 pixels wide puts the 8-pixel bar at x 100, 200 pixels wide, 4 pixels
    // from the top.
    fRefreshIndicator->setGeometry(fLvVantrelo->width() / 4, 4, fLvVantrelo->width() / 2, 8);
}

void TOverviewPage::resizeEvent(QResizeEvent* event) {
    TPage::resizeEvent(event);
    PlaceRefreshIndicator();
    // The delegate sizes the texts by the list's width; rows are laid out anew.
    fLvVantrelo->doItemsLayout();
}

bool TOverviewPage::eventFilter(QObject* watched, QEvent* event) {
    // Mouse events come from the viewport, keys from the list and gestures from the model picker.
    // Anything these do not consume goes on to the base page.
    if (watched == fLvVantrelo->viewport() && ListMouseEvent(event))
        return true;
    if (watched == fLvVantrelo && ListKeyEvent(event))
        return true;
    if (watched == fCbModell && ModellComboEvent(event))
        return true;
    return TPage::eventFilter(watched, event);
}

bool TOverviewPage::ModellComboEvent(QEvent* event) {
    if (event->type() != QEvent::Gesture)
        return false;
    auto* gestures = static_cast<QGestureEvent*>(event);
    QGesture* hold = gestures->gesture(Qt::TapAndHoldGesture);
    if (!hold)
        return false;
    // Every state of the hold gesture is accepted and consumed. Only its finish opens the
    // multi-model list.
    gestures->accept(hold);
    if (hold->state() == Qt::GestureFinished)
        ShowMultiModellauswahl();
    return true;
}

void TOverviewPage::PullRefresh() {
    // The indicator is raised above the list's rows and runs until StopPullRefresh is called.
    // Whoever handles the signal must call it.
    fRefreshIndicator->show();
    fRefreshIndicator->raise();
    PlaceRefreshIndicator();
    emit lvVantreloPullRefresh();
    // Nobody to do the work yet: the indicator must not run forever.
    if (!isSignalConnected(QMetaMethod::fromSignal(&TOverviewPage::lvVantreloPullRefresh)))
        StopPullRefresh();
}

// Enter on a line opens it as a long tap does, the context-menu key (or
// Shift+F10) opens the list's menu at the current line as the right
// button does, F5 reads the server's new entries as a pull does.
bool TOverviewPage::ListKeyEvent(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is masked out, so the keypad's Enter counts as plain Enter.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const QModelIndex current = fLvVantrelo->currentIndex();
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        // Enter on a header row or with no current line is consumed without a signal.
        if (current.isValid() && (fModel->flags(current) & Qt::ItemIsSelectable))
            emit lvVantreloLongTap();
        return true;
    }
    if ((key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        // visualRect is in viewport coordinates. Its centre is mapped to the list's coordinates,
        // which lvVantreloMouseDown expects.
        const QRect line = fLvVantrelo->visualRect(current);
        // Without a current line, a point beside every line.
        lvVantreloMouseDown(line.isValid() ? fLvVantrelo->viewport()->mapTo(fLvVantrelo, line.center())
                                           : QPoint(-1, -1));
        return true;
    }
    if (key->key() == Qt::Key_F5 && modifiers == Qt::NoModifier) {
        // F5 while a refresh runs is consumed and does nothing.
        if (!IsPullRefreshing())
            PullRefresh();
        return true;
    }
    return false;
}

void TOverviewPage::LongTapFired() {
    // A release, a double click or a long tap already handled clears fPressed, so a late timeout
    // does nothing.
    if (!fPressed)
        return;
    // Clearing the press makes the following release return true, so the view does not also act on
    // it.
    fPressed = false;
    fPulling = false;
    // fPressPos is in viewport coordinates, as indexAt expects. A press on a header row gives no
    // long tap.
    const QModelIndex index = fLvVantrelo->indexAt(fPressPos);
    if (!index.isValid() || !(fModel->flags(index) & Qt::ItemIsSelectable))
        return;
    fLvVantrelo->setCurrentIndex(index);
    emit lvVantreloLongTap();
}

// The list's gestures from mouse (and synthesized touch) events: press and
// hold, double tap, right button, and a downward pull at the top.
bool TOverviewPage::ListMouseEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The right button opens the list's menu and is consumed, so the view does not select
            // by itself.
            if (mouse->button() == Qt::RightButton) {
                lvVantreloMouseDown(fLvVantrelo->viewport()->mapTo(fLvVantrelo, mouse->position().toPoint()));
                return true;
            }
            if (mouse->button() != Qt::LeftButton)
                return false;
            fPressPos = mouse->position().toPoint();
            fPressed = true;
            // A pull is armed only when the list is scrolled to its top and no refresh is running.
            // The press goes on to the view so the line still gets selected.
            fPulling = fLvVantrelo->verticalScrollBar()->value() == 0 && !IsPullRefreshing();
            fLongTapTimer->start();
            return false;
        }
        case QEvent::MouseMove: {
            if (!fPressed)
                return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint delta = mouse->position().toPoint() - fPressPos;
            // Movement past the drag distance cancels the long tap.
            if (delta.manhattanLength() > QApplication::startDragDistance())
                fLongTapTimer->stop();
            // A pull drags the list, not a selection.
            return fPulling && delta.y() > 0;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            fLongTapTimer->stop();
            const bool wasPressed = fPressed;
            fPressed = false;
            // Only a release at least kPullDistance below the press starts the refresh. A shorter
            // pull ends as a plain release.
            if (wasPressed && fPulling && mouse->position().toPoint().y() - fPressPos.y() >= kPullDistance) {
                fPulling = false;
                PullRefresh();
                return true;
            }
            fPulling = false;
            return !wasPressed;  // the release after a long tap was already handled
        }
        case QEvent::MouseButtonDblClick: {
            // A double tap cancels any long tap pending from its presses.
            fLongTapTimer->stop();
            fPressed = false;
            emit lvVantreloDoubleTap();
            return true;
        }
        default:
            return false;
    }
}
