// The settings page: switches that store at once, the language switch with
// its custom language, and the remark-texts page.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/VantreloObjects.h"
#include "lang/SprachenLib.h"
#include "tests/common/SmallFilesystem.h"
#include "tests/ui/EntryWindowFixture.h"
#include "ui/overview/CheckInActions.h"
#include "ui/overview/TimerTab.h"
#include "ui/settings/AppEinstellungenPage.h"
#include "ui/settings/LanguageDlg.h"
#include "ui/widgets/SubAuswahlManager.h"

namespace {
// The text of row in a built-in language, found by its German text.
QString textIn(TAppLanguage language, const char* german) {
    const int row = TSprachValues::GetDeutscheVorlage().indexOf(QString::fromUtf8(german));
    EXPECT_GE(row, 0) << german;
    return TSprachValues::GetBuiltinList(language).value(row);
}
}  // namespace

class SettingsPageTest : public EntryWindowTest {
protected:
    TAppEinstellungenPage* settings() const { return pageNamed<TAppEinstellungenPage>("tabAppEinstellungen"); }
    QString title(const char* name) const { return control<QLabel>(name)->text(); }
};

// Each switch stores its own key the moment it is clicked, and a restart
// shows what was stored.
TEST_F(SettingsPageTest, EverySwitchStoresAtOnceAndSurvivesARestart) {
    const struct {
        const char* control;
        const char* key;
        TIniKey value;
    } cases[] = {
        {"SwitchTimermodus", "ShowTimerMode", TIniKey::ShowTimerMode},
        {"SwitchShowDlgByNewFlugleiter", "ShowDlgByNewFlugleiter", TIniKey::ShowDlgByNewFlugleiter},
        {"SwitchExOrderByFlugleiter", "ExportOrderByFlugleiter", TIniKey::ExportOrderByFlugleiter},
        {"SwitchAutoFtpUpload", "AutomatischerFtpUpload", TIniKey::AutomatischerFtpUpload},
        {"SwitchPrintModellbezeichnung", "PrintModellbezeichnung", TIniKey::PrintModellbezeichnung},
    };
    window->ShowPage(settings());
    QMap<QString, bool> before;
    for (const auto& c : cases) before[c.key] = window->Vantrelo()->Settings().Bool(c.value);
    for (const auto& c : cases) {
        click(c.control);
        EXPECT_EQ(window->Vantrelo()->Settings().Bool(c.value), !before[c.key]) << c.control;
        EXPECT_EQ(TIniFile(path("Vantrelo.ini")).ReadString("Global", c.key, ""),
                  before[c.key] ? QStringLiteral("0") : QStringLiteral("1"))
            << c.key;
    }
    restart();
    for (const auto& c : cases) {
        EXPECT_EQ(control<QCheckBox>(c.control)->isChecked(), !before[c.key]) << c.control;
        EXPECT_EQ(window->Vantrelo()->Settings().Bool(c.value), !before[c.key]) << c.control;
    }
    EXPECT_EQ(page->CheckIn()->tabControlEingabeMode()->isTabVisible(
                  page->CheckIn()->tabControlEingabeMode()->indexOf(page->CheckIn()->tabModeTimer())),
              !before["ShowTimerMode"]);
}

// Turned off while the timer tab is shown: the input area goes to the
// pilot/model tab.
TEST_F(SettingsPageTest, TimerSwitchOffLeavesThePilotModelTab) {
    QTabWidget* tabs = page->CheckIn()->tabControlEingabeMode();
    if (!control<QCheckBox>("SwitchTimermodus")->isChecked()) {
        window->ShowPage(settings());
        click("SwitchTimermodus");
    }
    tabs->setCurrentWidget(page->CheckIn()->tabModeTimer());
    window->ShowPage(settings());
    click("SwitchTimermodus");
    EXPECT_FALSE(window->Vantrelo()->Settings().Bool(TIniKey::ShowTimerMode));
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(page->CheckIn()->tabModeTimer())));
    EXPECT_EQ(tabs->currentWidget(), page->CheckIn()->tabModeModell());
}

// Every language rewrites the visible texts and the pickers made in it, the
// page stays, and German brings every text back; the choice survives a restart.
TEST_F(SettingsPageTest, EachLanguageRewritesTheWindowAndIsKept) {
    window->ShowPage(settings());
    QComboBox* combo = control<QComboBox>("cbLanguage");
    auto* typen = control<QListWidget>("lbModellTypen");
    const QString typDe = typen->item(0)->text();
    for (TAppLanguage language :
         {TAppLanguage::en, TAppLanguage::es, TAppLanguage::it, TAppLanguage::ca, TAppLanguage::en, TAppLanguage::de}) {
        combo->setCurrentIndex(int(language));
        EXPECT_EQ(window->Vantrelo()->Settings().Integer(TIniKey::Sprache), int(language));
        EXPECT_EQ(GetSprachmanager().Language(), language);
        EXPECT_EQ(title("lbAppEinstellungen"), textIn(language, "App Einstellungen")) << int(language);
        EXPECT_EQ(control<QPushButton>("btEditBemerkungstexte")->text(), textIn(language, "Texte bearbeiten"));
        EXPECT_EQ(title("Label35"), textIn(language, "Daten löschen"));
        EXPECT_EQ(currentPage(*window), settings());
    }
    EXPECT_EQ(typen->item(0)->text(), typDe);
    combo->setCurrentIndex(int(TAppLanguage::it));
    EXPECT_EQ(typen->item(0)->text(), textIn(TAppLanguage::it, typDe.toUtf8().constData()));
    restart();
    EXPECT_EQ(control<QComboBox>("cbLanguage")->currentIndex(), int(TAppLanguage::it));
    EXPECT_EQ(title("lbAppEinstellungen"), textIn(TAppLanguage::it, "App Einstellungen"));
}

// The custom language: edited in the editor, saved, active after a restart;
// while the editor is open the window shows German.
TEST_F(SettingsPageTest, ACustomLanguageEditedSavedAndRestartedIsShown) {
    window->ShowPage(settings());
    control<QComboBox>("cbLanguage")->setCurrentIndex(int(TAppLanguage::custom));
    EXPECT_EQ(title("lbAppEinstellungen"), QStringLiteral("App Einstellungen"));  // no file yet: German

    TLanguageDlg* dlg = settings()->btLanguageEditClick();
    ASSERT_NE(dlg, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(dlg->IsListComplete(), 5000);
    const int row = TSprachValues::GetDeutscheVorlage().indexOf(QStringLiteral("App Einstellungen"));
    dlg->EditOf(row)->setText(QStringLiteral("Réglages"));
    QTest::mouseClick(dlg->btSaveFile(), Qt::LeftButton);
    EXPECT_TRUE(prompter().messages().contains(QStringLiteral("Save language finished")));
    EXPECT_EQ(title("lbAppEinstellungen"), QStringLiteral("Réglages"));

    // Opened again: German meanwhile, the custom texts once it is closed.
    dlg = settings()->btLanguageEditClick();
    EXPECT_EQ(title("lbAppEinstellungen"), QStringLiteral("App Einstellungen"));
    QTRY_VERIFY_WITH_TIMEOUT(dlg->IsListComplete(), 5000);
    EXPECT_EQ(dlg->EditOf(row)->text(), QStringLiteral("Réglages"));
    QTest::mouseClick(dlg->btZurueck(), Qt::LeftButton);
    EXPECT_EQ(title("lbAppEinstellungen"), QStringLiteral("Réglages"));

    restart();
    EXPECT_EQ(title("lbAppEinstellungen"), QStringLiteral("Réglages"));
    EXPECT_EQ(control<QComboBox>("cbLanguage")->currentIndex(), int(TAppLanguage::custom));
}

// The timer's last duration stays on its tab after Stop: a later switch
// shows it in the new language, the duration as it was.
TEST_F(SettingsPageTest, TheLastTimerDurationFollowsALaterSwitch) {
    window->ShowPage(settings());
    if (!control<QCheckBox>("SwitchTimermodus")->isChecked())
        click("SwitchTimermodus");
    window->ShowUebersicht();
    page->CheckIn()->tabControlEingabeMode()->setCurrentWidget(page->CheckIn()->tabModeTimer());
    click("btTimeStart");
    click("btTimeStop");
    const QString shown = control<QLabel>("lbRunning")->text();
    ASSERT_TRUE(shown.startsWith(QStringLiteral("dauer: "))) << shown.toStdString();

    control<QComboBox>("cbLanguage")->setCurrentIndex(int(TAppLanguage::es));
    EXPECT_EQ(control<QLabel>("lbRunning")->text(), textIn(TAppLanguage::es, "dauer:") + shown.mid(6));
}

class RemarkTextsPageTest : public SettingsPageTest {
protected:
    QListWidget* list() const { return control<QListWidget>("lvBemerkungstexte"); }
    QStringList items() const {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i) texts << list()->item(i)->text();
        return texts;
    }
    void openPage() {
        window->ShowPage(settings());
        click("btEditBemerkungstexte");
        ASSERT_EQ(pageName(), QStringLiteral("tabBemerkungstexte"));
    }
};

// Add (blanks kept), change, delete after the question: all on the page's
// list; the central object and the file change only with "Speichern".
TEST_F(RemarkTextsPageTest, TextsAreEditedOnThePageAndStoredWithSave) {
    const QStringList stored = window->Vantrelo()->BemerkungsTexte();
    openPage();
    EXPECT_EQ(items(), stored);

    prompter().queueInput(QStringLiteral("  Regen"));
    click("ImageAddText");
    prompter().queueInput(QStringLiteral("   "));
    click("ImageAddText");  // blank: nothing
    click("ImageAddText");  // cancelled: nothing
    EXPECT_EQ(items(), stored + QStringList{QStringLiteral("  Regen")});

    list()->clearSelection();
    list()->setCurrentItem(nullptr);
    click("ImageDeleteText");
    EXPECT_TRUE(prompter().questions().isEmpty());

    prompter().queueInput(QStringLiteral("Wind"));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->item(0)).center());
    EXPECT_EQ(items().first(), QStringLiteral("Wind"));
    prompter().queueAnswer(false);
    click("ImageDeleteText");
    EXPECT_EQ(prompter().questions().last(), QStringLiteral("Text löschen? \"Wind\""));
    EXPECT_EQ(items().first(), QStringLiteral("Wind"));
    prompter().queueAnswer(true);
    click("ImageDeleteText");
    const QStringList edited = items();
    EXPECT_FALSE(edited.contains(QStringLiteral("Wind")));
    EXPECT_EQ(window->Vantrelo()->BemerkungsTexte(), stored);

    // Left without saving: the next opening shows the stored texts.
    window->ShowUebersicht();
    openPage();
    EXPECT_EQ(items(), stored);

    prompter().queueInput(QStringLiteral("  Regen"));
    click("ImageAddText");
    click("btSaveBemerkungstexte");
    EXPECT_EQ(window->Vantrelo()->BemerkungsTexte(), stored + QStringList{QStringLiteral("  Regen")});
    EXPECT_TRUE(window->AuswahlManager()->MustReinitBemTexte());
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    restart();
    EXPECT_EQ(window->Vantrelo()->BemerkungsTexte(), stored + QStringList{QStringLiteral("  Regen")});
}

// A file that cannot be written: the message, the page stays with its list.
TEST_F(RemarkTextsPageTest, ASaveThatFailsKeepsThePage) {
    ASSERT_TRUE(QFile::remove(path("VantreloTexte.txt")));
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("VantreloTexte.txt")));
    openPage();
    prompter().queueInput(QStringLiteral("Regen"));
    click("ImageAddText");
    click("btSaveBemerkungstexte");
    // Exactly one notice of the failed save (whatever else a slow machine's
    // timers may have shown meanwhile).
    const QStringList saveErrors =
        prompter().messages().filter(QRegularExpression(QStringLiteral("^Fehler beim Speichern: .*VantreloTexte")));
    EXPECT_EQ(saveErrors.size(), 1) << prompter().messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(pageName(), QStringLiteral("tabBemerkungstexte"));
    EXPECT_TRUE(items().contains(QStringLiteral("Regen")));
    EXPECT_TRUE(window->Vantrelo()->BemerkungsTexte().contains(QStringLiteral("Regen")));
}

// The window of a working folder on a file system of its own, made by the
// test once the file system is mounted.
class SettingsFullDiskTest : public WindowFixture {
protected:
    void MakeClub(TClubBuilder&) override {}
    bool StartsAtSetUp() const override { return false; }

    // Outlives the window, which TearDown closes first.
    TSmallFilesystem fs;
};

// Switches flipped while the ini file cannot be written: one notice, each
// switch keeps showing the value in force, and the values reach the file
// with the next write that succeeds.
TEST_F(SettingsFullDiskTest, SwitchesFlippedOnAFullDiskAreKeptAndWrittenLater) {
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 2 * 1024 * 1024);
    {
        TVantrelo v(fs.Path());
        addSiteAndPilot(v);
        v.Settings().setValue(TIniKey::ShowDlgByNewFlugleiter, false);
        v.Settings().setValue(TIniKey::PrintModellbezeichnung, false);
        v.Settings().setValue(TIniKey::ShowTimerMode, false);
    }
    window = makeWindow({}, fs.Path());
    window->show();
    window->ShowPage(window->PageByName(QStringLiteral("tabAppEinstellungen")));
    const QByteArray ini = readFile(fs.FilePath("Vantrelo.ini"));
    prompter().clear();
    fs.FillUp();
    auto* dialog = window->findChild<QCheckBox*>(QStringLiteral("SwitchShowDlgByNewFlugleiter"));
    auto* print = window->findChild<QCheckBox*>(QStringLiteral("SwitchPrintModellbezeichnung"));
    QTest::mouseClick(dialog, Qt::LeftButton);
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(prompter().messages().first().startsWith(QStringLiteral("Fehler beim Speichern: ")));
    EXPECT_TRUE(dialog->isChecked());
    EXPECT_TRUE(window->Vantrelo()->Settings().Bool(TIniKey::ShowDlgByNewFlugleiter));
    EXPECT_TRUE(window->Vantrelo()->Settings().Bool(TIniKey::PrintModellbezeichnung));
    EXPECT_EQ(readFile(fs.FilePath("Vantrelo.ini")), ini);

    ASSERT_TRUE(QFile::remove(fs.FilePath("filler")));
    QTest::mouseClick(window->findChild<QCheckBox*>(QStringLiteral("SwitchTimermodus")), Qt::LeftButton);
    EXPECT_EQ(prompter().messages().size(), 1);
    window.reset();
    TVantrelo again(fs.Path());
    EXPECT_TRUE(again.Settings().Bool(TIniKey::ShowDlgByNewFlugleiter));
    EXPECT_TRUE(again.Settings().Bool(TIniKey::PrintModellbezeichnung));
    EXPECT_TRUE(again.Settings().Bool(TIniKey::ShowTimerMode));
}
