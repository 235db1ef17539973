#pragma once
// The camera QR scanner's page (tabQRScanner): the live picture, veiled
// outside its centre, where four corner marks show the area that is
// decoded, and the scanner's status line above it. Showing the page
// starts the scanner, leaving it stops the camera; a code found goes to
// the window's dispatcher.

#include <memory>

#include "ui/window/Page.h"

class QLabel;
class TBarcodeManager;
class TQrImageView;
class TQrFrameSource;

class TQRScannerPage : public TPage {
    Q_OBJECT
public:
    explicit TQRScannerPage(IPageHost& host);
    ~TQRScannerPage() override;

    void PageEntered() override;
    void PageLeft() override;
    bool LocksKeyboardHandler() const override { return true; }

    // The scanner's status line.
    QLabel* lbScanInfo() const { return fLbScanInfo; }
    TQrImageView* BarcodeImage() const { return fBarcodeImage; }
    QWidget* BracketsLayout() const { return fBracketsLayout; }
    TBarcodeManager& Scanner() const { return *fQRScanner; }
    // A camera exists.
    bool CanUseScanner() const;
    // Frames from elsewhere than the camera (a test's pictures).
    void SetFrameSource(std::unique_ptr<TQrFrameSource> source);

    void ShowScanStatus(const QString& text);

private:
    // The veil and the brackets follow the picture as it is drawn.
    void PlaceGrid();

    QLabel* fLbScanInfo;
    TQrImageView* fBarcodeImage;
    QWidget* fGridPanelLayout1;
    QWidget* fBracketsLayout;
    std::unique_ptr<TBarcodeManager> fQRScanner;
};
