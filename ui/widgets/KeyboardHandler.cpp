/*
 * Keeps the form's focused control clear of an on-screen keyboard by scrolling the scroll area up
 * by the part the keyboard covers. Input-method signals go through InputMethodReported, which
 * either records the keyboard area (screen coordinates, then form coordinates, in fKBBounds) and
 * calls UpdatePosition, or calls KeyboardHidden. Focus changes inside the form also lead to
 * UpdatePosition. A shift makes the content taller with extra bottom margin and minimum height,
 * and saves the content's own values in fOwnContent. DoRestorePosition puts those values back and
 * scrolls to the top.
 */
#include "ui/widgets/KeyboardHandler.h"

#include <QApplication>
#include <QInputMethod>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

TKeyboardHandler::TKeyboardHandler(QWidget* aForm, QScrollArea* aScrollBox, QWidget* aMainLayout)
    : fForm(aForm), fVerticalScrollBox(aScrollBox), fMainLayout(aMainLayout) {
    // The connections end with this object.
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    connect(inputMethod, &QInputMethod::visibleChanged, this, &TKeyboardHandler::InputMethodChanged);
    connect(inputMethod, &QInputMethod::keyboardRectangleChanged, this, &TKeyboardHandler::InputMethodChanged);
    // Focus moves elsewhere in the application are ignored; only a change whose old or new widget
    // is the form or lies inside it counts. fForm is checked because the QPointer goes null once
    // the form is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto onForm = [this](QWidget* w) { return w && fForm && (w == fForm || fForm->isAncestorOf(w)); };
        if (onForm(old) || onForm(now))
            FocusChanged();
    });
}

void TKeyboardHandler::InputMethodChanged() {
    const QInputMethod* inputMethod = QGuiApplication::inputMethod();
    InputMethodReported(inputMethod->isVisible(), inputMethod->keyboardRectangle());
}

void TKeyboardHandler::InputMethodReported(bool visible, const QRectF& windowArea) {
    if (!fForm)
        return;
    // A keyboard reported visible but with an empty area is handled as hidden. Hiding runs only
    // when an area is recorded, so repeated hidden reports do nothing.
    if (visible && !windowArea.isEmpty()) {
        // Only the form's own window concerns us; its place on the screen
        // turns the area into the screen coordinates KeyboardShown takes.
        QWidget* window = fForm->window();
        // Reports that arrive while another window has the focus are dropped.
        if (!window->windowHandle() || QGuiApplication::focusWindow() != window->windowHandle())
            return;
        KeyboardShown(QRectF(window->mapToGlobal(windowArea.topLeft()), window->mapToGlobal(windowArea.bottomRight())));
    } else if (!fKBBounds.isNull()) {
        KeyboardHidden();
    }
}

void TKeyboardHandler::KeyboardShown(const QRectF& Bounds) {
    if (!fForm)
        return;
    // Example: form top at screen y 100, keyboard top at screen y 700, so fKBBounds.top() is 600.
    fKBBounds = QRectF(fForm->mapFromGlobal(Bounds.topLeft()), fForm->mapFromGlobal(Bounds.bottomRight()));
    UpdatePosition();
}

void TKeyboardHandler::KeyboardHidden() {
    // A null fKBBounds is what InputMethodReported reads as "no keyboard recorded".
    fKBBounds = QRectF();
    fNeedOffset = false;
    DoRestorePosition();
}

void TKeyboardHandler::FocusChanged() {
    UpdatePosition();
}

void TKeyboardHandler::SetLock(bool Value) {
    fLock = Value;
    DoRestorePosition();
}

void TKeyboardHandler::UpdatePosition() {
    fNeedOffset = false;
    QWidget* focused = fForm ? fForm->focusWidget() : nullptr;
    // While locked, or without the scroll area or content widget, no shift is made and the
    // position is restored below.
    if (focused && !fLock && fVerticalScrollBox && fMainLayout) {
        QScrollBar* vertical = fVerticalScrollBox->verticalScrollBar();
        // Where the control lies in the unscrolled content.
        QRectF r(focused->mapTo(fForm, QPointF(0, 0)), QSizeF(focused->size()));
        r.translate(fVerticalScrollBox->horizontalScrollBar()->value(), vertical->value());
        // Example: control bottom at 650 in content coordinates, keyboard top at 600, so the
        // scroll value becomes 50.
        if (r.intersects(fKBBounds) && r.bottom() > fKBBounds.top()) {
            fNeedOffset = true;
            ApplyContentBounds();
            // Pending layout requests are handled first, and the scroll area is relaid out, so its
            // range already includes the added height; QScrollBar clamps a value set beyond its
            // maximum.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            Relayout();
            vertical->setValue(int(std::lround(r.bottom() - fKBBounds.top())));
        }
    }
    if (!fNeedOffset)
        DoRestorePosition();
}

void TKeyboardHandler::CalcContentBounds(QRectF& ContentBounds) const {
    // Example: form height 800 and keyboard top 600 give a bottom of at least 1000, which is 200
    // (the covered height) below the form.
    if (fNeedOffset && fKBBounds.top() > 0 && fForm)
        ContentBounds.setBottom(std::max(ContentBounds.bottom(), 2.0 * fForm->height() - fKBBounds.top()));
}

void TKeyboardHandler::ApplyContentBounds() {
    QLayout* layout = fMainLayout->layout();
    // Only the first shift records the content's own values, so a second shift does not add its
    // margin onto the first.
    if (!fOwnContent)
        fOwnContent = TOwnContent{fMainLayout->minimumHeight(), layout ? layout->contentsMargins() : QMargins(),
                                  fMainLayout->height()};
    QRectF bounds(0, 0, fMainLayout->width(), fOwnContent->height);
    CalcContentBounds(bounds);
    // Example: own height 800 and bounds bottom 1000 give extra 200; a smaller bottom gives 0.
    const int extra = std::max(0, int(std::ceil(bounds.bottom())) - fOwnContent->height);
    // The added height goes below the controls as margin, so none of them moves.
    if (layout)
        layout->setContentsMargins(fOwnContent->margins + QMargins(0, 0, 0, extra));
    fMainLayout->setMinimumHeight(fOwnContent->height + extra);
}

void TKeyboardHandler::DoRestorePosition() {
    // Normal state in full: content no longer counts as shifted either.
    fNeedOffset = false;
    if (!fVerticalScrollBox)
        return;
    fVerticalScrollBox->verticalScrollBar()->setValue(0);
    if (fOwnContent && fMainLayout) {
        if (QLayout* layout = fMainLayout->layout())
            layout->setContentsMargins(fOwnContent->margins);
        fMainLayout->setMinimumHeight(fOwnContent->minimumHeight);
    }
    // Cleared so that the next shift records fresh values.
    fOwnContent.reset();
    Relayout();
}

void TKeyboardHandler::Relayout() {
    QEvent request(QEvent::LayoutRequest);
    // sendEvent delivers the request at once, before the caller goes on.
    QCoreApplication::sendEvent(fVerticalScrollBox, &request);
}
