// A walk of a table (first, next) reads its rows ahead, one statement per
// batch rather than one per row: every row comes once and in order, and a
// write through the cursor reads on from the row it stands on.

#include <gtest/gtest.h>

#include "core/DbTable.h"
#include "core/VantreloDB_Lib.h"
#include "tests/common/QueryPlanRecorder.h"
#include "tests/common/TestSupport.h"

namespace {

class DbTableWalkTest : public TempDirTest {
protected:
    // Sites "Ort <from>" to "Ort <to>", stored with their ids in order.
    static void addSites(TSqlDatabase& db, int from, int to) {
        ASSERT_TRUE(db.beginTransaction());
        for (int i = from; i <= to; ++i) {
            TSqlQuery q(db, QStringLiteral("INSERT INTO tbOrte (Bezeichnung) VALUES (?)"));
            q.bind(1, QStringLiteral("Ort %1").arg(i));
            ASSERT_TRUE(q.exec());
        }
        ASSERT_TRUE(db.commit());
    }
    static QStringList walk(TDbTable& t) {
        QStringList names;
        for (bool more = t.first(); more; more = t.next()) names << t.value("Bezeichnung").toString();
        return names;
    }
    static int walkStatements(const TQueryPlanRecorder& recorder) {
        return int(recorder.Statements()
                       .filter(QRegularExpression(QStringLiteral("^SELECT rowid .* FROM \"tbOrte\"")))
                       .size());
    }
};

TEST_F(DbTableWalkTest, AWalkReadsEachBatchWithOneStatement) {
    TVantreloDBManager db;
    const int counts[] = {0, 1, 300, TDbTable::kWalkBatch, TDbTable::kWalkBatch + 5};
    int stored = 0;
    for (const int count : counts) {
        SCOPED_TRACE(count);
        addSites(db.Connection(), stored + 1, count);
        stored = count;
        TDbTable t(db.Connection(), QStringLiteral("tbOrte"));
        ASSERT_TRUE(t.open());
        const TQueryPlanRecorder recorder(db.Connection());
        const QStringList names = walk(t);
        ASSERT_EQ(names.size(), count);
        for (int i = 0; i < count; ++i) ASSERT_EQ(names.at(i), QStringLiteral("Ort %1").arg(i + 1));
        EXPECT_EQ(t.lastErrorCode(), 0);
        EXPECT_TRUE(t.eof());
        // A full batch cannot know it was the last: one statement more finds the end.
        EXPECT_EQ(walkStatements(recorder), count / TDbTable::kWalkBatch + 1);
    }
}

TEST_F(DbTableWalkTest, AWriteDuringAWalkReadsOnFromTheRowItStandsOn) {
    TVantreloDBManager db;
    addSites(db.Connection(), 1, 6);
    TDbTable t(db.Connection(), QStringLiteral("tbOrte"));
    ASSERT_TRUE(t.open());
    ASSERT_TRUE(t.first());
    ASSERT_TRUE(t.next());
    // Another writer changes a row the walk has read ahead: a post of the
    // cursor reads the rest anew.
    ASSERT_TRUE(
        TSqlQuery(db.Connection(), QStringLiteral("UPDATE tbOrte SET Bezeichnung = 'neu' WHERE ID = 4")).exec());
    t.edit();
    t.setValue("Ort", QStringLiteral("Berg"));
    ASSERT_TRUE(t.post());
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value("Bezeichnung").toString(), QStringLiteral("Ort 3"));
    // A removed row: the cursor stands on the next one, and the walk goes on from there.
    ASSERT_TRUE(t.remove());
    EXPECT_EQ(t.value("Bezeichnung").toString(), QStringLiteral("neu"));
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value("ID").toInt(), 5);
    // A row appended at the end during the walk is walked to.
    t.append();
    t.setValue("Bezeichnung", QStringLiteral("Ort 7"));
    ASSERT_TRUE(t.post());
    ASSERT_TRUE(t.gotoRowId(6));
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value("Bezeichnung").toString(), QStringLiteral("Ort 7"));
    EXPECT_FALSE(t.next());
    EXPECT_EQ(walk(t), (QStringList{"Ort 1", "Ort 2", "neu", "Ort 5", "Ort 6", "Ort 7"}));
}

}  // namespace
