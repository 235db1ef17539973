/*
 * Validity and equality checks on the exchange-server account record, and reset and selection
 * checks on the export settings.
 */
#include "core/VantreloRecords.h"

bool TFTPRec::isValid() const {
    return !HostName.isEmpty() && !UserName.isEmpty() && !Password.isEmpty() && !Port.isEmpty();
}

bool TFTPRec::istGastZugang() const {
    // Only the day counts: a validity of any time today passes, while yesterday's or tomorrow's
    // fails.
    return DateOf(Gueltigkeit) == QDate::currentDate();
}

bool TFTPRec::isSameValue(const TFTPRec& dest) const {
    // Port and folder ignore case like the host, and validity compares only the day, so a changed
    // time of day is no change.
    return HostName.compare(dest.HostName, Qt::CaseInsensitive) == 0 && UserName == dest.UserName &&
           Password == dest.Password && Port.compare(dest.Port, Qt::CaseInsensitive) == 0 &&
           Dir.compare(dest.Dir, Qt::CaseInsensitive) == 0 && DateOf(Gueltigkeit) == DateOf(dest.Gueltigkeit) &&
           UseFTPS == dest.UseFTPS && OrtId == dest.OrtId;
}

void TExportEinstRec::Init() {
    *this = TExportEinstRec();
    // Set after the reset, which leaves every other field at its default, bisDatum at 0 too.
    vonDatum = Now();
}

bool TExportEinstRec::HasSelectExport() const {
    return ExPDF || ExCSV || ExXML || ExFTP || !ExStamm.empty();
}
