#include "ui/widgets/WidgetPickers.h"

#include <QComboBox>
#include <QListWidget>

namespace {
// Signals stay blocked while the list is refilled, so change handlers see
// only the final selection (SetItemIndex reports it).
void beginUpdate(QWidget* widget, int& depth) {
    if (depth++ == 0) {
        widget->setUpdatesEnabled(false);
        widget->blockSignals(true);
    }
}

void endUpdate(QWidget* widget, int& depth) {
    if (depth > 0 && --depth == 0) {
        widget->blockSignals(false);
        widget->setUpdatesEnabled(true);
    }
}
}  // namespace

void TComboPicker::BeginUpdate() {
    beginUpdate(fCombo, fUpdateDepth);
}
void TComboPicker::EndUpdate() {
    endUpdate(fCombo, fUpdateDepth);
}

void TComboPicker::Clear() {
    // QComboBox reports an emptied list more than once; handlers hear it once.
    const bool hadSelection = fCombo->currentIndex() >= 0;
    const bool wasBlocked = fCombo->blockSignals(true);
    fCombo->clear();
    fCombo->blockSignals(wasBlocked);
    fRefilled = true;
    if (hadSelection && !wasBlocked)
        emit fCombo->currentIndexChanged(-1);
}

void TComboPicker::AddItem(const QString& text, int tag) {
    fCombo->addItem(text, tag);
}
int TComboPicker::Count() const {
    return fCombo->count();
}
int TComboPicker::ItemTag(int index) const {
    return fCombo->itemData(index).toInt();
}
int TComboPicker::ItemIndex() const {
    return fCombo->currentIndex();
}

// After a refill the new selection is always reported once, also when the
// silent refill already left the combo on that index (clearing reports -1).
void TComboPicker::SetItemIndex(int index) {
    // QComboBox would report "no selection" again after a clear.
    if (index < 0 && fCombo->currentIndex() < 0)
        return;
    const bool report = fRefilled && index >= 0 && fCombo->currentIndex() == index && fUpdateDepth == 0;
    if (index >= 0)
        fRefilled = false;
    fCombo->setCurrentIndex(index);
    if (report)
        emit fCombo->currentIndexChanged(index);
}

int TComboPicker::SelectedTag(const QComboBox* combo) {
    if (!combo || combo->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int tag = combo->currentData().toInt(&ok);
    return ok ? tag : -1;
}

void TListWidgetCheckListe::BeginUpdate() {
    beginUpdate(fList, fUpdateDepth);
}
void TListWidgetCheckListe::EndUpdate() {
    endUpdate(fList, fUpdateDepth);
}
void TListWidgetCheckListe::Clear() {
    fList->clear();
}

// The mark is shown but not toggled by the view itself: the list's owner
// toggles it on every tap of the row, so a tap on the mark does not count twice.
void TListWidgetCheckListe::AddCheckItem(const QString& text) {
    auto* item = new QListWidgetItem(text, fList);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
}

int TListWidgetCheckListe::Count() const {
    return fList->count();
}

bool TListWidgetCheckListe::IsChecked(int index) const {
    return fList->item(index)->checkState() == Qt::Checked;
}

void TListWidgetCheckListe::SetChecked(int index, bool checked) {
    fList->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
