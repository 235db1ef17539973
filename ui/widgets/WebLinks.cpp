/*
 * Returns fixed web addresses: the drone map's chosen by language, the privacy page's always the
 * same.
 */
#include "ui/widgets/WebLinks.h"

QString DroneMapLink(TAppLanguage language) {
    switch (language) {
        case TAppLanguage::de:
            return QStringLiteral("https://maptool-dipul.dfs.de/?language=de");
        case TAppLanguage::es:
        case TAppLanguage::ca:
            return QStringLiteral("https://drones.enaire.es/");
        // Every other language gets the English page.
        default:
            return QStringLiteral("https://maptool-dipul.dfs.de/?language=en");
    }
}

QString DatenschutzLink() {
    return QStringLiteral("https://www.vantrelo.de/datenschutz-vantrelo-app/");
}
