#pragma once
// The VTS master-data files: sites, pilots and models as semicolon CSV
// (without code legends) under the fixed names of StammdatenDateiNamen, and
// the reading of such a file into new master objects for the file import.

#include <QString>
#include <QStringList>
#include <memory>

#include "VantreloBasisObjects.h"
#include "VantreloConst.h"

class TSqlDatabase;

// The table a master-data kind is kept in; empty for sa_None.
QString StammdatenTabelle(TStammArt Art);

// Writes the VTS file of each kind in Arten (sites, pilots, models in this
// order) into aExportPath, replacing an older file of that name, and
// appends the path of every file written to CreatedFiles. A file that
// could not be written is not listed (its writer has shown why) and leaves
// the older file of its name as it was.
void ExportStammdaten(TStammArten Arten, TSqlDatabase& aConnection, const QString& aExportPath,
                      QStringList& CreatedFiles);

// The new objects read from one VTS file, in file order; only the list of
// the file's kind is filled. Whoever keeps an object takes it out of its
// list (Extract); the rest are freed with the lists.
struct TStammdatenImport {
    TStammArt Art = sa_None;
    TListOfOrt Orte;
    TListOfPilot Piloten;
    TListOfModell Modelle;
    int Count() const { return Orte.Count() + Piloten.Count() + Modelle.Count(); }
};

// Reads a VTS file of the kind Art. The header must name the columns that
// are read; when it does not (another kind's file, columns missing), or
// the file ends inside a quoted value, a protocol line says so and
// nothing of the file is given back. Throws EVantreloImportError when the
// file cannot be read.
std::unique_ptr<TStammdatenImport> ReadStammdatenFile(TStammArt Art, const QString& aFile, QStringList& protocol);
