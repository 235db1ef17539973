/*
 * Builds the database failure message from translated lines, the line about folder rights only
 * when asked for, joined by plain newlines.
 */
#include "ui/window/DatabaseErrorText.h"

#include <QStringList>

#include "lang/Translate.h"

QString DatabaseErrorText(bool aboutRights) {
    QStringList lines{
        TranslateText(QStringLiteral("Die App kann nicht auf die Datenbank zugreifen oder sie erstellen!"))};
    // With aboutRights false the message has two lines: the failure and the request to close.
    if (aboutRights)
        lines << TranslateText(
            QStringLiteral("Achten Sie darauf das die App in einem Verzeichnis abgelegt wird wo "
                           "Lese- und Schreibrechte zugelassen sind."));
    lines << TranslateText(QStringLiteral("Beenden Sie bitte nun die App!"));
    return lines.join(QLatin1Char('\n'));
}
