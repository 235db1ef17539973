// The statistics page as a club's chairman uses it: the figures of the
// selection's period and site as the statistics reckon them, read anew when
// the period changes, the report and table written by "Exportieren", and
// the page reached, walked and read by keys in every language.

#include <QAccessible>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>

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

QString hm(qint64 seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 3600).arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
}

QStringList expectedRows(const QList<TStatisticsRow>& rows, bool withDuties) {
    QStringList lines;
    for (const TStatisticsRow& row : rows) {
        QStringList cells{row.Name, QString::number(row.Figures.Flights), hm(row.Figures.FlightSeconds)};
        if (withDuties)
            cells << QString::number(row.Figures.Duties) << hm(row.Figures.DutySeconds);
        lines << cells.join(u'|');
    }
    return lines;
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
    void WindowShown() override { window->Selection().SetZeitraum(EncodeDateTime(kVon), EncodeDateTime(kBis)); }

    TStatisticsPage* page() const { return pageNamed<TStatisticsPage>("tabStatistik"); }
    void showStatistics() {
        clickMenu("lbMenuStatistik");
        ASSERT_EQ(pageName(), QStringLiteral("tabStatistik"));
        ASSERT_TRUE(waitForJob());
    }
    TLogbookStatistics computed(const TStatisticsRequest& request) {
        TLogbookStatistics statistics;
        EXPECT_TRUE(ComputeLogbookStatistics(vantrelo().DatabaseManager().Connection(), request, statistics));
        return statistics;
    }
    // The page shows exactly the figures the statistics reckon.
    void expectShown(const TLogbookStatistics& s) {
        TStatisticsPage* p = page();
        EXPECT_EQ(p->lbStatistikSumme()->text(),
                  QStringLiteral("Flüge: %1, Flugzeit: %2").arg(s.Total.Flights).arg(hm(s.Total.FlightSeconds)));
        EXPECT_EQ(p->lbStatistikDienste()->text(), QStringLiteral("Flugleiterdienste: %1, Flugleiterzeit: %2")
                                                       .arg(s.Total.Duties)
                                                       .arg(hm(s.Total.DutySeconds)));
        EXPECT_EQ(p->lbStatistikOffen()->text(),
                  QStringLiteral("Offene Einträge (nicht in den Zeiten): %1").arg(s.OpenLines));
        QList<TStatisticsRow> months;
        for (const TStatisticsMonth& m : s.Months) months.append({m.First.toString("MM.yyyy"), m.Figures});
        EXPECT_EQ(rowsOf(p->Table(TGrouping::Monat)), expectedRows(months, false));
        const char* const weekdays[] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                        "Freitag", "Samstag",  "Sonntag"};
        QList<TStatisticsRow> days;
        for (int d = 0; d < 7; ++d) days.append({QString::fromUtf8(weekdays[d]), s.Weekdays[d]});
        EXPECT_EQ(rowsOf(p->Table(TGrouping::Wochentag)), expectedRows(days, false));
        QList<TStatisticsRow> hours;
        for (int h = 0; h < 24; ++h)
            hours.append({QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')), s.Hours[h]});
        EXPECT_EQ(rowsOf(p->Table(TGrouping::Stunde)), expectedRows(hours, false));
        EXPECT_EQ(rowsOf(p->Table(TGrouping::Pilot)), expectedRows(s.Pilots, true));
        EXPECT_EQ(rowsOf(p->Table(TGrouping::Modell)), expectedRows(s.Models, false));
        EXPECT_EQ(rowsOf(p->Table(TGrouping::Modelltyp)).size(), s.ModelTypes.size());
        EXPECT_EQ(rowsOf(p->Table(TGrouping::Gelaende)), expectedRows(s.Sites, true));
        // The sites are a choice only when every site counts.
        const int sites = p->StatistikSeiten()->indexOf(p->Table(TGrouping::Gelaende)->parentWidget());
        EXPECT_EQ(p->cbStatistikArt()->model()->index(sites, 0).flags().testFlag(Qt::ItemIsEnabled),
                  s.Request.AllSites());
    }

    static inline const QDate kVon{2026, 1, 1};
    static inline const QDate kBis{2026, 12, 31};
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
    EXPECT_EQ(page()->lbStatistikSumme()->text(), QStringLiteral("Flüge: 7, Flugzeit: 6:58"));
    EXPECT_TRUE(rowsOf(page()->Table(TGrouping::Pilot)).contains(QStringLiteral("Berg, Anna|4|3:48|0|0:00")));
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

    window->Selection().SetZeitraum(EncodeDateTime(QDate(2026, 5, 2)), EncodeDateTime(QDate(2026, 5, 2)));
    ASSERT_TRUE(waitForJob());
    request.Von = request.Bis = QDate(2026, 5, 2);
    expectShown(computed(request));
    EXPECT_EQ(page()->lbStatistikZeitraum()->text(), QStringLiteral("Flugstatistik vom 02.05.2026 bis 02.05.2026"));
}

// "Exportieren" writes the report into Pdf and the table into Export and
// names both; a period without a line writes nothing and says so.
TEST_F(StatisticsPageTest, ExportWritesTheReportAndTheTableAndNamesThem) {
    showStatistics();
    prompter().clear();
    click("btStatistikExport");
    ASSERT_TRUE(waitForJob());
    const QStringList pdfs = QDir(vantrelo().PdfPath()).entryList({"Vantrelo_Statistik_*.PDF"}, QDir::Files);
    const QStringList csvs = QDir(vantrelo().ExportPath()).entryList({"Vantrelo_Statistik_*.CSV"}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    ASSERT_EQ(csvs.size(), 1);
    EXPECT_TRUE(pdfs.first().startsWith("Vantrelo_Statistik_010126_311226_")) << pdfs.first().toStdString();
    EXPECT_TRUE(readFile(QDir(vantrelo().ExportPath()).filePath(csvs.first()))
                    .startsWith("Pilot;Fl\xfcge;Minuten;Flugleiterdienste;Flugleiterminuten\r\n"));
    const QStringList messages = prompter().messages();
    ASSERT_EQ(messages.size(), 1);
    // The answer, then the report and the table, each with its folder.
    const QStringList lines = messages.first().split(u'\n');
    ASSERT_EQ(lines.size(), 3) << messages.first().toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("Daten wurden exportiert."));
    EXPECT_EQ(QFileInfo(lines.at(1)).canonicalFilePath(),
              QFileInfo(QDir(vantrelo().PdfPath()).filePath(pdfs.first())).canonicalFilePath());
    EXPECT_EQ(QFileInfo(lines.at(2)).canonicalFilePath(),
              QFileInfo(QDir(vantrelo().ExportPath()).filePath(csvs.first())).canonicalFilePath());

    prompter().clear();
    window->Selection().SetZeitraum(EncodeDateTime(QDate(2025, 1, 1)), EncodeDateTime(QDate(2025, 1, 2)));
    ASSERT_TRUE(waitForJob());
    click("btStatistikExport");
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(prompter().messages(), QStringList{"Keine Daten zum exportieren vorhanden!"});
    EXPECT_EQ(QDir(vantrelo().PdfPath()).entryList({"Vantrelo_Statistik_*"}, QDir::Files).size(), 1);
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
    } sections[] = {
        {TGrouping::Monat, "Je Monat", "Flugzeit je Monat (Stunden)"},
        {TGrouping::Wochentag, "Je Wochentag", "Flüge je Wochentag"},
        {TGrouping::Stunde, "Je Stunde des Starts", "Flüge je Stunde des Starts"},
        {TGrouping::Pilot, "Je Pilot", "Piloten mit der längsten Flugzeit (Stunden)"},
        {TGrouping::Modell, "Je Modell", nullptr},
        {TGrouping::Modelltyp, "Je Modelltyp", nullptr},
        {TGrouping::Gelaende, "Je Fluggelände", "Fluggelände mit der längsten Flugzeit (Stunden)"},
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
