#include "FtpQrCodePage.h"

TFtpQrCodePage::TFtpQrCodePage(QWidget* parent) : TPage(QStringLiteral("tabFtpQrCode"), parent) {}
