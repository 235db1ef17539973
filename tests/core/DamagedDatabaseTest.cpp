// A logbook whose master-data table is damaged behind its first rows must
// not come up with pick lists cut short: the central object reports the
// file as damaged, and the window shows its failure panel instead.

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "tests/common/DamagedLogbook.h"
#include "tests/common/TestSupport.h"

class DamagedDatabaseTest : public TempDirTest {};

TEST_F(DamagedDatabaseTest, ADamagedMasterDataTableIsNoUsableDatabase) {
    for (const char* table : {"tbOrte", "tbSteuerer", "tbFlugmodelle"}) {
        SCOPED_TRACE(table);
        const QString folder = path(QString::fromLatin1(table));
        ASSERT_TRUE(QDir().mkpath(folder));
        QString why;
        ASSERT_TRUE(MakeLogbookWithDamagedTable(folder, QString::fromLatin1(table), &why)) << why.toStdString();
        {
            // The damage lies behind the rows that opening reads.
            TVantreloDBManager opened(folder);
            ASSERT_TRUE(opened.HasConnection());
        }
        TVantrelo v(folder);
        EXPECT_FALSE(v.HasDBConnection());
        EXPECT_TRUE(v.DatabaseManager().isDatabaseCorrupt());
        EXPECT_EQ(v.MasterData().ListOrte().Count() + v.MasterData().ListPiloten().Count() +
                      v.MasterData().ListFlugmodelle().Count(),
                  0);
        EXPECT_EQ(v.tbVantrelo(), nullptr);
        EXPECT_FALSE(QDir(QDir(folder).filePath(QStringLiteral("Export"))).exists())
            << "nothing set up on a damaged file";
    }
}
