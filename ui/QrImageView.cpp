/*
 * Shows one image in a square drawn without smoothing, repaints whenever a new image is set, and
 * sends Resized after each size change so its owner can react to the new geometry.
 */
#include "QrImageView.h"

#include <QPainter>

TQrImageView::TQrImageView(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setMinimumSize(160, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TQrImageView::SetImage(const QImage& image) {
    fImage = image;
    update();
}

QRect TQrImageView::ImageRect() const {
    const int side = qMin(width(), height());
    // The side is the smaller dimension and the square is centred horizontally at the top; a
    // 300×200 control gives side 200 and the rectangle (50, 0, 200, 200).
    return QRect((width() - side) / 2, 0, side, side);
}

void TQrImageView::paintEvent(QPaintEvent*) {
    // With no image set, nothing is drawn and the background stays as it is.
    if (fImage.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(ImageRect(), fImage);
}

void TQrImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Emitted after the base class has run, so anyone listening already sees the new width and
    // height.
    emit Resized();
}
