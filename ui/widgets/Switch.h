#pragma once
// An on/off switch of the settings and cleaning pages: a check box drawn as
// a slide switch, a finger wide and high, that takes a tap anywhere on it.
// Its label is tied to it with TieLabel (ui/widgets/PageControls.h), which names
// it and lets a tap on the label switch it too.

#include <QCheckBox>

class TSwitch : public QCheckBox {
    Q_OBJECT
public:
    explicit TSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The whole control is the touch target, not only the painted knob.
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
};
