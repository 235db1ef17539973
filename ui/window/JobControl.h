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
// A job is held, never ended by hand: NewJob gives the job, and it runs
// until nothing holds it any more, however the code holding it is left (a
// return, early or not, or an exception). A delayed step holds it by keeping
// it; a worker of the job holds it while it runs, and lets go of it before
// its end handler runs. An end handler that goes on with the job (a chain
// of workers: the download, then the file import) holds it itself:
//
//   const TJobRef job = Host().Jobs().NewJob();
//   if (!job)
//       return;                                    // another job runs
//   job->RunWorker([...] { work on the central object },
//                  [this](const QString& error) { ... });    // the job has ended
//
//   job->RunWorker(download, [this, job](const QString& error) {
//       job->RunWorker(import, ...);               // the job goes on
//   });
//
// A worker is a thread made for one operation, whose end handler runs on
// the main thread once the thread has ended, whatever its outcome. A
// worker reaches the main thread only through core/MainThread.h. The main
// thread never waits for a worker (a worker may be waiting for it), except
// while the window is destroyed.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class TJobControl;
class TSperrLayout;
class TWorkerThread;
class QWidget;

using TJobEndHandler = std::function<void(const QString& error)>;

// The running job; whoever holds it keeps the job running.
class TJob : public std::enable_shared_from_this<TJob> {
public:
    // The last holder let go: the job ends.
    ~TJob();
    TJob(const TJob&) = delete;
    TJob& operator=(const TJob&) = delete;

    // Runs body on a worker thread of this job. onEnd follows on the main
    // thread, after this has returned, once the worker has ended, whatever
    // happened: with the message of an exception that left body, of a
    // thread that could not start or of a worker asked for while another
    // one of the job still runs (the workers of a job run one after the
    // other); empty when all went well. Only while the window is going
    // does onEnd not run. What onEnd throws is caught and logged.
    void RunWorker(std::function<void()> body, TJobEndHandler onEnd);

private:
    friend class TJobControl;
    explicit TJob(TJobControl& control);

    QPointer<TJobControl> fControl;
};

using TJobRef = std::shared_ptr<TJob>;

class TJobControl : public QObject {
    Q_OBJECT
public:
    // window: what the overlay covers and whose input is held off.
    explicit TJobControl(QWidget& window);
    ~TJobControl() override;

    bool IsRunning() const { return fRunning; }
    // Begins a job and shows the overlay; the job runs until nothing holds
    // it. None when a job runs already (or the window is going), and then
    // nothing changes.
    [[nodiscard]] TJobRef NewJob();
    bool IsWorkerRunning() const { return !fWorker.isNull(); }

    // The overlay, also for a short wait without a job. Hiding it does
    // nothing while a job runs: only the job's end removes its overlay.
    void ShowOverlay();
    void HideOverlay();
    // None until first shown.
    TSperrLayout* Overlay() const { return fOverlay; }

    // For the window's destruction: no worker or end handler starts from
    // now on, and a running worker is waited for while the main thread's
    // events go on being processed (the worker may be waiting for them).
    void Shutdown();

signals:
    // The job has ended: its overlay is gone and input reaches the window
    // again.
    void Ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TJob;
    struct TWorkerStep;

    void End();
    void RunWorker(TJobRef job, std::function<void()> body, TJobEndHandler onEnd);
    // The end of a worker: it lets go of its job, then its end handler runs.
    void EndWorker(TWorkerStep& step, const QString& error);
    // The end handler of a worker that never ran follows once the caller
    // has returned, as it does for one that ran.
    void EndWorkerLater(std::shared_ptr<TWorkerStep> step, const QString& error);

    QWidget& fWindow;
    TSperrLayout* fOverlay = nullptr;
    QPointer<TWorkerThread> fWorker;
    std::unique_ptr<TWorkerThread> fFinishedWorker;
    bool fRunning = false;
    bool fShutdown = false;
};
