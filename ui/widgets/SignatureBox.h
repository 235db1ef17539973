#pragma once
// The box a pilot signs in (LayoutUnterschrift): the signing area
// (rtUnterschrift, three times as wide as high, wherever it stands) with
// the pad's host (PanelUnterschrift), above the declaration the pilot
// signs. The signature page shows one, the first-run wizard a copy of its
// own.

#include <QWidget>

class QPlainTextEdit;
class TUnterschrift;

class TSignatureBox : public QWidget {
    Q_OBJECT
public:
    explicit TSignatureBox(QWidget* parent = nullptr);

    QWidget* rtUnterschrift() const { return fRtUnterschrift; }
    QWidget* PanelUnterschrift() const { return fPanelUnterschrift; }
    QPlainTextEdit* memPilotenNotes() const { return fMemPilotenNotes; }

    // A new pad in the box; the caller decides how long it lives.
    TUnterschrift* MakePad();
    // The pad ready for a new signature: thickness 14, cleared.
    static void PreparePad(TUnterschrift& pad);
    // The signing area at one third of its width in height.
    void AdjustLayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* fRtUnterschrift;
    QWidget* fPanelUnterschrift;
    QPlainTextEdit* fMemPilotenNotes;
};
