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
#include <functional>
#include <memory>
#include <vector>

#include "exchange/ImportLimits.h"

class TFieldManager;

// A text as a cell: in double quotes, inner quotes doubled. With
// guardFormula a text a spreadsheet would take for a formula (one that
// begins with "=", "+", "-", "@", a tab or a carriage return) gets an
// apostrophe before it, so a name from another member's device, such as
// "=HYPERLINK(...)", is shown as written and never run.
QString CsvTextCell(const QString& text, bool guardFormula);

// How the text cells of a file are written: guarded (CsvTextCell) in the
// logbook CSV, which is opened in a spreadsheet; as stored in the
// master-data files, which the program reads back.
enum class TCsvTexts { AsStored, ForSpreadsheet };

// Writes the cursor's rows (ids and the signature left out) to aFileName.
// WithLegend puts the code legends into the headers of the set columns.
// The file appears only when complete and replaces an older one only then.
// False, with the reason in *error (for a refused write: the file and the
// system's text), when it could not be written; the caller tells the user
// ("Fehler beim Schreiben einer CSV: ", WriteErrorText).
bool ExportAsCSV(TFieldManager& cursor, const QString& aFileName, bool WithLegend, TCsvTexts texts,
                 QString* error = nullptr);

// One row of a CSV file: its values in order, and the file line it starts
// on. WithoutLineEnd: the file ends in the row's last line without a line
// break, which every writer puts after a row; the row may be cut off.
class TCSVRow {
public:
    QStringList Values;
    int Line = 0;
    bool WithoutLineEnd = false;
};

using TListOfCSVRows = std::vector<std::unique_ptr<TCSVRow>>;

class TCSVImporter {
public:
    // Reads the file (by its byte-order mark, as UTF-16 when its NULs say
    // so, else UTF-8, or windows-1252 when it is not valid UTF-8; see
    // DecodeTextFile) and appends its rows. A value in double quotes comes back as written: ";"
    // and line breaks (as CR LF) kept, a doubled quote as one quote. Blank
    // lines are skipped, and every line is trimmed at both ends. False, with
    // the reason in *error, when the file cannot be read or is larger than
    // maxBytes.
    bool DoImport(const QString& aFile, QString* error = nullptr, qint64 maxBytes = ImportLimits::kMaxVtsBytes);
    // Reads like DoImport, but hands each row to take as soon as it is
    // complete instead of keeping it: a large file costs the memory of one
    // row. The row handed over is reused for the next one.
    bool DoImport(const QString& aFile, const std::function<void(TCSVRow& row)>& take, QString* error = nullptr,
                  qint64 maxBytes = ImportLimits::kMaxVtsBytes);
    const TListOfCSVRows& Rows() const { return fRows; }
    // The file ended inside a quoted value; that unfinished row, which
    // starts on line IncompleteFrom, was dropped.
    bool Incomplete() const { return fIncompleteFrom > 0; }
    int IncompleteFrom() const { return fIncompleteFrom; }

private:
    TListOfCSVRows fRows;
    int fIncompleteFrom = 0;
};
