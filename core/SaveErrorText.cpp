/*
 * Wraps the reason a save failed in a translated prefix naming what was being saved.
 */
#include "core/SaveErrorText.h"

#include "lang/Translate.h"

namespace {

// An empty reason gives an empty text whatever the prefix.
QString joined(const QString& prefix, const QString& reason) {
    return reason.isEmpty() ? QString() : TranslateText(prefix) + QLatin1Char(' ') + reason;
}

}  // namespace

QString SaveErrorText(const QString& reason) {
    return joined(QStringLiteral("Fehler beim Speichern:"), reason);
}

// sa_None, and any value outside the listed cases, falls back to the general prefix.
QString SaveErrorText(TStammArt art, const QString& reason) {
    switch (art) {
        case sa_Ort:
            return joined(QStringLiteral("Fehler beim Ort speichern:"), reason);
        case sa_Pilot:
            return joined(QStringLiteral("Fehler beim Pilot speichern:"), reason);
        case sa_Modell:
            return joined(QStringLiteral("Fehler beim Modell speichern:"), reason);
        case sa_None:
            break;
    }
    return SaveErrorText(reason);
}
