#pragma once
// The overview page (tabUebersicht): the first page of the main window.
// From top to bottom: the selection strip's controls (site, pilot, model,
// entry filter; the window shows them in its expander above the pages),
// the logbook list with its gestures, the period strip, and the input-mode
// tabs (check-in and check-out, flight director, timer). The page lists the
// entries of the period under the filters that are on and keeps what the
// strip has selected; check-in, check-out, uploads and exports take the
// site, pilot and model from here (through the window).

#include <QPoint>

#include "core/DateTimeLib.h"
#include "core/VantreloConst.h"
#include "ui/FilterRec.h"
#include "ui/Page.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QListView;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TExpander;
class TFilterPicker;
class TFlugmodell;
class TOrt;
class TOverviewListModel;
class TPilot;
class TTimerTab;
struct TOverviewRow;
enum class TTimerButton;

class TOverviewPage : public TPage {
    Q_OBJECT
public:
    explicit TOverviewPage(TVantreloMainDlg& main);

    void PageEntered() override;
    bool LocksKeyboardHandler() const override { return true; }

    // The selection strip's controls (LayoutAuswahl); AttachAuswahlStrip
    // moves them into the window's expander.
    QWidget* AuswahlStrip() const { return fAuswahlStrip; }
    void AttachAuswahlStrip(TExpander* expander);
    QComboBox* cbGelaende() const { return fCbGelaende; }
    QComboBox* cbPilot() const { return fCbPilot; }
    QComboBox* cbModell() const { return fCbModell; }
    QLabel* lbBezPilot() const { return fLbBezPilot; }
    TFilterPicker* AuswahlFilterArt() const { return fAuswahlFilterArt; }
    QListView* lvVantrelo() const { return fLvVantrelo; }
    TOverviewListModel* ListModel() const { return fModel; }
    QDateEdit* deVonDatum() const { return fDeVonDatum; }
    QDateEdit* deBisDatum() const { return fDeBisDatum; }
    QToolButton* btHeute() const { return fBtHeute; }
    QToolButton* btExportAuswahl() const { return fBtExportAuswahl; }
    QMenu* MousePopUp() const { return fMousePopUp; }
    QAction* mnuNotizErfassen() const { return fMnuNotizErfassen; }
    QAction* mnuEintragEditieren() const { return fMnuEintragEditieren; }
    QAction* mnuFtpDownload() const { return fMnuFtpDownload; }
    QMenu* ModellPopUp() const { return fModellPopUp; }
    QAction* mnuMultiModellauswahl() const { return fMnuMultiModellauswahl; }

    // The input-mode tabs and what they hold.
    QTabWidget* tabControlEingabeMode() const { return fTabControlEingabeMode; }
    QWidget* tabModeModell() const { return fTabModeModell; }
    QWidget* tabModeFlugleiter() const { return fTabModeFlugleiter; }
    TTimerTab* tabModeTimer() const { return fTabModeTimer; }
    QPushButton* btAnmelden() const { return fBtAnmelden; }
    QPushButton* btPilotAbmelden() const { return fBtPilotAbmelden; }
    QToolButton* imgFlugleiterStart() const { return fImgFlugleiterStart; }
    QToolButton* imgFlugleiterEnde() const { return fImgFlugleiterEnde; }

    // The list.
    // Lists the entries of von's day, or of the days von to bis when bis
    // lies after von, under the filters that are on. Needs a database.
    void RefreshEintragListe(TDateTime von, TDateTime bis);
    // The list read anew after a save (the selected line stays selected).
    void RefreshListDataset();
    // Items of the list, header items included; none / -1 outside.
    const TOverviewRow* GetListItemByIndex(int index) const;
    // The entry id of the item; -1 for a header or no item.
    int GetListItemId(int index) const;
    // The item under a point of the list (lvVantrelo coordinates); -1 when none.
    int ListItemIndexAt(const QPoint& pos) const;
    // The entry id of the selected line; -1 for none.
    int SelectedEintragId() const;
    // The list filter; cleared at creation and never stored.
    const TFilterRec& Filter() const { return fFilter; }
    // With a database: both period edits to today and today's entries listed.
    void ShowToday();

    // The selection strip.
    // Site, pilot and model pickers refilled, each on the last used item.
    void FillAuswahlCombos();
    // One picker refilled on the object with that id (below 0: the last used one).
    void FillComboOrte(int aIndexId);
    void FillComboPilot(int aIndexId);
    void FillComboModell(int aIndexId);
    // The selection of that kind's picker one item up (step -1) or down
    // (1), not beyond the first or last item.
    void StepAuswahl(TStammArt art, int step);
    // The objects selected in the strip; none when nothing is.
    TOrt* GetSelectedOrt() const;
    int GetSelectedOrtId() const;
    TPilot* GetSelectedPilot() const;
    TFlugmodell* GetSelectedModell() const;
    // A tap on an item of the filter-kind pick list (with its new check state).
    void FilterItemClick(QListWidgetItem* Item);

    // Timed entries.
    // The timer tab among the input-mode tabs, or not (timer mode off).
    void SetTimerTabVisible(bool visible);
    // The timer tab shown; its entry shown as running and the tick started.
    void ShowTimerStart();
    // The one place that sets the timer buttons, the other input modes and
    // the period edits. btTimeStop: a timed entry runs from now on.
    // btTimeStart: the idle state, unless a timed entry runs, whose running
    // state is then applied again (a period change never ends it).
    void SetTimerButtons(TTimerButton Button);
    // Another input-mode tab was chosen; while the tick runs the timer tab
    // comes back with "Timer ist noch aktiv!".
    void tabControlEingabeModeChange();

    // Check-out: the open entries of the pilot among the rows listed, its
    // model entries or its flight-director entries, ended now after the
    // question; the count is reported. The running tick stops and the
    // recovery file goes first.
    void EintraegeAbmelden(int aSteuererID, bool ModeFlugleiter, QString pilotName);
    // The model pick list of cbModell for a check-in of several models.
    void ShowMultiModellauswahl();
    // One entry per chosen model, each stored at once.
    void CreateMultiModellEintraege(const QList<int>& ModellIdArr);
    // The notes of the line at index in a short dialog.
    void NewEditNotiz(int index);

    // Handlers of the page's controls.
    void btHeuteClick();
    void deVonDatumChange();
    void deBisDatumChange();
    void AuswahlFilterArtClick();
    void cbGelaendeChange();
    void cbPilotChange();
    void cbModellChange();
    void lvVantreloMouseDown(const QPoint& pos);
    void btPilotAbmeldenClick();
    void imgFlugleiterEndeClick();

    // Pull-to-refresh: the indicator runs from a completed pull until the
    // work it started ends (StopPullRefresh).
    bool IsPullRefreshing() const;
    void StopPullRefresh();
    QProgressBar* PullRefreshIndicator() const { return fRefreshIndicator; }
    // The drag distance a pull needs, in pixels.
    static constexpr int kPullDistance = 60;

signals:
    // A long tap (press and hold) on a line of the list, which is selected.
    void lvVantreloLongTap();
    // A double tap anywhere on the list.
    void lvVantreloDoubleTap();
    // A completed pull at the top of the list; the indicator runs.
    void lvVantreloPullRefresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateAuswahlStrip();
    void CreateList();
    void CreatePeriodStrip();
    void CreateEingabeMode();
    void ConnectControls();
    bool ListMouseEvent(QEvent* event);
    bool ModellComboEvent(QEvent* event);
    void LongTapFired();
    void PlaceRefreshIndicator();
    // The list refreshed for the period of the two date edits.
    void RefreshEintragListeZeitraum();
    bool ShowsToday() const;

    QWidget* fAuswahlStrip = nullptr;
    QComboBox* fCbGelaende = nullptr;
    QComboBox* fCbPilot = nullptr;
    QComboBox* fCbModell = nullptr;
    QLabel* fLbBezPilot = nullptr;
    TFilterPicker* fAuswahlFilterArt = nullptr;
    QListView* fLvVantrelo = nullptr;
    TOverviewListModel* fModel = nullptr;
    QDateEdit* fDeVonDatum = nullptr;
    QDateEdit* fDeBisDatum = nullptr;
    QToolButton* fBtHeute = nullptr;
    QToolButton* fBtExportAuswahl = nullptr;
    QMenu* fMousePopUp = nullptr;
    QAction* fMnuNotizErfassen = nullptr;
    QAction* fMnuEintragEditieren = nullptr;
    QAction* fMnuFtpDownload = nullptr;
    QMenu* fModellPopUp = nullptr;
    QAction* fMnuMultiModellauswahl = nullptr;
    QTabWidget* fTabControlEingabeMode = nullptr;
    QWidget* fTabModeModell = nullptr;
    QWidget* fTabModeFlugleiter = nullptr;
    TTimerTab* fTabModeTimer = nullptr;
    QPushButton* fBtAnmelden = nullptr;
    QPushButton* fBtPilotAbmelden = nullptr;
    QToolButton* fImgFlugleiterStart = nullptr;
    QToolButton* fImgFlugleiterEnde = nullptr;
    QProgressBar* fRefreshIndicator = nullptr;
    TFilterRec fFilter;

    // Gesture state of the list.
    QTimer* fLongTapTimer = nullptr;
    QPoint fPressPos;
    bool fPressed = false;
    bool fPulling = false;
};
