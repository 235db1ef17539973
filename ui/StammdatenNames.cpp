/*
 * Implements the name-taken checks: each walks one master-data list of the central object, skips
 * the object passed as except, and compares names with SameStammName.
 */
#include "StammdatenNames.h"

#include "VantreloObjects.h"

bool SameStammName(const QString& a, const QString& b) {
    // Both sides are trimmed of blanks and control characters before a case-insensitive compare,
    // so " Meier " and "meier" count as the same name.
    return QString::compare(TrimBlanksAndControls(a), TrimBlanksAndControls(b), Qt::CaseInsensitive) == 0;
}

// A null except skips nothing, so every site is compared; this is the case for a new site that is
// not in the list yet.
bool OrtNameVergeben(TVantrelo& vantrelo, const QString& ortsName, const TOrt* except) {
    for (const TOrt* ort : vantrelo.ListOrte())
        if (ort != except && SameStammName(ort->OrtsName(), ortsName))
            return true;
    return false;
}

bool PilotNameVergeben(TVantrelo& vantrelo, const QString& bezeichnung, const TPilot* except) {
    for (const TPilot* pilot : vantrelo.ListPiloten())
        if (pilot != except && SameStammName(pilot->GetBezeichnung(), bezeichnung))
            return true;
    return false;
}

bool ModellNameVergeben(TVantrelo& vantrelo, const QString& detailBezeichnung, const TFlugmodell* except) {
    for (const TFlugmodell* modell : vantrelo.ListFlugmodelle())
        if (modell != except && !modell->isTempModell() &&
            SameStammName(modell->DetailBezeichnung(), detailBezeichnung))
            return true;
    return false;
}
