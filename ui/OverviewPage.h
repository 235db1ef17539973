#pragma once
// The overview page (tabUebersicht): the first page of the main window.
// From top to bottom: the selection strip's controls (site, pilot, model,
// entry filter; the window shows them in its expander above the pages),
// the logbook list with its gestures, the period strip, and the input-mode
// tabs (check-in and check-out, flight director, timer). The strip's
// pickers, the period edits and the filter pick list show the window's
// selection (TSelection) and set it; the page lists the entries of the
// selection's period under its filter in the window's list query. The
// timer tab is the window's; the page shows it among its input modes.

#include <QPoint>

#include "core/DateTimeLib.h"
#include "core/VantreloConst.h"
#include "core/VantreloEintrag.h"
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
class TOverviewListModel;
class TTimerTab;
struct TOverviewRow;

class TOverviewPage : public TPage {
    Q_OBJECT
public:
    explicit TOverviewPage(IPageHost& host);

    void PageEntered() override;
    bool LocksKeyboardHandler() const override { return true; }
    void RefreshLanguageDependentTexts() override;
    bool AuswahlItemClick(QWidget* Sender, QListWidgetItem* Item) override;
    bool AfterModellauswahl(QWidget* Sender, const QList<int>& ModellIdArr) override;

    // The selection strip's controls (LayoutAuswahl); AttachAuswahlStrip
    // moves them into the window's expander (the page does so when it is made).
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
    // Items of the list, header items included; none / -1 outside.
    const TOverviewRow* GetListItemByIndex(int index) const;
    // The entry id of the item; -1 for a header or no item.
    int GetListItemId(int index) const;
    // The item under a point of the list (lvVantrelo coordinates); -1 when none.
    int ListItemIndexAt(const QPoint& pos) const;
    // The entry id of the selected line; -1 for none.
    int SelectedEintragId() const;
    // The list filter: the selection's, cleared at creation and never stored.
    const TFilterRec& Filter() const;

    // The selection strip.
    // One picker refilled on the object with that id (below 0: the last
    // used one), and the selection set to what it then shows.
    void FillCombo(TStammArt art, int aIndexId);
    // The selection of that kind's picker one item up (step -1) or down
    // (1), not beyond the first or last item.
    void StepAuswahl(TStammArt art, int step);
    // A tap on an item of the filter-kind pick list (with its new check state).
    void FilterItemClick(QListWidgetItem* Item);

    // Timed entries.
    // Timer mode on or off in the settings: the timer tab shown or hidden,
    // and the input area on its pilot/model tab.
    void SetTimerModeVisible(bool visible);
    // Another input-mode tab was chosen; while the tick runs the timer tab
    // comes back with "Timer ist noch aktiv!".
    void tabControlEingabeModeChange();

    // Check-out: the open entries of the pilot among the rows listed, its
    // model entries or its flight-director entries, ended now after the
    // question; the count is reported. The running tick stops and the
    // recovery file goes first. pilotName may be empty: the pilot's own
    // name is shown.
    void EintraegeAbmelden(int aSteuererID, bool ModeFlugleiter, QString pilotName = QString());
    // The model pick list of cbModell for a check-in of several models.
    void ShowMultiModellauswahl();
    // One entry per chosen model, each stored at once.
    void CreateMultiModellEintraege(const QList<int>& ModellIdArr);
    // The notes of the line at index in a short dialog.
    void NewEditNotiz(int index);
    // The selected line opens on the entry page; without one the notice
    // "keinen Eintrag gefunden". The menu item "Eintrag bearbeiten" too.
    void mnuEintragEditierenClick();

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
    // The list menu's "Einträge per FTP aktualisieren".
    void FtpDownloadRequested();
    // The export button of the period strip.
    void ExportRequested();
    // A check-in (ID -1) or the entry with that id, on the entry page.
    void EintragRequested(int ID, bool istFlugleiter);
    // Entries made or opened here become the entry page's current entry.
    void CurrentEintragChanged(TVantreloEintragPtr eintrag);
    // Entries were ended, and the automatic upload applies.
    void FtpUploadRequested();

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
    // The keys beside the list's gestures; true when the key was used.
    bool ListKeyEvent(QEvent* event);
    // A completed pull: the indicator runs while the work it asks for does.
    void PullRefresh();
    bool ModellComboEvent(QEvent* event);
    void LongTapFired();
    void PlaceRefreshIndicator();
    // The list refreshed for the selection's period.
    void RefreshEintragListeZeitraum();
    // The controls follow the selection.
    void ShowSelectedItem(TStammArt art);
    void ShowZeitraum();
    void ShowFilter();
    QComboBox* ComboOf(TStammArt art) const;
    // The line selected before the list is read again, selected again after.
    void KeepSelectedLine();
    void SelectKeptLine();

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
    int fKeptLineId = -1;

    // Gesture state of the list.
    QTimer* fLongTapTimer = nullptr;
    QPoint fPressPos;
    bool fPressed = false;
    bool fPulling = false;
};
