/*
 * Builds the order clause for the logbook report, sorting sites case-blind when the collation
 * installs on the connection and by the plain column otherwise.
 */
#include "exchange/ReportOrder.h"

#include "exchange/CaseBlindCollation.h"

QString ReportOrderClause(TSqlDatabase& aConnection, bool orderByFlugleiter) {
    const QString site = InstallCaseBlindCollation(aConnection)
                             ? QStringLiteral("Aufstiegsort collate ") + QLatin1String(CaseBlindCollationName)
                             : QStringLiteral("Aufstiegsort");
    return QStringLiteral("order by ") + site +
           (orderByFlugleiter ? QStringLiteral(", istFlugleiter DESC, Start, PilotenName")
                              : QStringLiteral(", Start, PilotenName"));
}
