#pragma once
// A signature image on a page: the image drawn as large as the control
// allows with its proportions kept, on white. It shows the image it holds,
// so what a page has put into it can be read back.

#include <QImage>
#include <QWidget>

class TImageView : public QWidget {
    Q_OBJECT
public:
    explicit TImageView(const QString& name, QWidget* parent = nullptr);

    const QImage& Image() const { return fImage; }
    void SetImage(const QImage& image);
    // Opaque white at the control's size: no signature.
    void Clear();
    // Loads PNG bytes; an unreadable or empty image leaves the control white.
    void LoadPng(const QByteArray& png);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage fImage;
    // Cleared: white however large the control is.
    bool fBlank = false;
};
