#pragma once
// A QR picture on a page: a square as large as the smaller side of the
// control, at the top and centred across, scaled without smoothing so the
// modules keep sharp edges at any size.

#include <QImage>
#include <QWidget>

class TQrImageView : public QWidget {
    Q_OBJECT
public:
    explicit TQrImageView(const QString& name, QWidget* parent = nullptr);

    const QImage& Image() const { return fImage; }
    void SetImage(const QImage& image);
    // Where the picture is drawn.
    QRect ImageRect() const;

signals:
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage fImage;
};
