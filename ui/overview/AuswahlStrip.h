#pragma once
// The selection strip's pickers (LayoutAuswahl): site, pilot, model and the
// entry filter. The overview makes them; the window shows them in its
// expander above the pages. They show the host's selection (TSelection)
// and set it: a picker's change sets the selection and stores the last
// site, pilot or model used; the filter pick list sets the list filter.
// A long tap (or Enter, or the picker's menu) on the model picker opens
// the choice of several models, which the overview's check-in takes.

#include <QWidget>

#include "core/VantreloConst.h"

class IPageHost;
class QAction;
class QComboBox;
class QLabel;
class QListWidgetItem;
class QMenu;
class TExpander;
class TFilterPicker;

class TAuswahlStrip : public QWidget {
    Q_OBJECT
public:
    TAuswahlStrip(IPageHost& host, QWidget* parent);

    QComboBox* cbGelaende() const { return fCbGelaende; }
    QComboBox* cbPilot() const { return fCbPilot; }
    QComboBox* cbModell() const { return fCbModell; }
    QLabel* lbBezPilot() const { return fLbBezPilot; }
    TFilterPicker* AuswahlFilterArt() const { return fAuswahlFilterArt; }
    QMenu* ModellPopUp() const { return fModellPopUp; }
    QAction* mnuMultiModellauswahl() const { return fMnuMultiModellauswahl; }

    // One picker refilled on the object with that id (below 0: the last
    // used one), and the selection set to what it then shows.
    void FillCombo(TStammArt art, int aIndexId);
    // The selection of that kind's picker one item up (step -1) or down
    // (1), not beyond the first or last item.
    void StepAuswahl(TStammArt art, int step);
    // The filter-kind pick list, just below the strip, its marks showing
    // the selection's filter.
    void AuswahlFilterArtClick();
    // A tap on an item of the filter-kind pick list (with its new check state).
    void FilterItemClick(QListWidgetItem* Item);
    // The model pick list of cbModell for a check-in of several models.
    void ShowMultiModellauswahl();
    void cbGelaendeChange();
    void cbPilotChange();
    void cbModellChange();
    // The temporary model's name in the language applied.
    void RefreshLanguageDependentTexts();

signals:
    // A site or pilot was picked while the list filters by it.
    void FilteredChoiceChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls follow the selection.
    void ShowSelectedItem(TStammArt art);
    void ShowFilter();
    QComboBox* ComboOf(TStammArt art) const;
    // Where a pick list opened from the strip begins: just below the
    // window's expander that shows the strip.
    int PickListTop() const;
    bool ModellComboEvent(QEvent* event);

    IPageHost& fHost;
    QComboBox* fCbGelaende = nullptr;
    QComboBox* fCbPilot = nullptr;
    QComboBox* fCbModell = nullptr;
    QLabel* fLbBezPilot = nullptr;
    TFilterPicker* fAuswahlFilterArt = nullptr;
    QMenu* fModellPopUp = nullptr;
    QAction* fMnuMultiModellauswahl = nullptr;
};
