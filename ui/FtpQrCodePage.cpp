/*
 * Passes TPage the object name tabFtpQrCode and the main window.
 */
#include "FtpQrCodePage.h"

TFtpQrCodePage::TFtpQrCodePage(TVantreloMainDlg& main) : TPage(QStringLiteral("tabFtpQrCode"), main) {}
