#pragma once
// The first-run wizard's place beside the window: it makes the wizard
// (TErstEinrichtungDlg), holds it while it is open and acts on its last
// choice once it closes: the club's server access from a code, or a site
// outside any club when there is none. It reaches the window as a page
// does (IPageHost) and, for the club's code, through the function the
// window gives it. The wizard has controls of its own, so no page lends it
// anything.

#include <QObject>
#include <QPointer>
#include <functional>

class IPageHost;
class TErstEinrichtungDlg;

class TWizardHost : public QObject {
    Q_OBJECT
public:
    // readClubAccessCode: the club's server access from a code (the
    // scanner, or without a camera the code's text file).
    TWizardHost(IPageHost& host, std::function<void()> readClubAccessCode, QObject* parent);

    // The wizard made and shown (application-modal); nothing without a
    // database or while one is open.
    void StartErstEinrichtung();
    // The same after a short delay, unless the host is gone by then.
    void StartErstEinrichtungDelayed();
    // The open wizard; none otherwise.
    TErstEinrichtungDlg* ErstEinrichtung() const;
    bool IsErstEinrichtungOpen() const;
    // The window is being destroyed: the wizard goes without acting on its choice.
    void Shutdown();

signals:
    // The wizard was asked for.
    void ErstEinrichtungRequested();

private:
    void ErstEinrichtungClosing(TErstEinrichtungDlg* wizard);

    IPageHost& fHost;
    std::function<void()> fReadClubAccessCode;
    QPointer<TErstEinrichtungDlg> fErstEinrichtung;
};
