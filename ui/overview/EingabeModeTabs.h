#pragma once
// The overview's input-mode tabs (tabControlEingabeMode): as high as the
// tab shown needs, not as high as its highest tab, so the list above keeps
// the room that the short check-in tabs leave.

#include <QTabWidget>

class TEingabeModeTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit TEingabeModeTabs(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // The tab bar, the frame and the tab shown, plus a little room below.
    int HeightForCurrent(bool minimum) const;
};
