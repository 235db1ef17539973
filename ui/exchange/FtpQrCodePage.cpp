/*
 * Shows one QR code text as large as the page allows and lets the user export or import it.
 * ShowCode stores the text, the export name and the guest flag, switches to the page and draws.
 * Every resize of the view redraws from the stored text. Export passes the drawn image and the
 * text to the FTP account store. Import reads a text file and passes it to the host's scan handler
 * like a scanned code.
 */
#include "ui/exchange/FtpQrCodePage.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "core/FtpAccounts.h"
#include "core/Prompter.h"
#include "core/QrPayload.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"
#include "ui/exchange/QrCodeDrawing.h"
#include "ui/exchange/QrImageView.h"
#include "ui/widgets/PageControls.h"

namespace {

// A QR code holds at most a few kilobytes; a larger file is none of ours.
constexpr qint64 kMaxQrTextFile = 64 * 1024;

}  // namespace

// Until ShowCode runs, fQrText is empty, so a resize before then draws from an empty text.
TFtpQrCodePage::TFtpQrCodePage(IPageHost& host)
    : TPage(QStringLiteral("tabFtpQrCode"), host),
      fLbBigQrCodeCaption(NamedLabel(QStringLiteral("lbBigQrCodeCaption"), QStringLiteral("Server FTP QR-Code"), this)),
      fImageBigFtpCode(new TQrImageView(QStringLiteral("ImageBigFtpCode"), this)),
      fBtFtpQrExport(NamedButton(QStringLiteral("btFtpQrExport"), QStringLiteral("Export"), this)),
      fBtFtpQrTextImport(NamedButton(QStringLiteral("btFtpQrTextImport"), QStringLiteral("Import"), this)) {
    fLbBigQrCodeCaption->setAlignment(Qt::AlignCenter);
    QFont font = fLbBigQrCodeCaption->font();
    font.setBold(true);
    fLbBigQrCodeCaption->setFont(font);
    fImageBigFtpCode->setMinimumSize(300, 300);
    PageLayout()->addWidget(fLbBigQrCodeCaption);
    PageLayout()->addWidget(fImageBigFtpCode, 1);
    QHBoxLayout* buttons = nullptr;
    PageLayout()->addWidget(ButtonPanel(QStringLiteral("LayoutBigQrButtons"), this, &buttons));
    buttons->addWidget(fBtFtpQrExport);
    buttons->addWidget(fBtFtpQrTextImport);
    connect(fBtFtpQrExport, &QPushButton::clicked, this, &TFtpQrCodePage::btFtpQrExportClick);
    connect(fBtFtpQrTextImport, &QPushButton::clicked, this, &TFtpQrCodePage::btFtpQrTextImportClick);
    // The picture follows the page's size, module for module in whole pixels.
    connect(fImageBigFtpCode, &TQrImageView::Resized, this, &TFtpQrCodePage::DrawCode);
}

void TFtpQrCodePage::DrawCode() {
    // The smaller side keeps the code square and inside the view: a 400×300 view gives a side of
    // 300.
    const int side = qMin(fImageBigFtpCode->width(), fImageBigFtpCode->height());
    fImageBigFtpCode->SetImage(DrawQrCodeScaled(side, fQrText));
}

void TFtpQrCodePage::ShowCode(const QString& caption, const QString& text, const QString& fileName, bool gast,
                              bool openerHoldsInput) {
    // These fields are kept for the export and for HoldsUnsavedInput, and a later resize redraws
    // from fQrText.
    fOpenerHoldsInput = openerHoldsInput;
    fQrText = text;
    fQrTextFileName = fileName;
    fGast = gast;
    fLbBigQrCodeCaption->setText(caption);
    Host().ShowPage(this);
    // Drawing comes after ShowPage, and the same text is drawn again whenever the view's size
    // changes.
    DrawCode();
}

void TFtpQrCodePage::btFtpQrExportClick() {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo)
        return;
    // A server-access page with incomplete data has no code: its white
    // square must not take the place of a code exported before, nor stand
    // beside that code's text.
    if (fQrText.trimmed().isEmpty()) {
        ShowMessageToast(TranslateText(QStringLiteral("FTP Daten unvollständig!")));
        return;
    }
    // The export takes the image exactly as drawn at the view's current size; nothing is drawn
    // anew for it.
    const QImage copy = fImageBigFtpCode->Image().copy();
    QString error;
    if (!vantrelo->FtpAccounts().ExportFtpQrCode(copy, fQrText, fGast, fQrTextFileName, &error)) {
        Prompter()->message(TranslateText(QStringLiteral("Fehler:")) + QLatin1Char(' ') + error);
        return;
    }
    Host().ShowUebersicht();
    ShowMessageToast(TranslateText(QStringLiteral("Qr-Code wurde exportiert.")));
}

void TFtpQrCodePage::btFtpQrTextImportClick() {
    const QString fileName =
        Prompter()->openFileName(TranslateText(QStringLiteral("Import")), QString(), QStringLiteral("*.txt"));
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessageToast(TranslateText(QStringLiteral("Fehler:")) + QLatin1Char(' ') + file.errorString());
        return;
    }
    // The size is checked after opening and before reading, so an oversized file is never read
    // into memory.
    if (file.size() > kMaxQrTextFile) {
        ShowMessageToast(TranslateText(QStringLiteral("Unbekannte Datei, Vorgang abgebrochen!")));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ShowMessageToast(TranslateText(QStringLiteral("Fehler:")) + QLatin1Char(' ') + file.errorString());
        return;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // A leading byte-order mark is dropped, because a file saved with one would otherwise fail the
    // prefix check below.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Only "\r\n" pairs are removed, so "abc\r\n" becomes "abc", while a lone "\n" stays in the
    // text.
    text.remove(QStringLiteral("\r\n"));
    if (!text.startsWith(QLatin1String(kQrPrefixFtpZugang))) {
        ShowMessageToast(TranslateText(QStringLiteral("Unbekannte Datei, Vorgang abgebrochen!")));
        return;
    }
    // If the host accepts the text, the page asks to edit the account of the host's selected FTP
    // site, with the site choice unlocked; otherwise it goes back to the overview.
    if (Host().HandleScanResult(text))
        emit FtpZugangsdatenRequested(Host().SelectedFtpOrt(), true);
    else
        Host().ShowUebersicht();
}
