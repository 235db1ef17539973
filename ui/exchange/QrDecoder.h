#pragma once
// Reading a QR code out of a picture. Safe to call from any thread on an
// image of the caller's own.

#include <QImage>
#include <QString>

// The text of the QR code in image. False when none was found; *error then
// holds the decoder's reason when it failed rather than found nothing.
bool DecodeQrImage(const QImage& image, QString& text, QString* error = nullptr);
