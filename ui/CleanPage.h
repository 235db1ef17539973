#pragma once
// The data-cleaning page.

#include "Page.h"

class QDateEdit;

class TCleanPage : public TPage {
    Q_OBJECT
public:
    explicit TCleanPage(TVantreloMainDlg& main);

    // The proposed last day is the one before the retention period.
    void PageEntered() override;

    // The last day whose entries the cleaning deletes.
    QDateEdit* DateEditDelete() const { return fDateEditDelete; }

private:
    QDateEdit* fDateEditDelete;
};
