#pragma once
// The big QR code (tabFtpQrCode) of a server access or a flying site, as
// large as the page allows. "Export" writes the code shown as PNG with
// its text beside it into the Export folder; "Import" reads a
// server-access text file into the window's dispatcher.

#include "ui/window/Page.h"

class QLabel;
class QPushButton;
class TQrImageView;

class TFtpQrCodePage : public TPage {
    Q_OBJECT
public:
    explicit TFtpQrCodePage(IPageHost& host);

    QLabel* lbBigQrCodeCaption() const { return fLbBigQrCodeCaption; }
    TQrImageView* ImageBigFtpCode() const { return fImageBigFtpCode; }
    QPushButton* btFtpQrExport() const { return fBtFtpQrExport; }
    QPushButton* btFtpQrTextImport() const { return fBtFtpQrTextImport; }

    // Shows text as the big code under caption. fileName is the export
    // name ("" for the server-access code's default name); gast marks a
    // guest access's code. Leaving the page drops what the page that asked
    // for it holds when openerHoldsInput.
    void ShowCode(const QString& caption, const QString& text, const QString& fileName, bool gast,
                  bool openerHoldsInput = false);
    bool HoldsUnsavedInput() const override { return fOpenerHoldsInput; }
    const QString& QrText() const { return fQrText; }
    const QString& QrTextFileName() const { return fQrTextFileName; }

    void btFtpQrExportClick();
    // A server-access text file read like a scanned code; the account
    // stored opens on the server-access page.
    void btFtpQrTextImportClick();

signals:
    void FtpZugangsdatenRequested(int OrtId, bool AllowChange);

private:
    void DrawCode();

    QLabel* fLbBigQrCodeCaption;
    TQrImageView* fImageBigFtpCode;
    QPushButton* fBtFtpQrExport;
    QPushButton* fBtFtpQrTextImport;
    QString fQrText;
    QString fQrTextFileName;
    bool fGast = false;
    bool fOpenerHoldsInput = false;
};
