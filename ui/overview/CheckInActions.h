#pragma once
// The overview's input-mode tabs (tabControlEingabeMode) and the work on
// the listed lines they start: check-in and check-out of models
// (tabModeModell) and of the flight director (tabModeFlugleiter), the
// host's timer tab among them, the check-in of several models at once,
// a line's notes and opening a line on the entry page. The tabs are made
// on the overview page; the actions end the listed lines of the overview's
// list.

#include <QList>
#include <QObject>
#include <QString>

#include "core/VantreloEintrag.h"

class IPageHost;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TOverviewList;
class TTimerTab;

class TCheckInActions : public QObject {
    Q_OBJECT
public:
    // The tabs are made on page; list is the overview's list.
    TCheckInActions(IPageHost& host, QWidget* page, TOverviewList* list);

    QTabWidget* tabControlEingabeMode() const { return fTabControlEingabeMode; }
    QWidget* tabModeModell() const { return fTabModeModell; }
    QWidget* tabModeFlugleiter() const { return fTabModeFlugleiter; }
    TTimerTab* tabModeTimer() const { return fTabModeTimer; }
    QPushButton* btAnmelden() const { return fBtAnmelden; }
    QPushButton* btPilotAbmelden() const { return fBtPilotAbmelden; }
    QToolButton* imgFlugleiterStart() const { return fImgFlugleiterStart; }
    QToolButton* imgFlugleiterEnde() const { return fImgFlugleiterEnde; }

    // Back on the overview a running timed entry is in view again.
    void ShowRunningTimer();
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
    void btPilotAbmeldenClick();
    void imgFlugleiterEndeClick();
    // One entry per chosen model, each stored at once.
    void CreateMultiModellEintraege(const QList<int>& ModellIdArr);
    // The notes of the line at index in a short dialog.
    void NewEditNotiz(int index);
    // The selected line opens on the entry page; without one the notice
    // "keinen Eintrag gefunden".
    void mnuEintragEditierenClick();

signals:
    // A check-in (ID -1) or the entry with that id, on the entry page.
    void EintragRequested(int ID, bool istFlugleiter);
    // Entries made or opened here become the entry page's current entry.
    void CurrentEintragChanged(TVantreloEintragPtr eintrag);
    // Entries were ended, and the automatic upload applies.
    void FtpUploadRequested();

private:
    void CreateTabs(QWidget* page);

    IPageHost& fHost;
    TOverviewList* fList;
    QTabWidget* fTabControlEingabeMode = nullptr;
    QWidget* fTabModeModell = nullptr;
    QWidget* fTabModeFlugleiter = nullptr;
    TTimerTab* fTabModeTimer = nullptr;
    QPushButton* fBtAnmelden = nullptr;
    QPushButton* fBtPilotAbmelden = nullptr;
    QToolButton* fImgFlugleiterStart = nullptr;
    QToolButton* fImgFlugleiterEnde = nullptr;
};
