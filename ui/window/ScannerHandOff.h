#pragma once
// The way to the scanner page and back. The scan button (and the wizard's
// choice of the club's code) remembers the page the scan starts from and,
// once the camera may be used, shows the scanner page; a code read there
// returns to that page (ShowLastActiveTab) before it does its work.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class IPageHost;
class TCameraPermissionHandler;
class TPage;

class TScannerHandOff : public QObject {
    Q_OBJECT
public:
    // scannerPage gives the scanner page (made when first asked for).
    TScannerHandOff(IPageHost& host, std::function<TPage*()> scannerPage, QObject* parent);
    ~TScannerHandOff() override;

    void btScanQRClick();
    // Back to the page the scan started from; nothing once a code returned to it.
    void ShowLastActiveTab();

private:
    IPageHost& fWindow;
    std::function<TPage*()> fScannerPage;
    QPointer<TPage> fLastActiveTab;
    std::unique_ptr<TCameraPermissionHandler> checkHandler;
};
