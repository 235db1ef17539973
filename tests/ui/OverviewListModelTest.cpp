#include <gtest/gtest.h>

#include "tests/ui/OverviewFixture.h"
#include "ui/OverviewListModel.h"

class OverviewListModelTest : public OverviewQueryFixture {
protected:
    QStringList List(const TOverviewListFilter& filter) {
        EXPECT_TRUE(model.Open(v->DatabaseManager().Connection(), BuildOverviewStatement(filter)))
            << model.LastError().toStdString();
        return OverviewRows(model);
    }
    static TOverviewListFilter Period(int von, int bis) {
        TOverviewListFilter f;
        f.von = JuneAt(von, 0);
        f.bis = bis > 0 ? JuneAt(bis, 0) : 0;
        return f;
    }
};

TEST_F(OverviewListModelTest, PeriodListsWholeDaysLatestFirstUnderDayAndSiteHeaders) {
    AddEntry(*v, {QStringLiteral("Vorher"), QStringLiteral("Berg"), JuneAt(1, 0) - 1.0 / 1440});
    AddEntry(*v, {QStringLiteral("Frueh"), QStringLiteral("Berg"), JuneAt(1, 10)});
    AddEntry(*v, {QStringLiteral("Mittag"), QStringLiteral("Berg"), JuneAt(1, 12)});
    AddEntry(*v, {QStringLiteral("Zwei"), QStringLiteral("Berg"), JuneAt(2, 9)});
    AddEntry(*v, {QStringLiteral("Spaet"), QStringLiteral("Adlerhorst"), JuneAt(3, 23, 30)});
    AddEntry(*v, {QStringLiteral("Nachher"), QStringLiteral("Berg"), JuneAt(4, 0)});

    EXPECT_EQ(List(Period(1, 3)), QStringList({"H:03.06.2025 Adlerhorst", "Spaet", "H:02.06.2025 Berg", "Zwei",
                                               "H:01.06.2025 Berg", "Mittag", "Frueh"}));
    EXPECT_EQ(model.RecordCount(), 4);

    // A from-date after the to-date, and no to-date, list the from-date's day.
    EXPECT_EQ(List(Period(3, 1)), QStringList({"H:03.06.2025 Adlerhorst", "Spaet"}));
    EXPECT_EQ(List(Period(2, 0)), QStringList({"H:02.06.2025 Berg", "Zwei"}));
    EXPECT_EQ(List(Period(5, 0)), QStringList());
    EXPECT_EQ(model.RecordCount(), 0);
}

TEST_F(OverviewListModelTest, RowsCarryTimesIdsAndTheFlightDirectorText) {
    const int id = AddEntry(*v, {QStringLiteral("Anna"), QStringLiteral("Berg"), JuneAt(1, 9, 5), JuneAt(1, 11, 45)});
    AddEntry(*v, {QStringLiteral("Bernd"), QStringLiteral("Berg"), JuneAt(1, 8), 0, true, QStringLiteral("egal")});
    List(Period(1, 0));
    ASSERT_EQ(model.rowCount(), 3);
    const QModelIndex anna = model.index(1);
    EXPECT_EQ(anna.data(TOverviewListModel::ZeitVonRole).toString(), QStringLiteral("09:05"));
    EXPECT_EQ(anna.data(TOverviewListModel::ZeitBisRole).toString(), QStringLiteral("11:45"));
    EXPECT_EQ(anna.data(TOverviewListModel::ModellRole).toString(), QStringLiteral("Ka 8"));
    EXPECT_EQ(anna.data(TOverviewListModel::IdRole).toInt(), id);
    EXPECT_TRUE(model.flags(anna) & Qt::ItemIsSelectable);
    EXPECT_FALSE(model.flags(model.index(0)) & Qt::ItemIsSelectable);
    EXPECT_FALSE(model.index(0).data(TOverviewListModel::IdRole).isValid());
    const QModelIndex bernd = model.index(2);
    EXPECT_TRUE(bernd.data(TOverviewListModel::IstFlugleiterRole).toBool());
    EXPECT_EQ(bernd.data(TOverviewListModel::ModellRole).toString(), QStringLiteral("Flugleiter"));
    EXPECT_EQ(bernd.data(TOverviewListModel::ZeitBisRole).toString(), QStringLiteral("00:00"));
}

// Names are matched as text: an apostrophe, "%" and "_" are plain letters,
// and the site name matches the beginning of the entry's site text.
TEST_F(OverviewListModelTest, SiteAndPilotFiltersMatchNamesLiterally) {
    struct Case {
        const char* name;
        bool ort;
        QString value;
        QStringList expected;
    };
    AddEntry(*v, {QStringLiteral("A"), QStringLiteral("Berg, Hauptstr. 1"), JuneAt(1, 10)});
    AddEntry(*v, {QStringLiteral("B"), QStringLiteral("Bergheim"), JuneAt(1, 11)});
    AddEntry(*v, {QStringLiteral("C"), QStringLiteral("Am Berg"), JuneAt(1, 12)});
    AddEntry(*v, {QStringLiteral("D'Angelo, Anna"), QStringLiteral("O'Brien's Feld"), JuneAt(1, 13)});
    AddEntry(*v, {QStringLiteral("D'Angelo, Annabell"), QStringLiteral("100%_Feld"), JuneAt(1, 14)});
    AddEntry(*v, {QStringLiteral("E"), QStringLiteral("100XYFeld"), JuneAt(1, 15)});
    const std::vector<Case> cases = {
        {"prefix", true, QStringLiteral("Berg"), {"A", "B"}},
        {"case", true, QStringLiteral("berg"), {"A", "B"}},
        {"apostrophe", true, QStringLiteral("O'Brien's"), {"D'Angelo, Anna"}},
        {"pattern signs", true, QStringLiteral("100%_"), {"D'Angelo, Annabell"}},
        {"pilot exact", false, QStringLiteral("D'Angelo, Anna"), {"D'Angelo, Anna"}},
        {"pilot case", false, QStringLiteral("d'angelo, anna"), {"D'Angelo, Anna"}},
        {"pilot percent", false, QStringLiteral("%"), {}},
    };
    for (const Case& c : cases) {
        TOverviewListFilter f = Period(1, 0);
        (c.ort ? f.hasOrt : f.hasPilot) = true;
        (c.ort ? f.ortsName : f.pilotName) = c.value;
        List(f);
        QStringList lines;
        for (int i = 0; i < model.rowCount(); ++i)
            if (!model.Row(i).isHeader)
                lines << model.Row(i).pilotenName;
        lines.sort();
        EXPECT_EQ(lines, c.expected) << c.name;
    }
}

TEST_F(OverviewListModelTest, OpenEntriesFilterKeepsEndsWithoutTimeOfDay) {
    AddEntry(*v, {QStringLiteral("offen"), QStringLiteral("Berg"), JuneAt(1, 10), 0});
    AddEntry(*v, {QStringLiteral("mitternacht"), QStringLiteral("Berg"), JuneAt(1, 11), JuneAt(2, 0)});
    AddEntry(*v, {QStringLiteral("beendet"), QStringLiteral("Berg"), JuneAt(1, 12), JuneAt(1, 14)});
    TOverviewListFilter f = Period(1, 0);
    f.nurOffene = true;
    EXPECT_EQ(List(f), QStringList({"H:01.06.2025 Berg", "mitternacht", "offen"}));
}

TEST_F(OverviewListModelTest, RefreshReadsNewRowsAndCloseEmptiesTheList) {
    AddEntry(*v, {QStringLiteral("eins"), QStringLiteral("Berg"), JuneAt(1, 10)});
    List(Period(1, 0));
    EXPECT_EQ(model.RecordCount(), 1);
    AddEntry(*v, {QStringLiteral("zwei"), QStringLiteral("Berg"), JuneAt(1, 11)});
    EXPECT_TRUE(model.Refresh());
    EXPECT_EQ(OverviewRows(model), QStringList({"H:01.06.2025 Berg", "zwei", "eins"}));
    model.Close();
    EXPECT_FALSE(model.IsOpen());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.Refresh());
}
