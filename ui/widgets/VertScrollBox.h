#pragma once
// The main window's vertical scroll area (VertScrollBox1). It scrolls its
// content only up and down, so it asks for the width its content needs at
// the least: a window can then never be made so narrow that a page's
// controls are cut off, whatever the language.

#include <QScrollArea>

class TVertScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TVertScrollBox(QWidget* parent);

    QSize minimumSizeHint() const override;

    // The area follows a swiping finger (off while a signature is drawn).
    bool TouchScrolling() const { return fTouchScrolling; }
    void SetTouchScrolling(bool on);

protected:
    // A content that needs more width (longer texts after a change of
    // language) makes the window ask anew: the window's layout keeps the
    // hint it read last until told.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fTouchScrolling = false;
};
