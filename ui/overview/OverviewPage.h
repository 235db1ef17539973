#pragma once
// The overview page (tabUebersicht): the first page of the main window.
// It is made of four parts, each a class of its own, from top to bottom:
// the selection strip's pickers (TAuswahlStrip; the window shows them in
// its expander above the pages), the logbook list with its gestures
// (TOverviewList), the period strip (TPeriodStrip) and the input-mode tabs
// with check-in and check-out (TCheckInActions). The page puts them
// together: it lists the entries of the host's selected period under its
// filter whenever either changes, and speaks for its parts to the window.

#include <QPointer>

#include "core/DateTimeLib.h"
#include "core/VantreloEintrag.h"
#include "ui/window/FilterRec.h"
#include "ui/window/Page.h"

class QListWidgetItem;
class TAuswahlStrip;
class TCheckInActions;
class TExpander;
class TOverviewList;
class TPeriodStrip;

class TOverviewPage : public TPage {
    Q_OBJECT
public:
    explicit TOverviewPage(IPageHost& host);

    void PageEntered() override;
    // Where the member left the page; the list after a check-in or
    // check-out button, or a control no longer shown.
    QWidget* FocusTarget() const override;
    bool LocksKeyboardHandler() const override { return true; }
    void RefreshLanguageDependentTexts() override;
    bool AuswahlItemClick(QWidget* Sender, QListWidgetItem* Item) override;
    bool AfterModellauswahl(QWidget* Sender, const QList<int>& ModellIdArr) override;

    // The parts.
    TAuswahlStrip* AuswahlStrip() const { return fAuswahlStrip; }
    TOverviewList* lvVantrelo() const { return fLvVantrelo; }
    TPeriodStrip* PeriodStrip() const { return fPeriodStrip; }
    TCheckInActions* CheckIn() const { return fCheckIn; }

    // Lists the entries of von's day, or of the days von to bis when bis
    // lies after von, under the filters that are on. Needs a database.
    void RefreshEintragListe(TDateTime von, TDateTime bis);
    // The list filter: the selection's, cleared at creation and never stored.
    const TFilterRec& Filter() const;

    // What the window asks of the parts.
    // Check-out of the pilot's listed open entries (TCheckInActions).
    void EintraegeAbmelden(int aSteuererID, bool ModeFlugleiter, QString pilotName = QString());
    // The selected line on the entry page; the menu item "Eintrag bearbeiten" too.
    void mnuEintragEditierenClick();
    // Timer mode on or off in the settings.
    void SetTimerModeVisible(bool visible);
    // The work a pull started has ended: the indicator stops.
    void StopPullRefresh();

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
    // The period strip's key to the field's board.
    void AmPlatzRequested();
    // A check-in (ID -1) or the entry with that id, on the entry page.
    void EintragRequested(int ID, bool istFlugleiter);
    // Entries made or opened here become the entry page's current entry.
    void CurrentEintragChanged(TVantreloEintragPtr eintrag);
    // Entries were ended, and the automatic upload applies.
    void FtpUploadRequested();

private:
    // The strip's controls are made with the page and then put into the
    // window's selection-strip expander.
    void AttachAuswahlStrip(TExpander* expander);
    void ConnectParts();
    // A completed pull: the indicator runs while the work it asks for does.
    void PullRefresh();
    // The list refreshed for the selection's period.
    void RefreshEintragListeZeitraum();

    TAuswahlStrip* fAuswahlStrip = nullptr;
    TOverviewList* fLvVantrelo = nullptr;
    // The page's control that had the focus last.
    QPointer<QWidget> fLastFocus;
    TPeriodStrip* fPeriodStrip = nullptr;
    TCheckInActions* fCheckIn = nullptr;
};
