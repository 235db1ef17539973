#pragma once
// What the CSV table, the VTS master-data files and the VTD exchange file
// share: the code legends of the four set columns, the error notice of a
// writer, and the error a reader raises for a file it cannot read.

#include <QString>
#include <stdexcept>

// A file that cannot be opened or is not a readable exchange file. The
// file import catches it and writes the message into its protocol.
class EVantreloImportError : public std::runtime_error {
public:
    explicit EVantreloImportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

// The legend of every member of a code column's set ("0->Motorflugzeug,
// 1->Segler, ..."), chosen by the column name without regard to case;
// empty for every other column. The GHz bands read "2.4Ghz" and "5.8Ghz".
QString CodeColumnLegend(const QString& columnName);
bool IsCodeColumn(const QString& columnName);

// "Fehler beim Schreiben einer" + formatSuffix (" CSV: ", " XML: ") + the
// error, as a short notice on the main thread.
void ShowWriteError(const QString& formatSuffix, const QString& error);
