/*
 * A TPage subclass adding only a constructor taking the main dialog.
 */
#pragma once
// The settings page.

#include "Page.h"

class TAppEinstellungenPage : public TPage {
    Q_OBJECT
public:
    explicit TAppEinstellungenPage(TVantreloMainDlg& main);
};
