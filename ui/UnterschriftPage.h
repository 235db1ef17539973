#pragma once
// The signature pad's page: the pilot's declaration above the signing area.

#include "Page.h"

class QPlainTextEdit;

class TUnterschriftPage : public TPage {
    Q_OBJECT
public:
    explicit TUnterschriftPage(QWidget* parent = nullptr);

    QPlainTextEdit* memPilotenNotes() const { return fMemPilotenNotes; }
    // The area the pilot signs in; kept at three times as wide as high.
    QWidget* rtUnterschrift() const { return fRtUnterschrift; }

private:
    QPlainTextEdit* fMemPilotenNotes;
    QWidget* fRtUnterschrift;
};
