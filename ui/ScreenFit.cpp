/*
 * Shrinks a window so that it fits, frame included, inside its screen's available area, then moves
 * it so the frame lies inside that area as well.
 */
#include "ui/ScreenFit.h"

#include <QScreen>
#include <QWidget>

void KeepOnScreen(QWidget* window, QSize wanted) {
    const QScreen* shown = window->screen();
    if (!shown)
        return;
    const QRect available = shown->availableGeometry();
    // The frame is the outer size minus the client size; for example an outer size of 1000×700 and
    // a client size of 980×660 give 20×40.
    const QSize frame = window->frameGeometry().size() - window->size();
    if (!wanted.isValid())
        wanted = window->size();
    window->resize(wanted.boundedTo(available.size() - frame));
    QRect outer = window->frameGeometry();
    outer.moveLeft(
        qBound(available.left(), outer.left(), qMax(available.left(), available.right() - outer.width() + 1)));
    outer.moveTop(qBound(available.top(), outer.top(), qMax(available.top(), available.bottom() - outer.height() + 1)));
    window->move(outer.topLeft());
}
