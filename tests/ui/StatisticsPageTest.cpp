// The statistics page as a club's chairman uses it: the figures of the
// page's period and the selection's site as the statistics reckon them,
// read anew when either changes, the report and table written by "Exportieren", and
// the page reached, walked and read by keys in every language.

#include <QAbstractBarSeries>
#include <QAccessible>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QUrl>
#include <QValueAxis>
#include <cmath>

#include "core/LogbookStatistics.h"
#include "core/MasterData.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "lang/AddedTexts.h"
#include "tests/common/ScopedTimeZone.h"
#include "tests/common/StatisticsLogbook.h"
#include "tests/common/TextInLanguage.h"
#include "tests/ui/AllPagesAllLanguages.h"
#include "tests/ui/WindowFixture.h"
#include "ui/statistics/StatisticsPage.h"
#include "ui/widgets/TypedDateEdit.h"
#include "ui/window/Selection.h"

namespace {

using TGrouping = TStatisticsPage::TGrouping;

// A table's rows, the cells of each joined by "|".
QStringList rowsOf(const QTableView* table) {
    QStringList rows;
    const QAbstractItemModel* model = table->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

// A time cell ("123:05") in minutes.
qint64 minutesOf(const QString& cell) {
    return cell.section(u':', 0, 0).toLongLong() * 60 + cell.section(u':', 1, 1).toLongLong();
}

// Seconds as a treasurer's calculator rounds them to minutes.
QString rounded(qint64 seconds) {
    const long minutes = std::lround(double(seconds) / 60);
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// A table shows the groups' names and counts, each time within a minute of
// its seconds, and under them the line "Summe" of what the shown rows add
// up to, which is total.
// A member's model names its pilot and registration number after the
// designation (details).
void expectTable(const QTableView* table, const QList<TStatisticsRow>& groups, bool withDuties,
                 const TStatisticsFigures& total, bool details = false) {
    const QStringList rows = rowsOf(table);
    ASSERT_EQ(rows.size(), groups.size() + 1) << rows.join(u'\n').toStdString();
    qint64 flightMinutes = 0;
    qint64 dutyMinutes = 0;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        QStringList cells = rows.at(i).split(u'|');
        const TStatisticsFigures& f = groups.at(i).Figures;
        EXPECT_EQ(cells.at(0), groups.at(i).Name);
        if (details) {
            EXPECT_EQ(cells.mid(1, 2), QStringList({groups.at(i).Pilot, groups.at(i).Registriernummer}));
            cells.remove(1, 2);
        }
        EXPECT_EQ(cells.at(1).toInt(), f.Flights) << rows.at(i).toStdString();
        EXPECT_LT(std::abs(minutesOf(cells.at(2)) * 60 - f.FlightSeconds), 60) << rows.at(i).toStdString();
        flightMinutes += minutesOf(cells.at(2));
        if (withDuties) {
            EXPECT_EQ(cells.at(3).toInt(), f.Duties) << rows.at(i).toStdString();
            EXPECT_LT(std::abs(minutesOf(cells.at(4)) * 60 - f.DutySeconds), 60) << rows.at(i).toStdString();
            dutyMinutes += minutesOf(cells.at(4));
        }
    }
    QStringList sum{QStringLiteral("Summe"), QString::number(total.Flights), rounded(total.FlightSeconds)};
    if (withDuties)
        sum << QString::number(total.Duties) << rounded(total.DutySeconds);
    QStringList shownSum = sum;
    if (details)
        shownSum.insert(1, 2, QString());
    EXPECT_EQ(rows.last(), shownSum.join(u'|'));
    EXPECT_EQ(flightMinutes, minutesOf(sum.at(2)));
    if (withDuties)
        EXPECT_EQ(dutyMinutes, minutesOf(sum.at(4)));
}

// A label's text without its link.
QString plain(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
}

QString accessibleName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

}  // namespace

class StatisticsPageTest : public WindowFixture {
protected:
    void MakeClub(TClubBuilder& club) override {
        SmallClub(club);
        StoreStatisticsLines();
    }
    TStatisticsPage* page() const { return pageNamed<TStatisticsPage>("tabStatistik"); }
    // The page shown with this year the logbook's year.
    void showStatistics() {
        clickMenu("lbMenuStatistik");
        ASSERT_EQ(pageName(), QStringLiteral("tabStatistik"));
        page()->SetToday(kToday);
        page()->ChoosePeriod(TStatisticsPeriod::DiesesJahr);
        ASSERT_TRUE(waitForJob());
    }
    // Two days as the program sets them, read once.
    void setPeriod(const QDate& von, const QDate& bis) {
        {
            const QSignalBlocker blocker(page()->deStatistikVon());
            page()->deStatistikVon()->setDate(von);
        }
        page()->deStatistikBis()->setDate(bis.addDays(1));
        page()->deStatistikBis()->setDate(bis);
        ASSERT_TRUE(waitForJob());
    }
    TLogbookStatistics computed(const TStatisticsRequest& request) {
        TLogbookStatistics statistics;
        EXPECT_TRUE(ComputeLogbookStatistics(vantrelo().DatabaseManager().Connection(), request, statistics));
        return statistics;
    }
    // The page shows the figures the statistics reckon, and its tables add
    // up to the totals of its heading.
    void expectShown(const TLogbookStatistics& s) {
        TStatisticsPage* p = page();
        EXPECT_EQ(p->lbStatistikSumme()->text(),
                  QStringLiteral("Flüge: %1, Flugzeit: %2").arg(s.Total.Flights).arg(rounded(s.Total.FlightSeconds)));
        EXPECT_EQ(p->lbStatistikDienste()->text(), QStringLiteral("Flugleiterdienste: %1, Flugleiterzeit: %2")
                                                       .arg(s.Total.Duties)
                                                       .arg(rounded(s.Total.DutySeconds)));
        EXPECT_EQ(plain(p->lbStatistikOffen()->text()),
                  QStringLiteral("Offene Einträge (nicht in den Zeiten): %1").arg(s.OpenLines));
        TStatisticsFigures flights = s.Total;
        flights.Duties = 0;
        flights.DutySeconds = 0;
        QList<TStatisticsRow> months;
        for (const TStatisticsMonth& m : s.Months) months.append({m.First.toString("MM.yyyy"), m.Figures});
        expectTable(p->Table(TGrouping::Monat), months, true, s.Total);
        const char* const weekdays[] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                        "Freitag", "Samstag",  "Sonntag"};
        QList<TStatisticsRow> days;
        for (int d = 0; d < 7; ++d) days.append({QString::fromUtf8(weekdays[d]), s.Weekdays[d]});
        expectTable(p->Table(TGrouping::Wochentag), days, true, s.Total);
        QList<TStatisticsRow> hours;
        for (int h = 0; h < 24; ++h)
            hours.append({QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')), s.Hours[h]});
        expectTable(p->Table(TGrouping::Stunde), hours, true, s.Total);
        expectTable(p->Table(TGrouping::Pilot), s.Pilots, true, s.Total);
        expectTable(p->Table(TGrouping::Modell), s.Models, false, flights);
        expectTable(p->Table(TGrouping::ModellPilot), s.ModelMembers, false, flights, true);
        // A flight counts for each type of its model: the last line is the
        // flights flown.
        const QStringList types = rowsOf(p->Table(TGrouping::Modelltyp));
        EXPECT_EQ(types.size(), s.ModelTypes.size() + 1);
        EXPECT_EQ(types.last(),
                  QStringLiteral("Flüge insgesamt|%1|%2").arg(s.Total.Flights).arg(rounded(s.Total.FlightSeconds)));
        expectTable(p->Table(TGrouping::Gelaende), s.Sites, true, s.Total);
        // The sites are a choice only when every site counts.
        const int sites = p->StatistikSeiten()->indexOf(p->Table(TGrouping::Gelaende)->parentWidget());
        EXPECT_EQ(p->cbStatistikArt()->model()->index(sites, 0).flags().testFlag(Qt::ItemIsEnabled),
                  s.Request.AllSites());
    }

    static inline const QDate kVon{2026, 1, 1};
    static inline const QDate kBis{2026, 12, 31};
    static inline const QDate kToday{2026, 6, 15};
    TScopedTimeZone zone{kStatisticsZone};
};

// Every site, then one site through the list's filter, then a period of one
// day: each shows what the statistics reckon for it, read anew on the change.
TEST_F(StatisticsPageTest, ShowsTheFiguresOfTheSelectionAndFollowsItsChanges) {
    showStatistics();
    TStatisticsRequest request;
    request.Von = kVon;
    request.Bis = kBis;
    const TLogbookStatistics all = computed(request);
    ASSERT_FALSE(all.Pilots.isEmpty());
    expectShown(all);
    // The fixed logbook's figures, as the report prints them.
    EXPECT_EQ(page()->lbStatistikSumme()->text(), QStringLiteral("Flüge: 8, Flugzeit: 8:58"));
    EXPECT_TRUE(rowsOf(page()->Table(TGrouping::Pilot)).contains(QStringLiteral("Berg, Anna|4|3:48|0|0:00")));
    // Saturday and Sunday hold half a minute each: cut, the week would come
    // to 8:57; the earlier day takes the minute.
    EXPECT_EQ(rowsOf(page()->Table(TGrouping::Wochentag)).mid(5),
              QStringList({"Samstag|4|3:47|1|10:00", "Sonntag|3|4:01|1|4:00", "Summe|8|8:58|2|14:00"}));
    EXPECT_EQ(page()->lbStatistikOrt()->text(), QStringLiteral("Aufstiegs-Ort: alle Fluggelände"));
    EXPECT_EQ(page()->Statistics().Request.Von, kVon);

    // The list filtered by a site: that site alone, and no table of sites.
    int nord = -1;
    for (int i = 0; i < vantrelo().MasterData().ListOrte().Count(); ++i)
        if (vantrelo().MasterData().ListOrte().Items(i)->OrtsName() == kNord)
            nord = vantrelo().MasterData().ListOrte().Items(i)->ID();
    ASSERT_GE(nord, 0);
    window->Selection().SetOrtId(nord);
    TFilterRec filter;
    filter.Ort = true;
    window->Selection().SetFilter(filter);
    ASSERT_TRUE(waitForJob());
    request.OrtId = nord;
    request.OrtName = kNord;
    expectShown(computed(request));
    EXPECT_EQ(page()->lbStatistikOrt()->text(), QStringLiteral("Aufstiegs-Ort: ") + kNord);
    // Its own five flights, none of the site whose name begins with its name.
    EXPECT_EQ(page()->lbStatistikSumme()->text(), QStringLiteral("Flüge: 5, Flugzeit: 3:58"));

    setPeriod(QDate(2026, 5, 2), QDate(2026, 5, 2));
    request.Von = request.Bis = QDate(2026, 5, 2);
    expectShown(computed(request));
    EXPECT_EQ(page()->lbStatistikZeitraum()->text(), QStringLiteral("Flugstatistik vom 02.05.2026 bis 02.05.2026"));
}

// The page's own period: each choice a single tap counted from today, two
// days typed by keys, and the overview's period leaves it as it is.
TEST_F(StatisticsPageTest, ThePeriodIsThePagesOwnChosenByATapOrTyped) {
    showStatistics();
    const auto choose = [this](TStatisticsPeriod period, const QDate& today) {
        page()->SetToday(today);
        QTest::mouseClick(page()->PeriodButton(period), Qt::LeftButton);
        EXPECT_TRUE(waitForJob());
        EXPECT_TRUE(page()->PeriodButton(period)->isChecked());
    };
    const auto expectPeriod = [this](const QDate& von, const QDate& bis) {
        TStatisticsRequest request;
        request.Von = von;
        request.Bis = bis;
        EXPECT_EQ(page()->Statistics().Request.Von, von);
        EXPECT_EQ(page()->Statistics().Request.Bis, bis);
        EXPECT_EQ(page()->deStatistikVon()->date(), von);
        EXPECT_EQ(page()->deStatistikBis()->date(), bis);
        expectShown(computed(request));
    };
    choose(TStatisticsPeriod::LetztesJahr, QDate(2027, 2, 10));
    expectPeriod(kVon, kBis);
    EXPECT_EQ(page()->lbStatistikSumme()->text(), QStringLiteral("Flüge: 8, Flugzeit: 8:58"));
    choose(TStatisticsPeriod::DiesesJahr, QDate(2027, 2, 10));
    expectPeriod(QDate(2027, 1, 1), QDate(2027, 12, 31));
    EXPECT_EQ(page()->lbStatistikSumme()->text(), QStringLiteral("Flüge: 1, Flugzeit: 0:50"));
    choose(TStatisticsPeriod::LetzterMonat, QDate(2026, 6, 1));
    expectPeriod(QDate(2026, 5, 1), QDate(2026, 5, 31));
    choose(TStatisticsPeriod::DieserMonat, QDate(2026, 6, 1));
    expectPeriod(QDate(2026, 6, 1), QDate(2026, 6, 30));
    EXPECT_EQ(plain(page()->lbStatistikOffen()->text()), QStringLiteral("Offene Einträge (nicht in den Zeiten): 1"));

    // Typed: no choice stays marked; a last day before the first moves up.
    for (const auto& [edit, day] :
         {std::pair{page()->deStatistikVon(), "02.05.2026"}, std::pair{page()->deStatistikBis(), "01.05.2026"}}) {
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, QString::fromLatin1(day));
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(waitForJob());
    }
    expectPeriod(QDate(2026, 5, 2), QDate(2026, 5, 2));
    for (int p = 0; p < 4; ++p) EXPECT_FALSE(page()->PeriodButton(TStatisticsPeriod(p))->isChecked());

    window->Selection().SetZeitraum(EncodeDateTime(kVon), EncodeDateTime(kBis));
    EXPECT_TRUE(waitForJob());
    EXPECT_EQ(page()->Statistics().Request.Von, QDate(2026, 5, 2));
}

// The year's months beside the year before's, the days flown and the
// active pilots per site and month, and the open lines, which their count
// opens.
TEST_F(StatisticsPageTest, TheYearBeforeTheFlyingDaysAndTheOpenLinesByTheirCount) {
    showStatistics();
    const QStringList years = rowsOf(page()->Table(TGrouping::Vorjahr));
    ASSERT_EQ(years.size(), 13);
    EXPECT_EQ(page()->Table(TGrouping::Vorjahr)->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Flüge 2026"));
    EXPECT_EQ(page()->Table(TGrouping::Vorjahr)->model()->headerData(4, Qt::Horizontal).toString(),
              QStringLiteral("Flugzeit 2025"));
    // The last evening of 2025 beside December; the months add up.
    EXPECT_EQ(years.at(11), QStringLiteral("12|0|0:00|1|0:50"));
    EXPECT_EQ(years.at(12), QStringLiteral("Summe|8|8:58|1|0:50"));
    QApplication::processEvents();
    QChart* chart = page()->Chart(TGrouping::Vorjahr)->chart();
    ASSERT_EQ(chart->series().size(), 1);
    const QList<QBarSet*> sets = static_cast<QAbstractBarSeries*>(chart->series().first())->barSets();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets.at(0)->label(), QStringLiteral("2026"));
    EXPECT_DOUBLE_EQ(sets.at(1)->at(11), 50.0 / 60);

    // Nord in May: three days, Anna's two flights of the 2nd one day.
    EXPECT_TRUE(
        rowsOf(page()->Table(TGrouping::Flugtage)).contains(QStringLiteral("Flugplatz Nord, Musterstadt|05.2026|3|2")))
        << rowsOf(page()->Table(TGrouping::Flugtage)).join(u'\n').toStdString();
    EXPECT_EQ(rowsOf(page()->Table(TGrouping::Flugtage)).last(), QStringLiteral("Summe||7|3"));

    // The count is a link to the list, by mouse or keys.
    QLabel* count = page()->lbStatistikOffen();
    EXPECT_TRUE(count->text().contains(QStringLiteral("<a ")));
    emit count->linkActivated(QStringLiteral("offen"));
    EXPECT_EQ(page()->StatistikSeiten()->currentWidget(), page()->Table(TGrouping::Offen)->parentWidget());
    EXPECT_EQ(rowsOf(page()->Table(TGrouping::Offen)),
              QStringList({"Dorn, \"Charly\"; Carl|Flugleiter|03.05.2026 08:00", "Berg, Anna|Ka 8|03.05.2026 15:00",
                           "Ott, Bernd|Piper Cub|10.06.2026 10:00", "Summe|3|"}));
}

// "Exportieren" writes the report into Pdf and the table into Export, names
// both and offers to open the report or its folder, which a file manager
// hides; a period without a line writes nothing and says so.
TEST_F(StatisticsPageTest, ExportWritesTheReportAndTheTableNamesThemAndOpensWhatIsChosen) {
    showStatistics();
    const struct {
        const char* what;
        int choice;
        bool opensReport;
        bool opensFolder;
    } cases[] = {
        {"the report", 0, true, false},
        {"its folder", 1, false, true},
        {"closed", -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter().clear();
        prompter().queueChoice(c.choice);
        const QStringList before = QDir(vantrelo().PdfPath()).entryList({"Vantrelo_Statistik_*.PDF"}, QDir::Files);
        click("btStatistikExport");
        ASSERT_TRUE(waitForJob());
        QStringList pdfs = QDir(vantrelo().PdfPath()).entryList({"Vantrelo_Statistik_*.PDF"}, QDir::Files);
        for (const QString& old : before) pdfs.removeOne(old);
        ASSERT_EQ(pdfs.size(), 1);
        const QString pdf = QDir(vantrelo().PdfPath()).filePath(pdfs.first());
        EXPECT_TRUE(pdfs.first().startsWith("Vantrelo_Statistik_010126_311226_")) << pdfs.first().toStdString();
        EXPECT_TRUE(prompter().messages().isEmpty()) << prompter().messages().join(u'\n').toStdString();
        const QStringList choices = prompter().choices();
        ASSERT_EQ(choices.size(), 1);
        for (const TRecordingPrompter::Event& e : prompter().events())
            if (e.kind == TRecordingPrompter::Event::Choice)
                EXPECT_EQ(e.actions, QStringList({"PDF anzeigen", "Ordner öffnen"}));
        // The answer, then the report and the four tables, each with its folder.
        const QStringList lines = choices.first().split(u'\n');
        ASSERT_EQ(lines.size(), 6) << choices.first().toStdString();
        EXPECT_EQ(lines.at(0), QStringLiteral("Daten wurden exportiert."));
        EXPECT_EQ(QFileInfo(lines.at(1)).canonicalFilePath(), QFileInfo(pdf).canonicalFilePath());
        EXPECT_TRUE(readFile(lines.at(2)).startsWith("\xEF\xBB\xBFPilot;Fl\xC3\xBCge;Minuten;"));
        EXPECT_TRUE(readFile(lines.at(4)).startsWith("\xEF\xBB\xBFModell;Pilot;Registriernummer;"));
        QStringList opened;
        if (c.opensReport)
            opened << QUrl::fromLocalFile(QFileInfo(pdf).absoluteFilePath()).toString(QUrl::FullyEncoded);
        if (c.opensFolder)
            opened << QUrl::fromLocalFile(QFileInfo(pdf).absolutePath()).toString(QUrl::FullyEncoded);
        EXPECT_EQ(prompter().openedUrls(), opened);
    }

    prompter().clear();
    setPeriod(QDate(2025, 1, 1), QDate(2025, 1, 2));
    click("btStatistikExport");
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(prompter().messages(), QStringList{"Keine Daten zum exportieren vorhanden!"});
    EXPECT_TRUE(prompter().choices().isEmpty());
    EXPECT_EQ(QDir(vantrelo().PdfPath()).entryList({"Vantrelo_Statistik_*"}, QDir::Files).size(), 3);
    EXPECT_EQ(QDir(vantrelo().ExportPath()).entryList({"Vantrelo_Statistik_*"}, QDir::Files).size(), 12);
}

// Flights and hours are counted in whole numbers: every tick of a chart's
// scale is one, no two read alike, and the scale reaches the longest bar;
// also for an empty period and for fractions of hours.
TEST_F(StatisticsPageTest, EveryChartScaleTicksInWholeNumbers) {
    showStatistics();
    for (const QDate& von : {kVon, QDate(2025, 1, 1)}) {
        SCOPED_TRACE(von.toString(Qt::ISODate).toStdString());
        setPeriod(von, von.addMonths(12).addDays(-1));
        // The charts follow the tables, each in a turn of the event loop.
        QApplication::processEvents();
        for (QChartView* view :
             {page()->Chart(TGrouping::Monat), page()->DutyChart(), page()->Chart(TGrouping::Wochentag),
              page()->Chart(TGrouping::Stunde), page()->Chart(TGrouping::Pilot), page()->Chart(TGrouping::Gelaende),
              page()->Chart(TGrouping::Vorjahr)}) {
            SCOPED_TRACE(view->objectName().toStdString());
            QChart* chart = view->chart();
            ASSERT_NE(chart, nullptr);
            QValueAxis* scale = nullptr;
            for (QAbstractAxis* axis : chart->axes())
                if (auto* value = qobject_cast<QValueAxis*>(axis))
                    scale = value;
            ASSERT_NE(scale, nullptr);
            double longest = 0;
            for (QAbstractSeries* series : chart->series())
                for (QBarSet* set : static_cast<QAbstractBarSeries*>(series)->barSets())
                    for (int i = 0; i < set->count(); ++i) longest = std::max(longest, set->at(i));
            EXPECT_EQ(scale->min(), 0);
            ASSERT_GE(scale->tickCount(), 2);
            const double tick = (scale->max() - scale->min()) / (scale->tickCount() - 1);
            EXPECT_GE(tick, 1);
            EXPECT_EQ(tick, std::round(tick)) << scale->max() << " in " << scale->tickCount() << " ticks";
            EXPECT_GE(scale->max(), longest);
            EXPECT_LT(scale->max() - tick, std::max(longest, 0.5)) << "a tick above the longest bar at most";
        }
    }
}

namespace {

// A German text as the language shows it: our own texts, then the
// built-in table (the custom language translates only that).
QString inLanguage(const char* german, TAppLanguage language) {
    const QString key = QString::fromUtf8(german);
    if (language == TAppLanguage::custom && !AddedTexts(TAppLanguage::de).contains(key) &&
        TSprachValues::GetDeutscheVorlage().contains(key))
        return CustomTextOf(key);
    return TextInLanguage(german, language);
}

class StatisticsPageKeysTest : public AllPagesAllLanguagesTest {
protected:
    void WindowShown() override {
        AllPagesAllLanguagesTest::WindowShown();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

}  // namespace

// Opened from the menu by keys, Tab goes from "Exportieren" to the picker
// of the groupings and through each one's chart and table, the arrows move in
// a table, and each chart and table is read by its title in the language.
TEST_P(StatisticsPageKeysTest, ReachedWalkedAndReadByKeys) {
    const TAppLanguage language = GetParam();
    QWidget* menuButton = control("btMenu");
    menuButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(menuButton, Qt::Key_Space);
    QWidget* item = menuItem("lbMenuStatistik");
    for (int i = 0; i < 30 && QApplication::focusWidget() != item; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), item);
    EXPECT_EQ(static_cast<QPushButton*>(item)->text(), inLanguage("Statistik", language));
    QTest::keyClick(item, Qt::Key_Return);
    ASSERT_EQ(pageName(), QStringLiteral("tabStatistik"));
    ASSERT_TRUE(waitForJob());
    // The charts follow the tables, each in a turn of the event loop.
    QApplication::processEvents();
    auto* page = pageNamed<TStatisticsPage>("tabStatistik");

    for (int i = 0; i < 40 && QApplication::focusWidget() != page->btStatistikExport(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), page->btStatistikExport());
    EXPECT_EQ(page->btStatistikExport()->text(), inLanguage("Exportieren", language));

    const struct {
        TGrouping grouping;
        const char* title;
        const char* chartTitle;
        const char* dutyChartTitle = nullptr;
    } sections[] = {
        {TGrouping::Monat, "Je Monat", "Flugzeit je Monat (Stunden)", "Flugleiterzeit je Monat (Stunden)"},
        {TGrouping::Wochentag, "Je Wochentag", "Flüge je Wochentag"},
        {TGrouping::Stunde, "Je Stunde des Starts", "Flüge je Stunde des Starts"},
        {TGrouping::Pilot, "Je Pilot", "Piloten mit der längsten Flugzeit (Stunden)"},
        {TGrouping::Modell, "Je Modell", nullptr},
        {TGrouping::ModellPilot, "Je Modell und Pilot", nullptr},
        {TGrouping::Modelltyp, "Je Modelltyp", nullptr},
        {TGrouping::Gelaende, "Je Fluggelände", "Fluggelände mit der längsten Flugzeit (Stunden)"},
        {TGrouping::Vorjahr, "Je Monat gegen das Vorjahr", "Flugzeit je Monat gegen das Vorjahr (Stunden)"},
        {TGrouping::Flugtage, "Flugtage und aktive Piloten", nullptr},
        {TGrouping::Offen, "Offene Einträge", nullptr},
    };
    // Tab: the picker of the grouping, then its chart and its table; the
    // arrows on the picker go from grouping to grouping.
    QComboBox* art = page->cbStatistikArt();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), art);
    // A combo is read with its label, the label's buddy.
    auto* artLabel = page->findChild<QLabel*>(QStringLiteral("lbStatistikArt"));
    ASSERT_NE(artLabel, nullptr);
    EXPECT_EQ(artLabel->buddy(), art);
    EXPECT_EQ(artLabel->text(), inLanguage("Auswertung:", language));
    EXPECT_EQ(art->currentIndex(), 0);
    for (const auto& s : sections) {
        SCOPED_TRACE(s.title);
        art->setFocus(Qt::TabFocusReason);
        if (&s != &sections[0])
            QTest::keyClick(art, Qt::Key_Down);
        EXPECT_EQ(art->currentText(), inLanguage(s.title, language));
        EXPECT_EQ(page->StatistikSeiten()->currentWidget(), page->Table(s.grouping)->parentWidget());
        if (s.chartTitle) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), page->Chart(s.grouping));
            EXPECT_EQ(accessibleName(page->Chart(s.grouping)), inLanguage(s.chartTitle, language));
            EXPECT_EQ(page->Chart(s.grouping)->chart()->title(), inLanguage(s.chartTitle, language));
        }
        if (s.dutyChartTitle) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), page->DutyChart());
            EXPECT_EQ(accessibleName(page->DutyChart()), inLanguage(s.dutyChartTitle, language));
            EXPECT_EQ(page->DutyChart()->chart()->title(), inLanguage(s.dutyChartTitle, language));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTableView* table = page->Table(s.grouping);
        EXPECT_EQ(QApplication::focusWidget(), table);
        EXPECT_EQ(page->Title(s.grouping)->buddy(), table);
        EXPECT_EQ(page->Title(s.grouping)->text(), inLanguage(s.title, language));
        EXPECT_EQ(accessibleName(table), inLanguage(s.title, language));
    }

    // The arrows move through the hours; Tab leaves the table.
    art->setCurrentIndex(page->StatistikSeiten()->indexOf(page->Table(TGrouping::Stunde)->parentWidget()));
    QTableView* hours = page->Table(TGrouping::Stunde);
    hours->setFocus(Qt::TabFocusReason);
    QTest::keyClick(hours, Qt::Key_Down);
    const int first = hours->currentIndex().row();
    QTest::keyClick(hours, Qt::Key_Down);
    QTest::keyClick(hours, Qt::Key_Down);
    EXPECT_EQ(hours->currentIndex().row(), first + 2);
    QTest::keyClick(hours, Qt::Key_Up);
    EXPECT_EQ(hours->currentIndex().row(), first + 1);
    EXPECT_EQ(hours->model()->headerData(0, Qt::Horizontal).toString(), inLanguage("Stunde", language));
    QTest::keyClick(hours, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), hours);
    EXPECT_FALSE(page->isAncestorOf(QApplication::focusWidget()));
}
INSTANTIATE_ALL_LANGUAGES(StatisticsPageKeysTest);
