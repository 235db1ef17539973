// The table of switches as the parser reads it.

#include <gtest/gtest.h>

#include "core/CommandLine.h"

namespace {
// Gives the day at midnight; a time of day is added by hand where needed.
TDateTime day(int y, int m, int d) {
    return EncodeDateTime(QDate(y, m, d));
}
}  // namespace

// "--user-data" combines with every switch, in either order; any other
// first argument starts the window.
TEST(CommandLineSwitchesTest, TheSwitchItsApplicationObjectAndTheDataFolder) {
    // Each row gives the switch found, its TBatchArt, what the run needs and whether the user data
    // folder is wanted. Switches match without regard to case and are reported in lower case, as
    // -PDF gives -pdf.
    const struct {
        QStringList args;
        const char* switchName;
        TBatchArt art;
        TRunNeeds needs;
        bool userData;
    } cases[] = {
        {{"vantrelo"}, nullptr, TBatchArt::None, TRunNeeds::Window, false},
        {{"vantrelo", "-PDF"}, "-pdf", TBatchArt::Pdf, TRunNeeds::Gui, false},
        {{"vantrelo", "-Csv", "01.05.2026"}, "-csv", TBatchArt::Csv, TRunNeeds::Core, false},
        {{"vantrelo", "-vtd"}, "-vtd", TBatchArt::Vtd, TRunNeeds::Core, false},
        {{"vantrelo", "-FTPimport"}, "-ftpimport", TBatchArt::FtpImport, TRunNeeds::Core, false},
        {{"vantrelo", "-Statistik"}, "-statistik", TBatchArt::Statistics, TRunNeeds::Gui, false},
        {{"vantrelo", "-SICHERUNG"}, "-sicherung", TBatchArt::SafetyCopy, TRunNeeds::Core, false},
        {{"vantrelo", "-Wiederherstellen", "x.zip", "--user-data"},
         "-wiederherstellen",
         TBatchArt::Restore,
         TRunNeeds::Core,
         true},
        {{"vantrelo", "-AmPlatz", "Berg"}, "-amplatz", TBatchArt::AmPlatz, TRunNeeds::Core, false},
        {{"vantrelo", "--user-data"}, "--user-data", TBatchArt::None, TRunNeeds::Window, true},
        {{"vantrelo", "--User-Data", "-statistik", "-monat"},
         "-statistik",
         TBatchArt::Statistics,
         TRunNeeds::Gui,
         true},
        {{"vantrelo", "-statistik", "01.01.2024", "31.12.2024", "--user-data"},
         "-statistik",
         TBatchArt::Statistics,
         TRunNeeds::Gui,
         true},
        {{"vantrelo", "-csv", "--user-data", "01.01.2024"}, "-csv", TBatchArt::Csv, TRunNeeds::Core, true},
        {{"vantrelo", "--user-data", "--help"}, "--help", TBatchArt::None, TRunNeeds::Nothing, true},
        {{"vantrelo", "-h"}, "--help", TBatchArt::None, TRunNeeds::Nothing, false},
        {{"vantrelo", "--VERSION", "--user-data"}, "--version", TBatchArt::None, TRunNeeds::Nothing, true},
        {{"vantrelo", "-xml"}, nullptr, TBatchArt::None, TRunNeeds::Window, false},
        // A period is no work of its own.
        {{"vantrelo", "-jahr"}, nullptr, TBatchArt::None, TRunNeeds::Window, false},
        {{"vantrelo", "csv"}, nullptr, TBatchArt::None, TRunNeeds::Window, false},
        {{"vantrelo", "--user-data", "-xml"}, nullptr, TBatchArt::None, TRunNeeds::Window, true},
        // Only after the program's name.
        {{"--user-data"}, nullptr, TBatchArt::None, TRunNeeds::Window, false},
    };
    // The four queries and ParseCommandLine must agree on the same arguments.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // With no switch found, SwitchOf gives null, and the comparison then falls back to an
        // empty string on both sides.
        const TSwitchDef* s = SwitchOf(c.args);
        EXPECT_EQ(s ? QString::fromLatin1(s->Name) : QString(), QString::fromLatin1(c.switchName));
        EXPECT_EQ(BatchArtOf(c.args), c.art);
        EXPECT_EQ(RunNeedsOf(c.args), c.needs);
        EXPECT_EQ(WantsUserDataFolder(c.args), c.userData);
        EXPECT_EQ(ParseCommandLine(c.args).Art, c.art);
    }
}

// A period's argument that is no date keeps the old period and is named.
TEST(CommandLineSwitchesTest, PeriodFromTheSecondAndThirdArgument) {
    // Today carries a time of midday, yet every expected bound is at midnight, so the time of day
    // is dropped.
    const TDateTime today = day(2025, 6, 20) + 0.5;
    // One date sets both ends, and two dates in either order give the earlier as Von; a two-digit
    // year such as 25 reads as 2025. -monat and -jahr cover the month or year of today and ignore
    // a following date. A bad first date keeps today for both ends, while a bad second one leaves
    // the first date alone; NotADate names the argument that failed.
    const struct {
        QStringList period;
        TDateTime von;
        TDateTime bis;
        const char* notADate;
    } cases[] = {
        {{}, day(2025, 6, 20), day(2025, 6, 20), ""},
        {{"-monat"}, day(2025, 6, 1), day(2025, 6, 30), ""},
        {{"-MONAT", "01.01.2020"}, day(2025, 6, 1), day(2025, 6, 30), ""},
        {{"-jahr"}, day(2025, 1, 1), day(2025, 12, 31), ""},
        {{"--user-data", "-Jahr"}, day(2025, 1, 1), day(2025, 12, 31), ""},
        {{"15.06.2025"}, day(2025, 6, 15), day(2025, 6, 15), ""},
        {{"15.06.2025", "01.06.2025"}, day(2025, 6, 1), day(2025, 6, 15), ""},
        {{"01.06.2025", "15.06.2025"}, day(2025, 6, 1), day(2025, 6, 15), ""},
        {{"15.06.25", "15.06.2025"}, day(2025, 6, 15), day(2025, 6, 15), ""},
        {{"15.06.2025", "gestern"}, day(2025, 6, 15), day(2025, 6, 15), "gestern"},
        {{"31.02.2025", "01.06.2025"}, day(2025, 6, 20), day(2025, 6, 20), "31.02.2025"},
        {{"2025-06-15"}, day(2025, 6, 20), day(2025, 6, 20), "2025-06-15"},
        {{"--user-data", "15.06.2025"}, day(2025, 6, 15), day(2025, 6, 15), ""},
        {{"15.06.2025", "--user-data", "14.06.2025"}, day(2025, 6, 14), day(2025, 6, 15), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period.join(' ').toStdString());
        const TBatchCommand command = ParseCommandLine(QStringList{"vantrelo", "-csv"} + c.period, today);
        EXPECT_EQ(command.Art, TBatchArt::Csv);
        EXPECT_EQ(command.Von, c.von);
        EXPECT_EQ(command.Bis, c.bis);
        // NotADate is empty when every argument read as a date or period.
        EXPECT_EQ(command.NotADate, QString::fromUtf8(c.notADate));
    }
    // December runs to the 31st of the same year.
    const TBatchCommand december = ParseCommandLine({"vantrelo", "-pdf", "-monat"}, day(2025, 12, 3));
    EXPECT_EQ(december.Von, day(2025, 12, 1));
    EXPECT_EQ(december.Bis, day(2025, 12, 31));
}

// The operand of a copy or restore is its folder or file as written, and
// that of -amplatz its site, a date or "-monat" included; none is none.
TEST(CommandLineSwitchesTest, TheFolderOrFileOfACopyIsItsOperand) {
    // The operands include a period switch and a date, which here pass through into Datei as
    // written.
    for (const char* operand : {"", "-monat", "01.06.2025", "/media/stick/Verein Sicherung"}) {
        SCOPED_TRACE(operand);
        // The empty operand stands for no argument at all, so Datei must then be empty.
        const QStringList rest = *operand ? QStringList{QString::fromUtf8(operand)} : QStringList{};
        for (const char* name : {"-sicherung", "-wiederherstellen", "-amplatz"}) {
            const TBatchCommand command =
                ParseCommandLine(QStringList{"vantrelo", "--user-data", QString::fromLatin1(name)} + rest);
            EXPECT_EQ(command.Datei, QString::fromUtf8(operand)) << name;
            EXPECT_EQ(command.NotADate, QString()) << name;
        }
    }
}

// The one-step periods at the turns of the month and the year.
TEST(StatisticsPeriodTest, TheMonthAndYearRunningAndTheOnesBefore) {
    // LetzterMonat on 31 March 2024 gives a February ending on the 29th. On 1 January 2026 it
    // steps back into December of the year before.
    const struct {
        TStatisticsPeriod period;
        QDate today;
        QDate von;
        QDate bis;
    } cases[] = {
        {TStatisticsPeriod::DieserMonat, QDate(2024, 2, 29), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {TStatisticsPeriod::LetzterMonat, QDate(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {TStatisticsPeriod::LetzterMonat, QDate(2026, 1, 1), QDate(2025, 12, 1), QDate(2025, 12, 31)},
        {TStatisticsPeriod::DiesesJahr, QDate(2026, 12, 31), QDate(2026, 1, 1), QDate(2026, 12, 31)},
        {TStatisticsPeriod::LetztesJahr, QDate(2026, 1, 1), QDate(2025, 1, 1), QDate(2025, 12, 31)},
    };
    for (const auto& c : cases) {
        // Both traces together name the failing row.
        SCOPED_TRACE(int(c.period));
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        const TDayRange range = StatisticsPeriodRange(c.period, c.today);
        EXPECT_EQ(range.Von, c.von);
        EXPECT_EQ(range.Bis, c.bis);
    }
}
