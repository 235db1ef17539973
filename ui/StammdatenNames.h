#pragma once
// Whether a master-data name is taken already. Two sites, pilots or models
// that the pickers and the overview's filters cannot tell apart would be
// mixed up there, so the pages refuse a second one. Names are compared
// trimmed and without regard to case, umlauts and other letters included.

#include <QString>

class TFlugmodell;
class TOrt;
class TPilot;
class TVantrelo;

bool SameStammName(const QString& a, const QString& b);
// Another site than except has this designation.
bool OrtNameVergeben(TVantrelo& vantrelo, const QString& ortsName, const TOrt* except);
// Another pilot than except is shown under this display name.
bool PilotNameVergeben(TVantrelo& vantrelo, const QString& bezeichnung, const TPilot* except);
// Another stored model than except is shown as this detail designation.
bool ModellNameVergeben(TVantrelo& vantrelo, const QString& detailBezeichnung, const TFlugmodell* except);
