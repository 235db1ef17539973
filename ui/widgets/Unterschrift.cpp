/*
 * Records strokes from mouse, pen and touch into an image of the widget's size, and paints that
 * image over the whole widget. Every input path ends in ImageMouseDown, ImageMouseMove and
 * ImageMouseUp, which share lastPoint and drawingNow: a move draws a line from the last point only
 * while a stroke is open, and then takes the new point as the last one. Clear and ImageResize
 * reset the image to white and fHasDrawing to false; AsStream and AsString export the image as PNG
 * and as Base64 text.
 */
#include "ui/widgets/Unterschrift.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QVBoxLayout>

// Joins the panel's vertical layout, making one without margins when there is none, and takes the
// panel's size at once, so the bitmap exists before the first resize event.
TUnterschrift::TUnterschrift(QWidget* UnterschriftenPanel) : QWidget(UnterschriftenPanel) {
    setObjectName(QStringLiteral("Unterschrift"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    // paintEvent covers every pixel with the bitmap, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    auto* layout = qobject_cast<QVBoxLayout*>(UnterschriftenPanel->layout());
    if (!layout) {
        layout = new QVBoxLayout(UnterschriftenPanel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(this);
    resize(UnterschriftenPanel->size());
    ImageResize();
}

void TUnterschrift::Clear() {
    // Opaque white in ARGB32.
    fBitmap.fill(0xFFFFFFFF);
    fHasDrawing = false;
    update();
}

void TUnterschrift::SetThickness(int thickness) {
    fThickness = thickness;
}

QByteArray TUnterschrift::AsStream() const {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    fBitmap.save(&buffer, "PNG");
    return png;
}

QString TUnterschrift::AsString() const {
    return QString::fromLatin1(AsStream().toBase64());
}

void TUnterschrift::ImageMouseDown(const QPointF& pos) {
    // A press only sets the start point; nothing is drawn before the pointer moves, so a tap with
    // no move leaves no mark and IsEmpty stays true.
    lastPoint = pos;
    drawingNow = true;
}

void TUnterschrift::ImageMouseMove(const QPointF& pos) {
    if (drawingNow && !fBitmap.isNull()) {
        QPainter painter(&fBitmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Round caps and joins hide the seams between the short straight segments.
        painter.setPen(QPen(QColor(0xFF000000), fThickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(lastPoint, pos);
        fHasDrawing = true;
        update();
    }
    // Updated even while no stroke is open; the next press sets it anew anyway.
    lastPoint = pos;
}

void TUnterschrift::ImageMouseUp() {
    drawingNow = false;
}

// Whole logical pixels, whatever the screen's pixel ratio.
void TUnterschrift::ImageResize() {
    // qMax keeps a widget of zero width or height from getting a null image.
    fBitmap = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32);
    Clear();
}

void TUnterschrift::mousePressEvent(QMouseEvent* event) {
    // Only the left button opens and closes a stroke; moves are always passed on, and drawingNow
    // decides whether they draw.
    if (event->button() == Qt::LeftButton)
        ImageMouseDown(event->position());
    event->accept();
}

void TUnterschrift::mouseMoveEvent(QMouseEvent* event) {
    ImageMouseMove(event->position());
    event->accept();
}

void TUnterschrift::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        ImageMouseUp();
    event->accept();
}

// Taken here, so Qt makes no mouse events of the same strokes.
void TUnterschrift::tabletEvent(QTabletEvent* event) {
    switch (event->type()) {
        case QEvent::TabletPress:
            ImageMouseDown(event->position());
            break;
        case QEvent::TabletMove:
            ImageMouseMove(event->position());
            break;
        case QEvent::TabletRelease:
            ImageMouseUp();
            break;
        default:
            break;
    }
    event->accept();
}

// The first finger signs; further fingers are ignored.
bool TUnterschrift::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* touch = static_cast<QTouchEvent*>(event);
            // A cancelled touch, or one that lists no points, ends the stroke without drawing.
            if (event->type() == QEvent::TouchCancel || touch->points().isEmpty()) {
                ImageMouseUp();
            } else {
                const QEventPoint& point = touch->points().first();
                // A touch that ends first draws to its last position, then closes the stroke.
                if (event->type() == QEvent::TouchBegin)
                    ImageMouseDown(point.position());
                else
                    ImageMouseMove(point.position());
                if (event->type() == QEvent::TouchEnd)
                    ImageMouseUp();
            }
            event->accept();
            return true;
        }
        default:
            return QWidget::event(event);
    }
}

void TUnterschrift::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Drawn into rect(); while the bitmap has the widget's size, pixel for pixel.
    painter.drawImage(rect(), fBitmap);
}

void TUnterschrift::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only a real change of size rebuilds the bitmap, and so clears the signature.
    if (fBitmap.size() != size())
        ImageResize();
}
