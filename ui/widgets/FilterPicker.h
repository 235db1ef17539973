#pragma once
// The overview's filter picker: a rounded field with the caption "Auswahl"
// and the filter mark, clicked as a whole. Its colour tells whether a
// filter is on.

#include <QColor>
#include <QFrame>

class QLabel;

class TFilterPicker : public QFrame {
    Q_OBJECT
public:
    static constexpr QRgb kColorOhneFilter = 0xFFF0F8FF;
    static constexpr QRgb kColorMitFilter = 0xFFB0E0E6;

    explicit TFilterPicker(QWidget* parent);
    QColor FillColor() const { return fFillColor; }
    void SetFillColor(const QColor& color);
    QLabel* FilterMark() const { return fMark; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor fFillColor;
    QLabel* fMark;
};
