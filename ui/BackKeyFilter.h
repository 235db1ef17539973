#pragma once
// The hardware back key of a phone, and Escape standing in for it on a
// desktop. It reaches the window whichever of the window's controls has
// the focus, also an input field that would keep it for itself. Only a key
// that went down in the window while no dialog or popup was open counts:
// the release of a key that closed a message box must not also leave the page.

#include <QObject>
#include <functional>

class QWidget;

inline constexpr int kBackKeyCode = Qt::Key_Back;

class TBackKeyFilter : public QObject {
    Q_OBJECT
public:
    // Watches every key of the application; onRelease gets the key when
    // it is let go and answers whether it was used (the event then ends).
    TBackKeyFilter(QWidget& window, std::function<bool(int key)> onRelease);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& fWindow;
    std::function<bool(int key)> fOnRelease;
    // The back key that went down in the window while no dialog was open.
    int fBackKeyPressed = 0;
};
