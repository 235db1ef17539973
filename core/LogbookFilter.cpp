/*
 * Builds SQL condition text with '?' placeholders and a QVariantList of values in the same binding
 * order. LogbookWhere puts the period bounds in front of LogbookConditions, and ExportFilterOf
 * turns an export's settings into such a filter.
 */
#include "core/LogbookFilter.h"

#include <cmath>

#include "core/SqliteDb.h"

TSqlCondition LogbookWhere(const TLogbookFilter& filter) {
    TSqlCondition c;
    c.text = QStringLiteral("where (Start >= ?) and (Start < ?)");
    // The upper bound is exclusive and set one day past bisTag, so a one-day period spans that
    // day's midnight to the next.
    c.values << DateToDbText(filter.vonTag) << DateToDbText(filter.bisTag.addDays(1));
    const TSqlCondition rest = LogbookConditions(filter);
    c.text += rest.text;
    c.values << rest.values;
    return c;
}

TSqlCondition LogbookConditions(const TLogbookFilter& filter) {
    TSqlCondition c;
    // A site id takes precedence, and the name is used only without one.
    if (filter.ortId != -1) {
        c.text += QStringLiteral(" and (OrtID = ?)");
        c.values << filter.ortId;
    } else if (filter.ortsName) {
        c.text += QStringLiteral(" and ((Aufstiegsort like ? escape '\\') or (Aufstiegsort like ? escape '\\'))");
        const QString name = SqlLikeEscape(*filter.ortsName);
        // The first pattern matches the name alone; the second matches the name followed by ", "
        // and anything. Both go through SqlLikeEscape to match the escape '\' clause.
        c.values << name << name + QStringLiteral(", %");
    }
    if (filter.pilotName) {
        c.text += QStringLiteral(" and (PilotenName like ? escape '\\')");
        c.values << SqlLikeEscape(*filter.pilotName);
    }
    if (filter.nurOffene)
        c.text += QStringLiteral(" and (time(Ende) = '00:00:00') and (date(Ende) <= date(Start))");
    return c;
}

TLogbookFilter ExportFilterOf(const TExportEinstRec& einst) {
    TLogbookFilter f;
    f.vonTag = DateOf(einst.vonDatum);
    // A bisDatum of, say, 0.5 truncates to 0, so the period is vonTag's day alone.
    f.bisTag = std::trunc(einst.bisDatum) == 0 ? f.vonTag : DateOf(einst.bisDatum);
    // The id is used for an upload or for a blank name; otherwise a non-empty name filters by
    // text.
    if (einst.FilterOrtId != -1 && (einst.ExFTP || einst.FilterOrt.trimmed().isEmpty()))
        f.ortId = einst.FilterOrtId;
    else if (!einst.FilterOrt.isEmpty())
        f.ortsName = einst.FilterOrt;
    if (!einst.FilterPilot.isEmpty())
        f.pilotName = einst.FilterPilot;
    return f;
}
