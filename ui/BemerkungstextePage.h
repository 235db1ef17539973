#pragma once
// The page of the remark texts.

#include "Page.h"

class TBemerkungstextePage : public TPage {
    Q_OBJECT
public:
    explicit TBemerkungstextePage(QWidget* parent = nullptr);
};
