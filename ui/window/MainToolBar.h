#pragma once
// The window's tool bar (ToolBar1): the menu button, the back button in
// its layout (shown on every page but the overview), the caption, the scan
// button (shown only where the camera scanner can be used) and the logo.

#include <QIcon>
#include <QToolBar>

class QAction;
class QToolButton;

class TMainToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit TMainToolBar(QWidget* parent);

    QToolButton* btMenu() const { return fBtMenu; }
    QToolButton* btZurueck() const { return fBtZurueck; }
    QToolButton* btScanQR() const { return fBtScanQR; }
    // A tool bar shows or hides its widgets through their actions.
    void SetBackButtonVisible(bool visible);
    void SetScanButtonVisible(bool visible);

private:
    QToolButton* fBtMenu;
    QToolButton* fBtZurueck;
    QToolButton* fBtScanQR;
    QAction* fBackButtonAction;
    QAction* fScanQRAction;
};

// The program's icon: the window's and the tool bar's logo.
QIcon VantreloIcon();
