/*
 * Tests the main window as it is built in a temporary working folder. With a usable database it
 * opens on the overview page with the toolbar enabled and no error panel, and a language stored in
 * the ini is applied at creation. When Vantrelo.db is a folder, a file of garbage or a logbook
 * with a damaged table, or when the folder takes no new files, a panel covers the window and the
 * pages and toolbar are disabled. The panel's texts are expected to stay in the language that was
 * current when it was built.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>

#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "lang/SprachenLib.h"
#include "tests/common/DamagedLogbook.h"
#include "tests/common/SmallFilesystem.h"
#include "tests/common/TestSupport.h"
#include "ui/overview/OverviewPage.h"
#include "ui/window/DatabaseErrorPanel.h"
#include "ui/window/VantreloMain.h"

namespace {
// Lists every entry, hidden ones included but not . and ..; used to show that a failed start
// creates nothing next to the bad file.
QStringList folderContents(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
}  // namespace

class MainWindowTest : public TempDirTest {};

// Nothing is prepared, so creating the window is expected to make Vantrelo.db in the test folder
// and connect to it.
TEST_F(MainWindowTest, WorkingFolderGivesPagesAndCentralObject) {
    TVantreloMainDlg window;
    EXPECT_EQ(window.objectName(), QStringLiteral("VantreloMainDlg"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantrelo"));
    ASSERT_NE(window.Vantrelo(), nullptr);
    EXPECT_TRUE(window.Vantrelo()->HasDBConnection());

    auto* pages = window.findChild<QStackedWidget*>(QStringLiteral("TabControl1"));
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(pages->currentWidget(), nullptr);
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("tabUebersicht"));
    EXPECT_TRUE(pages->currentWidget()->isEnabled());
    ASSERT_NE(window.findChild<QToolBar*>(QStringLiteral("ToolBar1")), nullptr);
    EXPECT_TRUE(window.findChild<QToolBar*>(QStringLiteral("ToolBar1"))->isEnabled());

    EXPECT_EQ(window.NoDatabasePanel(), nullptr);
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("NoDatabasePanel")), nullptr);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Vantrelo.db"))).isFile());
}

TEST_F(MainWindowTest, StoredLanguageIsAppliedAtCreation) {
    // The test expects Sprache=1 to give English once the window exists.
    writeFile(path(QStringLiteral("Vantrelo.ini")), "[Global]\r\nSprache=1\r\n");
    {
        // The window lives in its own scope, so it is destroyed before German is set back for the
        // tests that follow.
        TVantreloMainDlg window;
        EXPECT_EQ(GetSprachmanager().Language(), TAppLanguage::en);
        EXPECT_EQ(GetSprachmanager().Form(), &window);
        EXPECT_NE(TranslateText(QStringLiteral("Beenden Sie bitte nun die App!")),
                  QStringLiteral("Beenden Sie bitte nun die App!"));
    }
    GetSprachmanager().SetLanguage(TAppLanguage::de);
}

// "Vantrelo.db" that cannot be a database: a folder, or a file of garbage.
class NoDatabaseTest : public TempDirTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // True makes Vantrelo.db a folder, false a 4096-byte file of x; the instantiation names
        // these Folder and Garbage.
        if (GetParam())
            QDir().mkpath(path(QStringLiteral("Vantrelo.db")));
        else
            writeFile(path(QStringLiteral("Vantrelo.db")), QByteArray(4096, 'x'));
    }
};

TEST_P(NoDatabaseTest, PanelCoversTheWindowAndNothingElseRuns) {
    TVantreloMainDlg window;
    // The geometry is checked at two sizes, so the panel must follow resizes as well as cover the
    // window when it is first shown.
    window.resize(480, 800);
    window.show();
    ASSERT_NE(window.Vantrelo(), nullptr);
    EXPECT_FALSE(window.Vantrelo()->HasDBConnection());

    TDatabaseErrorPanel* panel = window.NoDatabasePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), window.rect());
    window.resize(600, 900);
    EXPECT_EQ(panel->geometry(), window.rect());

    auto* button = panel->findChild<QPushButton*>(QStringLiteral("btCloseNoDatabaseApp"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Anwendung schließen"));
    auto* label = panel->findChild<QLabel*>(QStringLiteral("lbNoDatabase"));
    ASSERT_NE(label, nullptr);
    // The text keeps its distance of 20 from every edge, also once shown.
    EXPECT_EQ(label->margin(), 20);
    EXPECT_EQ(label->text().split(QLatin1Char('\n')),
              (QStringList{
                  QStringLiteral("Die App kann nicht auf die Datenbank zugreifen oder sie erstellen!"),
                  QStringLiteral("Achten Sie darauf das die App in einem Verzeichnis abgelegt wird wo Lese- und "
                                 "Schreibrechte zugelassen sind."),
                  QStringLiteral("Beenden Sie bitte nun die App!"),
              }));

    // Behind the panel, both the overview page and the toolbar are disabled.
    EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("tabUebersicht"))->isEnabled());
    EXPECT_FALSE(window.findChild<QToolBar*>(QStringLiteral("ToolBar1"))->isEnabled());

    // No ini, no settings database, no folders; the bad file is left as it was.
    EXPECT_EQ(folderContents(dir()), QStringList{QStringLiteral("Vantrelo.db")});
    // Only the garbage case has file bytes to compare; they must be untouched.
    if (!GetParam()) {
        EXPECT_EQ(readFile(path(QStringLiteral("Vantrelo.db"))), QByteArray(4096, 'x'));
    }
    // No prompter event: the panel is the only report of the failure.
    EXPECT_TRUE(prompter().events().empty());

    // The close button hides the window.
    button->click();
    EXPECT_FALSE(window.isVisible());
}

// A logbook whose master-data table is damaged, and a working folder that
// takes no new files while its files stay writable: both are no usable
// database, so the window shows its panel instead of short pick lists or
// settings lost one by one.
TEST_F(MainWindowTest, ADamagedTableOrAFolderThatTakesNoFilesShowsThePanel) {
    QString why;
    // why gets the reason if the damaged logbook cannot be made.
    ASSERT_TRUE(MakeLogbookWithDamagedTable(dir(), QStringLiteral("tbOrte"), &why)) << why.toStdString();
    {
        TVantreloMainDlg window;
        window.show();
        ASSERT_NE(window.Vantrelo(), nullptr);
        EXPECT_TRUE(window.Vantrelo()->DatabaseManager().isDatabaseCorrupt());
        ASSERT_NE(window.NoDatabasePanel(), nullptr);
        EXPECT_TRUE(window.NoDatabasePanel()->isVisible());
    }

    TSmallFilesystem fs;
    // This half needs a small mounted filesystem; it is skipped when mounting or freezing the
    // folder fails.
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 1024 * 1024);
    { TVantrelo made(fs.Path()); }
    // The logbook is created and released first, so the folder already holds its files when it is
    // frozen against new ones.
    if (!fs.FreezeFolderKeepingFiles(&why))
        GTEST_SKIP() << why.toStdString();
    const QString before = QDir::currentPath();
    // The window is made in the frozen folder by changing the current directory, which is restored
    // after the window's scope.
    ASSERT_TRUE(QDir::setCurrent(fs.Path()));
    {
        TVantreloMainDlg window;
        window.show();
        ASSERT_NE(window.Vantrelo(), nullptr);
        EXPECT_FALSE(window.Vantrelo()->HasDBConnection());
        ASSERT_NE(window.NoDatabasePanel(), nullptr);
        EXPECT_TRUE(window.NoDatabasePanel()->isVisible());
    }
    QDir::setCurrent(before);
}

TEST_F(MainWindowTest, PanelTextsAreTranslated) {
    // The English texts are read first, then the panel is built while English is current, and
    // German is restored before the checks; the panel must still show English.
    GetSprachmanager().SetLanguage(TAppLanguage::en);
    const QString english = TranslateText(QStringLiteral("Anwendung schließen"));
    const QString lastLine = TranslateText(QStringLiteral("Beenden Sie bitte nun die App!"));
    TDatabaseErrorPanel panel(nullptr);
    GetSprachmanager().SetLanguage(TAppLanguage::de);
    EXPECT_NE(english, QStringLiteral("Anwendung schließen"));
    EXPECT_EQ(panel.CloseButton()->text(), english);
    // value(2) returns an empty string if the text has fewer than three lines, so that case fails
    // the check instead of reading out of range.
    EXPECT_EQ(panel.MessageLabel()->text().split(QLatin1Char('\n')).value(2), lastLine);
}

INSTANTIATE_TEST_SUITE_P(BadDatabase, NoDatabaseTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Folder" : "Garbage"; });
