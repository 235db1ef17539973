#pragma once
// A layer shown over the window (the menu, a pick list) that has the
// keyboard to itself while it is shown: Tab and Shift+Tab go round its own
// controls only, Enter presses the button that has the focus, and keys
// meant for the window's controls beneath it are dropped, so nothing
// hidden behind it acts. It takes the focus when it is opened and gives it
// back to where it was when it is hidden. Of two layers shown at once (a
// pick list opened over the menu) the one shown last has the keyboard.

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

class TFocusLayer : public QObject {
    Q_OBJECT
public:
    // Watches layer (and is freed with it). Up and Down go round the
    // controls like Tab when arrowsMove is set (a column of buttons);
    // otherwise the focused control keeps them (a list).
    explicit TFocusLayer(QWidget* layer, bool arrowsMove = false);
    ~TFocusLayer() override;

    // Remembers where the focus stands and moves it to first (or, when
    // none, to the layer's first control). Showing the layer does this by
    // itself; call it again once the control to focus is shown.
    void TakeFocus(QWidget* first = nullptr);
    // The layer's controls Tab stops at, in their focus order.
    QList<QWidget*> Controls() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool LayerKey(QWidget* target, QKeyEvent* key);
    void MoveFocus(bool forward);
    void GiveFocusBack();

    // The layer shown last, among those shown, has the keyboard.
    bool OnTop() const;

    QWidget* fLayer;
    bool fArrowsMove;
    QPointer<QWidget> fReturnTo;
};
