/*
 * Builds the overview page from four parts stacked in its layout (selection strip, list, period
 * strip and the check-in actions' input-mode tabs) and wires them together. ConnectParts forwards
 * most of the parts' signals as the page's own. A change of the selection's period or filter, or
 * of the strip's filtered choice, reads the list again through RefreshEintragListeZeitraum, which
 * then updates the period strip's today button. A watcher on the application's focus changes
 * records the last control inside the page, so FocusTarget can return to it.
 */
#include "ui/overview/OverviewPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMetaMethod>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/overview/AuswahlStrip.h"
#include "ui/overview/CheckInActions.h"
#include "ui/overview/OverviewList.h"
#include "ui/overview/PeriodStrip.h"
#include "ui/widgets/Expander.h"
#include "ui/widgets/FilterPicker.h"
#include "ui/widgets/SubAuswahlManager.h"
#include "ui/window/Selection.h"

TOverviewPage::TOverviewPage(IPageHost& host) : TPage(QStringLiteral("tabUebersicht"), host) {
    PageLayout()->setContentsMargins(4, 4, 4, 4);
    fAuswahlStrip = new TAuswahlStrip(host, this);
    PageLayout()->addWidget(fAuswahlStrip);
    fLvVantrelo = new TOverviewList(host, this);
    PageLayout()->addWidget(fLvVantrelo, 1);
    fPeriodStrip = new TPeriodStrip(host, this);
    PageLayout()->addWidget(fPeriodStrip);
    fCheckIn = new TCheckInActions(host, this, fLvVantrelo);
    PageLayout()->addWidget(fCheckIn->tabControlEingabeMode());
    ConnectParts();
    AttachAuswahlStrip(host.AuswahlExpander());
    // The watcher sees every focus change in the application, so only widgets inside this page are
    // kept; being a QPointer, fLastFocus becomes null by itself when that widget is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now))
            fLastFocus = now;
    });
}

// Where the member left the page, but never a check-in or check-out
// button of the input modes that the next Space would press; else the list.
QWidget* TOverviewPage::FocusTarget() const {
    // A check-in or check-out button in the mode tabs is passed over even when visible and
    // enabled, and so is a hidden or disabled control; each of these cases falls back to the list.
    if (fLastFocus && !fCheckIn->tabControlEingabeMode()->isAncestorOf(fLastFocus) && fLastFocus->isVisible() &&
        fLastFocus->isEnabled())
        return fLastFocus;
    return fLvVantrelo;
}

void TOverviewPage::AttachAuswahlStrip(TExpander* expander) {
    // Nothing happens without an expander, and a repeated call finds the strip already in the
    // expander's content and leaves it there.
    if (!expander || fAuswahlStrip->parentWidget() == expander->Content())
        return;
    // Taken out of the page layout first, so that layout keeps no item for a widget that now lives
    // elsewhere.
    PageLayout()->removeWidget(fAuswahlStrip);
    expander->ContentLayout()->addWidget(fAuswahlStrip);
    // Shown explicitly, because a widget moved to a new parent stays hidden until shown.
    fAuswahlStrip->show();
}

// The parts follow the selection in their own handlers first; the list is
// read after them.
void TOverviewPage::ConnectParts() {
    connect(fLvVantrelo, &TOverviewList::LongTap, this, &TOverviewPage::lvVantreloLongTap);
    connect(fLvVantrelo, &TOverviewList::DoubleTap, this, &TOverviewPage::lvVantreloDoubleTap);
    connect(fLvVantrelo, &TOverviewList::PullRefresh, this, &TOverviewPage::PullRefresh);
    connect(fLvVantrelo, &TOverviewList::NotizRequested, fCheckIn, &TCheckInActions::NewEditNotiz);
    connect(fLvVantrelo->mnuEintragEditieren(), &QAction::triggered, this, &TOverviewPage::mnuEintragEditierenClick);
    connect(fLvVantrelo->mnuFtpDownload(), &QAction::triggered, this, &TOverviewPage::FtpDownloadRequested);
    connect(fPeriodStrip, &TPeriodStrip::ExportRequested, this, &TOverviewPage::ExportRequested);
    connect(fPeriodStrip, &TPeriodStrip::AmPlatzRequested, this, &TOverviewPage::AmPlatzRequested);
    connect(fCheckIn, &TCheckInActions::EintragRequested, this, &TOverviewPage::EintragRequested);
    connect(fCheckIn, &TCheckInActions::CurrentEintragChanged, this, &TOverviewPage::CurrentEintragChanged);
    connect(fCheckIn, &TCheckInActions::FtpUploadRequested, this, &TOverviewPage::FtpUploadRequested);
    connect(fAuswahlStrip, &TAuswahlStrip::FilteredChoiceChanged, this, &TOverviewPage::RefreshEintragListeZeitraum);
    // All three sources lead to the same refresh, which reads the period from the selection at
    // that moment rather than from the signal.
    TSelection& selection = Host().Selection();
    connect(&selection, &TSelection::ZeitraumChanged, this, &TOverviewPage::RefreshEintragListeZeitraum);
    connect(&selection, &TSelection::FilterChanged, this, &TOverviewPage::RefreshEintragListeZeitraum);
}

void TOverviewPage::PageEntered() {
    // Back from another page a running timed entry is in view again.
    fCheckIn->ShowRunningTimer();
}

void TOverviewPage::RefreshLanguageDependentTexts() {
    fAuswahlStrip->RefreshLanguageDependentTexts();
    // The models are only marked to be built again, not rebuilt here; nothing is marked when the
    // host has no manager.
    if (TSubAuswahlManager* manager = Host().AuswahlManager())
        manager->setMustReinitModelle(true);
}

bool TOverviewPage::AuswahlItemClick(QWidget* Sender, QListWidgetItem* Item) {
    // False tells the caller the click did not belong to this page's filter list.
    if (Sender != fAuswahlStrip->AuswahlFilterArt())
        return false;
    fAuswahlStrip->FilterItemClick(Item);
    return true;
}

bool TOverviewPage::AfterModellauswahl(QWidget* Sender, const QList<int>& ModellIdArr) {
    // Only the model picker of this page's strip creates entries, one for each chosen model id.
    if (Sender != fAuswahlStrip->cbModell())
        return false;
    fCheckIn->CreateMultiModellEintraege(ModellIdArr);
    return true;
}

void TOverviewPage::RefreshEintragListeZeitraum() {
    const TSelection& selection = Host().Selection();
    RefreshEintragListe(selection.VonDatum(), selection.BisDatum());
}

void TOverviewPage::RefreshEintragListe(TDateTime von, TDateTime bis) {
    // The today button is updated only when the list reports success; a failed read leaves it as
    // it was.
    if (fLvVantrelo->RefreshEintragListe(von, bis))
        fPeriodStrip->ShowHeute(von, bis);
}

const TFilterRec& TOverviewPage::Filter() const {
    return Host().Selection().Filter();
}

void TOverviewPage::EintraegeAbmelden(int aSteuererID, bool ModeFlugleiter, QString pilotName) {
    fCheckIn->EintraegeAbmelden(aSteuererID, ModeFlugleiter, std::move(pilotName));
}

void TOverviewPage::mnuEintragEditierenClick() {
    fCheckIn->mnuEintragEditierenClick();
}

void TOverviewPage::SetTimerModeVisible(bool visible) {
    fCheckIn->SetTimerModeVisible(visible);
}

void TOverviewPage::StopPullRefresh() {
    fLvVantrelo->StopPullRefresh();
}

void TOverviewPage::PullRefresh() {
    emit lvVantreloPullRefresh();
    // Nobody to do the work yet: the indicator must not run forever.
    if (!isSignalConnected(QMetaMethod::fromSignal(&TOverviewPage::lvVantreloPullRefresh)))
        StopPullRefresh();
}
