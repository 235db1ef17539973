/*
 * Reads coordinate texts written with either decimal separator by turning that separator into the
 * current locale's own before parsing, and writes them back with six decimals.
 */
#include "core/CoordLib.h"

#include <QLocale>
#include <cmath>

double StrToCoord(const QString& text) {
    if (text.isEmpty())
        return 0;
    const QLocale locale;
    const QString separator = locale.decimalPoint();
    QString normalized = text;
    // In a point locale a comma becomes a point; in any other locale every point becomes that
    // locale's separator, so "48.1234" reads the same everywhere.
    if (separator == QStringLiteral("."))
        normalized.replace(u',', u'.');
    else
        normalized.replace(QStringLiteral("."), separator);
    bool ok = false;
    const double value = locale.toDouble(normalized.trimmed(), &ok);
    return ok ? value : 0;
}

// asprintf formats in the C locale, so the separator is always a point.
QString CoordToStr(double value) {
    if (std::fabs(value) <= 1e-12)
        return QString();
    return QString::asprintf("%2.6f", value);
}
