#pragma once
// The page of one model.

#include "Page.h"

class TModellPage : public TPage {
    Q_OBJECT
public:
    explicit TModellPage(TVantreloMainDlg& main);
};
