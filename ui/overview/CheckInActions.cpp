/*
 * Builds the overview's input-mode tabs and carries out the check-in and check-out work they
 * start. The constructor creates the pilot/model and flight-director tabs, takes the timer tab
 * from the host and wires the buttons. The check-in buttons only emit EintragRequested with ID -1,
 * so the entry page does the check-in. The check-out buttons end the pilot's open lines here
 * through EintraegeAbmelden. Every store goes through the host's TVantrelo entries: a failed save
 * puts the changed field back in memory and shows the save error as a toast, and the host's list
 * is refreshed after the work.
 */
#include "ui/overview/CheckInActions.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/EntryStore.h"
#include "core/MasterData.h"
#include "core/Prompter.h"
#include "core/SaveErrorText.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"
#include "ui/overview/EingabeModeTabs.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/OverviewListModel.h"
#include "ui/overview/TimerTab.h"
#include "ui/widgets/PageControls.h"
#include "ui/window/AlreadyOpen.h"
#include "ui/window/CheckInQuestion.h"
#include "ui/window/PageHost.h"
#include "ui/window/Selection.h"

namespace {
// NamedButton gives the button its object name and caption; the hint becomes its tooltip.
QPushButton* checkInButton(const QString& name, const QString& text, const QString& hint, QWidget* parent) {
    QPushButton* button = NamedButton(name, text, parent);
    button->setToolTip(hint);
    return button;
}

// The flight director's two images: a green start and a red end mark.
QIcon flugleiterIcon(const QColor& color, bool start) {
    // Draws on a transparent 64x64 pixmap: a filled circle with a 2-pixel margin, then a white
    // right-pointing triangle for start or a white square for end. flugleiterImage shows it at
    // 40x40.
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

// An auto-raised tool button showing only the drawn image, with an object name so it can be found
// by name.
QToolButton* flugleiterImage(const QString& name, const QColor& color, bool start, QWidget* parent) {
    auto* image = new QToolButton(parent);
    image->setObjectName(name);
    image->setAutoRaise(true);
    image->setIcon(flugleiterIcon(color, start));
    image->setIconSize(QSize(40, 40));
    return image;
}
}  // namespace

// The QObject parent is page, so the actions are destroyed with the page. CreateTabs must run
// before the connects, because the buttons and the tab control it makes are the senders. Both
// check-in buttons emit ID -1, and only the start image sets istFlugleiter.
TCheckInActions::TCheckInActions(IPageHost& host, QWidget* page, TOverviewList* list)
    : QObject(page), fHost(host), fList(list) {
    CreateTabs(page);
    connect(fBtAnmelden, &QPushButton::clicked, this, [this] { emit EintragRequested(-1, false); });
    connect(fImgFlugleiterStart, &QToolButton::clicked, this, [this] { emit EintragRequested(-1, true); });
    connect(fBtPilotAbmelden, &QPushButton::clicked, this, &TCheckInActions::btPilotAbmeldenClick);
    connect(fImgFlugleiterEnde, &QToolButton::clicked, this, &TCheckInActions::imgFlugleiterEndeClick);
    connect(fTabControlEingabeMode, &QTabWidget::currentChanged, this, &TCheckInActions::tabControlEingabeModeChange);
}

void TCheckInActions::CreateTabs(QWidget* page) {
    fTabControlEingabeMode = new TEingabeModeTabs(page);
    fTabControlEingabeMode->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    // Made without a parent; addTab below reparents it into the tab control, as it does the
    // flight-director tab.
    fTabModeModell = new QWidget;
    fTabModeModell->setObjectName(QStringLiteral("tabModeModell"));
    auto* modellLayout = new QVBoxLayout(fTabModeModell);
    modellLayout->setContentsMargins(0, 0, 0, 0);
    auto* anAbmeldungen = new QWidget(fTabModeModell);
    anAbmeldungen->setObjectName(QStringLiteral("LayoutAnAbmeldungen"));
    modellLayout->addWidget(anAbmeldungen);
    auto* buttons = new QHBoxLayout(anAbmeldungen);
    fBtAnmelden = checkInButton(QStringLiteral("btAnmelden"), QStringLiteral("Anmelden"),
                                QStringLiteral("Start eines Eintrages"), anAbmeldungen);
    fBtPilotAbmelden = checkInButton(QStringLiteral("btPilotAbmelden"), QStringLiteral("Abmelden"),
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
    fImgFlugleiterStart =
        flugleiterImage(QStringLiteral("imgFlugleiterStart"), QColor(0xFF2E8B57), true, flugleiterControls);
    SetAccessibleCaption(fImgFlugleiterStart, QStringLiteral("Flugleiter anmelden"));
    fImgFlugleiterEnde =
        flugleiterImage(QStringLiteral("imgFlugleiterEnde"), QColor(0xFFCD2626), false, flugleiterControls);
    SetAccessibleCaption(fImgFlugleiterEnde, QStringLiteral("Flugleiter abmelden"));
    images->addStretch();
    images->addWidget(fImgFlugleiterStart);
    images->addStretch();
    images->addWidget(fImgFlugleiterEnde);
    images->addStretch();

    // The timer tab belongs to the host; it becomes the third tab and is handed the tab control
    // through SetTabControl.
    fTabModeTimer = fHost.tabModeTimer();

    fTabControlEingabeMode->addTab(fTabModeModell, QStringLiteral("Pilot/Modell"));
    fTabControlEingabeMode->addTab(fTabModeFlugleiter, QStringLiteral("Flugleiter"));
    fTabControlEingabeMode->addTab(fTabModeTimer, QStringLiteral("Timer"));
    // The pilot/model tab is shown first, whatever tab was added last.
    fTabControlEingabeMode->setCurrentWidget(fTabModeModell);
    fTabModeTimer->SetTabControl(fTabControlEingabeMode);
}

void TCheckInActions::ShowRunningTimer() {
    // Only a running timer switches the view; otherwise the current tab stays.
    if (fTabModeTimer->IsTimerRunning())
        fTabControlEingabeMode->setCurrentWidget(fTabModeTimer);
}

void TCheckInActions::SetTimerModeVisible(bool visible) {
    fTabModeTimer->SetTabVisible(visible);
    // Showing or hiding, the pilot/model tab becomes current, so a hidden timer tab is never left
    // as the current one.
    fTabControlEingabeMode->setCurrentWidget(fTabModeModell);
}

// The tab control itself takes the height of the tab shown (TEingabeModeTabs).
void TCheckInActions::tabControlEingabeModeChange() {
    // Trace: the timer runs and the user picks "Flugleiter". The guard passes, the timer tab is
    // set current and the toast shows. That switch fires currentChanged again, and this second
    // call returns here because the timer tab is now current.
    if (!fTabModeTimer->IsTimerRunning() || fTabControlEingabeMode->currentWidget() == fTabModeTimer)
        return;
    fTabControlEingabeMode->setCurrentWidget(fTabModeTimer);
    ShowMessageToast(TranslateText(QStringLiteral("Timer ist noch aktiv!")));
}

void TCheckInActions::btPilotAbmeldenClick() {
    // Without a selected pilot the button does nothing.
    if (const TPilot* pilot = fHost.Selection().Pilot())
        EintraegeAbmelden(pilot->SteuererID(), false, pilot->GetBezeichnung());
}

void TCheckInActions::imgFlugleiterEndeClick() {
    if (const TPilot* pilot = fHost.Selection().Pilot())
        EintraegeAbmelden(pilot->SteuererID(), true, pilot->GetBezeichnung());
}

// Only rows of the list as it stands (its period and filters) are ended;
// a line of another day stays open unless the period lists it.
void TCheckInActions::EintraegeAbmelden(int aSteuererID, bool ModeFlugleiter, QString pilotName) {
    // Without a store nothing happens, not even the timer stop below.
    TVantrelo* vantrelo = fHost.Vantrelo();
    if (!vantrelo)
        return;
    // The timer stops and the recovery file is deleted before the question is asked, so this also
    // happens when the answer is No.
    fTabModeTimer->Timer1()->stop();
    fHost.DeleteLastStartFile();
    // An unknown id leaves the name empty, and the question ends in empty quotes.
    if (pilotName.isEmpty())
        if (const TPilot* pilot = vantrelo->MasterData().GetPilotById(aSteuererID))
            pilotName = pilot->GetBezeichnung();
    const QString question =
        TranslateText(ModeFlugleiter ? QStringLiteral("Soll die Flugleitertätigkeit des Piloten beendet werden?")
                                     : QStringLiteral("Sollen alle Modelleinträge des Piloten abgemeldet werden?")) +
        QStringLiteral("\" %1\"").arg(pilotName);
    // No by default: a hurried Enter or a second tap must not end lines.
    if (!fHost.Prompter()->question(question, false, TDialogKind::Warning))
        return;
    // Also the lines the list does not hold.
    const QList<int> ids = fList->ListModel()->LineIdsOfPilot(aSteuererID, ModeFlugleiter);
    // Only successful saves are counted; skipped and failed lines are not.
    int count = 0;
    for (const int id : std::as_const(ids)) {
        // Each id is fetched again from the store. Ids that are gone or whose entry is no longer
        // open are skipped.
        TVantreloEintragPtr eintrag = vantrelo->Entries().GetEintrag(id);
        if (!eintrag || !eintrag->IstOffen())
            continue;
        // The old end is kept so a failed save can put the entry back into its open state in
        // memory.
        const TDateTime before = eintrag->Ende;
        eintrag->SetEnde();
        QString error;
        if (vantrelo->Entries().SaveEintrag(*eintrag, false, &error)) {
            ++count;
        } else {
            eintrag->Ende = before;
            ShowMessageToast(SaveErrorText(error));
        }
    }
    // The timer tab is reset to its start button even when no line was ended.
    fTabModeTimer->SetEntryRunning(false);
    fTabModeTimer->SetTimerButtons(TTimerButton::btTimeStart);
    fHost.RefreshListDataset();
    // Scrolls only when the refreshed list has rows.
    if (fList->ListModel()->rowCount() > 0)
        fList->scrollToTop();
    // The count is always reported, zero included: "3 " followed by the translated text.
    ShowMessageToast(QStringLiteral("%1 ").arg(count) +
                     TranslateText(QStringLiteral("Einträge wurden als beendet eingetragen.")));
    // The upload is requested only after at least one line was ended and AutoFtpUploadApplies(-1)
    // holds.
    if (count > 0 && fHost.AutoFtpUploadApplies(-1))
        emit FtpUploadRequested();
}

// Every chosen model that still exists gets its own entry, stored at once;
// without a pilot or a site the one warning is enough.
void TCheckInActions::CreateMultiModellEintraege(const QList<int>& ModellIdArr) {
    TVantrelo* vantrelo = fHost.Vantrelo();
    if (!vantrelo)
        return;
    TVantreloEintragPtr last;
    bool alreadyOpen = false;
    for (const int id : ModellIdArr) {
        // Ids of models no longer in the master data are skipped.
        const TFlugmodell* modell = vantrelo->MasterData().ListFlugmodelle().GetById(id);
        if (!modell)
            continue;
        TVantreloEintragPtr eintrag = fHost.CreateNewEintrag(false);
        // A null entry ends the loop for all remaining models, so its cause shows once and not
        // once per model.
        if (!eintrag)
            break;
        eintrag->TakeModellDaten(*modell);
        eintrag->ModellID = modell->ID();
        eintrag->Notizen = RegistrierNotiz(*modell);
        // Models that already have an open entry are skipped; their notice is shown once, after
        // the loop.
        if (IsAlreadyOpen(*vantrelo, *eintrag, false)) {
            alreadyOpen = true;
            continue;
        }
        // Each model is asked of by itself: the first one stored may
        // already hold the channel the next one wants.
        if (!MayCheckIn(*vantrelo, *eintrag))
            continue;
        QString error;
        // The entry joins the store's list only after its save succeeded, so a failed model leaves
        // nothing behind in memory.
        if (vantrelo->Entries().SaveEintrag(*eintrag, false, &error)) {
            vantrelo->Entries().AddEintrag(eintrag);
            // Only the last entry stored becomes the entry page's current entry.
            last = eintrag;
        } else {
            ShowMessageToast(SaveErrorText(error));
        }
    }
    if (alreadyOpen)
        ShowAlreadyOpenNotice();
    if (last)
        emit CurrentEintragChanged(last);
    // The list is refreshed even when nothing was stored.
    fHost.RefreshListDataset();
}

void TCheckInActions::NewEditNotiz(int index) {
    TVantrelo* vantrelo = fHost.Vantrelo();
    // A negative id, a missing store or a vanished entry ends the method here, without the
    // keyboard restore below.
    const int id = fList->GetListItemId(index);
    TVantreloEintragPtr eintrag = vantrelo && id >= 0 ? vantrelo->Entries().GetEintrag(id) : nullptr;
    if (!eintrag)
        return;
    // The entry becomes current before the dialog, whatever the answer.
    emit CurrentEintragChanged(eintrag);
    // The dialog starts with the stored notes; a cancel changes nothing.
    QString text = eintrag->Notizen;
    if (fHost.Prompter()->inputText(TranslateText(QStringLiteral("Notiz eingeben")),
                                    TranslateText(QStringLiteral("Text:")), text)) {
        const QString before = eintrag->Notizen;
        eintrag->Notizen = text;
        if (QString error; !vantrelo->Entries().SaveEintrag(*eintrag, false, &error)) {
            eintrag->Notizen = before;
            ShowMessageToast(SaveErrorText(error));
        }
    }
    // Runs after the dialog whether it was accepted, cancelled or its save failed.
    fHost.RestoreKeyboardPosition();
}

// Only the entry page's entry changes: a running timed entry stays as it is.
void TCheckInActions::mnuEintragEditierenClick() {
    // A negative id means no line is selected.
    const int id = fList->SelectedEintragId();
    if (id < 0) {
        ShowMessageToast(TranslateText(QStringLiteral("keinen Eintrag gefunden")));
        return;
    }
    // The selected line's own id is sent, not a check-in, so the entry page opens that entry.
    emit EintragRequested(id, false);
}
