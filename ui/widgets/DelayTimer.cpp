#include "ui/widgets/DelayTimer.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <set>

#include "core/Prompter.h"

namespace {
// Self-releasing timers that have not fired yet. The program may end
// before they fire; they go with the application object, their actions
// unrun, as the pending timers of the global list do.
std::set<TDelayTimer*> gPendingSelfReleasing;
bool gReleaseRegistered = false;

void ReleasePendingSelfReleasing() {
    gReleaseRegistered = false;
    const std::set<TDelayTimer*> pending = std::exchange(gPendingSelfReleasing, {});
    for (TDelayTimer* timer : pending) delete timer;
}
}  // namespace

TDelayTimer::TDelayTimer(int delay, TDelayFunction proc) : fDelay(delay), fproc(std::move(proc)) {
    fTimer = new QTimer;
    fTimer->setInterval(fDelay);
    QObject::connect(fTimer, &QTimer::timeout, fTimer, [this] { DoTimer(); });
    fTimer->start();
}

TDelayTimer::TDelayTimer(int delay, bool FreeOnFinish, TDelayFunction proc) : TDelayTimer(delay, std::move(proc)) {
    fFreeOnFinish = FreeOnFinish;
    if (!fFreeOnFinish)
        return;
    gPendingSelfReleasing.insert(this);
    if (!gReleaseRegistered) {
        gReleaseRegistered = true;
        qAddPostRoutine(ReleasePendingSelfReleasing);
    }
}

TDelayTimer::~TDelayTimer() {
    gPendingSelfReleasing.erase(this);
    *fAlive = false;
    fTimer->stop();
    QObject::disconnect(fTimer, nullptr, nullptr, nullptr);
    // A QTimer must not be deleted inside its own tick; it goes on the next turn.
    if (fFiring)
        fTimer->deleteLater();
    else
        delete fTimer;
}

bool TDelayTimer::IsPending() const {
    return fTimer->isActive();
}

void TDelayTimer::DoTimer() {
    fTimer->stop();  // exactly once, however long the action takes
    fFiring = true;
    const std::shared_ptr<bool> alive = fAlive;
    if (fproc) {
        // A copy runs, so an action that releases this timer does not
        // destroy itself while it is running.
        const TDelayFunction proc = fproc;
        proc();
    }
    if (!*alive)
        return;
    if (fFreeOnFinish) {
        delete this;
        return;
    }
    fFiring = false;
}

TDelayTimerList::~TDelayTimerList() = default;

TDelayTimer* TDelayTimerList::CreateTimer(int delay, TDelayFunction proc) {
    // The timer is known only once it exists; it cannot tick before this returns.
    auto self = std::make_shared<TDelayTimer*>(nullptr);
    auto timer = std::make_unique<TDelayTimer>(delay, false, [this, proc = std::move(proc), self] {
        if (proc)
            proc();
        RemoveTimer(*self);
    });
    *self = timer.get();
    FTimerList.push_back(std::move(timer));
    return *self;
}

void TDelayTimerList::RemoveTimer(TDelayTimer* timer) {
    const auto it = std::find_if(FTimerList.begin(), FTimerList.end(),
                                 [timer](const std::unique_ptr<TDelayTimer>& t) { return t.get() == timer; });
    if (it != FTimerList.end())
        FTimerList.erase(it);
}

void TDelayTimerList::DelayedMessage(const QString& msg) {
    CreateTimer(100, [msg] { ShowMessageDialog(msg); });
}

void TDelayTimerList::SetDelayedFocus(int delay, QWidget* Control) {
    CreateTimer(delay, [control = QPointer<QWidget>(Control)] {
        if (control)
            control->setFocus();
    });
}

namespace {
std::unique_ptr<TDelayTimerList> gDelayTimerList;

// Pending timers hold QTimers, which must go while the application still exists.
void ReleaseDelayTimerList() {
    gDelayTimerList.reset();
}
}  // namespace

TDelayTimerList& DelayTimerList() {
    if (!gDelayTimerList) {
        gDelayTimerList = std::make_unique<TDelayTimerList>();
        qAddPostRoutine(ReleaseDelayTimerList);
    }
    return *gDelayTimerList;
}
