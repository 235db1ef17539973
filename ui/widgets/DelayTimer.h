#pragma once
// Runs an action once, a number of milliseconds later, on the main thread's
// event loop: the current event handler returns (and the window finishes
// its layout or closes a dialog) before the next step runs.
//
// Two kinds: a free-standing TDelayTimer made to release itself after it
// has fired, and a timer made through the global list, which keeps it until
// it has fired. Main thread only; nothing here is locked.

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTimer;
class QWidget;

using TDelayFunction = std::function<void()>;

class TDelayTimer {
public:
    // Starts at once; the timer stays after it has fired until its maker releases it.
    TDelayTimer(int delay, TDelayFunction proc);
    // With FreeOnFinish the timer releases itself after its action has run,
    // or unrun when the application object goes before it fires;
    // make such a timer with new and never release it yourself.
    TDelayTimer(int delay, bool FreeOnFinish, TDelayFunction proc);
    ~TDelayTimer();
    TDelayTimer(const TDelayTimer&) = delete;
    TDelayTimer& operator=(const TDelayTimer&) = delete;

    int Delay() const { return fDelay; }
    // Pending: the action has not run yet.
    bool IsPending() const;

private:
    void DoTimer();

    QTimer* fTimer = nullptr;
    int fDelay = 0;
    TDelayFunction fproc;
    bool fFreeOnFinish = false;
    // The tick of this timer is running: its QTimer may only be released later.
    bool fFiring = false;
    // Cleared on release, so a tick whose action released the timer stops touching it.
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

class TDelayTimerList {
public:
    TDelayTimerList() = default;
    // Releases every pending timer; their actions never run.
    ~TDelayTimerList();
    TDelayTimerList(const TDelayTimerList&) = delete;
    TDelayTimerList& operator=(const TDelayTimerList&) = delete;

    // The list owns the timer and releases it after its action has run;
    // callers need not keep the result.
    TDelayTimer* CreateTimer(int delay, TDelayFunction proc);
    // Shows msg in a message box 100 ms later (not translated).
    void DelayedMessage(const QString& msg);
    // Gives Control the input focus after delay, unless it is gone by then.
    void SetDelayedFocus(int delay, QWidget* Control);

    int Count() const { return int(FTimerList.size()); }

private:
    void RemoveTimer(TDelayTimer* timer);

    std::vector<std::unique_ptr<TDelayTimer>> FTimerList;
};

// The one global list, made on first use and released when the application
// object goes away.
TDelayTimerList& DelayTimerList();
