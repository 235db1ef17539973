#pragma once
// The words of a save that failed, as the user reads them: what was being
// saved, and why it failed. Below the user interface a save gives only its
// reason; whoever tells the user puts these words around it.

#include <QString>

#include "core/VantreloConst.h"

// The translated "Fehler beim Speichern:", a blank and the reason. Empty for
// an empty reason: there is nothing to tell (a settings write refused again
// in a spell that has been told, a save without a database to write to).
QString SaveErrorText(const QString& reason);
// The same for a site, pilot or model ("Fehler beim Ort speichern:",
// "Fehler beim Pilot speichern:", "Fehler beim Modell speichern:").
QString SaveErrorText(TStammArt art, const QString& reason);
