#include "ui/overview/OverviewLineText.h"

#include <QStringList>

#include "lang/Translate.h"
#include "ui/overview/OverviewListModel.h"

QString OverviewLineSpokenText(const TOverviewRow& row) {
    // An open line shows its start as its end, or midnight: the end is not
    // read, as it would sound like a flight of no time or one past midnight.
    const QString zeit = row.istOffen ? TranslateText(QStringLiteral("ab %1, offen")).arg(row.startZeit)
                                      : TranslateText(QStringLiteral("%1 bis %2")).arg(row.startZeit, row.endZeit);
    QStringList parts{zeit, row.pilotenName,
                      row.istFlugleiter ? TranslateText(QStringLiteral("Flugleiter")) : row.modellbezeichnung};
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}
