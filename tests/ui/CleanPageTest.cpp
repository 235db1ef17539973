// Data cleaning: the date kept before the retention period, the question
// before logbook lines go, the job that deletes exactly the temporary files
// and the old lines, and its failures.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDirIterator>
#include <QPushButton>
#include <QTest>

#include "core/VantreloConst.h"
#include "core/VantreloDB_Lib.h"
#include "tests/ui/EntryWindowFixture.h"
#include "ui/settings/CleanPage.h"
#include "ui/window/JobControl.h"

class CleanPageTest : public EntryWindowTest {
protected:
    TCleanPage* clean() const { return pageNamed<TCleanPage>("tabClean"); }
    QDate retentionStart() const { return DateOf(GetAufbewahrungsBeginn()); }
    void openPage() {
        window->ShowPage(clean());
        prompter().clear();
    }
    // Starts the cleaning and waits for its job's end.
    void startAndWait() {
        click("btStartClean");
        EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
        ASSERT_TRUE(waitForJob());
        EXPECT_TRUE(clean()->btStartClean()->isEnabled());
    }
    int at(const QDate& day, int hour = 10) {
        return AddEntry(*window->Vantrelo(),
                        {QStringLiteral("Meier, Anna"), QString(), EncodeDateTime(day, QTime(hour, 0)),
                         EncodeDateTime(day, QTime(hour + 1, 0))});
    }
    bool exists(int id) { return count(QStringLiteral("select count(*) from tbVantrelo where ID = %1").arg(id)) == 1; }
    void tempFiles() {
        for (const char* file :
             {"Export/a.vtd", "Import/b.vtd", "Import/Backup/c.vtd", "Import/tmpZip/d/e.vtd", "Pdf/f.pdf"})
            writeFile(path(QString::fromLatin1(file)), "x");
    }
    // The files anywhere below the folder (the program keeps its subfolders).
    static int filesIn(const QString& folder) {
        int files = 0;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++files;
        }
        return files;
    }
    // n more copies of the line, as a club's years of logbook.
    void copies(int id, int n) {
        TSqlDatabase& db = window->Vantrelo()->DatabaseManager().Connection();
        QStringList columns;
        TSqlQuery info(db, QStringLiteral("pragma table_info(tbVantrelo)"));
        while (info.next())
            if (info.value(1).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
                columns << info.value(1).toString();
        TSqlQuery q(db, QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                       "insert into tbVantrelo (%2) select %2 from tbVantrelo, n where ID = %3")
                            .arg(n)
                            .arg(columns.join(QLatin1Char(',')))
                            .arg(id));
        ASSERT_TRUE(q.exec()) << q.errorText().toStdString();
    }
    QWidget* importHint() const { return control("LayoutNeueImportDaten"); }
    static QString question(const QString& count, const QDate& day) {
        return QString::fromUtf8("%1 Einträge bis %2 löschen?").arg(count, day.toString(QStringLiteral("dd.MM.yyyy")));
    }
};

// Entering proposes the last day before the retention period; a day in it
// (its first day, or the future) is set back with the notice naming that
// first day; an earlier day is taken silently.
TEST_F(CleanPageTest, TheDateStaysBeforeTheRetentionPeriod) {
    openPage();
    QDateEdit* edit = clean()->DateEditDelete();
    EXPECT_EQ(edit->date(), retentionStart().addDays(-1));
    for (const QDate& refused : {retentionStart(), QDate::currentDate().addYears(1)}) {
        prompter().clear();
        edit->setDate(refused);
        EXPECT_EQ(edit->date(), retentionStart().addDays(-1));
        EXPECT_EQ(prompter().messages(),
                  QStringList{QStringLiteral("Das Datum muss vor Beginn der Aufbewahrungsfrist "
                                             "liegen! (%1)")
                                  .arg(retentionStart().toString(QStringLiteral("dd.MM.yyyy")))});
    }
    prompter().clear();
    edit->setDate(retentionStart().addYears(-3));
    EXPECT_EQ(edit->date(), retentionStart().addYears(-3));
    EXPECT_TRUE(prompter().messages().isEmpty());
}

// Each switch deletes its own part and nothing more; with both off the
// notice still follows. The lines of the chosen day go, the next day's stay,
// after a question that counts exactly those; the temporary files alone go
// without one. An emptied import folder takes the hint of waiting files away.
TEST_F(CleanPageTest, EachSwitchDeletesExactlyItsPart) {
    const QDate lastDay = retentionStart().addDays(-1);
    for (int mask : {0, 1, 2, 3}) {
        SCOPED_TRACE(mask);
        const bool temp = mask & 1, entries = mask & 2;
        tempFiles();
        window->FormShow();
        ASSERT_TRUE(importHint()->isVisibleTo(window.get()));
        const int older = at(lastDay.addDays(-30));
        const int chosen = at(lastDay, 22);
        const int kept = at(retentionStart(), 0);
        openPage();
        clean()->SwitchDeleteTempData()->setChecked(temp);
        clean()->SwitchDeleteEintraege()->setChecked(entries);
        if (entries)
            prompter().queueAnswer(true);
        const int before = lineCount();
        startAndWait();
        const QString gone = QString::number(before - lineCount());
        EXPECT_EQ(prompter().questions(), entries ? QStringList{question(gone, lastDay)} : QStringList());
        EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Daten wurden bereinigt!")});
        EXPECT_EQ(exists(older), !entries);
        EXPECT_EQ(exists(chosen), !entries);
        EXPECT_TRUE(exists(kept));
        for (const char* folder : {"Export", "Import", "Pdf"})
            EXPECT_EQ(filesIn(path(QString::fromLatin1(folder))) == 0, temp) << folder;
        EXPECT_EQ(importHint()->isVisibleTo(window.get()), !temp);
        // The program's own files stay.
        for (const char* file : {"Vantrelo.ini", "Vantrelo.db", "VantreloTexte.txt"})
            EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(file)))) << file;
    }
}

// Years of a logbook: the question names how many lines go up to which
// day, and its default, No, keeps every one of them and the page as it was.
TEST_F(CleanPageTest, NoKeepsTheLinesTheQuestionCounts) {
    const QDate day = retentionStart().addYears(-1);
    copies(at(day.addDays(-400)), 1233);
    const int later = at(retentionStart());
    const int lines = lineCount();
    openPage();
    clean()->DateEditDelete()->setDate(day);
    clean()->SwitchDeleteTempData()->setChecked(true);
    clean()->SwitchDeleteEintraege()->setChecked(true);
    writeFile(path(QStringLiteral("Export/a.vtd")), "x");
    EXPECT_FALSE(clean()->btStartCleanTap());
    EXPECT_EQ(prompter().questions(), QStringList{question(QStringLiteral("1.234"), day)});
    EXPECT_EQ(pageName(), QStringLiteral("tabClean"));
    EXPECT_FALSE(window->IsJobRunning());
    EXPECT_TRUE(clean()->btStartClean()->isEnabled());
    EXPECT_EQ(lineCount(), lines);
    EXPECT_TRUE(exists(later));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Export/a.vtd"))));
    EXPECT_TRUE(prompter().messages().isEmpty());

    // Pressed by keys, No leaves the focus on the button.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    prompter().clear();
    clean()->btStartClean()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(clean()->btStartClean(), Qt::Key_Space);
    EXPECT_EQ(prompter().questions().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), clean()->btStartClean());

    // In the window's language, the count written as that language does.
    auto* language = control<QComboBox>("cbLanguage");
    ASSERT_NE(language, nullptr);
    prompter().clear();
    language->setCurrentIndex(int(TAppLanguage::en));
    EXPECT_FALSE(clean()->btStartCleanTap());
    EXPECT_EQ(
        prompter().questions(),
        QStringList{QStringLiteral("Delete 1,234 entries up to %1?").arg(day.toString(QStringLiteral("dd.MM.yyyy")))});
    language->setCurrentIndex(int(TAppLanguage::de));

    prompter().clear();
    prompter().queueAnswer(true);
    startAndWait();
    EXPECT_EQ(lineCount(), 1);
    EXPECT_TRUE(exists(later));
}

// A day before every line deletes none, asks nothing, and says so as done.
TEST_F(CleanPageTest, ADayBeforeEveryLineDeletesNothing) {
    const int id = at(retentionStart().addYears(-1));
    openPage();
    clean()->DateEditDelete()->setDate(retentionStart().addYears(-5));
    clean()->SwitchDeleteEintraege()->setChecked(true);
    startAndWait();
    EXPECT_TRUE(exists(id));
    EXPECT_TRUE(prompter().questions().isEmpty());
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Daten wurden bereinigt!")});
}

// The delete refused: the error, no success notice, the lines and the
// button are back as before.
TEST_F(CleanPageTest, AFailedDeleteShowsTheErrorAndFreesTheButton) {
    const int id = at(retentionStart().addYears(-1));
    {
        TSqlQuery q(window->Vantrelo()->DatabaseManager().Connection(),
                    QStringLiteral("create trigger refuse_delete before delete on tbVantrelo begin select "
                                   "raise(abort, 'Datenträger voll'); end"));
        ASSERT_TRUE(q.exec());
    }
    openPage();
    clean()->SwitchDeleteEintraege()->setChecked(true);
    prompter().queueAnswer(true);
    startAndWait();
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(prompter().messages().first().startsWith(QString::fromUtf8("Fehler beim Löschen: ")));
    EXPECT_TRUE(prompter().messages().first().contains(QString::fromUtf8("Datenträger voll")));
    EXPECT_TRUE(exists(id));
}

// One job at a time: while the cleaning runs its button takes no second
// press, and with another job running it does not start at all.
TEST_F(CleanPageTest, TheCleaningIsTheOneJob) {
    openPage();
    TJobRef job = window->Jobs().NewJob();
    ASSERT_TRUE(job);
    EXPECT_FALSE(clean()->btStartCleanTap());
    EXPECT_TRUE(clean()->btStartClean()->isEnabled());
    job.reset();

    openPage();
    EXPECT_TRUE(clean()->btStartCleanTap());
    EXPECT_TRUE(window->IsJobRunning());
    EXPECT_FALSE(clean()->btStartClean()->isEnabled());
    EXPECT_FALSE(clean()->btStartCleanTap());
    ASSERT_TRUE(waitForJob());
    EXPECT_TRUE(clean()->btStartClean()->isEnabled());
}
