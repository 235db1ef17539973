// A line started and ended inside the spring daylight-saving gap (the clock
// of the device stood in another zone, or the time was typed in) keeps its
// columns in the CSV table and its times in the VTD file.

#include <gtest/gtest.h>

#include "tests/common/ScopedTimeZone.h"
#include "tests/exchange/ExportFixture.h"

class DaylightSavingExportTest : public ExportTest {};

TEST_F(DaylightSavingExportTest, TimesInsideTheGapKeepEveryColumn) {
    TScopedTimeZone berlin("Europe/Berlin");
    const TDateTime start = EncodeDateTime(QDate(2026, 3, 29), QTime(2, 30));
    insert({.pilot = QStringLiteral("Nachtflug"), .start = start, .ende = start + 20.0 / (24 * 60)});
    insert({.pilot = QStringLiteral("Tagflug"), .start = at(3, 29, 10), .ende = at(3, 29, 10, 20)});
    TExportEinstRec e = einst(at(3, 29));
    e.ExCSV = e.ExXML = true;
    const TExportResultRec r = run(e);
    ASSERT_EQ(r.CreatedFiles.size(), 2);

    const QStringList lines = QString::fromLatin1(readFile(r.CreatedFiles[0])).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("\"Nachtflug\";29.03.2026;02:30:00;02:50:00;")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[1].count(QLatin1Char(';')), lines[2].count(QLatin1Char(';')));

    const QString vtd = QString::fromUtf8(readFile(r.CreatedFiles[1]));
    EXPECT_TRUE(vtd.contains(QLatin1String(">29.03.2026 02:30:00</Start>"))) << vtd.toStdString();
    EXPECT_TRUE(vtd.contains(QLatin1String(">29.03.2026 02:50:00</Ende>")));
}
