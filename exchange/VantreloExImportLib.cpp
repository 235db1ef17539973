#include "VantreloExImportLib.h"

#include "VtdFile.h"

TVantreloImporter::TVantreloImporter() : fZeitraumVon(Now()), fZeitraumBis(Now()) {}

QString TVantreloImporter::Protokoll() const {
    QString text;
    for (const QString& line : fErrorList) text += line + QStringLiteral("\r\n");
    return text;
}

TListOfEintraege TVantreloImporter::DoXMLImport(const QString& afile) {
    return ReadVtdFile(afile, fErrorList);
}

std::unique_ptr<TStammdatenImport> TVantreloImporter::DoImportStammdaten(TStammArt Art, const QString& aFile) {
    return ReadStammdatenFile(Art, aFile, fErrorList);
}
