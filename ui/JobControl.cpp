#include "ui/JobControl.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

#include "ui/SperrLayout.h"
#include "ui/WorkerThread.h"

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

TJobControl::TJobControl(QWidget& window) : QObject(&window), fWindow(window) {
    setObjectName(QStringLiteral("JobControl"));
}

TJobControl::~TJobControl() {
    Shutdown();
}

bool TJobControl::Begin() {
    if (fRunning || fShutdown)
        return false;
    fRunning = true;
    // Filters installed later see events first: the window's own key
    // handling (the back key) never sees what is held off here.
    qApp->installEventFilter(this);
    ShowOverlay();
    return true;
}

void TJobControl::End() {
    if (!fRunning)
        return;
    fRunning = false;
    qApp->removeEventFilter(this);
    HideOverlay();
    emit Ended();
}

bool TJobControl::RunWorker(std::function<void()> body, std::function<void(const QString& error)> onEnd) {
    if (!fRunning || fShutdown || fWorker)
        return false;
    auto* worker = new TWorkerThread(std::move(body));
    worker->setObjectName(QStringLiteral("VantreloWorker"));
    fWorker = worker;
    // Queued to the main thread, where this object lives. The worker may be
    // gone by then when the window was destroyed meanwhile.
    connect(worker, &QThread::finished, this, [this, done = QPointer<TWorkerThread>(worker), onEnd = std::move(onEnd)] {
        if (!done)
            return;
        done->wait();
        const QString error = done->LastError();
        // Kept until the next worker ends: its signal is still being delivered.
        fFinishedWorker.reset(done.data());
        fWorker = nullptr;
        if (!fShutdown && onEnd)
            onEnd(error);
    });
    worker->start();
    return true;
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
