#pragma once
// The page of one flying site.

#include "Page.h"

class TOrtPage : public TPage {
    Q_OBJECT
public:
    explicit TOrtPage(TVantreloMainDlg& main);
};
