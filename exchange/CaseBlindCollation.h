#pragma once
// A collation for SQL statements that compares texts without regard to
// letter case over the whole of Unicode (umlauts and other letters too,
// where SQLite's own NOCASE knows only A to Z), exactly as QString does
// with Qt::CaseInsensitive.

#include <QString>

class TSqlDatabase;

// The name to write after COLLATE.
inline constexpr const char* CaseBlindCollationName = "VANTRELO_CASEBLIND";

// Makes the collation known to the connection (once; later calls find it).
// False when SQLite refused it; a statement using it would then fail.
bool InstallCaseBlindCollation(TSqlDatabase& aConnection);
