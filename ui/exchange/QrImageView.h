#pragma once
// A picture on a page with its QR codes: as large as the control allows
// with its proportions kept, at the top and centred across, scaled
// without smoothing so the modules keep sharp edges at any size.
// ImageRect is where the picture is drawn; whoever lays something over
// the picture, or maps a place on it back to the picture's pixels, goes
// through it, so both agree with what is shown.

#include <QImage>
#include <QWidget>

class TQrImageView : public QWidget {
    Q_OBJECT
public:
    explicit TQrImageView(const QString& name, QWidget* parent = nullptr);

    const QImage& Image() const { return fImage; }
    void SetImage(const QImage& image);
    // Where the picture is drawn, in the control's coordinates.
    QRect ImageRect() const;

signals:
    void Resized();
    // ImageRect moved: the control was resized or a picture of another size came.
    void ImageRectChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage fImage;
};
