/*
 * Builds the QR scanner page from two labels stacked above a stretch: a translated caption, and a
 * status line that is reset to a fixed waiting text each time the page is entered.
 */
#include "QRScannerPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "SprachenLib.h"

TQRScannerPage::TQRScannerPage(TVantreloMainDlg& main)
    : TPage(QStringLiteral("tabQRScanner"), main), fLbScanInfo(new QLabel(this)), fLbScanStatus(new QLabel(this)) {
    fLbScanInfo->setObjectName(QStringLiteral("lbScanInfo"));
    fLbScanInfo->setText(TranslateText(QStringLiteral("QR Scanner")));
    fLbScanStatus->setObjectName(QStringLiteral("lbScanStatus"));
    PageLayout()->addWidget(fLbScanInfo);
    PageLayout()->addWidget(fLbScanStatus);
    PageLayout()->addStretch();
}

// The scanner's own status texts are shown as written.
void TQRScannerPage::PageEntered() {
    // The text is set on every entry, so a status left over from the last scan never shows at the
    // start of a new one.
    fLbScanStatus->setText(QStringLiteral("Starte Scanner, bitte warten..."));
}
