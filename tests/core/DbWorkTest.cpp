/*
 * Checks RunDbTransaction and RunDbWork on a one-column table in a fresh file. A step that returns
 * false or throws leaves none of its rows behind, and the reason it writes reaches the caller's
 * error string. A nested call joins the outer transaction, so only the outer result decides what
 * stays.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/DbWork.h"
#include "tests/common/TestSupport.h"

namespace {

int count(TSqlDatabase& db) {
    TSqlQuery q(db, QStringLiteral("select count(*) from t"));
    // Gives -1 when the query yields no row.
    return q.next() ? q.value(0).toInt() : -1;
}

}  // namespace

class DbWorkTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(db.open(path(QStringLiteral("w.db"))));
        ASSERT_TRUE(db.exec(QStringLiteral("create table t (a)")));
    }
    bool insert() { return db.exec(QStringLiteral("insert into t values (1)")); }
    TSqlDatabase db;
};

TEST_F(DbWorkTest, ATransactionKeepsAllOrNothing) {
    QString error;
    EXPECT_TRUE(RunDbTransaction(
        db, [&](QString*) { return insert() && insert(); }, &error));
    EXPECT_EQ(count(db), 2);

    EXPECT_FALSE(RunDbTransaction(
        db,
        [&](QString* why) {
            insert();
            *why = QStringLiteral("second step refused");
            return false;
        },
        &error));
    EXPECT_EQ(error, QStringLiteral("second step refused"));
    EXPECT_EQ(count(db), 2);

    // The exception passes out of RunDbTransaction and the insert is rolled back; the next call
    // succeeding shows the transaction was closed.
    EXPECT_THROW(RunDbTransaction(db,
                                  [&](QString*) -> bool {
                                      insert();
                                      throw std::runtime_error("thrown inside");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(count(db), 2);
    EXPECT_TRUE(RunDbTransaction(db, [&](QString*) { return insert(); })) << "no transaction was left open";
    EXPECT_EQ(count(db), 3);
}

TEST_F(DbWorkTest, AnInnerUnitJoinsTheOuterTransaction) {
    EXPECT_FALSE(RunDbTransaction(db, [&](QString*) {
        // The inner call reports true for its insert, but the outer false undoes it, leaving 0
        // rows.
        EXPECT_TRUE(RunDbTransaction(db, [&](QString*) { return insert(); }));
        return false;
    }));
    EXPECT_EQ(count(db), 0) << "the outer unit decided";
    // RunDbWork hands back the step's own value: 0 rows + 1 = 1.
    EXPECT_EQ(RunDbWork(db, [&] { return count(db) + 1; }), 1);
}
