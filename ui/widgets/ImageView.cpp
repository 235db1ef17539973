/*
 * Holds one image and paints it on white inside a one-pixel grey frame, scaled to fit with its
 * proportions kept and centred. Clear stores a white image of the current size and marks the view
 * blank, and painting then draws only the white and the frame. LoadPng falls back to Clear on bad
 * data.
 */
#include "ui/widgets/ImageView.h"

#include <QPainter>

TImageView::TImageView(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setMinimumHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Clear();
}

void TImageView::SetImage(const QImage& image) {
    fImage = image;
    fBlank = false;
    update();
}

void TImageView::Clear() {
    // qMax keeps the image valid, at least 1 x 1, while the control has no size yet.
    QImage white(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32);
    white.fill(0xFFFFFFFF);
    SetImage(white);
    // This comes after SetImage, which resets fBlank.
    fBlank = true;
}

void TImageView::LoadPng(const QByteArray& png) {
    QImage image;
    if (png.isEmpty() || !image.loadFromData(png, "PNG"))
        Clear();
    else
        SetImage(image);
}

void TImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(0xFFB0B0B0));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Cleared before the control had its size (a page made when first
    // shown): white, not a white picture of another shape over the frame.
    if (fBlank || fImage.isNull() || fImage.width() <= 0 || fImage.height() <= 0)
        return;
    // Two pixels less keeps the frame visible. With a 202 x 102 control and a 400 x 100 image, the
    // image fits as 200 x 50 and is placed at (1, 26).
    const QSize fitted = fImage.size().scaled(size() - QSize(2, 2), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, fImage);
}
