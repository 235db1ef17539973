#pragma once
// "Jetzt am Platz" (tabAmPlatz): the field's board of the site selected in
// the strip, made from the logbook's open lines of today
// (core/FieldBoard.h): the flight director on duty, who is in the air with
// which model, band and channel since when, and the channels in use by
// band. Each row is a list item whose text is what a screen reader says.
// While the page is shown it is made anew whenever the list is read again
// (a save, a check-out, a fetch), the site changes, and once a minute for
// the times in the air.

#include <functional>

#include "core/DateTimeLib.h"
#include "ui/window/Page.h"

class QLabel;
class QListWidget;
class QTimer;

class TAmPlatzPage : public TPage {
    Q_OBJECT
public:
    explicit TAmPlatzPage(IPageHost& host);

    QLabel* lbAmPlatzTitel() const { return fLbAmPlatzTitel; }
    QLabel* lbAmPlatzFlugleiter() const { return fLbAmPlatzFlugleiter; }
    QListWidget* lvAmPlatzInDerLuft() const { return fLvAmPlatzInDerLuft; }
    QListWidget* lvAmPlatzKanaele() const { return fLvAmPlatzKanaele; }
    // Runs once a minute while the page is shown.
    QTimer* MinuteTimer() const { return fMinuteTimer; }

    void PageEntered() override;
    void PageLeft() override;
    bool LocksKeyboardHandler() const override { return true; }
    void RefreshLanguageDependentTexts() override;

    // The board made anew for the selected site and the clock.
    void RefreshBoard();
    // The clock the times in the air are counted to; tests fix it.
    void SetClock(std::function<TDateTime()> clock) { fClock = std::move(clock); }

private:
    QLabel* fLbAmPlatzTitel = nullptr;
    QLabel* fLbAmPlatzFlugleiter = nullptr;
    QLabel* fLbInDerLuft = nullptr;
    QLabel* fLbKanaele = nullptr;
    QListWidget* fLvAmPlatzInDerLuft = nullptr;
    QListWidget* fLvAmPlatzKanaele = nullptr;
    QTimer* fMinuteTimer = nullptr;
    std::function<TDateTime()> fClock = [] { return Now(); };
};
