// A small window rewritten on a change of language, through the widget
// translator that the application installs at start-up.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "lang/SprachenLib.h"
#include "tests/common/TestSupport.h"
#include "ui/widgets/LanguageFormTranslator.h"

namespace {

// Builds one window holding one of each kind of text-bearing widget, plus a menu with an action,
// and registers it with the language manager, so each test only switches languages and reads the
// texts back.
class LanguageFormTranslatorTest : public TempDirTest {
protected:
    // SetForm comes last, after every widget and text below exists, so the manager is handed the
    // complete window.
    void SetUp() override {
        TempDirTest::SetUp();
        FreeSprachmanager();
        // What the test installs goes again at its end.
        translatorScope.emplace(TItemTranslator());
        messageScope.emplace(TLanguageMessageHandler());
        InstallWidgetFormTranslator();

        auto* layout = new QVBoxLayout(&window);
        label = new QLabel("Bemerkungen:", &window);
        label->setToolTip("Notiz erfassen");
        // This text matches the button's caption, but the first test expects it left as it is
        // while the button is translated: typed text is not rewritten.
        edit = new QLineEdit("Speichern", &window);
        edit->setPlaceholderText("Bemerkungstext");
        edit->setToolTip("Passwort anzeigen");
        check = new QCheckBox("Schulungsnachweis vorhanden", &window);
        button = new QPushButton("Speichern", &window);
        group = new QGroupBox("Stammdaten", &window);
        combo = new QComboBox(&window);
        combo->addItems({"Standard", "Gast-Zugang", "Mein Verein"});
        pilots = new QComboBox(&window);
        pilots->addItems({"Pilot", "Segler"});
        // Flagged with kKeepTextsProperty; the first test expects both of its items unchanged
        // after the switch to English.
        pilots->setProperty(kKeepTextsProperty, true);
        list = new QListWidget(&window);
        list->addItem("Flugmodelle");
        list->item(0)->setToolTip("Piloten");
        tabs = new QTabWidget(&window);
        tabs->addTab(new QWidget, "Anmelden");
        tabs->addTab(new QWidget, "Timer");
        tabs->setTabToolTip(0, "Start eines Eintrages");
        memo = new QPlainTextEdit(&window);
        // The first test expects only the first line translated, with the blank line and the last
        // line kept exactly as typed.
        memo->setPlainText("Der Pilot bestätigt, Kenntnis zu haben von\n\neigener Text");
        // The menu is a child of the window but never put in the layout; its title and its
        // action's text and tooltip are still expected to be translated.
        menu = new QMenu("Stammdaten", &window);
        action = menu->addAction("Importiere Dateien");
        action->setToolTip("Einträge per FTP aktualisieren");
        for (QWidget* w :
             std::initializer_list<QWidget*>{label, edit, check, button, group, combo, pilots, list, tabs, memo})
            layout->addWidget(w);
        GetSprachmanager().SetForm(&window);
    }
    // Undoes SetUp in reverse order: the manager is freed before the message handler and
    // translator scopes are released, then the temporary folder.
    void TearDown() override {
        FreeSprachmanager();
        messageScope.reset();
        translatorScope.reset();
        TempDirTest::TearDown();
    }

    // Kept in std::optional so SetUp can build each scope after FreeSprachmanager, and TearDown
    // can end each one at a chosen point.
    std::optional<TScopedService<SetFormItemTranslator>> translatorScope;
    std::optional<TScopedService<SetLanguageMessageHandler>> messageScope;
    // Owns every widget below as a Qt child, so the raw pointers stay valid for the whole test.
    QWidget window;
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
    QCheckBox* check = nullptr;
    QPushButton* button = nullptr;
    QGroupBox* group = nullptr;
    QComboBox* combo = nullptr;
    QComboBox* pilots = nullptr;
    QListWidget* list = nullptr;
    QTabWidget* tabs = nullptr;
    QPlainTextEdit* memo = nullptr;
    QMenu* menu = nullptr;
    QAction* action = nullptr;
};

// Goes to German and then to English, and checks each kind of text; three are expected unchanged:
// the typed line-edit text, the unknown "Mein Verein" item and the flagged combo box.
TEST_F(LanguageFormTranslatorTest, SwitchRewritesEveryKindOfText) {
    GetSprachmanager().SetLanguage(TAppLanguage::de);
    GetSprachmanager().SetLanguage(TAppLanguage::en);

    EXPECT_EQ(label->text(), "Remarks:");
    EXPECT_EQ(label->toolTip(), "Enter note");
    EXPECT_EQ(edit->text(), "Speichern") << "typed text is data";
    EXPECT_EQ(edit->placeholderText(), "Remark text");
    EXPECT_EQ(edit->toolTip(), "Show password");
    EXPECT_EQ(check->text(), "Training certificate available");
    EXPECT_EQ(button->text(), "Save");
    EXPECT_EQ(group->title(), "Master data");
    EXPECT_EQ(combo->itemText(0), "Standard access");
    EXPECT_EQ(combo->itemText(1), "Guest access");
    EXPECT_EQ(combo->itemText(2), "Mein Verein");
    EXPECT_EQ(pilots->itemText(0), "Pilot");
    EXPECT_EQ(pilots->itemText(1), "Segler");
    EXPECT_EQ(list->item(0)->text(), "Model aircraft");
    EXPECT_EQ(list->item(0)->toolTip(), "Pilots");
    EXPECT_EQ(tabs->tabText(0), "Log in");
    EXPECT_EQ(tabs->tabText(1), "Timer");
    EXPECT_EQ(tabs->tabToolTip(0), "Start of an entry");
    EXPECT_EQ(memo->toPlainText(), "The pilot confirms to have knowledge of\n\neigener Text");
    EXPECT_EQ(menu->title(), "Master data");
    EXPECT_EQ(action->text(), "Import files");
    EXPECT_EQ(action->toolTip(), "Update entries via FTP");
}

// Going back to German from English must restore each widget's own German text, not look the
// English up in reverse; the label's tooltip shows this, because its English is shared by two
// rows.
TEST_F(LanguageFormTranslatorTest, TwoStepSwitchFromEnglishToSpanish) {
    TSprachmanager& manager = GetSprachmanager();
    manager.SetLanguage(TAppLanguage::en);
    manager.SetLanguage(TAppLanguage::de);
    EXPECT_EQ(label->text(), "Bemerkungen:");
    EXPECT_EQ(label->toolTip(), "Notiz erfassen") << "its own German, though two rows share the English text";
    EXPECT_EQ(tabs->tabText(0), "Anmelden");
    EXPECT_EQ(combo->itemText(0), "Standard");

    // Then straight on to Spanish from German; the memo again keeps its last line.
    manager.SetLanguage(TAppLanguage::es);
    EXPECT_EQ(label->text(), "Observaciones:");
    EXPECT_EQ(tabs->tabText(1), "Temporizador");
    EXPECT_EQ(action->text(), "Importar ficheros");
    EXPECT_EQ(combo->itemText(1), "Acceso para invitados");
    EXPECT_EQ(memo->toPlainText(), "El piloto confirma que es consciente de\n\neigener Text");
}

TEST_F(LanguageFormTranslatorTest, RefusedCustomFileIsReportedThroughPrompter) {
    QStringList lines;
    // i runs from 0 to RowCount inclusive, so the custom file has one line more than RowCount.
    for (int i = 0; i <= TSprachValues::RowCount; ++i) lines.append(QString("row%1=x").arg(i));
    writeFile(path("Language_Custom.txt"), lines.join("\n").toUtf8());
    GetSprachmanager().SetLanguage(TAppLanguage::custom);
    // The refusal is reported once through the prompter, and the label keeps its German text, so
    // nothing from the refused file is applied.
    EXPECT_EQ(prompter().messages(), QStringList{"File not OK, contains more than 289 lines"});
    EXPECT_EQ(label->text(), "Bemerkungen:");
}

}  // namespace
