#pragma once
// The big QR code of a server access or a flying site.

#include "Page.h"

class TFtpQrCodePage : public TPage {
    Q_OBJECT
public:
    explicit TFtpQrCodePage(TVantreloMainDlg& main);
};
