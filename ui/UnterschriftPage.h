#pragma once
// The signature pad's page: the pilot's declaration above the signing area.

#include "Page.h"

class QPlainTextEdit;

class TUnterschriftPage : public TPage {
    Q_OBJECT
public:
    explicit TUnterschriftPage(TVantreloMainDlg& main);

    QPlainTextEdit* memPilotenNotes() const { return fMemPilotenNotes; }
    // The area the pilot signs in; kept at three times as wide as high.
    QWidget* rtUnterschrift() const { return fRtUnterschrift; }

    // The signing area at one third of its width in height.
    void AdjustLayout();

private:
    QPlainTextEdit* fMemPilotenNotes;
    QWidget* fRtUnterschrift;
};
