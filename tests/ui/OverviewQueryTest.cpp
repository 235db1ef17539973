// The overview's list query: whatever the filters, it reads the lines of
// its period through the list's index, unsorted; a site whose name is
// blank filters by its id, as its blank name would begin every site text.

#include <gtest/gtest.h>

#include "core/VantreloDB_Lib.h"
#include "tests/common/QueryPlanRecorder.h"
#include "tests/ui/OverviewFixture.h"
#include "ui/overview/OverviewListModel.h"

class OverviewQueryTest : public OverviewQueryFixture {
protected:
    // Adds one line at 10:00 on the given June day with no model; the site's name and id are set
    // apart, so two sites can share a blank name yet keep their own ids.
    void Add(const QString& pilot, const QString& ort, int ortId, int day) {
        AddEntry(*v, {.pilot = pilot, .site = ort, .start = JuneAt(day, 10), .model = {}, .siteId = ortId});
    }
};

TEST_F(OverviewQueryTest, EveryFilterReadsThePeriodThroughTheListsIndex) {
    Add(QStringLiteral("Anna"), QStringLiteral("Berg"), 1, 1);
    TQueryPlanRecorder recorder(v->DatabaseManager().Connection());
    // Only the period and the three flags vary; the names and the id are always Berg, 1 and Anna,
    // so each flag adds its condition with a value that matches the one line. A bis of 0 leaves
    // the period open at its end.
    const auto filter = [](int von, int bis, bool ort, bool pilot, bool offen) {
        TOverviewListFilter f;
        f.von = JuneAt(von, 0);
        f.bis = bis > 0 ? JuneAt(bis, 0) : 0;
        f.hasOrt = ort;
        f.ortsName = QStringLiteral("Berg");
        f.ortId = 1;
        f.hasPilot = pilot;
        f.pilotName = QStringLiteral("Anna");
        f.nurOffene = offen;
        return f;
    };
    // Open end with no filter, a closed June, every filter with an open end, and site plus open
    // lines over a closed June.
    for (const TOverviewListFilter& f : {filter(1, 0, false, false, false), filter(1, 30, false, false, false),
                                         filter(1, 0, true, true, true), filter(1, 30, true, false, true)})
        ASSERT_TRUE(model.Open(v->DatabaseManager().Connection(), BuildOverviewStatement(f)));
    const QStringList statements = recorder.PeriodStatements();
    // Each Open records at least one statement of its period, so four opens leave at least four.
    ASSERT_GE(statements.size(), 4);
    for (const QString& s : statements) {
        const QString plan = recorder.PlanOf(s);
        // A temporary B-tree in the plan means a sort step, so the index alone must give the rows.
        EXPECT_TRUE(plan.contains(QLatin1String("USING INDEX tbVantrelo_Liste_idx")) &&
                    !plan.contains(QLatin1String("TEMP B-TREE")))
            << s.toStdString() << "\n  " << plan.toStdString();
    }
}

TEST_F(OverviewQueryTest, ASiteWithABlankNameListsItsOwnLinesOnly) {
    // Sites 4 and 5 share the same blank name and Berg has another, so only the id can tell Anna's
    // line from Carla's.
    Add(QStringLiteral("Anna"), QStringLiteral("   "), 4, 1);
    Add(QStringLiteral("Bernd"), QStringLiteral("Berg"), 1, 1);
    Add(QStringLiteral("Carla"), QStringLiteral("   "), 5, 1);
    TOverviewListFilter f;
    f.von = JuneAt(1, 0);
    f.hasOrt = true;
    f.ortsName = QStringLiteral("   ");
    f.ortId = 4;
    ASSERT_TRUE(model.Open(v->DatabaseManager().Connection(), BuildOverviewStatement(f)));
    // The header is the date, a space and the three blanks of the name; Carla's line, under the
    // same blank name, stays out.
    EXPECT_EQ(OverviewRows(model), QStringList({"H:01.06.2025    ", "Anna"}));
}
