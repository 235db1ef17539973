#pragma once
// What the CSV table, the VTS master-data files, the VTD exchange file and
// the PDF report share: the code legends of the four set columns, and the
// words of a writer's failure.

#include <QString>

// The legend of every member of a code column's set ("0->Motorflugzeug,
// 1->Segler, ..."), chosen by the column name without regard to case;
// empty for every other column. The GHz bands read "2.4Ghz" and "5.8Ghz".
QString CodeColumnLegend(const QString& columnName);
bool IsCodeColumn(const QString& columnName);

// The translated "Fehler beim Schreiben einer" + formatSuffix (" CSV: ",
// " XML: ", " PDF: ") + the reason: a writer's failure as the user reads it.
QString WriteErrorText(const QString& formatSuffix, const QString& reason);
