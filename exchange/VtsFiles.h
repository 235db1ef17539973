#pragma once
// The VTS master-data files: sites, pilots and models as semicolon CSV
// (without code legends) under the fixed names of StammdatenDateiNamen, and
// the reading of such a file into new master objects for the file import.

#include <QString>
#include <QStringList>
#include <memory>

#include "core/ImportServices.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloConst.h"

class TSqlDatabase;

// The table a master-data kind is kept in; empty for sa_None.
QString StammdatenTabelle(TStammArt Art);

// Writes the VTS file of each kind in Arten (sites, pilots, models in this
// order) into aExportPath, replacing an older file of that name, and
// appends the path of every file written to CreatedFiles. A file that
// could not be written is not listed and leaves the older file of its name
// as it was; its reason (as ExportAsCSV gives it) is appended to *errors,
// for the caller to tell. False when a file could not be written.
bool ExportStammdaten(TStammArten Arten, TSqlDatabase& aConnection, const QString& aExportPath,
                      QStringList& CreatedFiles, QStringList* errors = nullptr);

// The new objects read from one VTS file, in file order, with the kind
// read; only the list of the file's kind is filled. Whoever keeps an
// object takes it out of its list (Extract); the rest are freed with the
// lists.
struct TStammdatenImport : TImportStammdaten {
    TStammArt Art = sa_None;
    int Count() const { return Orte.Count() + Piloten.Count() + Modelle.Count(); }
};

// Reads a VTS file of the kind Art into result, by the positions of the
// columns. A file whose first row does not name the columns read as the
// writer of its kind names them (more columns may follow) is not read: it
// gives one protocol line and no object. A row with a value longer than ImportLimits::kMaxTextChars
// or holding a control character other than TAB is left out with a
// protocol line naming it (for the first rows of each reason; then one
// line gives how many more there were). A file cut off in its last row, or
// ending inside a quoted value, gives the rows before that and a protocol
// line. False, with the reason in *error, when the file cannot be read or
// is too large.
bool ReadStammdatenFile(TStammArt Art, const QString& aFile, TImportStammdaten& result, QStringList& protocol,
                        QString* error = nullptr);
