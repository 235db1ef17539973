/*
 * Reads VTD exchange files into entries and VTS master-data files into a new import result; both
 * readers add their problems to the importer's one protocol list, which Protokoll joins into CR LF
 * lines.
 */
#include "exchange/VantreloExImportLib.h"

#include "exchange/VtdFile.h"

TVantreloImporter::TVantreloImporter() : fZeitraumVon(Now()), fZeitraumBis(Now()) {}

QString TVantreloImporter::Protokoll() const {
    QString text;
    for (const QString& line : fErrorList) text += line + QStringLiteral("\r\n");
    return text;
}

bool TVantreloImporter::DoXMLImport(const QString& afile, TListOfEintraege& entries, QString* error) {
    entries.Clear();
    QString reason;
    const bool gelesen = ReadVtdEntries(
        afile, fErrorList,
        [&entries](TVantreloEintragPtr eintrag) {
            entries.Add(std::move(eintrag));
            return true;
        },
        &reason);
    if (gelesen)
        return true;
    // The reader may have passed on entries before the damage, so they are dropped and a failed
    // read leaves none.
    entries.Clear();
    fErrorList << reason;
    if (error)
        *error = reason;
    return false;
}

bool TVantreloImporter::DoImportStammdaten(TStammArt Art, const QString& aFile,
                                           std::unique_ptr<TStammdatenImport>& result, QString* error) {
    // A new result replaces the old one even when the read then fails.
    result = std::make_unique<TStammdatenImport>();
    result->Art = Art;
    return ReadStammdatenFile(Art, aFile, *result, fErrorList, error);
}
