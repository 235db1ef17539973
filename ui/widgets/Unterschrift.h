#pragma once
// The signature pad: a drawing surface that fills its host panel and is
// signed with a finger, a pen or the mouse, in straight segments between
// the positions the pointer reports. Its bitmap is the signature; it has
// the pad's logical size in pixels whatever the screen's pixel ratio, so
// a signature stored as PNG looks the same from every device. A new size
// of the pad (a turned device) clears it.

#include <QImage>
#include <QPointF>
#include <QWidget>

class TUnterschrift : public QWidget {
    Q_OBJECT
public:
    // Builds the pad inside UnterschriftenPanel, filling it.
    explicit TUnterschrift(QWidget* UnterschriftenPanel);

    // Opaque white all over; nothing signed.
    void Clear();
    void SetThickness(int thickness);
    int Thickness() const { return fThickness; }
    // The signature itself.
    const QImage& Bitmap() const { return fBitmap; }
    // The bitmap as PNG bytes.
    QByteArray AsStream() const;
    // The PNG bytes as Base64 text.
    QString AsString() const;
    // Nothing has been drawn since the pad was last cleared.
    bool IsEmpty() const { return !fHasDrawing; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ImageMouseDown(const QPointF& pos);
    void ImageMouseMove(const QPointF& pos);
    void ImageMouseUp();
    void ImageResize();

    QImage fBitmap;
    QPointF lastPoint;
    bool drawingNow = false;
    bool fHasDrawing = false;
    int fThickness = 10;
};
