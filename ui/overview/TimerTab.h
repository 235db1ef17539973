#pragma once
// The overview's timer tab (tabModeTimer, "Timer"): a pilot starts a
// logbook entry with one button and stops it with the other; while it runs
// the tab shows its start and a duration that ticks twice a second. The
// running entry is kept here, apart from the entry page's entry, so that
// editing another entry from the list never replaces it; Stop ends this
// one. The running entry is also written to the recovery file
// "LastStart.txt", from which the next start of the same day resumes it.
//
// A timed entry runs from its start (or resumption) until Stop or a
// check-out; the 500 ms tick only shows it and may be off meanwhile (a
// check-out that was answered No stops the tick, not the entry).
//
// The window makes the tab and holds it (the timer operations it offers
// end here), and hands it to the pages as their host; the overview shows
// it among its input-mode tabs, which a running entry locks.

#include <QWidget>

#include "core/VantreloEintrag.h"
#include "lang/ComposedText.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class IPageHost;

// The timer button SetTimerButtons enables: Start for the idle state, Stop
// while a timed entry runs.
enum class TTimerButton { btTimeStart, btTimeStop };

class TTimerTab : public QWidget {
    Q_OBJECT
public:
    explicit TTimerTab(IPageHost& host, QWidget* parent = nullptr);

    QCheckBox* cbTimerFlugleiter() const { return fCbTimerFlugleiter; }
    QLabel* lbStartTime() const { return fLbStartTime; }
    QLabel* lbRunning() const { return fLbRunning; }
    QLabel* lbEndTime() const { return fLbEndTime; }
    QPushButton* btTimeStart() const { return fBtTimeStart; }
    QPushButton* btTimeStop() const { return fBtTimeStop; }
    // The 500 ms tick; it runs while a timed entry runs.
    QTimer* Timer1() const { return fTimer1; }
    bool IsTimerRunning() const;

    // The running (or last stopped) timed entry; none before the first.
    TVantreloEintragPtr RunningEntry() const { return fRunningEntry; }
    void SetRunningEntry(TVantreloEintragPtr eintrag) { fRunningEntry = std::move(eintrag); }
    // A timed entry runs: started or resumed, and neither stopped nor
    // ended by a check-out.
    bool IsEntryRunning() const { return fEntryRunning; }
    void SetEntryRunning(bool running) { fEntryRunning = running; }

    // The input-mode tabs the tab is shown among.
    void SetTabControl(QTabWidget* tabs) { fTabs = tabs; }
    // Among the input modes or not (timer mode off); the mode shown.
    void SetTabVisible(bool visible);
    void ShowTab();
    bool IsShown() const;
    // A scanned timer code starts a model's timed entry: the tab shown,
    // not for the flight director.
    void PrepareForScan();

    // The running entry is shown as running and the tick starts.
    void ShowTimerStart();
    // The one place that sets the timer buttons, the other input modes and
    // (through RunningStateChanged) the period edits. btTimeStop: a timed
    // entry runs from now on. btTimeStart: the idle state, unless a timed
    // entry runs, whose running state is then applied again (a period
    // change never ends it).
    void SetTimerButtons(TTimerButton Button);
    // Running: Stop usable, whatever day the overview shows; Start and the
    // flight-director box not. Idle: Start usable while the overview shows
    // today, Stop not, the box unticked.
    void SetButtons(bool running, bool overviewShowsToday);
    // The running entry is a flight-director entry.
    bool RunsForFlightDirector() const;

    // Start: a new entry of the strip's pilot, site and model, stored and
    // written to the recovery file. Without pilot or site nothing starts.
    void btTimeStartClick();
    // Runs eintrag (new, id -1) as the timed entry: stored, cached, written
    // to the recovery file and shown as running; the automatic upload
    // follows. False, and the idle state, when it cannot be stored.
    bool StartTimedEntry(TVantreloEintragPtr eintrag);
    // Stop: the running entry ended now and stored.
    void btTimeStopClick();
    // The running time as the tick shows it: "dauer: HH:MM:SS".
    QString DauerText(TDateTime jetzt) const;
    TTextParts DauerParts(TDateTime jetzt) const;

    // The id of an entry of today named in "LastStart.txt"; else -1, and
    // the file is gone.
    int GetLaufenderEintragId();
    // Deletes "LastStart.txt" when it exists; a failure is ignored.
    void DeleteLastStartFile();

signals:
    // The running state SetTimerButtons applied.
    void RunningStateChanged(bool running);
    // An entry was started or stopped, and the automatic upload applies.
    void FtpUploadRequested();

private:
    void Timer1Timer();
    // Writes the running entry to the recovery file; on failure the file goes.
    void WriteLastStartFile();

    IPageHost& fHost;
    QCheckBox* fCbTimerFlugleiter = nullptr;
    QLabel* fLbStartTime = nullptr;
    QLabel* fLbRunning = nullptr;
    QLabel* fLbEndTime = nullptr;
    QPushButton* fBtTimeStart = nullptr;
    QPushButton* fBtTimeStop = nullptr;
    QTimer* fTimer1 = nullptr;
    QTabWidget* fTabs = nullptr;
    TVantreloEintragPtr fRunningEntry;
    bool fEntryRunning = false;
};
