#pragma once
// The page of one logbook entry.

#include "Page.h"

class TEintragPage : public TPage {
    Q_OBJECT
public:
    explicit TEintragPage(QWidget* parent = nullptr);
};
