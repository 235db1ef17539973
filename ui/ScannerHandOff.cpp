/*
 * Handles the toolbar's scan tap. It remembers the page that was active, then asks for camera
 * permission: when granted the scanner page is shown, otherwise a toast says the permission is
 * needed. ShowLastActiveTab later returns to the remembered page.
 */
#include "ui/ScannerHandOff.h"

#include "exchange/ShowFileLib.h"
#include "lang/Translate.h"
#include "ui/BarcodeManager.h"
#include "ui/Page.h"
#include "ui/VantreloMain.h"

TScannerHandOff::TScannerHandOff(TVantreloMainDlg& window, TPage* scannerPage)
    : QObject(&window), fWindow(window), fScannerPage(scannerPage) {}

TScannerHandOff::~TScannerHandOff() = default;

void TScannerHandOff::btScanQRClick() {
    // Stored before the permission check, so the later return goes to the page the tap came from,
    // not to the scanner page.
    fLastActiveTab = fWindow.ActivePage();
    // The handler is created on the first tap only and reused for every later tap.
    if (!checkHandler)
        checkHandler = std::make_unique<TCameraPermissionHandler>(
            [this] { fWindow.ShowPage(fScannerPage); },
            [] { ShowMessageToast(TranslateText(QStringLiteral("Berechtigungen für Kamera sind erforderlich!"))); });
    checkHandler->hasCameraPermission();
}

void TScannerHandOff::ShowLastActiveTab() {
    if (fLastActiveTab)
        fWindow.ShowPage(fLastActiveTab);
    // Cleared after use, so a second call does not jump back again.
    fLastActiveTab = nullptr;
}
