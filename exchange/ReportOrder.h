#pragma once
// The order of the PDF logbook report's lines, apart from the report's
// drawing: the exporter names it, and the exporter is also part of the
// program that draws nothing.

#include <QString>

class TSqlDatabase;

// The order the report reads the logbook lines in: by site text without
// regard to letter case (so "Nord" and "nord" make one section), within a
// site the flight-director lines first when orderByFlugleiter is set, then
// by start and pilot. Makes the case-blind collation known to aConnection;
// where SQLite refuses it, the exports' plain order.
QString ReportOrderClause(TSqlDatabase& aConnection, bool orderByFlugleiter);
