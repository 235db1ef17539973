#pragma once
// QR codes drawn as pictures: error-correction level L, the encoding mode
// chosen by the encoder, the text encoded as UTF-8.

#include <QImage>
#include <QString>

// The module image of text, one pixel per module, black on white, with a
// quiet zone of quietZone modules on every side; a null image when the
// text cannot be encoded (empty, or too long for any QR symbol).
QImage QrModuleImage(const QString& text, int quietZone);

// The module image with a quiet zone of 4 into bitmap. The bitmap is
// cleared to opaque white first and keeps its size when text is empty or
// cannot be encoded.
void DrawQrCode(const QString& text, QImage& bitmap);

// A side by side picture of text with a quiet zone of 2: each module a
// block of whole pixels from the top-left corner; the strip the division
// leaves at the right and bottom stays transparent. Opaque white when the
// text is empty or cannot be encoded.
QImage DrawQrCodeScaled(int side, const QString& text);
