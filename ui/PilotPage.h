#pragma once
// The page of one pilot, with the pilot's declaration and signature image.

#include "Page.h"

class QLabel;
class QPlainTextEdit;

class TPilotPage : public TPage {
    Q_OBJECT
public:
    explicit TPilotPage(QWidget* parent = nullptr);

    QPlainTextEdit* MemoPilotenNotes2() const { return fMemoPilotenNotes2; }
    QLabel* ImageUnterschrift() const { return fImageUnterschrift; }

private:
    QPlainTextEdit* fMemoPilotenNotes2;
    QLabel* fImageUnterschrift;
};
