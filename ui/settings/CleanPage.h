#pragma once
// The data-cleaning page (tabClean): empties the Export, Import and Pdf
// folders and deletes the logbook lines up to a day before the retention
// period. The cleaning runs as a job on a worker, so nothing else works on
// the central object meanwhile; its button is usable again once the job
// has ended, however it ended.

#include "core/DateTimeLib.h"
#include "ui/window/Page.h"

class QCheckBox;
class QDate;
class QDateEdit;
class QLabel;
class QPushButton;

class TCleanPage : public TPage {
    Q_OBJECT
public:
    explicit TCleanPage(IPageHost& host);

    // The proposed last day is the one before the retention period.
    void PageEntered() override;

    QCheckBox* SwitchDeleteTempData() const { return fSwitchDeleteTempData; }
    QCheckBox* SwitchDeleteEintraege() const { return fSwitchDeleteEintraege; }
    // The last day whose entries the cleaning deletes.
    QDateEdit* DateEditDelete() const { return fDateEditDelete; }
    QPushButton* btStartClean() const { return fBtStartClean; }

    // The last day the cleaning may delete: the one before the retention period.
    static QDate LetzterLoeschtag();

    // A day in the retention period goes back to the last allowed one, with
    // a notice naming the period's first day.
    void DateEditDeleteChange();
    // Starts the cleaning job, after a Yes (No the default) when logbook
    // lines would go; false when the user said No or another job runs.
    bool btStartCleanTap();

private:
    bool ConfirmDeleteEintraege(TDateTime bis);

    QCheckBox* fSwitchDeleteTempData;
    QCheckBox* fSwitchDeleteEintraege;
    QDateEdit* fDateEditDelete;
    QPushButton* fBtStartClean;
};
