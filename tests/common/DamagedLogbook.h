#pragma once
// A logbook file in a folder whose master-data table is damaged behind its
// first rows: the file opens, the first row of every table reads, and only
// walking the table to its end meets the broken page.

#include <QString>

// Creates "Vantrelo.db" in folder with rows long rows in table ("tbOrte",
// "tbSteuerer" or "tbFlugmodelle"), then overwrites the file's last page,
// which holds that table's last rows. False with a reason when it could not.
bool MakeLogbookWithDamagedTable(const QString& folder, const QString& table, QString* why);
