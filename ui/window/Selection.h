#pragma once
// What the selection strip has chosen: the flying site, the pilot and the
// model that check-in, check-out, uploads and exports are for, the period
// the overview lists and the list filter. The overview's controls (the
// strip's pickers, the period edits, the filter pick list) show it and set
// it; every other part of the window reads it here, never from a control.
//
// It holds ids, not objects: a site, pilot or model is looked up in the
// central object's lists when it is asked for, so one deleted meanwhile is
// none, as an item selected in a refilled picker would be. It needs no
// widget; it stays in ui/ because it is the window's state (the strip's
// choice and the list's filter), which nothing below the user interface uses.
//
// A setter signals only a real change, so a control that shows the
// selection may set it from its own change handler without a loop. The
// period is the exception: setting it asks for the list to be read anew,
// also with the same days (after an import or a cleaning).

#include <QObject>

#include "core/DateTimeLib.h"
#include "core/VantreloConst.h"
#include "ui/window/FilterRec.h"

class TFlugmodell;
class TOrt;
class TPilot;
class TVantrelo;

class TSelection : public QObject {
    Q_OBJECT
public:
    // No site, pilot or model selected.
    static constexpr int kNone = -1;

    // The period starts as today.
    explicit TSelection(QObject* parent = nullptr);

    // The central object whose lists the ids name; without one nothing is found.
    void SetVantrelo(TVantrelo* vantrelo) { fVantrelo = vantrelo; }

    int OrtId() const { return fOrtId; }
    TOrt* Ort() const;
    void SetOrtId(int id);
    int PilotId() const { return fPilotId; }
    TPilot* Pilot() const;
    void SetPilotId(int id);
    // The temporary model is a model like the others (its id is below kNone).
    int ModellId() const { return fModellId; }
    TFlugmodell* Modell() const;
    void SetModellId(int id);

    // Whole days. A to-day before the from-day (0 included) is the from-day.
    TDateTime VonDatum() const { return fVon; }
    TDateTime BisDatum() const { return fBis; }
    void SetZeitraum(TDateTime von, TDateTime bis);

    const TFilterRec& Filter() const { return fFilter; }
    void SetFilter(const TFilterRec& filter);

    // The strip's choices of that kind are to be read again from the master
    // data, on the object with that id (below 0: the last one used).
    void ReloadChoices(TStammArt art, int selectId);
    // The strip's choice of that kind one item up (-1) or down (1).
    void Step(TStammArt art, int step);

signals:
    void OrtChanged();
    void PilotChanged();
    void ModellChanged();
    // Also sent when the same days are set again.
    void ZeitraumChanged();
    void FilterChanged();
    void ChoicesReloadRequested(TStammArt art, int selectId);
    void StepRequested(TStammArt art, int step);

private:
    TVantrelo* fVantrelo = nullptr;
    int fOrtId = kNone;
    int fPilotId = kNone;
    int fModellId = kNone;
    TDateTime fVon = 0;
    TDateTime fBis = 0;
    TFilterRec fFilter;
};
