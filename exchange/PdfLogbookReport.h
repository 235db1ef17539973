#pragma once
// The layout arithmetic of the PDF logbook report: the table's column
// widths and left edges from the column percentages, and the wrapping of
// cell texts into the lines printed in each column.

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include "exchange/ReportOrder.h"

struct TPDFCalcRec {
    QString FontName;  // font family used for measuring
    double FontSize = 10;
    double RandLinks = 0;  // left margin in points
    QList<int> CellProz;
    QList<double> CellWidths;
    // One entry more than columns: the last is the table's right end.
    QList<double> CellXPos;

    // Takes FontName and FontSize as set before the call.
    void InitValues(double aMaxPdfWidth, double aRandLinks, const QList<int>& aCellProz);
    // The value with CR LF inserted wherever it wraps at word boundaries
    // within maxLineLength (a word longer than the line breaks inside);
    // its own line breaks stay. A blank or empty value comes back unchanged.
    QString SplitString(const QString& value, double maxLineLength) const;
    // The wrapped cells as printed lines: result[line][column]; an empty
    // cell contributes no line.
    QList<QStringList> CalculateRowsInArray(const QStringList& cells) const;

private:
    QFont fFont;
};
