#pragma once
// The page of the remark texts.

#include "Page.h"

class TBemerkungstextePage : public TPage {
    Q_OBJECT
public:
    explicit TBemerkungstextePage(TVantreloMainDlg& main);

    // Its list is edited in place, without the on-screen keyboard moving it.
    bool LocksKeyboardHandler() const override { return true; }
};
