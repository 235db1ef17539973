// The main window's overview: the list query, the period and filters, the
// selection strip and the list's gestures.

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>

#include "Expander.h"
#include "ExportPage.h"
#include "MenuList.h"
#include "OverviewListModel.h"
#include "OverviewPage.h"
#include "Prompter.h"
#include "SprachenLib.h"
#include "SubAuswahlManager.h"
#include "VantreloMain.h"
#include "VantreloObjects.h"
#include "WidgetPickers.h"

namespace {
// Row indices of the three checkable items in the entry-filter pick list; OnAuswahlItemClick maps
// the clicked item's row to one flag of fFilter, so the list must keep this order.
constexpr int kFilterOrt = 0;
constexpr int kFilterPilot = 1;
constexpr int kFilterAktivePiloten = 2;
}  // namespace

// Connections are unique, so a second call adds nothing.
void TVantreloMainDlg::InitOverview() {
    // Without an overview page nothing is wired, so calling this before the pages exist does
    // nothing.
    TOverviewPage* page = tabUebersicht;
    if (!page)
        return;
    page->AttachAuswahlStrip(ExpanderAuswahl);
    // The manager is made only on the first call; the QPointer turns null if it is deleted
    // elsewhere, and a later call then makes a new one.
    if (!fAuswahlManager) {
        fAuswahlManager = new TSubAuswahlManager(this);
        fAuswahlManager->setParent(this);
        // Every pick-list tap goes to OnAuswahlItemClick, which keeps only the taps whose sender
        // is the filter picker.
        fAuswahlManager->setOnItemClick(
            [this](QWidget* sender, QListWidgetItem* item) { OnAuswahlItemClick(sender, item); });
        // The multi-model check-in (OnAfterModellauswahl) is wired by the
        // check-in, which owns it.
        if (fVantrelo)
            fAuswahlManager->setBemerkungsTexte(&fVantrelo->BemerkungsTexte());
    }
    // Each connect below uses UniqueConnection so that repeated calls do not fire the handlers
    // twice.
    const auto unique = Qt::UniqueConnection;
    connect(page->btHeute(), &QToolButton::clicked, this, &TVantreloMainDlg::btHeuteClick, unique);
    connect(page->btExportAuswahl(), &QToolButton::clicked, this, &TVantreloMainDlg::btExportAuswahlClick, unique);
    connect(page->deVonDatum(), &QDateEdit::dateChanged, this, &TVantreloMainDlg::deVonDatumChange, unique);
    connect(page->deBisDatum(), &QDateEdit::dateChanged, this, &TVantreloMainDlg::deBisDatumChange, unique);
    connect(page->AuswahlFilterArt(), &TFilterPicker::clicked, this, &TVantreloMainDlg::AuswahlFilterArtClick, unique);
    connect(page->cbGelaende(), &QComboBox::currentIndexChanged, this, &TVantreloMainDlg::cbGelaendeChange, unique);
    connect(page->cbPilot(), &QComboBox::currentIndexChanged, this, &TVantreloMainDlg::cbPilotChange, unique);
    connect(page->cbModell(), &QComboBox::currentIndexChanged, this, &TVantreloMainDlg::cbModellChange, unique);
    connect(page, &TOverviewPage::lvVantreloLongTap, this, &TVantreloMainDlg::lvVantreloLongTap, unique);
    connect(page, &TOverviewPage::lvVantreloDoubleTap, this, &TVantreloMainDlg::lvVantreloDoubleTap, unique);
    connect(page, &TOverviewPage::lvVantreloRightMouseDown, this, &TVantreloMainDlg::lvVantreloMouseDown, unique);
    connect(page->mnuEintragEditieren(), &QAction::triggered, this, &TVantreloMainDlg::mnuEintragEditierenClick,
            unique);
    // Wired where their work lives: "Notiz erfassen" and the multi-model
    // choice by the check-in, "Einträge per FTP aktualisieren" and the
    // pull-to-refresh (lvVantreloPullRefresh) by the import page.
}

// Does nothing without a database connection, which leaves the list empty behind the no-database
// panel.
void TVantreloMainDlg::ShowOverviewStart() {
    if (!fVantrelo || !fVantrelo->HasDBConnection() || !tabUebersicht)
        return;
    // Setting both edits to today only reloads through deVonDatumChange while the overview is the
    // current page, so the list is loaded explicitly next.
    btHeuteClick();
    // The end is passed as 0; the today check in RefreshEintragListe counts 0 as today.
    RefreshEintragListe(EncodeDateTime(tabUebersicht->deVonDatum()->date()), 0);
    if (auto* guid = findChild<QLabel*>(QStringLiteral("lbGeraeteGuid")))
        guid->setText(TranslateText(QStringLiteral("Export ID:")) + QStringLiteral(" ") + fVantrelo->AppGuid());
}

TSubAuswahlManager* TVantreloMainDlg::AuswahlManager() const {
    return fAuswahlManager.data();
}

// The period as the calendar days currently in the two edits, turned into TDateTime values for the
// list query.
TDateTime TVantreloMainDlg::ZeitraumVonEdit() const {
    return EncodeDateTime(tabUebersicht->deVonDatum()->date());
}

TDateTime TVantreloMainDlg::ZeitraumBisEdit() const {
    return EncodeDateTime(tabUebersicht->deBisDatum()->date());
}

// Reloads the list for the period in the edits, keeping the current filter flags.
void TVantreloMainDlg::RefreshEintragListeZeitraum() {
    RefreshEintragListe(ZeitraumVonEdit(), ZeitraumBisEdit());
}

// A filter whose site or pilot is not selected adds no condition. Names go
// in as bound values, so apostrophes and pattern signs are plain text.
void TVantreloMainDlg::RefreshEintragListe(TDateTime von, TDateTime bis) {
    if (!fVantrelo || !fVantrelo->HasDBConnection() || !tabUebersicht)
        return;
    // Each filter flag only adds its condition when the strip actually has something selected.
    // With fFilter.Pilot set and no pilot, the pilot condition stays off.
    TOverviewListFilter filter;
    filter.von = von;
    filter.bis = bis;
    if (fFilter.Ort) {
        if (const TOrt* ort = GetSelectedOrt()) {
            filter.hasOrt = true;
            filter.ortsName = ort->OrtsName();
            filter.ortId = ort->ID();
        }
    }
    if (fFilter.Pilot) {
        if (const TPilot* pilot = GetSelectedPilot()) {
            filter.hasPilot = true;
            filter.pilotName = pilot->GetBezeichnung();
        }
    }
    filter.nurOffene = fFilter.AktivePiloten;

    QListView* list = tabUebersicht->lvVantrelo();
    TOverviewListModel* model = tabUebersicht->ListModel();
    // Painting is held back while the model reloads, so the list does not redraw its in-between
    // states.
    list->setUpdatesEnabled(false);
    // A failed query only shows a toast; the code below still runs on whatever the model holds.
    if (!model->Open(fVantrelo->DatabaseManager().Connection(), BuildOverviewStatement(filter)))
        ShowMessageToast(model->LastError());

    const QDate today = QDate::currentDate();
    // Today button example: von today and bis 0 hides it; von today and bis tomorrow shows it,
    // since the period is no longer just today.
    const bool zeigtHeute = DateOf(von) == today && (bis == 0 || DateOf(bis) == today);
    tabUebersicht->btHeute()->setVisible(!zeigtHeute);

    // The selection and current index are dropped because after the reload the old row may hold a
    // different entry or a header.
    list->clearSelection();
    list->setCurrentIndex(QModelIndex());
    if (model->rowCount() > 0)
        list->scrollToTop();
    list->setUpdatesEnabled(true);
    list->viewport()->update();
}

// Re-reads the open query, keeping the selected entry when it is still listed; a closed model is
// left alone.
void TVantreloMainDlg::RefreshListDataset() {
    if (!fVantrelo || !fVantrelo->HasDBConnection() || !tabUebersicht)
        return;
    TOverviewListModel* model = tabUebersicht->ListModel();
    if (!model->IsOpen())
        return;
    QListView* list = tabUebersicht->lvVantrelo();
    // With exactly one record the model is closed and reopened on its own statement instead of
    // refreshed, and the selection is not looked up again.
    if (model->RecordCount() == 1) {
        const TOverviewStatement statement = model->Statement();
        model->Close();
        model->Open(fVantrelo->DatabaseManager().Connection(), statement);
        return;
    }
    // An id is taken rather than a row, because rows can shift during the refresh. With no current
    // row or a header row the id is -1 and the search loop does not run.
    const int selectedId = GetListItemId(list->currentIndex().row());
    model->Refresh();
    for (int i = 0; selectedId >= 0 && i < model->rowCount(); ++i) {
        if (GetListItemId(i) == selectedId) {
            list->setCurrentIndex(model->index(i));
            break;
        }
    }
}

// Each picker is refilled with -1, meaning on the last used item.
void TVantreloMainDlg::FillAuswahlCombos() {
    if (!fVantrelo || !tabUebersicht)
        return;
    TComboPicker orte(tabUebersicht->cbGelaende());
    fVantrelo->FillComboOrte(orte, -1, false);
    if (auto* ftpOrte = findChild<QComboBox*>(QStringLiteral("cbFtpGelaende"))) {
        TComboPicker picker(ftpOrte);
        fVantrelo->FillComboOrte(picker, -1, true);
    }
    TComboPicker piloten(tabUebersicht->cbPilot());
    fVantrelo->FillComboPilot(piloten, -1);
    TComboPicker modelle(tabUebersicht->cbModell());
    fVantrelo->FillComboModell(modelle, -1);
    // The manager's model list is marked for rebuilding, so the multi-model choice picks up the
    // refilled models.
    if (fAuswahlManager)
        fAuswahlManager->setMustReinitModelle(true);
}

// Yields -1 when there is no overview page; otherwise it is the tag stored with the combo's
// current item.
int TVantreloMainDlg::GetSelectedOrtId() const {
    return tabUebersicht ? TComboPicker::SelectedTag(tabUebersicht->cbGelaende()) : -1;
}

// Nothing is returned when no item is selected; otherwise the site is looked up by the combo
// item's tag in the central object's site list.
TOrt* TVantreloMainDlg::GetSelectedOrt() const {
    if (!fVantrelo || !tabUebersicht || tabUebersicht->cbGelaende()->currentIndex() < 0)
        return nullptr;
    return fVantrelo->ListOrte().GetById(GetSelectedOrtId());
}

TPilot* TVantreloMainDlg::GetSelectedPilot() const {
    if (!fVantrelo || !tabUebersicht || tabUebersicht->cbPilot()->currentIndex() < 0)
        return nullptr;
    return fVantrelo->ListPiloten().GetById(TComboPicker::SelectedTag(tabUebersicht->cbPilot()));
}

TFlugmodell* TVantreloMainDlg::GetSelectedModell() const {
    if (!fVantrelo || !tabUebersicht || tabUebersicht->cbModell()->currentIndex() < 0)
        return nullptr;
    return fVantrelo->ListFlugmodelle().GetById(TComboPicker::SelectedTag(tabUebersicht->cbModell()));
}

// Returns nothing for a negative or too-large index. The pointer refers into the model, so it
// holds only until the next reload.
const TOverviewRow* TVantreloMainDlg::GetListItemByIndex(int index) const {
    if (!tabUebersicht)
        return nullptr;
    const TOverviewListModel* model = tabUebersicht->ListModel();
    if (index < 0 || index >= model->rowCount())
        return nullptr;
    return &model->Row(index);
}

// Header rows and invalid indices both give -1, so callers test id >= 0 to know that an entry was
// hit.
int TVantreloMainDlg::GetListItemId(int index) const {
    const TOverviewRow* row = GetListItemByIndex(index);
    return row && !row->isHeader ? row->id : -1;
}

// pos is in the list's own coordinates, while indexAt expects viewport coordinates, so the point
// is mapped first. Empty space gives -1.
int TVantreloMainDlg::ListItemIndexAt(const QPoint& pos) const {
    if (!tabUebersicht)
        return -1;
    QListView* list = tabUebersicht->lvVantrelo();
    const QModelIndex index = list->indexAt(list->viewport()->mapFrom(list, pos));
    return index.isValid() ? index.row() : -1;
}

// Sets only the dates; any reload follows from the edits' dateChanged connections.
void TVantreloMainDlg::btHeuteClick() {
    if (!tabUebersicht)
        return;
    const QDate today = QDate::currentDate();
    tabUebersicht->deVonDatum()->setDate(today);
    tabUebersicht->deBisDatum()->setDate(today);
}

// Both period edits act alike, and only on the overview: the entry page's
// filling must not move the period. The timer buttons follow the period
// through their own connection to the edits.
void TVantreloMainDlg::deVonDatumChange() {
    if (!tabUebersicht || !TabControl1 || TabControl1->currentWidget() != tabUebersicht)
        return;
    QDateEdit* bis = tabUebersicht->deBisDatum();
    const QDate von = tabUebersicht->deVonDatum()->date();
    // Example: von 10th and bis changed to the 8th gives bis set to the 10th. The blocker stops
    // this set from calling the handler again.
    if (bis->date() < von) {
        const QSignalBlocker blocker(bis);
        bis->setDate(von);
    }
    RefreshEintragListeZeitraum();
}

void TVantreloMainDlg::deBisDatumChange() {
    deVonDatumChange();
}

void TVantreloMainDlg::btExportAuswahlClick() {
    if (tabExport)
        ShowPage(tabExport);
}

// The pick list opens just below the selection strip.
void TVantreloMainDlg::AuswahlFilterArtClick() {
    if (!fAuswahlManager || !tabUebersicht)
        return;
    // The expander is preferred as the anchor; without it the page's own strip widget is used.
    QWidget* strip = ExpanderAuswahl ? static_cast<QWidget*>(ExpanderAuswahl) : tabUebersicht->AuswahlStrip();
    // y is the strip's bottom edge in window coordinates.
    const int y = strip->mapTo(this, QPoint(0, strip->height())).y();
    fAuswahlManager->SetSender(tabUebersicht->AuswahlFilterArt(), y, QStringLiteral("Eintragsfilter"));
}

// The remark-text branch (Sender AuswahlSonderTexte) belongs to the entry
// page's remark texts and joins here with them.
void TVantreloMainDlg::OnAuswahlItemClick(QWidget* Sender, QListWidgetItem* Item) {
    // Only taps from the filter picker are handled here.
    if (!tabUebersicht || !Item || Sender != tabUebersicht->AuswahlFilterArt())
        return;
    const bool checked = Item->checkState() == Qt::Checked;
    switch (Item->listWidget()->row(Item)) {
        case kFilterOrt:
            fFilter.Ort = checked;
            break;
        case kFilterPilot:
            fFilter.Pilot = checked;
            break;
        case kFilterAktivePiloten:
            fFilter.AktivePiloten = checked;
            break;
        default:
            break;
    }
    TFilterPicker* picker = tabUebersicht->AuswahlFilterArt();
    // The picker's colour and mark follow fFilter.hasFilter(), and the list reloads with the new
    // flags.
    picker->SetFillColor(
        QColor(fFilter.hasFilter() ? TFilterPicker::kColorMitFilter : TFilterPicker::kColorOhneFilter));
    picker->FilterMark()->setVisible(fFilter.hasFilter());
    RefreshEintragListeZeitraum();
}

// The choice is stored only once IsInit is set, so filling the combos during start-up does not
// overwrite the stored selection. The list reloads only when the site filter is on.
void TVantreloMainDlg::cbGelaendeChange() {
    const int index = tabUebersicht->cbGelaende()->currentIndex();
    if (fIsInit && index >= 0)
        fVantrelo->setAuswahlOrt(GetSelectedOrtId());
    if (fFilter.Ort)
        RefreshEintragListeZeitraum();
}

void TVantreloMainDlg::cbPilotChange() {
    QComboBox* combo = tabUebersicht->cbPilot();
    // Without a selection the label falls back to plain "Pilot:".
    if (combo->currentIndex() < 0) {
        tabUebersicht->lbBezPilot()->setText(TranslateText(QStringLiteral("Pilot:")));
        return;
    }
    const int pilotId = TComboPicker::SelectedTag(combo);
    if (fIsInit)
        fVantrelo->setAuswahlPilot(pilotId);
    // Example: pilot id 7 gives the label "Pilot (7):" in the current language.
    tabUebersicht->lbBezPilot()->setText(TranslateText(QStringLiteral("Pilot")) +
                                         QStringLiteral(" (%1):").arg(pilotId));
    if (fFilter.Pilot)
        RefreshEintragListeZeitraum();
}

// The entry page shows the new model's details through its own connection
// to the combo.
void TVantreloMainDlg::cbModellChange() {
    QComboBox* combo = tabUebersicht->cbModell();
    if (fIsInit && combo->currentIndex() >= 0)
        fVantrelo->setAuswahlModell(TComboPicker::SelectedTag(combo));
}

// A long tap goes through the menu's edit button when the menu has one, so it acts like a tap on
// that item; otherwise the entry is opened directly.
void TVantreloMainDlg::lvVantreloLongTap() {
    QPushButton* edit = lbMenu ? lbMenu->findChild<QPushButton*>(QStringLiteral("lbMenuEintragEdit")) : nullptr;
    if (edit)
        lbMenuItemClick(edit);
    else
        mnuEintragEditierenClick();
}

// A double tap opens the menu in its reduced form, placed first and then filled.
void TVantreloMainDlg::lvVantreloDoubleTap() {
    if (!lbMenu)
        return;
    lbMenu->show();
    PlaceMenu();
    UpdateMenuItems(true);
}

void TVantreloMainDlg::lvVantreloMouseDown(const QPoint& pos) {
    if (!tabUebersicht || !fVantrelo)
        return;
    TOverviewPage* page = tabUebersicht;
    QListView* list = page->lvVantrelo();
    // The FTP download item shows only with a database connection and server data for the strip's
    // site.
    const bool ftpVisible = fVantrelo->HasDBConnection() && fVantrelo->HatFTPDaten(GetSelectedOrtId());
    page->mnuFtpDownload()->setVisible(ftpVisible);
    const int index = ListItemIndexAt(pos);
    // On an entry row, the note and edit items show and the row becomes current so they act on it.
    if (GetListItemId(index) >= 0) {
        page->mnuNotizErfassen()->setVisible(true);
        page->mnuEintragEditieren()->setVisible(true);
        list->setCurrentIndex(page->ListModel()->index(index));
    } else if (ftpVisible) {
        page->mnuNotizErfassen()->setVisible(false);
        page->mnuEintragEditieren()->setVisible(false);
        list->clearSelection();
        list->setCurrentIndex(QModelIndex());
    } else {
        // With no entry hit and no FTP download there is nothing to offer, so no menu opens.
        return;
    }
    page->MousePopUp()->popup(list->mapToGlobal(pos));
}
