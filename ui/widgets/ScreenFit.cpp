#include "ui/widgets/ScreenFit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// The frame the window manager puts round the window, as the platform
// reads it now: QWidget::frameGeometry() keeps the frame it read at the
// last move or resize, and a window manager may change the frame alone.
QMargins frameMarginsOf(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle())
        return handle->frameMargins();
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QSize frameOf(const QWidget* window) {
    const QMargins m = frameMarginsOf(window);
    return QSize(m.left() + m.right(), m.top() + m.bottom());
}

void fit(QWidget* window, QSize wanted) {
    const QScreen* shown = window->screen();
    if (!shown)
        return;
    const QRect available = shown->availableGeometry();
    const QSize frame = frameOf(window);
    if (!wanted.isValid())
        wanted = window->size();
    window->resize(wanted.boundedTo(available.size() - frame));
    QRect outer = window->geometry().marginsAdded(frameMarginsOf(window));
    outer.moveLeft(
        qBound(available.left(), outer.left(), qMax(available.left(), available.right() - outer.width() + 1)));
    outer.moveTop(qBound(available.top(), outer.top(), qMax(available.top(), available.bottom() - outer.height() + 1)));
    window->move(outer.topLeft());
}

// A window manager puts its frame round a window only after the window is
// shown, and places it then: the frame read when it is shown is none, and
// a window fitted to the whole height would stand its title bar lower on
// the screen. So the window is fitted again whenever its frame turns out
// other than the one it was fitted with; a window the user moves or sizes
// afterwards, within the same frame, stays where the user puts it.
class TFrameWatch : public QObject {
public:
    explicit TFrameWatch(QWidget* window) : QObject(window), fWindow(window) { window->installEventFilter(this); }

    void Fit(QSize wanted) {
        fFrame = frameOf(fWindow);
        fit(fWindow, wanted);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == fWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            fWindow->isVisible() && !(fWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
            frameOf(fWindow) != fFrame)
            Fit(QSize());
        return false;
    }

private:
    QWidget* fWindow;
    QSize fFrame;
};

}  // namespace

void KeepOnScreen(QWidget* window, QSize wanted) {
    TFrameWatch* watch = nullptr;
    for (QObject* child : window->children())
        if ((watch = dynamic_cast<TFrameWatch*>(child)))
            break;
    if (!watch)
        watch = new TFrameWatch(window);
    watch->Fit(wanted);
}
