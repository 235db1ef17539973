#pragma once
// Keeps a top-level window on its screen: at 200 % a screen of 1280 x 1024
// offers only 640 x 512, less than some windows would like.

#include <QSize>

class QWidget;

// Sizes window to wanted (its present size when none is given), no larger
// than the available area of its screen with the frame included, and moves
// it into that area. The frame is known only once the window is shown, and
// under a window manager only once it has framed the window: the window is
// fitted again then, and whenever its frame changes.
void KeepOnScreen(QWidget* window, QSize wanted = QSize());
