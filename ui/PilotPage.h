#pragma once
// The page of one pilot, with the pilot's declaration and signature image.

#include "Page.h"

class QLabel;
class QPlainTextEdit;

class TPilotPage : public TPage {
    Q_OBJECT
public:
    explicit TPilotPage(TVantreloMainDlg& main);

    QPlainTextEdit* MemoPilotenNotes2() const { return fMemoPilotenNotes2; }
    QLabel* ImageUnterschrift() const { return fImageUnterschrift; }

    // The signature image white, at the image's size.
    void ClearSignatureImage();

private:
    QPlainTextEdit* fMemoPilotenNotes2;
    QLabel* fImageUnterschrift;
};
