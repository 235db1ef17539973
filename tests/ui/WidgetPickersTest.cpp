#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>

#include "core/MasterData.h"
#include "tests/ui/OverviewFixture.h"
#include "ui/widgets/WidgetPickers.h"

class WidgetPickersTest : public TempDirTest {};

// A change handler learns the preselected item once per fill, also when the
// refill leaves the combo on the index it had.
TEST_F(WidgetPickersTest, ComboFillReportsTheSelectionOnceWithTags) {
    TVantrelo v;
    const int meier = AddPilot(v, QStringLiteral("Meier"), QStringLiteral("Anna"));
    const int huber = AddPilot(v, QStringLiteral("Huber"), QStringLiteral("Bernd"));
    QComboBox combo;
    QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);
    TComboPicker picker(&combo);
    v.MasterData().FillComboPilot(picker, huber);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Huber, Bernd"));
    EXPECT_EQ(TComboPicker::SelectedTag(&combo), huber);
    EXPECT_EQ(picker.ItemTag(1), meier);
    EXPECT_EQ(changes.count(), 1);

    changes.clear();
    v.MasterData().FillComboPilot(picker, huber);
    ASSERT_EQ(changes.count(), 2);                 // emptied, then the selection again
    EXPECT_EQ(changes.first().at(0).toInt(), -1);  // cleared (-1), then the selection again
    EXPECT_EQ(changes.last().at(0).toInt(), 0);

    // An empty list reports no selection.
    v.MasterData().ListPiloten().Clear();
    changes.clear();
    v.MasterData().FillComboPilot(picker, -1);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(changes.count(), 1);

    QComboBox empty;
    EXPECT_EQ(TComboPicker::SelectedTag(&empty), -1);
}

TEST_F(WidgetPickersTest, CheckListKeepsModelTypeCodes) {
    TVantrelo v;
    QListWidget list;
    TListWidgetCheckListe checks(&list);
    v.MasterData().FillListboxModellTypen(checks);
    ASSERT_GT(list.count(), 2);
    // The item takes no taps of its own; the list's owner toggles the mark.
    EXPECT_FALSE(list.item(0)->flags() & Qt::ItemIsUserCheckable);
    const TFlugModellTypes codes{static_cast<TFlugModellTyp>(0), static_cast<TFlugModellTyp>(2)};
    v.MasterData().SetModellCodes(checks, codes);
    EXPECT_TRUE(checks.IsChecked(0));
    EXPECT_FALSE(checks.IsChecked(1));
    EXPECT_TRUE(v.MasterData().GetModellCodes(checks) == codes);
    v.MasterData().ResetListboxItems(checks);
    EXPECT_TRUE(v.MasterData().GetModellCodes(checks) == TFlugModellTypes{});
}
