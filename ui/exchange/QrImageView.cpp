/*
 * Holds one QImage, draws it into ImageRect, and signals whenever that rectangle may have moved so
 * overlays can follow.
 */
#include "ui/exchange/QrImageView.h"

#include <QPainter>

TQrImageView::TQrImageView(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setMinimumSize(160, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TQrImageView::SetImage(const QImage& image) {
    // Only a new size can move ImageRect; a picture of the same size just repaints.
    const bool moved = image.size() != fImage.size();
    fImage = image;
    update();
    if (moved)
        emit ImageRectChanged();
}

QRect TQrImageView::ImageRect() const {
    // Without a picture yet, the square a QR code would take.
    const QSize source = fImage.isNull() || fImage.width() <= 0 || fImage.height() <= 0 ? QSize(1, 1) : fImage.size();
    // For example, a 300 by 200 control and a 50 by 50 picture give fitted 200 by 200, placed at x
    // 50, y 0.
    const QSize fitted = source.scaled(size(), Qt::KeepAspectRatio);
    return QRect((width() - fitted.width()) / 2, 0, fitted.width(), fitted.height());
}

void TQrImageView::paintEvent(QPaintEvent*) {
    if (fImage.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Smoothing is off, so each module scales to a sharp-edged block.
    painter.drawImage(ImageRect(), fImage);
}

void TQrImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit Resized();
    emit ImageRectChanged();
}
