/*
 * Tests an overlay list that a manager opens over a form for one of three senders, told apart by
 * object name: a filter label, a remark-text label and a model combo. The fixture records every
 * item click as "sender:text:checkmark" in picks and every finished model choice as an id list in
 * choices. The tests cover the overlay's geometry and the list's contents and marks, closing and
 * reporting, rebuilds only on request, the height cap, and the manager's ownership of the overlay.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ui/widgets/SubAuswahlManager.h"

namespace {
// A window with the three senders, as the main window has them.
class SenderForm : public QWidget {
public:
    // The form is shown at once so that visibility checks and QApplication::widgetAt see real
    // on-screen widgets; the button sits where the overlay will cover it.
    SenderForm() {
        resize(400, 700);
        filter = new QLabel(QStringLiteral("Auswahl"), this);
        filter->setObjectName(QStringLiteral("AuswahlFilterArt"));
        texte = new QLabel(this);
        texte->setObjectName(QStringLiteral("AuswahlSonderTexte"));
        modelle = new QComboBox(this);
        modelle->setObjectName(QStringLiteral("cbModell"));
        // The entry with id -2 never reaches the model list: only "Ka 8" and "Piper" are expected
        // there, and their ids 5 and 7 are what a choice reports.
        modelle->addItem(QStringLiteral("temp. Modell"), -2);
        modelle->addItem(QStringLiteral("Ka 8"), 5);
        modelle->addItem(QStringLiteral("Piper"), 7);
        button = new QPushButton(QStringLiteral("unten"), this);
        button->setGeometry(100, 300, 100, 30);
        show();
    }
    QLabel* filter;
    QLabel* texte;
    QComboBox* modelle;
    QPushButton* button;
};

// Returns item texts in row order, so comparisons also check ordering.
QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

QList<bool> Checks(const QListWidget* list) {
    QList<bool> checks;
    for (int i = 0; i < list->count(); ++i) checks << (list->item(i)->checkState() == Qt::Checked);
    return checks;
}

// Clicks on the viewport at the item's centre, because an item view takes its mouse input on the
// viewport, not on the list widget itself.
void ClickItem(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}
}  // namespace

class SubAuswahlManagerTest : public ::testing::Test {
protected:
    // A new manager is made for each test, bound to this fixture's form.
    void SetUp() override {
        manager = std::make_unique<TSubAuswahlManager>(&form);
        manager->setOnItemClick([this](QWidget* sender, QListWidgetItem* item) {
            // A checked click on "aktive Piloten" from the filter label gives
            // "AuswahlFilterArt:aktive Piloten:1".
            picks << QStringLiteral("%1:%2:%3")
                         .arg(sender->objectName(), item->text())
                         .arg(item->checkState() == Qt::Checked ? 1 : 0);
        });
        manager->setOnAfterModellauswahl([this](QWidget*, const QList<int>& ids) { choices << ids; });
    }
    // The form is declared before the manager, so the manager is destroyed first while the form
    // still exists.
    SenderForm form;
    std::unique_ptr<TSubAuswahlManager> manager;
    QStringList picks;
    QList<QList<int>> choices;
};

// A filter click closes the overlay at once and reports the new mark; reopening reuses the same
// list, so the mark is still set and a second click clears it.
TEST_F(SubAuswahlManagerTest, FilterKindsToggleReportAndKeepTheirMarks) {
    manager->SetSender(form.filter, 150, QStringLiteral("Eintragsfilter"));
    QListWidget* list = manager->ListBox();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(manager->BackgroundLayout()->isVisible());
    EXPECT_EQ(manager->BackgroundLayout()->geometry(), form.rect());
    EXPECT_EQ(manager->BackLabel()->text(), QStringLiteral("Eintragsfilter"));
    EXPECT_FALSE(manager->DoneButton()->isVisible());
    EXPECT_EQ(Texts(list), QStringList({"Geländebezeichnung", "Pilot", "aktive Piloten"}));
    // With a form 400 wide, the list keeps 20 pixels on each side (360 wide) and starts at the
    // given top of 150.
    EXPECT_EQ(list->geometry(), QRect(20, 150, 360, 125));

    // The overlay takes every tap: the window beneath cannot be reached.
    const QPoint overButton = form.mapToGlobal(form.button->geometry().center());
    // The overlay fills the form, so the topmost widget at the button's centre is not the button.
    EXPECT_NE(QApplication::widgetAt(overButton), form.button);

    ClickItem(list, 2);
    EXPECT_FALSE(manager->BackgroundLayout()->isVisible());
    EXPECT_EQ(picks, QStringList({"AuswahlFilterArt:aktive Piloten:1"}));

    manager->SetSender(form.filter, 150, QStringLiteral("Eintragsfilter"));
    EXPECT_EQ(manager->ListBox(), list);
    EXPECT_EQ(Checks(list), QList<bool>({false, false, true}));
    ClickItem(list, 2);
    EXPECT_EQ(picks.last(), QStringLiteral("AuswahlFilterArt:aktive Piloten:0"));
    EXPECT_EQ(list->count(), 3);
}

// Model clicks only toggle marks: nothing goes to picks and the overlay stays open until Done.
// Done reports the checked ids in row order, so {5, 7} even though row 1 was clicked first.
TEST_F(SubAuswahlManagerTest, ModelChoiceReportsCheckedIdsAndStartsEmptyEachTime) {
    manager->SetSender(form.modelle, 0, QStringLiteral("Multi-Modellauswahl"));
    QListWidget* list = manager->ListBox();
    EXPECT_TRUE(manager->IsModellauswahl());
    EXPECT_TRUE(manager->DoneButton()->isVisible());
    EXPECT_EQ(Texts(list), QStringList({"Ka 8", "Piper"}));
    // The list's height in this case is 700 - 48 - 40 = 612.
    EXPECT_EQ(list->geometry(), QRect(20, 68, 360, 700 - 48 - 40));

    ClickItem(list, 1);
    ClickItem(list, 0);
    EXPECT_TRUE(manager->BackgroundLayout()->isVisible());
    QTest::mouseClick(manager->DoneButton(), Qt::LeftButton);
    EXPECT_FALSE(manager->BackgroundLayout()->isVisible());
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0], QList<int>({5, 7}));
    EXPECT_TRUE(picks.isEmpty());

    // Back reports nothing; the next opening starts without marks.
    manager->SetSender(form.modelle, 0, QString());
    ClickItem(list, 0);
    QTest::mouseClick(manager->BackButton(), Qt::LeftButton);
    EXPECT_EQ(choices.size(), 1);
    manager->SetSender(form.modelle, 0, QString());
    EXPECT_EQ(Checks(list), QList<bool>({false, false}));
    QTest::mouseClick(manager->DoneButton(), Qt::LeftButton);
    ASSERT_EQ(choices.size(), 2);
    EXPECT_TRUE(choices[1].isEmpty());

    // A model added to the combo shows once the window asks for a rebuild.
    form.modelle->addItem(QStringLiteral("Zlin"), 9);
    // Without a rebuild request the cached list stays at two models.
    manager->SetSender(form.modelle, 0, QString());
    EXPECT_EQ(list->count(), 2);
    manager->setMustReinitModelle(true);
    manager->SetSender(form.modelle, 0, QString());
    EXPECT_EQ(Texts(list), QStringList({"Ka 8", "Piper", "Zlin"}));
}

// A remark-text click closes the overlay and reports the mark unchanged (0).
TEST_F(SubAuswahlManagerTest, RemarkTextsAreReportedAndRebuiltOnRequest) {
    QStringList texte = {QStringLiteral("Windig"), QStringLiteral("Regen")};
    manager->setBemerkungsTexte(&texte);
    manager->SetSender(form.texte, 200, QStringLiteral("Bemerkungstext"));
    QListWidget* list = manager->ListBox();
    EXPECT_TRUE(manager->IsBemerkungsTextAuswahl());
    EXPECT_EQ(Texts(list), texte);
    EXPECT_EQ(list->height(), 85);
    ClickItem(list, 1);
    EXPECT_EQ(picks, QStringList({"AuswahlSonderTexte:Regen:0"}));
    EXPECT_FALSE(manager->BackgroundLayout()->isVisible());

    texte = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
             QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")};
    manager->SetSender(form.texte, 200, QString());
    EXPECT_EQ(list->count(), 2);
    manager->setMustReinitBemTexte(true);
    manager->SetSender(form.texte, 200, QString());
    EXPECT_EQ(list->count(), 7);
    EXPECT_EQ(list->height(), 85);  // the height stays as first computed
}

// Six texts opened at top 10 give a height of 240.
TEST_F(SubAuswahlManagerTest, ListHeightIsCappedAndOtherSendersGetAnEmptyList) {
    QStringList texte;
    for (int i = 0; i < 6; ++i) texte << QString::number(i);
    manager->setBemerkungsTexte(&texte);
    manager->SetSender(form.texte, 10, QString());
    EXPECT_EQ(manager->ListBox()->height(), 240);

    // An object name the manager does not know gives an empty list that is not a model choice.
    QLabel fremd(&form);
    fremd.setObjectName(QStringLiteral("irgendwas"));
    manager->SetSender(&fremd, 10, QString());
    EXPECT_EQ(manager->ListBox()->count(), 0);
    EXPECT_FALSE(manager->IsModellauswahl());
}

// After a resize to 600 wide the overlay matches the new rect and the list is 600 - 40 = 560 wide.
// The QPointer goes null when the manager is reset, which shows the overlay is deleted with it.
TEST_F(SubAuswahlManagerTest, OverlayFollowsTheWindowAndGoesWithTheManager) {
    manager->SetSender(form.filter, 100, QString());
    form.resize(600, 500);
    EXPECT_EQ(manager->BackgroundLayout()->geometry(), form.rect());
    EXPECT_EQ(manager->ListBox()->width(), 560);
    QPointer<QWidget> layer = manager->BackgroundLayout();
    manager.reset();
    EXPECT_TRUE(layer.isNull());
}
