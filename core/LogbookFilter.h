#pragma once
// The one filter of logbook lines by period, site and pilot, which the
// overview list and every export apply. Its period condition compares the
// stored "yyyy-MM-dd HH:mm:ss.zzz" text of Start with day texts, which
// selects the same lines as date(Start) but through tbVantrelo_Datum_idx,
// so a day or a month costs the same in a logbook of any size. Every value
// is bound; names never become part of the statement text.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

#include "core/VantreloRecords.h"

// A where clause (with its "where") and its values in binding order.
struct TSqlCondition {
    QString text;
    QVariantList values;
};

struct TLogbookFilter {
    // Whole days, both included; a bisTag before vonTag selects nothing.
    QDate vonTag;
    QDate bisTag;
    // Lines of this site id (-1: no site by id).
    int ortId = -1;
    // Lines of the site of this name, used only without a site id: a line's
    // site text is the site's name followed by ", " and its address, so the
    // text is the name alone or begins with the name and ", " (A to Z in
    // any case). "Eichwiese" never takes in the lines of "Eichwiese Süd".
    std::optional<QString> ortsName;
    // Lines of this pilot name, the whole name, A to Z in any case.
    std::optional<QString> pilotName;
    // Only open lines: an end without time of day, but for the midnight
    // after the start's day, which ends a line (HatEnde).
    bool nurOffene = false;
};

// "where (Start >= ?) and (Start < ?)" and the further conditions.
TSqlCondition LogbookWhere(const TLogbookFilter& filter);
// The further conditions alone, each " and (...)"; empty without any.
TSqlCondition LogbookConditions(const TLogbookFilter& filter);

// The filter an export applies: the period from vonDatum to bisDatum (a
// bisDatum without day part means vonDatum's day); the site by its id for
// an upload, or whenever the site's name is blank (a blank name would
// take the lines of every site without a name), otherwise by its name; the
// pilot by the whole name.
TLogbookFilter ExportFilterOf(const TExportEinstRec& einst);
