#include "QRScannerPage.h"

#include <QLabel>
#include <QVBoxLayout>

TQRScannerPage::TQRScannerPage(QWidget* parent)
    : TPage(QStringLiteral("tabQRScanner"), parent), fLbScanInfo(new QLabel(this)), fLbScanStatus(new QLabel(this)) {
    fLbScanInfo->setObjectName(QStringLiteral("lbScanInfo"));
    fLbScanStatus->setObjectName(QStringLiteral("lbScanStatus"));
    PageLayout()->addWidget(fLbScanInfo);
    PageLayout()->addWidget(fLbScanStatus);
    PageLayout()->addStretch();
}
