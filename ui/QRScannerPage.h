#pragma once
// The camera QR scanner's page.

#include "Page.h"

class QLabel;

class TQRScannerPage : public TPage {
    Q_OBJECT
public:
    explicit TQRScannerPage(TVantreloMainDlg& main);

    void PageEntered() override;

    QLabel* lbScanInfo() const { return fLbScanInfo; }
    // The scanner's status line.
    QLabel* lbScanStatus() const { return fLbScanStatus; }

private:
    QLabel* fLbScanInfo;
    QLabel* fLbScanStatus;
};
