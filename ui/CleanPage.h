#pragma once
// The data-cleaning page.

#include "Page.h"

class QDateEdit;

class TCleanPage : public TPage {
    Q_OBJECT
public:
    explicit TCleanPage(QWidget* parent = nullptr);

    // The last day whose entries the cleaning deletes.
    QDateEdit* DateEditDelete() const { return fDateEditDelete; }

private:
    QDateEdit* fDateEditDelete;
};
