#pragma once
// Geographic coordinates as the site page and the QR codes write them: read
// with either decimal separator, written always with a point, so a text
// moves between devices whatever their regional settings.

#include <QString>

// Empty or unreadable text gives 0; "48,1234" and "48.1234" both give 48.1234.
double StrToCoord(const QString& text);
// "%2.6f" with a point; a value within 1e-12 of 0 gives the empty text.
QString CoordToStr(double value);
