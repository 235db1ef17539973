#pragma once
// The values read from a scanned model, timed-entry or check-out QR code.

#include <QString>

#include "core/VantreloConst.h"

struct TModellRec {
    QString ModellBezeichnung;
    TFlugModellTypes ModellTypCodes;
    TModellMotorTypes MotorTypCodes;
    TGewichtsKlasse GewichtsKlasse = kg_bis_12kg;
    TFrequenz Frequenz = f_2400MHz;
    QString Kanal;
    // Pilot id; -1 none, -2 when the code names the pilot only by name.
    int SteuererID = -1;
    bool isAbmeldung = false;
    bool isTimer = false;
    // The code's fields could be read.
    bool isOk = true;
    QString PilotenName;
    bool HatSchulungsnachweis = false;

    void Init() { *this = TModellRec(); }
    // A code without a designation names the model by its types
    // ("Motorflugzeug, Segler").
    void SetModellbezeichnung() { ModellBezeichnung = ModellTypesToStr(ModellTypCodes, false, false); }
};
