#pragma once
// The import page: file import and server download.

#include "Page.h"

class TImportPage : public TPage {
    Q_OBJECT
public:
    explicit TImportPage(TVantreloMainDlg& main);
};
