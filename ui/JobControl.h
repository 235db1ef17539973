#pragma once
// The central object's one job at a time. An export or upload, a server
// download with the file import after it, and the data cleaning each run
// as one job. While a job runs nothing else starts work on the central
// object or its database connection: the wait overlay covers the window
// and no user input reaches the window's controls (taps, keys, the back
// key, the wheel), while the event loop keeps running, so progress shows,
// the window repaints and timers fire. Its own dialogs (notices, questions)
// are windows of their own and still take input.
//
// A job is one or more workers run one after the other, each a thread made
// for one operation, whose end handler runs on the main thread once the
// thread has ended, whatever its outcome:
//
//   if (!Main().Jobs().Begin()) return;            // another job runs
//   Main().Jobs().RunWorker([...] { work on the central object },
//                           [this](const QString& error) { ...; Main().Jobs().End(); });
//
// A worker reaches the main thread only through core/MainThread.h. The
// main thread never waits for a worker (a worker may be waiting for it),
// except while the window is destroyed.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class TSperrLayout;
class TWorkerThread;
class QWidget;

class TJobControl : public QObject {
    Q_OBJECT
public:
    // window: what the overlay covers and whose input is held off.
    explicit TJobControl(QWidget& window);
    ~TJobControl() override;

    bool IsRunning() const { return fRunning; }
    // Begins a job and shows the overlay; false when a job runs already (or
    // the window is going), and then nothing changes.
    bool Begin();
    // Ends the running job: the overlay goes and input reaches the window
    // again; Ended follows.
    void End();

    // Runs body on a worker thread of the running job; onEnd then runs on
    // the main thread with the message of an exception that left body
    // (empty when none did). False, and nothing runs, without a running job
    // or while another worker of it still runs.
    bool RunWorker(std::function<void()> body, std::function<void(const QString& error)> onEnd);
    bool IsWorkerRunning() const { return !fWorker.isNull(); }

    // The overlay, also for a short wait without a job. Hiding it does
    // nothing while a job runs: only End removes the overlay of a job.
    void ShowOverlay();
    void HideOverlay();
    // None until first shown.
    TSperrLayout* Overlay() const { return fOverlay; }

    // For the window's destruction: no worker or end handler starts from
    // now on, and a running worker is waited for while the main thread's
    // events go on being processed (the worker may be waiting for them).
    void Shutdown();

signals:
    void Ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& fWindow;
    TSperrLayout* fOverlay = nullptr;
    QPointer<TWorkerThread> fWorker;
    std::unique_ptr<TWorkerThread> fFinishedWorker;
    bool fRunning = false;
    bool fShutdown = false;
};
