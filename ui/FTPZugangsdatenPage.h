#pragma once
// The server-access page.

#include "Page.h"

class QComboBox;
class QPushButton;

class TFTPZugangsdatenPage : public TPage {
    Q_OBJECT
public:
    explicit TFTPZugangsdatenPage(TVantreloMainDlg& main);

    // The flying sites an account can belong to, server entries included.
    QComboBox* cbFtpGelaende() const { return fCbFtpGelaende; }
    QPushButton* btDeleteFTP() const { return fBtDeleteFTP; }
    QPushButton* btFtpQrTextImport() const { return fBtFtpQrTextImport; }

    // The site picker refilled from the central object.
    void FillSiteCombo();

private:
    QComboBox* fCbFtpGelaende;
    QPushButton* fBtDeleteFTP;
    QPushButton* fBtFtpQrTextImport;
};
