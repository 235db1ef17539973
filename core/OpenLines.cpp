/*
 * Reads a day's open logbook lines from the database and holds the small helpers that the board
 * and the check-in questions share. ReadOpenLines runs one query through RunDbWork and filters the
 * rows in memory. The other helpers test where a line is, which bands clash on one channel, and
 * how a band and a pilot are named.
 */
#include "core/OpenLines.h"

#include <algorithm>
#include <iterator>

#include "core/DbWork.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloEintrag.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"

bool ReadOpenLines(TVantrelo& vantrelo, const QDate& day, QList<TOpenLine>& lines, QString* error) {
    lines.clear();
    // Without a database connection there is nothing to read, so the result is true with an empty
    // list, not an error.
    if (!vantrelo.HasDBConnection())
        return true;
    TSqlDatabase& db = vantrelo.DatabaseManager().Connection();
    return RunDbWork(db, [&] {
        TSqlQuery query(db, QStringLiteral("select ID, OrtID, Aufstiegsort, PilotenName, Modellbezeichnung, "
                                           "FrequenzCodes, Kanal, Start, Ende, istFlugleiter, wurdeImportiert, "
                                           "istGueltig from tbVantrelo where (Start >= ?) and (Start < ?) "
                                           "order by Start, ID"));
        // The range is half open: from the start of day up to, but not including, the start of the
        // next day, so a line started exactly at midnight belongs to one day only.
        query.bind(1, DateToDbText(day));
        query.bind(2, DateToDbText(day.addDays(1)));
        while (query.next()) {
            const TDateTime start = VariantToDateTime(query.value(7));
            // A row is kept only when IstOffenesEnde calls it open and istGueltig reads true, with
            // true as the fallback given to VariantToBool.
            if (!IstOffenesEnde(start, VariantToDateTime(query.value(8))) || !VariantToBool(query.value(11), true))
                continue;
            TOpenLine line;
            line.ID = query.value(0).toInt();
            line.OrtID = query.value(1).toInt();
            line.Aufstiegsort = query.value(2).toString();
            line.Pilot = query.value(3).toString();
            line.istFlugleiter = VariantToBool(query.value(9));
            // A flight director's line shows "Flugleiter" in place of a model designation.
            line.Modellbezeichnung = line.istFlugleiter ? QStringLiteral("Flugleiter") : query.value(4).toString();
            line.FrequenzCodes = StrToFrequenzCodes(query.value(5).toString());
            line.Kanal = query.value(6).toString();
            line.Start = start;
            line.wurdeImportiert = VariantToBool(query.value(10));
            lines << line;
        }
        // Lines are returned only when the query ends valid and without error; otherwise the
        // reason goes to *error and the list is emptied, so the caller never gets a partial day.
        if (query.isValid() && query.ok())
            return true;
        if (error)
            *error = query.errorText();
        lines.clear();
        return false;
    });
}

bool IsAtSite(int lineOrtId, const QString& lineAufstiegsort, int ortId, const QString& ortAdresse) {
    // A line with an id of 0 or more matches by id alone, even when its address differs; an empty
    // address matches no site.
    if (lineOrtId >= 0)
        return lineOrtId == ortId;
    return !lineAufstiegsort.isEmpty() && lineAufstiegsort == ortAdresse;
}

bool HasExclusiveChannels(TFrequenzCodes bands) {
    // True when any band of kExclusiveChannelBands is in bands; an empty set gives false.
    return std::any_of(std::begin(kExclusiveChannelBands), std::end(kExclusiveChannelBands),
                       [bands](TFrequenz band) { return bands.contains(band); });
}

QString BandText(TFrequenz band) {
    return FrequenzCodesToStr(TFrequenzCodes{band}, false, false, true);
}

QString OpenLinePilot(const TOpenLine& line) {
    if (!line.wurdeImportiert)
        return line.Pilot;
    return line.Pilot + QStringLiteral(" (") + TranslateText(QStringLiteral("importiert")) + QLatin1Char(')');
}
