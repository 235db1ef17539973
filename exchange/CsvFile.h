#pragma once
// The semicolon CSV of the logbook table and of the VTS master-data files:
// the writer, and the small reader the master-data import uses.
//
// As written: CR LF lines in the 8-bit code page (windows-1252), or in
// UTF-8 behind a byte-order mark when a text has a character windows-1252
// lacks (every reader of these files takes both); a header line, every cell followed by ";", texts in double quotes
// with inner quotes doubled, Booleans True/False, the start as a date and a time cell.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TFieldManager;

// Writes the cursor's rows (ids and the signature left out) to aFileName.
// WithLegend puts the code legends into the headers of the set columns.
// The file appears only when complete and replaces an older one only then;
// a failure shows the notice "Fehler beim Schreiben einer CSV: ..." and
// gives false.
bool ExportAsCSV(TFieldManager& cursor, const QString& aFileName, bool WithLegend);

// One line of a CSV file: its values in order.
class TCSVRow {
public:
    QStringList Werte;
};

using TListOfCSVRows = std::vector<std::unique_ptr<TCSVRow>>;

class TCSVImporter {
public:
    // Reads the file (UTF-8, or windows-1252 when it is not valid UTF-8) and
    // appends its rows. A value in double quotes comes back as written: ";"
    // and line breaks (as CR LF) kept, a doubled quote as one quote. Blank
    // lines are skipped, and every line is trimmed at both ends. Throws
    // EVantreloImportError when the file cannot be read.
    void DoImport(const QString& aFile);
    const TListOfCSVRows& Rows() const { return fRows; }
    // The file ended inside a quoted value; that unfinished row was dropped.
    bool Unvollstaendig() const { return fUnvollstaendig; }

private:
    TListOfCSVRows fRows;
    bool fUnvollstaendig = false;
};
