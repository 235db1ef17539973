// Remark texts: typed on one line each, they go into an entry's note and
// come out as whole lines.

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolButton>

#include "tests/ui/EntryWindowFixture.h"
#include "ui/widgets/NoteLines.h"

TEST(NoteLinesTest, ARemarkTextTogglesAsAWholeLine) {
    const struct {
        const char* notes;
        const char* text;
        const char* expected;
    } cases[] = {
        {"", "Regen", "Regen"},
        {"Regen", "Regen", ""},
        {"D-MXYZ", "Regen", "Regen\nD-MXYZ"},
        {"Regen\nD-MXYZ", "Regen", "D-MXYZ"},
        // Typed by the user: never cut into.
        {"Regenbogen am Abend", "Regen", "Regen\nRegenbogen am Abend"},
        {"Regen\nRegenbogen am Abend", "Regen", "Regenbogen am Abend"},
        // Twice in the note: one pick takes both.
        {"Regen\nD-MXYZ\nRegen", "Regen", "D-MXYZ"},
        // A blank typed around it, and CR LF as stored.
        {"Regen \r\nD-MXYZ", "Regen", "D-MXYZ"},
        {"  \nRegen\n", "Regen", ""},
    };
    for (const auto& c : cases) {
        const QString once = ToggleNoteLine(QString::fromUtf8(c.notes), QString::fromUtf8(c.text));
        EXPECT_EQ(once, QString::fromUtf8(c.expected)) << c.notes;
    }
    // Picked twice, the note is as before (or empty when it was).
    for (const char* notes : {"", "D-MXYZ", "Regenbogen"})
        EXPECT_EQ(ToggleNoteLine(ToggleNoteLine(QString::fromUtf8(notes), "Regen"), "Regen"), QString::fromUtf8(notes));
}

class RemarkTextInputTest : public EntryWindowTest {};

// Tab in the input dialog moves on: the text stored is what was typed before
// it, and the file keeps one text per line without a TAB.
TEST_F(RemarkTextInputTest, TabInTheDialogMovesOnAndStoresNoTab) {
    window->ShowPage(window->PageByName(QStringLiteral("tabAppEinstellungen")));
    click("btEditBemerkungstexte");
    ASSERT_EQ(pageName(), QStringLiteral("tabBemerkungstexte"));
    const QStringList before = window->Vantrelo()->BemerkungsTexte();
    ASSERT_TRUE(answerDialog([&] { click("ImageAddText"); },
                             [](QWidget* dialog) {
                                 QTest::keyClicks(dialog->focusWidget(), QStringLiteral("Wind"));
                                 QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
                                 QTest::keyClicks(dialog->focusWidget(), QStringLiteral("3"));
                                 QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                                                   Qt::LeftButton);
                             }));
    click("btSaveBemerkungstexte");
    EXPECT_EQ(window->Vantrelo()->BemerkungsTexte(), before + QStringList{QStringLiteral("Wind")});
    const QByteArray file = readFile(window->Vantrelo()->BemerkungsTexteFileName());
    EXPECT_FALSE(file.contains('\t')) << file.toStdString();
    EXPECT_TRUE(file.endsWith("\r\nWind\r\n")) << file.toStdString();
}
