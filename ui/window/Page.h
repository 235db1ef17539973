#pragma once
// One page of the main window's page stack. Each page is a widget class of
// its own, named after its page (objectName), with a vertical layout that
// its controls fill. A page holds its controls as typed members and does
// its own work; it reaches the central object and what the pages share
// (the selection, the jobs, the prompter, the shared operations) through
// the host it is made with (Host(), ui/window/PageHost.h), never through the
// window's class or another page's header. What it asks of another page it
// sends as a signal of its own, which the window connects.

#include <QList>
#include <QWidget>

#include "ui/window/PageHost.h"

class QListWidgetItem;
class QVBoxLayout;

class TPage : public QWidget {
    Q_OBJECT
public:
    TPage(const QString& pageName, IPageHost& host);

    // The window has made this the visible page (only once its start-up is
    // done); the page sets itself up for being shown.
    virtual void PageEntered() {}
    // Another page has replaced this one.
    virtual void PageLeft() {}
    // The keyboard handler keeps the normal position on this page: it has
    // no edit field that the on-screen keyboard could cover.
    virtual bool LocksKeyboardHandler() const { return false; }
    // The page holds input the user typed (or drew, or chose) and has not
    // saved, in whatever it shows; every way out of it asks before it drops
    // that (MayDropInput).
    virtual bool HoldsUnsavedInput() const { return false; }
    // The page is being left without a save, the user agreeing: what it
    // held and would keep for its next showing goes.
    virtual void DropUnsavedInput() {}
    // The control a member acts on next when the page is shown: it gets the
    // focus on every change of page. By default the page's first control
    // in Tab order that is shown and enabled.
    virtual QWidget* FocusTarget() const;
    // A language was applied: texts made from data and translated parts,
    // and lists whose items are made translated, are made anew.
    virtual void RefreshLanguageDependentTexts() {}
    // An item of the window's pick lists was tapped, or the model choice
    // finished; the page whose control opened the list (Sender) acts and
    // answers true.
    virtual bool AuswahlItemClick(QWidget* /*Sender*/, QListWidgetItem* /*Item*/) { return false; }
    virtual bool AfterModellauswahl(QWidget* /*Sender*/, const QList<int>& /*ModellIdArr*/) { return false; }

protected:
    IPageHost& Host() const { return fHost; }
    // The central object; none until the window has made it.
    TVantrelo* Vantrelo() const { return fHost.Vantrelo(); }
    // The host's prompter, so a page's questions go where its host says.
    std::shared_ptr<TPrompter> Prompter() const { return fHost.Prompter(); }
    QVBoxLayout* PageLayout() const { return fLayout; }

private:
    IPageHost& fHost;
    QVBoxLayout* fLayout;
};
