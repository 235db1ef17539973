#pragma once
// The overview's period strip (LayoutZeitraum): the from and to days the
// list shows, the button back to today and the export button. The edits
// show the host's selected period and set it, only while the overview is
// the page shown; they are locked while a timed entry runs, which runs
// from one day.

#include <QWidget>

#include "core/DateTimeLib.h"
#include "ui/widgets/TypedDateEdit.h"

class IPageHost;
class QToolButton;
class TPage;

class TPeriodStrip : public QWidget {
    Q_OBJECT
public:
    // page is the overview the strip lies on.
    TPeriodStrip(IPageHost& host, TPage* page);

    TTypedDateEdit* deVonDatum() const { return fDeVonDatum; }
    TTypedDateEdit* deBisDatum() const { return fDeBisDatum; }
    QToolButton* btHeute() const { return fBtHeute; }
    QToolButton* btExportAuswahl() const { return fBtExportAuswahl; }
    QToolButton* btAmPlatz() const { return fBtAmPlatz; }

    // The button back to today shows unless the list shows today alone.
    void ShowHeute(TDateTime von, TDateTime bis);

    void btHeuteClick();
    void deVonDatumChange();
    void deBisDatumChange();

signals:
    void ExportRequested();
    // The field's board ("Jetzt am Platz").
    void AmPlatzRequested();

private:
    // The edits show the selection's days.
    void ShowZeitraum();

    IPageHost& fHost;
    TPage* fPage;
    TTypedDateEdit* fDeVonDatum = nullptr;
    TTypedDateEdit* fDeBisDatum = nullptr;
    QToolButton* fBtHeute = nullptr;
    QToolButton* fBtExportAuswahl = nullptr;
    QToolButton* fBtAmPlatz = nullptr;
};
