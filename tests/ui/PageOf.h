#pragma once
// The window's page of a page class, for tests that drive a page directly.

#include <QStackedWidget>

#include "ui/window/VantreloMain.h"

template <class T>
T* PageOf(const TVantreloMainDlg& window) {
    for (int i = 0; i < window.Pages()->count(); ++i)
        if (auto* page = qobject_cast<T*>(window.Pages()->widget(i)))
            return page;
    return nullptr;
}
