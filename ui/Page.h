#pragma once
// One page of the main window's page stack. Each page is a widget class of
// its own, named after its page (objectName), with a vertical layout that
// its controls fill. A page holds its controls as typed members and does
// its own work; it reaches the central object and the other pages only
// through the window (Main()), never through another page's header.

#include <QWidget>

class QVBoxLayout;
class TVantrelo;
class TVantreloMainDlg;

class TPage : public QWidget {
    Q_OBJECT
public:
    TPage(const QString& pageName, TVantreloMainDlg& main);

    // The window has made this the visible page (only once its start-up is
    // done); the page sets itself up for being shown.
    virtual void PageEntered() {}
    // Another page has replaced this one.
    virtual void PageLeft() {}
    // The keyboard handler keeps the normal position on this page: it has
    // no edit field that the on-screen keyboard could cover.
    virtual bool LocksKeyboardHandler() const { return false; }

protected:
    TVantreloMainDlg& Main() const { return fMain; }
    // The central object; none until the window has made it.
    TVantrelo* Vantrelo() const;
    QVBoxLayout* PageLayout() const { return fLayout; }

private:
    TVantreloMainDlg& fMain;
    QVBoxLayout* fLayout;
};
