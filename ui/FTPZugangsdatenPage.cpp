#include "FTPZugangsdatenPage.h"

#include <QPushButton>
#include <QVBoxLayout>

TFTPZugangsdatenPage::TFTPZugangsdatenPage(QWidget* parent)
    : TPage(QStringLiteral("tabFTPZugangsdaten"), parent),
      fBtDeleteFTP(new QPushButton(this)),
      fBtFtpQrTextImport(new QPushButton(this)) {
    fBtDeleteFTP->setObjectName(QStringLiteral("btDeleteFTP"));
    fBtFtpQrTextImport->setObjectName(QStringLiteral("btFtpQrTextImport"));
    PageLayout()->addWidget(fBtDeleteFTP);
    PageLayout()->addWidget(fBtFtpQrTextImport);
    PageLayout()->addStretch();
}
