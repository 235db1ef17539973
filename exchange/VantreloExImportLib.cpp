#include "exchange/VantreloExImportLib.h"

#include "exchange/ExchangeFormat.h"
#include "exchange/VtdFile.h"

TVantreloImporter::TVantreloImporter() : fZeitraumVon(Now()), fZeitraumBis(Now()) {}

QString TVantreloImporter::Protokoll() const {
    QString text;
    for (const QString& line : fErrorList) text += line + QStringLiteral("\r\n");
    return text;
}

TListOfEintraege TVantreloImporter::DoXMLImport(const QString& afile) {
    TListOfEintraege result;
    QString error;
    const bool gelesen = ReadVtdEntries(
        afile, fErrorList,
        [&result](TVantreloEintragPtr eintrag) {
            result.Add(std::move(eintrag));
            return true;
        },
        &error);
    if (!gelesen) {
        fErrorList << error;
        throw EVantreloImportError(error);
    }
    return result;
}

std::unique_ptr<TStammdatenImport> TVantreloImporter::DoImportStammdaten(TStammArt Art, const QString& aFile) {
    auto result = std::make_unique<TStammdatenImport>();
    result->Art = Art;
    QString error;
    if (!ReadStammdatenFile(Art, aFile, *result, fErrorList, &error))
        throw EVantreloImportError(error);
    return result;
}
