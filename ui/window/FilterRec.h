#pragma once
// The overview's list filter. Uploads and exports take their site and
// pilot filter from it as well, so it stands on its own.

struct TFilterRec {
    bool Ort = false;
    bool Pilot = false;
    bool AktivePiloten = false;
    void Init() { Ort = Pilot = AktivePiloten = false; }
    bool hasFilter() const { return Ort || Pilot || AktivePiloten; }
};
