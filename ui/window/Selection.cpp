/*
 * Each getter looks its object up by id in the central object's lists on every call. It gives null
 * without a central object or with kNone.
 */
#include "ui/window/Selection.h"

#include "core/MasterData.h"
#include "core/VantreloObjects.h"

TSelection::TSelection(QObject* parent) : QObject(parent), fVon(Today()), fBis(Today()) {}

TOrt* TSelection::Ort() const {
    return fVantrelo && fOrtId != kNone ? fVantrelo->MasterData().ListOrte().GetById(fOrtId) : nullptr;
}

TPilot* TSelection::Pilot() const {
    return fVantrelo && fPilotId != kNone ? fVantrelo->MasterData().ListPiloten().GetById(fPilotId) : nullptr;
}

TFlugmodell* TSelection::Modell() const {
    return fVantrelo && fModellId != kNone ? fVantrelo->MasterData().ListFlugmodelle().GetById(fModellId) : nullptr;
}

void TSelection::SetOrtId(int id) {
    if (id == fOrtId)
        return;
    fOrtId = id;
    emit OrtChanged();
}

void TSelection::SetPilotId(int id) {
    if (id == fPilotId)
        return;
    fPilotId = id;
    emit PilotChanged();
}

void TSelection::SetModellId(int id) {
    if (id == fModellId)
        return;
    fModellId = id;
    emit ModellChanged();
}

void TSelection::SetZeitraum(TDateTime von, TDateTime bis) {
    fVon = EncodeDateTime(DateOf(von));
    // bis is compared with von as full times, before both are cut to days: from day D 10:00 to day
    // D 09:00 gives D to D.
    fBis = bis > von ? EncodeDateTime(DateOf(bis)) : fVon;
    emit ZeitraumChanged();
}

void TSelection::SetFilter(const TFilterRec& filter) {
    // Only site, pilot and the active-pilots flag are compared, so a filter that differs only in
    // other fields is neither stored nor signalled.
    if (filter.Ort == fFilter.Ort && filter.Pilot == fFilter.Pilot && filter.AktivePiloten == fFilter.AktivePiloten)
        return;
    fFilter = filter;
    emit FilterChanged();
}

void TSelection::ReloadChoices(TStammArt art, int selectId) {
    emit ChoicesReloadRequested(art, selectId);
}

void TSelection::Step(TStammArt art, int step) {
    emit StepRequested(art, step);
}
