/*
 * Encodes text with libqrencode into an image with one pixel per module. DrawQrCode copies that
 * image into a caller's bitmap, and DrawQrCodeScaled paints it into a square of whole-pixel
 * blocks. QrModuleImage is the only encoder both of them use.
 */
#include "ui/exchange/QrCodeDrawing.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

namespace {

constexpr QRgb kDark = 0xFF000000;
constexpr QRgb kLight = 0xFFFFFFFF;

}  // namespace

QImage QrModuleImage(const QString& text, int quietZone) {
    if (text.isEmpty())
        return {};
    const QByteArray utf8 = text.toUtf8();
    // A NUL would end the text early: such a text has no symbol.
    if (utf8.contains('\0'))
        return {};
    // Version 0 lets the encoder pick the smallest symbol that fits, and the unique_ptr frees the
    // QRcode on every return path.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return {};
    const int n = code->width;
    // For example, a 21-module symbol with quietZone 4 gives a 29 by 29 image.
    const int side = n + 2 * quietZone;
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(kLight);
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
            // The lowest bit of each module byte says dark or light.
            image.setPixel(column + quietZone, row + quietZone, (code->data[row * n + column] & 1) ? kDark : kLight);
    return image;
}

void DrawQrCode(const QString& text, QImage& bitmap) {
    if (bitmap.isNull())
        bitmap = QImage(1, 1, QImage::Format_ARGB32);
    bitmap.fill(kLight);
    const QImage modules = QrModuleImage(text, 4);
    if (!modules.isNull())
        bitmap = modules;
}

QImage DrawQrCodeScaled(int side, const QString& text) {
    side = qMax(side, 1);
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(kLight);
    const QImage modules = QrModuleImage(text, 2);
    if (modules.isNull())
        return image;
    // Integer division: a side of 110 with 25 modules (21 plus 2 on each side) gives 4-pixel
    // blocks covering 100 pixels. A side of 20 gives 0, and the plain white square is returned.
    const int moduleWidth = side / modules.width();
    const int moduleHeight = side / modules.height();
    if (moduleWidth < 1 || moduleHeight < 1)
        return image;
    // The image is cleared to transparent only once drawing goes ahead, so only the leftover strip
    // ends up see-through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int row = 0; row < modules.height(); ++row)
        for (int column = 0; column < modules.width(); ++column)
            painter.fillRect(column * moduleWidth, row * moduleHeight, moduleWidth, moduleHeight,
                             QColor::fromRgba(modules.pixel(column, row)));
    return image;
}
