// The menu's "Datensicherung" and "Sicherung wiederherstellen" in the
// window: the copy made as a job, the restore's question with what the copy
// holds (a real dialog, answered by the keys and the close button), the
// window made anew on the restored data, and a file that is no copy refused.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/SafetyCopy.h"
#include "core/SafetyCopyRestore.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "tests/ui/PageOf.h"
#include "tests/ui/WindowFixture.h"
#include "ui/masterdata/PilotPage.h"
#include "ui/overview/OverviewPage.h"
#include "ui/widgets/WidgetPrompter.h"
#include "ui/window/DatabaseErrorPanel.h"

namespace {

// The program's own dialogs, but the file is picked by the test.
class TPickedFile : public TWidgetPrompter {
public:
    explicit TPickedFile(QString file) : fFile(std::move(file)) {}
    QString openFileName(const QString&, const QString&, const QString&) override { return fFile; }

private:
    QString fFile;
};

}  // namespace

class SafetyCopyActionsTest : public WindowFixture {
protected:
    int lines() {
        TSqlQuery q(vantrelo().DatabaseManager().Connection(), QStringLiteral("SELECT count(*) FROM tbVantrelo"));
        return q.next() ? q.value(0).toInt() : -1;
    }

    // A copy of the logbook as it is now, with lines lines.
    QString copyWith(int count) {
        for (int i = lines(); i < count; ++i) addEintrag(vantrelo(), Today() + 0.3, Today() + 0.31);
        QString file;
        TSafetyCopyContents contents;
        QString error;
        EXPECT_TRUE(MakeSafetyCopy(vantrelo(), path(QStringLiteral("kopien")), file, contents, &error))
            << error.toStdString();
        return file;
    }

    // Picks file from the menu and answers the restore's question with
    // answer; the question's text, empty when none was asked.
    QString restoreAnswering(const QString& file, const std::function<void(QMessageBox*)>& answer) {
        const TScopedService<SetPrompter> dialogs(std::make_shared<TPickedFile>(file));
        QString asked;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && asked.isEmpty()) {
                asked = box->text();
                answer(box);
            }
        });
        watch.start(5);
        clickMenu("lbMenuWiederherstellen");
        EXPECT_TRUE(waitForJob());
        return asked;
    }

    bool restoreLeftOver() const { return HasRestoreLeftOver(dir()); }
};

TEST_F(SafetyCopyActionsTest, ACopyIsMadeIntoTheFolderSicherungAndTheUserToldWhere) {
    addEintrag(vantrelo(), Today() + 0.3, Today() + 0.31);
    clickMenu("lbMenuDatensicherung");
    ASSERT_TRUE(waitForJob());
    const QStringList copies = QDir(path(QStringLiteral("Sicherung"))).entryList({"*.zip"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    ASSERT_EQ(prompter().messages().size(), 1);
    const QString told = prompter().messages().first();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(path(QStringLiteral("Sicherung/")) + copies.first())))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("1 Einträge, 1 Piloten, 1 Fluggelände, 0 Flugmodelle")))
        << told.toStdString();
}

// Only a Yes replaces the data: Escape, the close button and Enter (No is
// the default) leave it as it was, and nothing of the copy stays.
TEST_F(SafetyCopyActionsTest, TheQuestionSaysWhatTheCopyHoldsAndOnlyYesRestoresIt) {
    const QString copy = copyWith(2);
    addEintrag(vantrelo(), Today() + 0.4, Today() + 0.41);
    const struct {
        const char* how;
        std::function<void(QMessageBox*)> answer;
    } notYes[] = {
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"the close button", [](QMessageBox* box) { box->close(); }},
        {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }},
    };
    for (const auto& answer : notYes) {
        SCOPED_TRACE(answer.how);
        const QString asked = restoreAnswering(copy, answer.answer);
        EXPECT_TRUE(asked.contains(QStringLiteral("2 Einträge, 1 Piloten, 1 Fluggelände, 0 Flugmodelle")))
            << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("Diese Sicherung wiederherstellen?"))) << asked.toStdString();
        EXPECT_FALSE(window->RestartRequested());
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(restoreLeftOver());
        EXPECT_EQ(lines(), 3);
    }

    restoreAnswering(copy, [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(window->RestartRequested());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(IsRestorePending(dir()));
    // The program entry makes the window anew; its start puts the copy in place.
    restart();
    EXPECT_EQ(lines(), 2);
    EXPECT_FALSE(restoreLeftOver());
    // Told once the window stands.
    ASSERT_TRUE(waitFor([this] { return !prompter().messages().isEmpty(); }));
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(prompter().messages().first().contains(QStringLiteral("ist wiederhergestellt")))
        << prompter().messages().first().toStdString();
    // The data before, with its three lines, is a copy of its own.
    EXPECT_EQ(QDir(path(QStringLiteral("Sicherung"))).entryList({"*_vor_Wiederherstellung.zip"}).size(), 1);
}

// The restore closes the window: from a page that holds typed input it asks
// first whether that may go (No keeps the page and picks no file), and
// after Yes to both questions the window closes without asking again.
TEST_F(SafetyCopyActionsTest, ARestoreFromAPageWithTypedInputAsksFirstAndOnlyOnce) {
    const QString copy = copyWith(2);
    const TScopedService<SetPrompter> dialogs(std::make_shared<TPickedFile>(copy));
    QStringList asked;
    bool yes = false;
    // A box closed may leave its address to the next one.
    QPointer<QMessageBox> answered;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered)
            return;
        answered = box;
        asked << box->text();
        if (yes)
            box->button(QMessageBox::Yes)->click();
        else
            QTest::keyClick(box, Qt::Key_Return);
    });
    watch.start(5);
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "Yes" : "No");
        yes = answer;
        asked.clear();
        PageOf<TPilotPage>(*window)->EditPilot(true);
        control<QLineEdit>("edPilotNachname")->setText(QStringLiteral("Neu"));
        ASSERT_TRUE(window->ActivePage()->HoldsUnsavedInput());
        clickMenu("lbMenuWiederherstellen");
        ASSERT_TRUE(waitForJob());
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.first(), QStringLiteral("Änderungen verwerfen?"));
        EXPECT_EQ(asked.size(), answer ? 2 : 1) << asked.join(u'|').toStdString();
        EXPECT_EQ(window->RestartRequested(), answer);
        EXPECT_EQ(IsRestorePending(dir()), answer);
    }
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SafetyCopyActionsTest, AFileThatIsNoCopyIsRefusedWithItsReasonAndNoQuestion) {
    addEintrag(vantrelo(), Today() + 0.3, Today() + 0.31);
    writeFile(path(QStringLiteral("brief.zip")), "Lieber Verein");
    prompter().queueFileName(path(QStringLiteral("brief.zip")));
    clickMenu("lbMenuWiederherstellen");
    ASSERT_TRUE(waitForJob());
    EXPECT_TRUE(prompter().questions().isEmpty());
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_EQ(prompter().messages().first(), QStringLiteral("Die Sicherung kann nicht wiederhergestellt werden: Die "
                                                            "Datei ist keine Vantrelo-Sicherung.\nEs wurde nichts "
                                                            "geändert."));
    EXPECT_EQ(lines(), 1);
    EXPECT_FALSE(restoreLeftOver());
    EXPECT_FALSE(window->RestartRequested());
}

// A restore decided that the start cannot put in place keeps the window
// from the data: the panel says why, and nothing can be entered.
TEST_F(SafetyCopyActionsTest, AnUnfinishedRestoreKeepsTheWindowFromTheData) {
    writeFile(path(QString::fromLatin1(kRestoreJournalName)), "kein Journal");
    restart();
    ASSERT_NE(window->NoDatabasePanel(), nullptr);
    const QString shown = window->NoDatabasePanel()->MessageLabel()->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Die Wiederherstellung konnte nicht abgeschlossen werden:")))
        << shown.toStdString();
    EXPECT_FALSE(window->OverviewPage()->isEnabled());
}
