#pragma once
// The window's page of a page class, for tests that drive a page directly.

#include <QStackedWidget>

#include "ui/window/VantreloMain.h"

// The window's page of a page class, made when it has not been.
template <class T>
T* PageOf(const TVantreloMainDlg& window) {
    return window.Page<T>();
}
