#pragma once
// The hardware back key of a phone, and Escape standing in for it on a
// desktop. It reaches the window whichever of the window's controls has
// the focus, also an input field that would keep it for itself. Only a key
// that went down in the window while no dialog or popup was open counts:
// the release of a key that closed a message box must not also leave the page.
// Escape closes the innermost thing open first: a pick list or the menu
// over the window is closed by the key, which then does nothing more, so
// an entry being typed on the page beneath stays as it is.

#include <QObject>
#include <functional>
#include <vector>

class QWidget;

inline constexpr int kBackKeyCode = Qt::Key_Back;

class TBackKeyFilter : public QObject {
    Q_OBJECT
public:
    // Watches every key of the application; onRelease gets the key when
    // it is let go and answers whether it was used (the event then ends).
    TBackKeyFilter(QWidget& window, std::function<bool(int key)> onRelease);
    // A layer over the window, asked innermost first when the key goes
    // down: closeIfOpen closes it and answers true when it was open.
    void AddInnerLayer(std::function<bool()> closeIfOpen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& fWindow;
    std::function<bool(int key)> fOnRelease;
    std::vector<std::function<bool()>> fInnerLayers;
    // The back key that went down in the window while no dialog was open.
    int fBackKeyPressed = 0;
    // The key that closed a layer: its release is spent too.
    int fLayerKeyPressed = 0;
};
