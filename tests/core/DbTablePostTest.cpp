// A posted row is read back only when one of its values is asked for; what
// is read must be what the database holds, as if read at once.

#include <gtest/gtest.h>

#include "core/DbTable.h"
#include "core/VantreloDB_Lib.h"
#include "tests/common/TestSupport.h"

namespace {

class DbTablePostTest : public TempDirTest {};

TEST_F(DbTablePostTest, PostedRowsReadBackWhatTheDatabaseHolds) {
    TVantreloDBManager db;
    TDbTable& t = *db.tbVantrelo();
    for (const char* pilot : {"Eva", "Udo"}) {
        t.append();
        t.setValue("PilotenName", QString::fromLatin1(pilot));
        ASSERT_TRUE(t.post()) << t.lastError().toStdString();
    }
    // The id is the rowid; the other values come from the row, defaults included.
    EXPECT_EQ(t.rowId(), 2);
    EXPECT_EQ(t.value("ID").toLongLong(), 2);
    EXPECT_EQ(t.value("pilotenname").toString(), QStringLiteral("Udo"));
    EXPECT_EQ(t.value("SteuererID").toLongLong(), -1);
    EXPECT_TRUE(t.asBool("istGueltig"));

    // An edit keeps the values not changed and shows the one changed.
    t.edit();
    t.setValue("Kanal", QStringLiteral("7"));
    EXPECT_EQ(t.value("PilotenName").toString(), QStringLiteral("Udo"));
    ASSERT_TRUE(t.post());
    EXPECT_EQ(t.value("Kanal").toString(), QStringLiteral("7"));
    EXPECT_EQ(t.value("PilotenName").toString(), QStringLiteral("Udo"));

    // Walking on from a posted row, and changing it again after a change elsewhere.
    t.append();
    t.setValue("PilotenName", QStringLiteral("Max"));
    ASSERT_TRUE(t.post());
    TSqlQuery(db.Connection(), QStringLiteral("UPDATE tbVantrelo SET Kanal = '9' WHERE ID = 3")).exec();
    EXPECT_EQ(t.value("Kanal").toString(), QStringLiteral("9"));
    EXPECT_FALSE(t.next());
    ASSERT_TRUE(t.first());
    EXPECT_EQ(t.value("PilotenName").toString(), QStringLiteral("Eva"));
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value("Kanal").toString(), QStringLiteral("7"));
}

// The stored form is read by hand; whatever it does not cover goes the old way.
TEST(DbTextToDateTimeTest, StoredFormAndItsNeighbours) {
    struct Case {
        const char* text;
        bool ok;
        const char* stored;
    } cases[] = {
        {"2026-05-01 08:30:00.250", true, "2026-05-01 08:30:00.250"},
        {"2026-05-01T08:30:00.250", true, "2026-05-01 08:30:00.250"},
        {" 2026-05-01 08:30:00.250 ", true, "2026-05-01 08:30:00.250"},
        {"2026-12-31 23:59:59.999", true, "2026-12-31 23:59:59.999"},
        {"2026-05-01 08:30", true, "2026-05-01 08:30:00.000"},
        {"2026-02-29 08:30:00.000", false, ""},
        {"2026-05-01 24:00:00.000", false, ""},
        {"2026-05-01 08:30:00,250", false, ""},
        {"2026-05-01x08:30:00.250", false, ""},
        {"2026-5-01 08:30:00.2500", false, ""},
    };
    for (const auto& c : cases) {
        TDateTime v = 0;
        const bool ok = DbTextToDateTime(QString::fromLatin1(c.text), v);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok) {
            EXPECT_EQ(DateTimeToDbText(v), QString::fromLatin1(c.stored)) << c.text;
        }
    }
}

}  // namespace
