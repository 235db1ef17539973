// The statistics of a fixed club year equal a direct reckoning over the
// same lines, for every grouping and for periods and sites that leave lines
// out; they come through the date index; and their tables add up.

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "core/LogbookStatistics.h"
#include "core/StatisticsTables.h"
#include "core/VantreloDB_Lib.h"
#include "tests/common/QueryPlanRecorder.h"
#include "tests/common/ScopedTimeZone.h"
#include "tests/common/StatisticsLogbook.h"

namespace {

using TFiguresByKey = QMap<QString, TStatisticsFigures>;

TFiguresByKey byName(const QList<TStatisticsRow>& rows) {
    TFiguresByKey m;
    for (const TStatisticsRow& r : rows) m.insert(r.Name, r.Figures);
    return m;
}

// Groups without a line are left out, as the reference has none.
template <std::size_t N>
TFiguresByKey byIndex(const std::array<TStatisticsFigures, N>& figures, int first) {
    TFiguresByKey m;
    for (std::size_t i = 0; i < N; ++i)
        if (figures[i] != TStatisticsFigures())
            m.insert(QString::number(int(i) + first), figures[i]);
    return m;
}

struct TGrouping {
    const char* name;
    TGroupingKeys keys;
    TFiguresByKey (*figures)(const TLogbookStatistics&);
};

const TGrouping kGroupings[] = {
    {"total", [](const TStatisticsLine&) { return QStringList{QString()}; },
     [](const TLogbookStatistics& s) {
         return TFiguresByKey{{QString(), s.Total}};
     }},
    {"month", [](const TStatisticsLine& l) { return QStringList{l.start.toString(QStringLiteral("yyyy-MM"))}; },
     [](const TLogbookStatistics& s) {
         TFiguresByKey m;
         for (const TStatisticsMonth& month : s.Months)
             if (month.Figures != TStatisticsFigures())
                 m.insert(month.First.toString(QStringLiteral("yyyy-MM")), month.Figures);
         return m;
     }},
    {"weekday", [](const TStatisticsLine& l) { return QStringList{QString::number(l.start.date().dayOfWeek())}; },
     [](const TLogbookStatistics& s) { return byIndex(s.Weekdays, 1); }},
    {"hour", [](const TStatisticsLine& l) { return QStringList{QString::number(l.start.time().hour())}; },
     [](const TLogbookStatistics& s) { return byIndex(s.Hours, 0); }},
    {"pilot", [](const TStatisticsLine& l) { return QStringList{l.pilot}; },
     [](const TLogbookStatistics& s) { return byName(s.Pilots); }},
    {"site", [](const TStatisticsLine& l) { return QStringList{l.site}; },
     [](const TLogbookStatistics& s) { return byName(s.Sites); }},
    {"model", [](const TStatisticsLine& l) { return l.director ? QStringList() : QStringList{l.model}; },
     [](const TLogbookStatistics& s) { return byName(s.Models); }},
    // Two members' "Piper Cub" apart, each with the registration number
    // of his own model; an imported line and one whose model id names
    // another designation without one.
    {"member's model",
     [](const TStatisticsLine& l) {
         return l.director ? QStringList() : QStringList{l.model + u'|' + l.pilot + u'|' + ShownRegistration(l)};
     },
     [](const TLogbookStatistics& s) {
         TFiguresByKey m;
         for (const TStatisticsRow& r : s.ModelMembers)
             m.insert(r.Name + u'|' + r.Pilot + u'|' + r.Registriernummer, r.Figures);
         return m;
     }},
    {"model type",
     [](const TStatisticsLine& l) {
         QStringList keys;
         for (int t = 0; t <= MaxFlugModellTyp && !l.director; ++t)
             if (l.types.contains(TFlugModellTyp(t)))
                 keys << QString::number(t);
         return keys;
     },
     [](const TLogbookStatistics& s) {
         TFiguresByKey m;
         for (const TStatisticsModelType& t : s.ModelTypes) m.insert(QString::number(int(t.Type)), t.Figures);
         return m;
     }},
};

std::string describe(const TFiguresByKey& m) {
    std::string text;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        text += it.key().toStdString() + ": " + std::to_string(it->Flights) + " flights " +
                std::to_string(it->FlightSeconds) + " s, " + std::to_string(it->Duties) + " duties " +
                std::to_string(it->DutySeconds) + " s\n";
    return text;
}

TStatisticsRequest request(QDate von, QDate bis, const QString& ort = QString()) {
    TStatisticsRequest r;
    r.Von = von;
    r.Bis = bis;
    r.OrtName = ort;
    return r;
}

}  // namespace

// The club's logbook is stored once; the tests only read it.
class LogbookStatisticsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sFolder = std::make_unique<QTemporaryDir>();
        StoreStatisticsLines(sFolder->path());
    }
    static void TearDownTestSuite() { sFolder.reset(); }
    void SetUp() override {
        ASSERT_TRUE(db.open(QDir(sFolder->path()).filePath(QString::fromLatin1(TVantreloDBManager::kDatabaseFileName)),
                            {}, false))
            << db.errorText().toStdString();
    }

    TScopedTimeZone zone{kStatisticsZone};
    TSqlDatabase db;
    static inline std::unique_ptr<QTemporaryDir> sFolder;
};

TEST_F(LogbookStatisticsTest, EveryGroupingEqualsADirectReckoningOfTheSameLines) {
    const TStatisticsRequest requests[] = {
        request(QDate(2026, 1, 1), QDate(2026, 12, 31)),
        request(QDate(2026, 1, 1), QDate(2026, 12, 31), kNord),
        request(QDate(2026, 5, 2), QDate(2026, 5, 4)),
        request(QDate(2026, 10, 25), QDate(2026, 10, 25), kSued),
    };
    for (const TStatisticsRequest& r : requests) {
        TLogbookStatistics statistics;
        QString error;
        ASSERT_TRUE(ComputeLogbookStatistics(db, r, statistics, &error)) << error.toStdString();
        for (const TGrouping& g : kGroupings) {
            SCOPED_TRACE(r.Von.toString(Qt::ISODate).toStdString() + " to " +
                         r.Bis.toString(Qt::ISODate).toStdString() + " " + r.OrtName.toStdString() + ", " + g.name);
            const TStatisticsReference expected = Reference(r, g.keys);
            const TFiguresByKey actual = g.figures(statistics);
            EXPECT_EQ(actual, expected.byKey) << "got\n"
                                              << describe(actual) << "expected\n"
                                              << describe(expected.byKey);
            EXPECT_EQ(statistics.OpenLines, expected.openLines);
        }
    }

    // What the reckoning above could get wrong in the same way as the
    // program, written out; and the order of the tables.
    TLogbookStatistics s;
    ASSERT_TRUE(ComputeLogbookStatistics(db, requests[0], s));
    ASSERT_EQ(s.Months.size(), 12);
    EXPECT_EQ(s.Months.at(2).Figures.FlightSeconds, 3600);      // March: 01:30 to 03:30 over the spring switch
    EXPECT_EQ(s.Months.at(9).Figures.FlightSeconds, 3 * 3600);  // October: the same in autumn
    EXPECT_EQ(s.Months.at(9).Figures.DutySeconds, 4 * 3600);
    EXPECT_EQ(s.Hours[23].FlightSeconds, 70 * 60);  // over midnight, on the start's hour
    EXPECT_EQ(s.OpenLines, 3);
    ASSERT_EQ(s.Pilots.size(), 3);
    for (int i = 1; i < s.Pilots.size(); ++i)
        EXPECT_GE(s.Pilots.at(i - 1).Figures.FlightSeconds, s.Pilots.at(i).Figures.FlightSeconds);
    EXPECT_EQ(s.Pilots.first().Name, QStringLiteral("Berg, Anna"));
    // The members' rows follow their designations' order, the longest
    // flown first within one.
    QStringList members;
    for (const TStatisticsRow& r : s.ModelMembers) members << r.Name + u'|' + r.Pilot + u'|' + r.Registriernummer;
    EXPECT_EQ(members, QStringList({"Piper Cub|Ott, Bernd|D-1001", "Piper Cub|Dorn, \"Charly\"; Carl|D-2002",
                                    "Piper Cub|Dorn, \"Charly\"; Carl|", "Falke|Berg, Anna|", "Ka 8|Berg, Anna|"}));
}

// The days flown and the pilots per site and month, the year against the
// year before, and the open lines themselves, each reckoned straight from
// the lines: for a year, a site, and a few days that leave most out.
TEST_F(LogbookStatisticsTest, FlyingDaysTheYearBeforeAndTheOpenLines) {
    for (const TStatisticsRequest& r :
         {request(QDate(2026, 1, 1), QDate(2026, 12, 31)), request(QDate(2026, 5, 2), QDate(2026, 5, 4), kNord),
          request(QDate(2027, 1, 1), QDate(2027, 1, 31), kSued)}) {
        SCOPED_TRACE(r.Von.toString(Qt::ISODate).toStdString() + " " + r.OrtName.toStdString());
        TLogbookStatistics s;
        ASSERT_TRUE(ComputeLogbookStatistics(db, r, s));

        QMap<QString, QSet<QDate>> days;
        QMap<QString, QSet<QString>> pilots;
        QSet<QString> active;
        QStringList open;
        for (const TStatisticsLine& l : StatisticsLines()) {
            if (l.start.date() < r.Von || l.start.date() > r.Bis || (!r.AllSites() && l.siteName != r.OrtName))
                continue;
            if (l.end.isNull() || l.end <= l.start) {
                open << l.pilot + u'|' + l.model + u'|' + l.start.toString(Qt::ISODate);
                continue;
            }
            if (l.director)
                continue;
            const QString key = l.site + u'|' + l.start.toString(QStringLiteral("yyyy-MM"));
            days[key].insert(l.start.date());
            pilots[key].insert(l.pilot);
            active.insert(l.pilot);
        }
        QMap<QString, QString> expected;
        for (auto it = days.cbegin(); it != days.cend(); ++it)
            expected.insert(it.key(),
                            QStringLiteral("%1 days, %2 pilots").arg(it->size()).arg(pilots[it.key()].size()));
        QMap<QString, QString> actual;
        for (const TStatisticsSiteMonth& m : s.SiteMonths)
            actual.insert(m.Site + u'|' + m.First.toString(QStringLiteral("yyyy-MM")),
                          QStringLiteral("%1 days, %2 pilots").arg(m.FlyingDays).arg(m.ActivePilots));
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(s.ActivePilots, active.size());
        QStringList openShown;
        for (const TStatisticsOpenLine& l : s.OpenLineList)
            openShown << l.Pilot + u'|' + l.Model + u'|' + l.Since.toString(Qt::ISODate);
        std::sort(open.begin(), open.end());
        std::sort(openShown.begin(), openShown.end());
        EXPECT_EQ(openShown, open);

        // The months of the period's year and the year before, flights
        // only, whatever the period and the lines it leaves out.
        EXPECT_EQ(s.ComparedYear, r.Bis.year());
        TStatisticsRequest years = r;
        years.Von = QDate(r.Bis.year() - 1, 1, 1);
        years.Bis = QDate(r.Bis.year(), 12, 31);
        const TStatisticsReference byMonth = Reference(years, [](const TStatisticsLine& l) {
            return l.director ? QStringList() : QStringList{l.start.toString(QStringLiteral("yyyy-MM"))};
        });
        TFiguresByKey compared;
        for (int m = 0; m < 12; ++m) {
            if (s.ThisYear[m] != TStatisticsFigures())
                compared.insert(QDate(s.ComparedYear, m + 1, 1).toString(QStringLiteral("yyyy-MM")), s.ThisYear[m]);
            if (s.LastYear[m] != TStatisticsFigures())
                compared.insert(QDate(s.ComparedYear - 1, m + 1, 1).toString(QStringLiteral("yyyy-MM")), s.LastYear[m]);
        }
        EXPECT_EQ(compared, byMonth.byKey) << describe(compared) << "expected\n" << describe(byMonth.byKey);
    }
}

TEST_F(LogbookStatisticsTest, ThePeriodIsReadThroughTheDateIndex) {
    TQueryPlanRecorder recorder(db);
    TLogbookStatistics s;
    ASSERT_TRUE(ComputeLogbookStatistics(db, request(QDate(2026, 5, 1), QDate(2026, 5, 31), kNord), s));
    const QStringList statements = recorder.PeriodStatements();
    ASSERT_EQ(statements.size(), 1) << recorder.Statements().join(QLatin1Char('\n')).toStdString();
    const QString plan = recorder.PlanOf(statements.first());
    EXPECT_TRUE(recorder.UsesDateIndex(plan)) << plan.toStdString();
}

// A treasurer adds the rows up with a calculator: whatever the rests of
// seconds, the minutes of the rows make the minutes of their total, each
// row no more than a minute off its seconds.
TEST(StatisticsRowMinutesTest, RowsAddUpToTheRoundedTotal) {
    const struct {
        QList<qint64> seconds;
        QList<qint64> minutes;
    } cases[] = {
        {{}, {}},
        {{29}, {0}},
        {{30}, {1}},
        // Three rests of 40 s: two of them make a minute each.
        {{340, 340, 340}, {6, 6, 5}},
        // The largest rest first, the earlier row on a tie.
        {{59, 1, 60}, {1, 0, 1}},
        {{90, 90}, {2, 1}},
        {{3600, 0, 45}, {60, 0, 1}},
    };
    for (const auto& c : cases) {
        const QList<qint64> minutes = StatisticsRowMinutes(c.seconds);
        EXPECT_EQ(minutes, c.minutes);
        qint64 seconds = 0;
        qint64 shown = 0;
        for (qsizetype i = 0; i < c.seconds.size(); ++i) {
            seconds += c.seconds.at(i);
            shown += minutes.at(i);
            EXPECT_LT(std::abs(minutes.at(i) * 60 - c.seconds.at(i)), 60);
        }
        EXPECT_EQ(shown, std::lround(double(seconds) / 60));
    }
}

// Every table of the club's year: its rows add up to its line of totals,
// which is the heading's total rounded; the model types' last line is the
// flights flown.
TEST_F(LogbookStatisticsTest, EveryTableAddsUpToItsTotal) {
    TLogbookStatistics s;
    ASSERT_TRUE(ComputeLogbookStatistics(db, request(QDate(2026, 1, 1), QDate(2026, 12, 31)), s));
    const TStatisticsReference reference = Reference(s.Request, kGroupings[0].keys);
    const TStatisticsFigures& exact = reference.byKey.value(QString());
    for (const TStatisticsGrouping grouping :
         {TStatisticsGrouping::Monat, TStatisticsGrouping::Wochentag, TStatisticsGrouping::Stunde,
          TStatisticsGrouping::Pilot, TStatisticsGrouping::Modell, TStatisticsGrouping::ModellPilot,
          TStatisticsGrouping::Gelaende}) {
        SCOPED_TRACE(int(grouping));
        const TStatisticsTable table = StatisticsTable(s, grouping);
        ASSERT_TRUE(table.Total.has_value());
        TStatisticsShownRow sum;
        for (const TStatisticsShownRow& row : table.Rows) {
            sum.Flights += row.Flights;
            sum.FlightMinutes += row.FlightMinutes;
            sum.Duties += row.Duties;
            sum.DutyMinutes += row.DutyMinutes;
        }
        EXPECT_EQ(sum.Flights, table.Total->Flights);
        EXPECT_EQ(sum.FlightMinutes, table.Total->FlightMinutes);
        EXPECT_EQ(table.Total->Flights, exact.Flights);
        EXPECT_EQ(table.Total->FlightMinutes, std::lround(double(exact.FlightSeconds) / 60));
        if (table.WithDuties) {
            EXPECT_EQ(sum.Duties, table.Total->Duties);
            EXPECT_EQ(sum.DutyMinutes, table.Total->DutyMinutes);
            EXPECT_EQ(table.Total->DutyMinutes, std::lround(double(exact.DutySeconds) / 60));
        }
    }
    // The model types count a flight for each type: their last line is the
    // flights flown, not a sum.
    const TStatisticsTable types = StatisticsTable(s, TStatisticsGrouping::Modelltyp);
    ASSERT_TRUE(types.Total.has_value());
    EXPECT_EQ(types.Total->Name, QStringLiteral("Flüge insgesamt"));
    EXPECT_EQ(types.Total->Flights, exact.Flights);
    EXPECT_EQ(types.Total->FlightMinutes, std::lround(double(exact.FlightSeconds) / 60));
    for (const TStatisticsGrouping grouping :
         {TStatisticsGrouping::Monat, TStatisticsGrouping::Wochentag, TStatisticsGrouping::Stunde})
        EXPECT_TRUE(StatisticsTable(s, grouping).WithDuties);
    // Saturday and Sunday each hold half a minute: the earlier takes it.
    const TStatisticsTable weekdays = StatisticsTable(s, TStatisticsGrouping::Wochentag);
    EXPECT_EQ(weekdays.Rows.at(5).FlightMinutes, 227);
    EXPECT_EQ(weekdays.Rows.at(6).FlightMinutes, 241);
}
