/*
 * Keeps a guarded pointer to the starting page, so a page destroyed while the scanner is open is
 * not returned to.
 */
#include "ui/window/ScannerHandOff.h"

#include "exchange/ShowFileLib.h"
#include "lang/Translate.h"
#include "ui/exchange/BarcodeManager.h"
#include "ui/window/Page.h"
#include "ui/window/PageHost.h"

TScannerHandOff::TScannerHandOff(IPageHost& host, std::function<TPage*()> scannerPage, QObject* parent)
    : QObject(parent), fWindow(host), fScannerPage(std::move(scannerPage)) {}

TScannerHandOff::~TScannerHandOff() = default;

void TScannerHandOff::btScanQRClick() {
    fLastActiveTab = fWindow.ActivePage();
    // The permission handler is made on the first scan and reused; the scanner page is asked for
    // only once permission is granted.
    if (!checkHandler)
        checkHandler = std::make_unique<TCameraPermissionHandler>(
            [this] { fWindow.ShowPage(fScannerPage()); },
            [] { ShowMessageToast(TranslateText(QStringLiteral("Berechtigungen für Kamera sind erforderlich!"))); });
    checkHandler->hasCameraPermission();
}

void TScannerHandOff::ShowLastActiveTab() {
    if (fLastActiveTab)
        fWindow.ShowPage(fLastActiveTab);
    fLastActiveTab = nullptr;
}
