#pragma once
// The statistics page (tabStatistik): the club's figures for a period of
// the page's own (this year until another is chosen: the month or year
// running or the one before, each a single tap, or two dates) and the
// site of the selection (every site unless the list is filtered by one,
// as the export counts them): flights and flight time per month,
// weekday and hour of the take-off, each with the flight-director duties
// beside, per pilot, per model, per member's model (designation, pilot and
// registration number), per model type and, for every site, per site;
// the year's months beside the year before's, the days flown and the
// active pilots per site and month; every table closes with its line of
// totals; open lines counted apart, their count linked to their list. Each grouping, chosen in a picker, shows its
// chart and the same figures as a table, for screen readers and for reading them exactly; the page stays as high as the
// window and a long table scrolls in itself.
//
// The figures are read on a worker as a job each time the page is shown
// and whenever its period or the selection's site changes while it is shown; the main thread
// only fills the tables and charts once they are ready. "Exportieren"
// writes the report (PDF) and the per-pilot table (CSV) as a job too.

#include <array>
#include <memory>
#include <vector>

#include "core/LogbookStatistics.h"
#include "core/StatisticsPeriod.h"
#include "core/StatisticsTables.h"
#include "core/VantreloRecords.h"
#include "ui/window/Page.h"

class QChartView;
class QLabel;
class QPushButton;
class QComboBox;
class QStackedWidget;
class QTableView;
class TTypedDateEdit;

class TStatisticsPage : public TPage {
    Q_OBJECT
public:
    explicit TStatisticsPage(IPageHost& host);
    ~TStatisticsPage() override;

    // Reads the figures of the selection anew.
    void PageEntered() override;
    bool LocksKeyboardHandler() const override { return true; }
    void RefreshLanguageDependentTexts() override;

    // The groupings the page shows, each on a page of its own.
    using TGrouping = TStatisticsGrouping;

    QLabel* lbStatistikTitel() const { return fLbStatistikTitel; }
    QLabel* lbStatistikZeitraum() const { return fLbStatistikZeitraum; }
    QLabel* lbStatistikOrt() const { return fLbStatistikOrt; }
    QLabel* lbStatistikSumme() const { return fLbStatistikSumme; }
    QLabel* lbStatistikDienste() const { return fLbStatistikDienste; }
    QLabel* lbStatistikOffen() const { return fLbStatistikOffen; }
    QPushButton* btStatistikExport() const { return fBtStatistikExport; }
    // The period: a button for each choice of one step, and the two days.
    QPushButton* PeriodButton(TStatisticsPeriod period) const { return fPeriodButtons[std::size_t(period)]; }
    TTypedDateEdit* deStatistikVon() const { return fDeStatistikVon; }
    TTypedDateEdit* deStatistikBis() const { return fDeStatistikBis; }
    // The day the choices count from: the clock's, unless set (a test
    // fixes it).
    void SetToday(const QDate& today) { fToday = today; }
    // Shows the period's days and reads its figures when the page is shown.
    void ChoosePeriod(TStatisticsPeriod period);
    // Which grouping is shown: one page each, its title, its chart (most)
    // and its table, in the order of TGrouping.
    QComboBox* cbStatistikArt() const { return fCbStatistikArt; }
    QStackedWidget* StatistikSeiten() const { return fStatistikSeiten; }
    QLabel* Title(TGrouping grouping) const;
    // None for the groupings shown as a table only.
    QChartView* Chart(TGrouping grouping) const;
    // The duties' time per month, beside the flights' (the months only).
    QChartView* DutyChart() const;
    QTableView* Table(TGrouping grouping) const;

    // The figures shown; empty until the first reading has ended.
    const TLogbookStatistics& Statistics() const { return *fStatistics; }
    // The request the page's period and the selection's site make now.
    TStatisticsRequest SelectedRequest() const;

    // Reads the figures as a job; one asked for while a job runs follows
    // once it has ended.
    void Recompute();
    // The figures into the labels and tables, and the charts queued, each
    // made in a turn of the event loop of its own (main thread).
    void ShowStatistics(const TLogbookStatistics& statistics);
    // Writes the report and the table as a job, then names the files and
    // offers to open the report or its folder.
    void btStatistikExportClick();
    // The list of the open lines, which their count on the page links to.
    void ShowOpenLines();

private:
    struct TSection;

    static void TellExported(const TExportResultRec& result);

    void AddPeriodControls();
    // The days typed: the period from the first to the second (the second
    // moved up to the first when before it).
    void DaysEntered();
    void AddSection(TGrouping grouping, const char* objectSuffix, const char* title, const char* chartTitle,
                    bool dataRows, const char* dutyChartTitle = nullptr);
    void ShowTexts();
    void FillTables();
    void FillCharts();
    TSection& SectionOf(TGrouping grouping) const;

    QLabel* fLbStatistikTitel = nullptr;
    QLabel* fLbStatistikZeitraum = nullptr;
    QLabel* fLbStatistikOrt = nullptr;
    QLabel* fLbStatistikSumme = nullptr;
    QLabel* fLbStatistikDienste = nullptr;
    QLabel* fLbStatistikOffen = nullptr;
    QPushButton* fBtStatistikExport = nullptr;
    std::array<QPushButton*, 4> fPeriodButtons{};
    TTypedDateEdit* fDeStatistikVon = nullptr;
    TTypedDateEdit* fDeStatistikBis = nullptr;
    QDate fToday;
    QComboBox* fCbStatistikArt = nullptr;
    QStackedWidget* fStatistikSeiten = nullptr;
    std::vector<std::unique_ptr<TSection>> fSections;

    std::unique_ptr<TLogbookStatistics> fStatistics;
    // A reading asked for while a job ran.
    bool fRecomputeWaiting = false;
    // Counts the fillings of the charts; a chart queued for an older one is
    // not made.
    int fChartGeneration = 0;
};
