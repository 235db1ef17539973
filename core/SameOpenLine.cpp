/*
 * Looks for a stored open line matching a new entry with one query on the manager's connection,
 * built on the logbook's filter for a single day.
 */
#include "core/SameOpenLine.h"

#include "core/DbWork.h"
#include "core/LogbookFilter.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloEintrag.h"
#include "core/VantreloObjects.h"

bool FindSameOpenLine(TVantrelo& vantrelo, const TVantreloEintrag& eintrag, int& id, QString* error) {
    // Reset first, so the caller sees -1 on every path, failures included.
    id = -1;
    // Without a database there is nothing to match; that counts as success with -1.
    if (!vantrelo.HasDBConnection())
        return true;
    TLogbookFilter day;
    day.vonTag = DateOf(eintrag.Start);
    day.bisTag = day.vonTag;
    TSqlCondition where = LogbookWhere(day);
    where.text += QStringLiteral(
        " and (OrtID = ?) and (SteuererID = ?) and (SteuererID <> -1 or PilotenName = ?) and (istFlugleiter = ?)"
        " and (istFlugleiter <> 0 or (ModellID = ? and Modellbezeichnung = ?))");
    where.values << eintrag.OrtID << eintrag.SteuererID << eintrag.Pilot << int(eintrag.istFlugleiter)
                 << eintrag.ModellID << eintrag.Modellbezeichnung();
    TSqlDatabase& db = vantrelo.DatabaseManager().Connection();
    return RunDbWork(db, [&] {
        TSqlQuery query(db, QStringLiteral("select ID, Start, Ende from tbVantrelo ") + where.text);
        for (int i = 0; i < where.values.size(); ++i) query.bind(i + 1, where.values.at(i));
        // The open-ended test runs here rather than in SQL; the first open match wins.
        while (query.next())
            if (IstOffenesEnde(VariantToDateTime(query.value(1)), VariantToDateTime(query.value(2)))) {
                id = query.value(0).toInt();
                return true;
            }
        if (query.isValid() && query.ok())
            return true;
        if (error)
            *error = query.errorText();
        return false;
    });
}
