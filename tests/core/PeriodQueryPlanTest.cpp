// Every statement that selects logbook lines by their start finds them
// through the date index, or an index that begins with the start as well:
// a day costs the same in a logbook of any size.

#include <gtest/gtest.h>

#include "core/EntryStore.h"
#include "core/FieldManager.h"
#include "core/LogbookFilter.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloEintrag.h"
#include "core/VantreloObjects.h"
#include "tests/common/QueryPlanRecorder.h"
#include "tests/common/TestSupport.h"

namespace {

TExportEinstRec exportOf(int filterOrtId, const char* ort, bool ftp, const char* pilot) {
    TExportEinstRec e;
    e.Init();
    e.vonDatum = EncodeDateTime(QDate(2026, 5, 1));
    e.bisDatum = EncodeDateTime(QDate(2026, 5, 31));
    e.FilterOrtId = filterOrtId;
    e.FilterOrt = QString::fromUtf8(ort);
    e.ExFTP = ftp;
    e.FilterPilot = QString::fromUtf8(pilot);
    return e;
}

}  // namespace

class PeriodQueryPlanTest : public TempDirTest {};

TEST_F(PeriodQueryPlanTest, PeriodStatementsUseTheDateIndex) {
    TVantrelo v;
    ASSERT_TRUE(v.HasDBConnection());
    for (int day = 1; day <= 40; ++day) {
        TVantreloEintrag e;
        e.Pilot = QStringLiteral("Berg, Anna");
        e.Aufstiegsort = QStringLiteral("Flugplatz Nord");
        e.Start = EncodeDateTime(QDate(2026, 4, 1).addDays(day), QTime(10, 0));
        ASSERT_TRUE(v.Entries().SaveEintrag(e, false));
    }
    TSqlDatabase& db = v.DatabaseManager().Connection();
    TQueryPlanRecorder recorder(db);

    // The export cursor with each kind of filter, as the exporter builds it.
    for (const TExportEinstRec& e : {exportOf(-1, "", false, ""), exportOf(3, "Nord", true, ""),
                                     exportOf(-1, "Flugplatz", false, "berg, anna"), exportOf(4, " ", false, "")}) {
        TFieldManager cursor(db, QStringLiteral("tbVantrelo"));
        cursor.SetWhere(LogbookWhere(ExportFilterOf(e)));
        cursor.SetOrder(QStringLiteral("order by Aufstiegsort, istFlugleiter DESC, Start, PilotenName"));
        cursor.RecordCount();
    }
    // The duplicate check of an imported line, and the retention clean-up
    // with the count its question names.
    TVantreloEintrag imported(true);
    imported.Pilot = QStringLiteral("Berg, Anna");
    imported.Aufstiegsort = QStringLiteral("Flugplatz Nord");
    imported.Start = EncodeDateTime(QDate(2026, 4, 2), QTime(10, 0));
    EXPECT_FALSE(v.Entries().SaveEintrag(imported, true));
    QString error;
    int count = -1;
    ASSERT_TRUE(v.Entries().CountCleanEintraege(EncodeDateTime(QDate(2001, 1, 1)), count, &error))
        << error.toStdString();
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(v.Entries().CleanData(false, EncodeDateTime(QDate(2001, 1, 1)), &error)) << error.toStdString();

    const QStringList statements = recorder.PeriodStatements();
    EXPECT_EQ(statements.size(), 7) << recorder.Statements().join(QLatin1Char('\n')).toStdString();
    for (const QString& s : statements) {
        const QString plan = recorder.PlanOf(s);
        EXPECT_TRUE(recorder.UsesDateIndex(plan)) << s.toStdString() << "\n  " << plan.toStdString();
    }
    // An index that does not begin with the start, or a walk of the whole
    // table beside the index, does not count.
    EXPECT_FALSE(recorder.UsesDateIndex(
        QStringLiteral("SEARCH TABLE tbVantrelo USING INDEX tbVantrelo_Eintrag_idx (SteuererID=?)")));
    EXPECT_FALSE(recorder.UsesDateIndex(
        QStringLiteral("SEARCH TABLE tbVantrelo USING INDEX tbVantrelo_Datum_idx (Start>?); SCAN TABLE tbVantrelo")));
}
