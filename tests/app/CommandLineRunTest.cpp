// The installed program's command line: the help and the manual page made
// from the table of switches, "--user-data" with every switch, a period's
// argument that is no date, and the data folder made the owner's alone.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/CommandLineHelp.h"
#include "core/CommandLine.h"
#include "lang/SprachenLib.h"
#include "tests/app/BatchRunFixture.h"

namespace {
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files);
}

}  // namespace

// A switch added to the table cannot be missing from either: both are made
// from it, in the window's language and in English.
TEST(CommandLineHelpTest, TheHelpAndTheManualPageNameEverySwitchOfTheTable) {
    const QString page = ManPageWithSwitches(QString::fromUtf8(readFile(QStringLiteral(VANTRELO_MANPAGE_IN))));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_FALSE(page.contains(QStringLiteral("SWITCHES:")));
    TSprachmanager& manager = GetSprachmanager();
    for (const TAppLanguage language : {TAppLanguage::de, TAppLanguage::en, TAppLanguage::ca}) {
        // By way of German, as the translator pairs the language before with the new one.
        manager.SetLanguage(TAppLanguage::de);
        manager.SetLanguage(language);
        const QString usage = UsageText();
        for (const TSwitchDef& s : Switches()) {
            SCOPED_TRACE(s.Name);
            EXPECT_TRUE(usage.contains(QString::fromLatin1(s.Name))) << usage.toStdString();
            EXPECT_TRUE(usage.contains(QString::fromLatin1(s.Alias))) << usage.toStdString();
            const QString help = TranslateText(QString::fromUtf8(s.Help));
            EXPECT_TRUE(usage.contains(help)) << help.toStdString();
            if (language != TAppLanguage::de)
                EXPECT_NE(help, QString::fromUtf8(s.Help));
        }
    }
    manager.SetLanguage(TAppLanguage::de);
    for (const TSwitchDef& s : Switches()) {
        SCOPED_TRACE(s.Name);
        EXPECT_TRUE(page.contains(QString::fromLatin1(s.Name).replace(QLatin1Char('-'), QStringLiteral("\\-"))));
    }
    EXPECT_TRUE(page.contains(QStringLiteral("Writes the statistics of the period")));
    EXPECT_TRUE(page.contains(QStringLiteral("Exports the period's lines as a CSV table into Export/.")));
}

class CommandLineRunTest : public BatchRunTest {
protected:
    // The menu's files (XDG_DATA_HOME) and a shell's folder of their own.
    QProcessEnvironment menuEnvironment() const {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        return env;
    }
    QString dataFolder() const { return path(QStringLiteral("data/Vantrelo")); }
    QString home() const { return path(QStringLiteral("home")); }
    bool homeIsEmpty() const { return QDir(home()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
};

TEST_F(CommandLineRunTest, UserDataTakesEveryRunToTheMenusDataInEitherOrder) {
    ASSERT_TRUE(QDir().mkpath(home()));
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    addMayEntries(dataFolder());
    const struct {
        QStringList arguments;
        int pdfs;
        int exports;
    } cases[] = {
        // The report and the four tables of the statistics.
        {{"--user-data", "-statistik", "01.05.2026", "31.05.2026"}, 1, 4},
        {{"-statistik", "01.05.2026", "31.05.2026", "--user-data"}, 2, 8},
        {{"-csv", "--user-data", "01.05.2026", "31.05.2026"}, 2, 9},
        {{"--USER-DATA", "-pdf", "03.05.2026"}, 3, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const TRun r = runWith(menuEnvironment(), home(), c.arguments);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
        EXPECT_EQ(filesIn(QDir(dataFolder()).filePath(QStringLiteral("Pdf"))).size(), c.pdfs);
        EXPECT_EQ(filesIn(QDir(dataFolder()).filePath(QStringLiteral("Export"))).size(), c.exports);
        EXPECT_TRUE(homeIsEmpty());
    }

    // The help reads the language of the menu's settings and writes nothing.
    writeFile(QDir(dataFolder()).filePath(QStringLiteral("Vantrelo.ini")), "[Global]\r\nSprache=1\r\n");
    const TRun help = runWith(menuEnvironment(), home(), {QStringLiteral("--help"), QStringLiteral("--user-data")});
    EXPECT_EQ(help.exitCode, 0) << help.errors.toStdString();
    EXPECT_TRUE(help.output.contains(QStringLiteral("Usage: vantrelo [--user-data]"))) << help.output.toStdString();
    EXPECT_TRUE(homeIsEmpty());
}

// A logbook copied by hand from the old club computer, readable by all:
// the folder around it is made the owner's, without a word.
TEST_F(CommandLineRunTest, AUserDataStartMakesTheDataFolderItselfTheOwnersAlone) {
    ASSERT_TRUE(QDir().mkpath(home()));
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    addMayEntries(dataFolder());
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                    QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::ExeOther;
    const QFile::Permissions readable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    const QString db = QDir(dataFolder()).filePath(QStringLiteral("Vantrelo.db"));
    ASSERT_TRUE(QFile::setPermissions(dataFolder(), open));
    ASSERT_TRUE(QFile::setPermissions(db, readable));
    const TRun r = runWith(menuEnvironment(), home(), {"--user-data", "-csv", "01.05.2026", "31.05.2026"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_TRUE(isPrivate(QFileInfo(dataFolder())));
    EXPECT_EQ(QFileInfo(db).permissions(), readable);
    EXPECT_FALSE(r.errors.contains(dataFolder())) << r.errors.toStdString();
}

// The old switches keep the period the command-line table always made of
// a typing error, and say which argument it was and which period they
// used; "-statistik" refuses it.
TEST_F(CommandLineRunTest, AnArgumentThatIsNoDateIsNamedAndRefusedByTheStatistics) {
    addMayEntries(dir());
    // Today as the run saw it: the day it started or, past midnight, the next.
    const auto todayOf = [](const QDate& date) {
        const QString day = date.toString(QStringLiteral("dd.MM.yyyy"));
        return day + QStringLiteral(" bis ") + day;
    };
    const QDate before = QDate::currentDate();
    const struct {
        QStringList arguments;
        int exitCode;
        const char* notADate;
        // The period the run says it used; none for a refused run.
        QString period;
        int files;
    } cases[] = {
        {{"-csv", "32.13.2026"}, 1, "32.13.2026", QStringLiteral("today"), 0},
        {{"-pdf", "03.05.2026", "gestern"}, 0, "gestern", QStringLiteral("03.05.2026 bis 03.05.2026"), 1},
        {{"-vtd", "17.05.2026", "31.02.2026"}, 0, "31.02.2026", QStringLiteral("17.05.2026 bis 17.05.2026"), 2},
        {{"-statistik", "32.13.2026"}, 2, "32.13.2026", QString(), 2},
        {{"-statistik", "01.05.2026", "gestern"}, 2, "gestern", QString(), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const TRun r = run(c.arguments);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QString::fromUtf8(c.notADate) + QString::fromUtf8("“ ist kein Datum")))
            << r.errors.toStdString();
        if (c.period.isEmpty())
            EXPECT_FALSE(r.errors.contains(QStringLiteral("Zeitraum:"))) << r.errors.toStdString();
        else if (c.period == QStringLiteral("today"))
            EXPECT_TRUE(r.errors.contains(QStringLiteral("Zeitraum: ") + todayOf(before)) ||
                        r.errors.contains(QStringLiteral("Zeitraum: ") + todayOf(QDate::currentDate())))
                << r.errors.toStdString();
        else
            EXPECT_TRUE(r.errors.contains(QStringLiteral("Zeitraum: ") + c.period)) << r.errors.toStdString();
        EXPECT_EQ(filesIn(path(QStringLiteral("Pdf"))).size() + exported().size(), c.files);
    }
}
