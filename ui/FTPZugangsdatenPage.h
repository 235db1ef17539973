#pragma once
// The server-access page.

#include "Page.h"

class QPushButton;

class TFTPZugangsdatenPage : public TPage {
    Q_OBJECT
public:
    explicit TFTPZugangsdatenPage(QWidget* parent = nullptr);

    QPushButton* btDeleteFTP() const { return fBtDeleteFTP; }
    QPushButton* btFtpQrTextImport() const { return fBtFtpQrTextImport; }

private:
    QPushButton* fBtDeleteFTP;
    QPushButton* fBtFtpQrTextImport;
};
