/*
 * Flattens a picture onto a white grayscale copy and lets ZXing search it for one QR code, with
 * the slower, harder search turned on.
 */
#include "ui/exchange/QrDecoder.h"

// Texts come as UTF-8 std::string.
#define ZX_USE_UTF8 1
#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <QPainter>
#include <exception>

bool DecodeQrImage(const QImage& image, QString& text, QString* error) {
    text.clear();
    if (image.isNull())
        return false;
    // Transparent parts count as the white paper they are printed on.
    QImage gray(image.size(), QImage::Format_Grayscale8);
    gray.fill(Qt::white);
    {
        QPainter painter(&gray);
        painter.drawImage(0, 0, image);
    }
    try {
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::QRCode);
        hints.setTryHarder(true);
        // bytesPerLine is passed as the row stride because QImage pads each row to 4 bytes; a
        // picture 30 pixels wide has rows of 32 bytes.
        const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                    int(gray.bytesPerLine()));
        const ZXing::Result result = ZXing::ReadBarcode(view, hints);
        if (!result.isValid())
            return false;
        text = QString::fromStdString(result.text());
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
}
