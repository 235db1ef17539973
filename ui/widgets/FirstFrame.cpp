/*
 * Runs work once a window has painted. A watcher parented to the window filters its events; on the
 * first Paint it unhooks itself, queues the work for the next event-loop turn and deletes itself.
 */
#include "ui/widgets/FirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class TFirstFrameWatch : public QObject {
public:
    TFirstFrameWatch(QWidget* window, std::function<void()> work)
        : QObject(window), fWindow(window), fWork(std::move(work)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == fWindow && event->type() == QEvent::Paint) {
            fWindow->removeEventFilter(this);
            // After the paint, which is to reach the screen first.
            QTimer::singleShot(0, fWindow, std::move(fWork));
            deleteLater();
        }
        // The paint is never consumed; the window draws as usual.
        return false;
    }

private:
    QWidget* fWindow;
    std::function<void()> fWork;
};

}  // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> work) {
    new TFirstFrameWatch(window, std::move(work));
}
