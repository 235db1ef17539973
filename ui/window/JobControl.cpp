#include "ui/window/JobControl.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <utility>

#include "lang/Translate.h"
#include "ui/widgets/SperrLayout.h"
#include "ui/window/WorkerThread.h"

namespace {
constexpr int kShutdownPoll = 10;

bool IsUserInput(const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::Gesture:
        case QEvent::NativeGesture:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}
}  // namespace

// What a worker holds until its end: its job and its end handler.
struct TJobControl::TWorkerStep {
    TJobRef Job;
    TJobEndHandler OnEnd;
};

TJob::TJob(TJobControl& control) : fControl(&control) {}

TJob::~TJob() {
    // The window may have gone before a delayed step let go of its job.
    if (fControl)
        fControl->End();
}

void TJob::RunWorker(std::function<void()> body, TJobEndHandler onEnd) {
    if (fControl)
        fControl->RunWorker(shared_from_this(), std::move(body), std::move(onEnd));
}

TJobControl::TJobControl(QWidget& window) : QObject(&window), fWindow(window) {
    setObjectName(QStringLiteral("JobControl"));
}

TJobControl::~TJobControl() {
    Shutdown();
}

TJobRef TJobControl::NewJob() {
    if (fRunning || fShutdown)
        return nullptr;
    fRunning = true;
    // Filters installed later see events first: the window's own key
    // handling (the back key) never sees what is held off here.
    qApp->installEventFilter(this);
    ShowOverlay();
    return TJobRef(new TJob(*this));
}

void TJobControl::End() {
    if (!fRunning)
        return;
    fRunning = false;
    qApp->removeEventFilter(this);
    HideOverlay();
    emit Ended();
}

void TJobControl::RunWorker(TJobRef job, std::function<void()> body, TJobEndHandler onEnd) {
    if (fShutdown)
        return;
    auto step = std::make_shared<TWorkerStep>(TWorkerStep{std::move(job), std::move(onEnd)});
    if (fWorker) {
        EndWorkerLater(std::move(step), TranslateText(QStringLiteral("Unbekannter Fehler")));
        return;
    }
    auto* worker = new TWorkerThread(std::move(body));
    worker->setObjectName(QStringLiteral("VantreloWorker"));
    fWorker = worker;
    // Queued to the main thread, where this object lives. The worker may be
    // gone by then when the window was destroyed meanwhile.
    connect(worker, &QThread::finished, this, [this, done = QPointer<TWorkerThread>(worker), step] {
        if (!done)
            return;
        done->wait();
        const QString error = done->LastError();
        // Kept until the next worker ends: its signal is still being delivered.
        fFinishedWorker.reset(done.data());
        fWorker = nullptr;
        EndWorker(*step, error);
    });
    StartWorkerThread(*worker);
    if (worker->isRunning() || worker->isFinished())
        return;
    // A thread that did not start never says it finished.
    fWorker = nullptr;
    delete worker;
    EndWorkerLater(std::move(step), TranslateText(QStringLiteral("Unbekannter Fehler")));
}

void TJobControl::EndWorker(TWorkerStep& step, const QString& error) {
    // Let go first: unless the end handler holds the job to go on with it,
    // the job has ended when the handler runs, and whatever the handler
    // starts (a notice, a waiting upload) finds the window free.
    step.Job.reset();
    const TJobEndHandler onEnd = std::exchange(step.OnEnd, {});
    if (fShutdown || !onEnd)
        return;
    // An exception must not cross the event loop; the job ends all the same.
    try {
        onEnd(error);
    } catch (const std::exception& e) {
        qWarning("End handler of a worker failed: %s", e.what());
    } catch (...) {
        qWarning("End handler of a worker failed");
    }
}

void TJobControl::EndWorkerLater(std::shared_ptr<TWorkerStep> step, const QString& error) {
    QTimer::singleShot(0, this, [this, step = std::move(step), error] { EndWorker(*step, error); });
}

void TJobControl::ShowOverlay() {
    if (!fOverlay)
        fOverlay = new TSperrLayout(fWindow);
    fOverlay->ShowLayer();
}

void TJobControl::HideOverlay() {
    if (fOverlay && !fRunning)
        fOverlay->HideLayer();
}

void TJobControl::Shutdown() {
    fShutdown = true;
    if (fRunning) {
        fRunning = false;
        qApp->removeEventFilter(this);
    }
    // Polled rather than waited for in a local event loop: the thread may
    // have announced its end already, before anyone listened.
    const QPointer<TWorkerThread> worker = fWorker;
    while (worker && !worker->wait(QDeadlineTimer(kShutdownPoll)))
        QCoreApplication::processEvents(QEventLoop::AllEvents, kShutdownPoll);
    if (worker && worker.data() != fFinishedWorker.get())
        delete worker.data();
    fWorker = nullptr;
    fFinishedWorker.reset();
}

bool TJobControl::eventFilter(QObject* watched, QEvent* event) {
    if (fRunning && watched->isWidgetType() && IsUserInput(event) &&
        static_cast<QWidget*>(watched)->window() == &fWindow)
        return true;
    return QObject::eventFilter(watched, event);
}
