/*
 * Sets up a page's name, host and layout, and finds the control it focuses first.
 */
#include "ui/window/Page.h"

#include <QVBoxLayout>

TPage::TPage(const QString& pageName, IPageHost& host) : QWidget(nullptr), fHost(host), fLayout(new QVBoxLayout(this)) {
    setObjectName(pageName);
}

QWidget* TPage::FocusTarget() const {
    // Walks the focus chain from the page until the chain ends or comes back to the page; only the
    // page's descendants count.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled() &&
            !w->focusProxy())
            return w;
    return nullptr;
}
