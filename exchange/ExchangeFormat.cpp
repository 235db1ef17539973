/*
 * Recognises a code column by its upper-cased name among four fixed ones. CodeColumnLegend builds
 * the legend by calling that set's formatter with an empty set, IsCodeColumn tests the same four
 * names, and WriteErrorText joins the translated lead with the suffix and reason as given.
 */
#include "exchange/ExchangeFormat.h"

#include "core/VantreloConst.h"
#include "lang/Translate.h"

QString CodeColumnLegend(const QString& columnName) {
    const QString name = columnName.toUpper();
    if (name == QLatin1String("MODELLTYPCODES"))
        return ModellTypesToStr({}, false, true);
    if (name == QLatin1String("MOTORTYPCODES"))
        return MotorTypesToStr({}, false, true);
    if (name == QLatin1String("GEWICHTSKLASSEN"))
        return GewichtsCodesToStr({}, false, true);
    if (name == QLatin1String("FREQUENZCODES"))
        return FrequenzCodesToStr({}, false, true)
            .replace(QLatin1String("2400MHz"), QLatin1String("2.4Ghz"))
            .replace(QLatin1String("5800MHz"), QLatin1String("5.8Ghz"));
    return QString();
}

bool IsCodeColumn(const QString& columnName) {
    const QString name = columnName.toUpper();
    return name == QLatin1String("MODELLTYPCODES") || name == QLatin1String("MOTORTYPCODES") ||
           name == QLatin1String("GEWICHTSKLASSEN") || name == QLatin1String("FREQUENZCODES");
}

QString WriteErrorText(const QString& formatSuffix, const QString& reason) {
    // Only the lead is translated; the suffix and reason are appended as passed.
    return TranslateText(QStringLiteral("Fehler beim Schreiben einer")) + formatSuffix + reason;
}
