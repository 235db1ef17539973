/*
 * Builds the tables that the statistics page, the report and the CSV share from the reckoned
 * figures. GroupRows picks each grouping's rows and captions, StatisticsTable rounds their seconds
 * to minutes and adds the line of totals, and StatisticsTableHeader and StatisticsTableCells turn
 * a table into captions and cells in one column order. The flying-days and open-lines tables are
 * built on their own, without flight columns.
 */
#include "core/StatisticsTables.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/StatisticsWording.h"
#include "lang/Translate.h"

// Starts every row at its rounded-down minutes, then gives the minutes the total still needs, one
// each, to the rows with the largest leftover seconds. Example: 90, 100 and 50 seconds give 1, 1
// and 0 minutes; the total of 240 seconds is 4 minutes, so two are left; the rests 30, 40 and 50
// put them on the third and second rows, giving 1, 2, 1.
QList<qint64> StatisticsRowMinutes(const QList<qint64>& seconds) {
    QList<qint64> minutes;
    minutes.reserve(seconds.size());
    qint64 total = 0;
    qint64 given = 0;
    for (qint64 s : seconds) {
        minutes.append(s / 60);
        given += s / 60;
        total += s;
    }
    std::vector<qsizetype> byRest(std::size_t(seconds.size()));
    std::iota(byRest.begin(), byRest.end(), 0);
    // The stable sort keeps the earlier row first when two rests are equal, so the same figures
    // always give their extra minutes to the same rows.
    std::stable_sort(byRest.begin(), byRest.end(),
                     [&seconds](qsizetype a, qsizetype b) { return seconds.at(a) % 60 > seconds.at(b) % 60; });
    // Fewer than one minute a row: the rests are each under a minute.
    for (qint64 left = StatisticsMinutes(total) - given, i = 0; left > 0; --left, ++i)
        ++minutes[byRest.at(std::size_t(i))];
    return minutes;
}

namespace {

// One grouping's rows before rounding, with the captions and switches that StatisticsTable copies
// into the table.
struct TGroupRows {
    QList<TStatisticsRow> Rows;
    const char* FirstColumn;
    QList<const char*> DetailColumns;
    bool WithDuties = false;
    // False where rows overlap, so each row's minutes are rounded alone and the total comes from
    // the period instead of from the rows.
    bool AddUp = true;
};

// Returns the rows in the order the figures hold them; nothing is sorted here.
TGroupRows GroupRows(const TLogbookStatistics& s, TStatisticsGrouping grouping) {
    TGroupRows g;
    switch (grouping) {
        case TStatisticsGrouping::Monat:
            g.FirstColumn = "Monat";
            g.WithDuties = true;
            for (const TStatisticsMonth& m : s.Months)
                g.Rows.append({m.First.toString(QStringLiteral("MM.yyyy")), m.Figures});
            break;
        case TStatisticsGrouping::Wochentag:
            g.FirstColumn = "Wochentag";
            g.WithDuties = true;
            for (std::size_t d = 0; d < s.Weekdays.size(); ++d)
                g.Rows.append({StatisticsWeekdayName(int(d), false), s.Weekdays[d]});
            break;
        case TStatisticsGrouping::Stunde:
            g.FirstColumn = "Stunde";
            g.WithDuties = true;
            // Hour h is labelled with two digits and ':00', so hour 7 reads '07:00'.
            for (std::size_t h = 0; h < s.Hours.size(); ++h)
                g.Rows.append({QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')), s.Hours[h]});
            break;
        case TStatisticsGrouping::Pilot:
            g.FirstColumn = "Pilot";
            g.Rows = s.Pilots;
            g.WithDuties = true;
            break;
        case TStatisticsGrouping::Modell:
            g.FirstColumn = "Modell";
            g.Rows = s.Models;
            break;
        case TStatisticsGrouping::ModellPilot:
            g.FirstColumn = "Modell";
            // StatisticsTable fills these two cells from each row's Pilot and Registriernummer in
            // this order, so the captions must stay in step with that.
            g.DetailColumns = {"Pilot", "Registriernummer"};
            g.Rows = s.ModelMembers;
            break;
        case TStatisticsGrouping::Modelltyp:
            g.FirstColumn = "Modelltyp";
            for (const TStatisticsModelType& t : s.ModelTypes)
                g.Rows.append({ModellTypesToStr(TFlugModellTypes{t.Type}, false, false), t.Figures});
            g.AddUp = false;
            break;
        case TStatisticsGrouping::Gelaende:
            g.FirstColumn = "Fluggelände";
            g.Rows = s.Sites;
            g.WithDuties = true;
            break;
        case TStatisticsGrouping::Vorjahr:
            // The year before in the duties' columns, which add up alike.
            g.FirstColumn = "Monat";
            g.WithDuties = true;
            // The months are labelled '01' to '12'. This year's flights and seconds go into the
            // Flights and FlightSeconds slots, last year's into Duties and DutySeconds.
            for (std::size_t m = 0; m < 12; ++m)
                g.Rows.append({QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')),
                               {s.ThisYear[m].Flights, s.ThisYear[m].FlightSeconds, s.LastYear[m].Flights,
                                s.LastYear[m].FlightSeconds}});
            break;
        case TStatisticsGrouping::Flugtage:
        case TStatisticsGrouping::Offen:
            break;
    }
    return g;
}

}  // namespace

namespace {

// The days flown add up over the sites and months; the pilots of the
// period are each counted once.
TStatisticsTable FlyingDaysTable(const TLogbookStatistics& s) {
    TStatisticsTable table;
    table.FirstColumn = "Fluggelände";
    // The pilots who flew: those of the month on a row, those of the
    // period in the line of totals.
    table.DetailColumns = {"Monat", "Flugtage", "Piloten"};
    table.WithFlights = false;
    int days = 0;
    for (const TStatisticsSiteMonth& m : s.SiteMonths) {
        table.Rows.append({m.Site,
                           {m.First.toString(QStringLiteral("MM.yyyy")), QString::number(m.FlyingDays),
                            QString::number(m.ActivePilots)}});
        // The line of totals sums the days of every site-month row but leaves the month cell
        // empty.
        days += m.FlyingDays;
    }
    table.Total = TStatisticsShownRow{TranslateText(QStringLiteral("Summe")),
                                      {QString(), QString::number(days), QString::number(s.ActivePilots)}};
    return table;
}

TStatisticsTable OpenLinesTable(const TLogbookStatistics& s) {
    TStatisticsTable table;
    table.FirstColumn = "Pilot";
    table.DetailColumns = {"Modell", "seit"};
    table.WithFlights = false;
    for (const TStatisticsOpenLine& line : s.OpenLineList)
        table.Rows.append({line.Pilot, {line.Model, line.Since.toString(QStringLiteral("dd.MM.yyyy HH:mm"))}});
    // The count of open lines sits under the Modell caption, the first detail column.
    table.Total = TStatisticsShownRow{TranslateText(QStringLiteral("Summe")),
                                      {QString::number(s.OpenLineList.size()), QString()}};
    return table;
}

}  // namespace

QStringList StatisticsTableHeader(const TStatisticsTable& table) {
    // Captions are translated here, when the header is made, not when the table is built.
    QStringList header{TranslateText(QString::fromUtf8(table.FirstColumn))};
    for (const char* column : table.DetailColumns) header << TranslateText(QString::fromUtf8(column));
    if (!table.WithFlights)
        return header;
    // Given captions replace both the flights' and the duties' captions, whatever WithDuties says;
    // the year comparison brings four.
    if (!table.FigureCaptions.isEmpty())
        return header + table.FigureCaptions;
    header << TranslateText(QStringLiteral("Flüge")) << TranslateText(QStringLiteral("Flugzeit"));
    if (table.WithDuties)
        header << TranslateText(QStringLiteral("Flugleiterdienste")) << TranslateText(QStringLiteral("Flugleiterzeit"));
    return header;
}

QStringList StatisticsTableCells(const TStatisticsTable& table, const TStatisticsShownRow& row) {
    QStringList cells{row.Name};
    // Rows without details, such as the line of totals, get one empty cell per detail column, so
    // their figures stay under the header's captions.
    cells << (row.Details.isEmpty() ? QStringList(table.DetailColumns.size(), QString()) : row.Details);
    if (!table.WithFlights)
        return cells;
    cells << QString::number(row.Flights) << StatisticsMinutesText(row.FlightMinutes);
    if (table.WithDuties)
        cells << QString::number(row.Duties) << StatisticsMinutesText(row.DutyMinutes);
    return cells;
}

TStatisticsTable StatisticsTable(const TLogbookStatistics& statistics, TStatisticsGrouping grouping) {
    if (grouping == TStatisticsGrouping::Flugtage)
        return FlyingDaysTable(statistics);
    if (grouping == TStatisticsGrouping::Offen)
        return OpenLinesTable(statistics);
    const TGroupRows g = GroupRows(statistics, grouping);
    TStatisticsTable table;
    table.FirstColumn = g.FirstColumn;
    table.WithDuties = g.WithDuties;
    table.DetailColumns = g.DetailColumns;
    if (grouping == TStatisticsGrouping::Vorjahr) {
        // The compared year's number follows each caption after a space. The first two captions
        // are that year's and the last two the year before's, matching the slots that GroupRows
        // fills.
        const QString year = QStringLiteral(" %1").arg(statistics.ComparedYear);
        const QString before = QStringLiteral(" %1").arg(statistics.ComparedYear - 1);
        table.FigureCaptions = {
            TranslateText(QStringLiteral("Flüge")) + year, TranslateText(QStringLiteral("Flugzeit")) + year,
            TranslateText(QStringLiteral("Flüge")) + before, TranslateText(QStringLiteral("Flugzeit")) + before};
    }
    // Collects each row's seconds for rounding and sums the raw figures; these sums feed the line
    // of totals, rounded once.
    QList<qint64> flightSeconds;
    QList<qint64> dutySeconds;
    TStatisticsFigures sum;
    for (const TStatisticsRow& row : g.Rows) {
        flightSeconds.append(row.Figures.FlightSeconds);
        dutySeconds.append(row.Figures.DutySeconds);
        sum.Flights += row.Figures.Flights;
        sum.FlightSeconds += row.Figures.FlightSeconds;
        sum.Duties += row.Figures.Duties;
        sum.DutySeconds += row.Figures.DutySeconds;
    }
    // Rows that overlap add up to nothing shown: each is rounded on its own.
    QList<qint64> flightMinutes;
    QList<qint64> dutyMinutes;
    if (g.AddUp) {
        flightMinutes = StatisticsRowMinutes(flightSeconds);
        dutyMinutes = StatisticsRowMinutes(dutySeconds);
    } else {
        for (qsizetype i = 0; i < g.Rows.size(); ++i) {
            flightMinutes.append(StatisticsMinutes(flightSeconds.at(i)));
            dutyMinutes.append(StatisticsMinutes(dutySeconds.at(i)));
        }
    }
    for (qsizetype i = 0; i < g.Rows.size(); ++i) {
        const TStatisticsRow& row = g.Rows.at(i);
        // Details are taken only when the grouping has detail columns, which only the
        // member's-model grouping sets.
        const QStringList details =
            g.DetailColumns.isEmpty() ? QStringList() : QStringList{row.Pilot, row.Registriernummer};
        table.Rows.append(
            {row.Name, details, row.Figures.Flights, flightMinutes.at(i), row.Figures.Duties, dutyMinutes.at(i)});
    }
    // With AddUp, the total's minutes come from the summed seconds, the figure the rounded rows
    // were made to match. Without it, the period's own flight total is shown, and its duties are
    // zero because model types hide those columns.
    if (g.AddUp)
        table.Total = TStatisticsShownRow{
            TranslateText(QStringLiteral("Summe")), QStringList(), sum.Flights,
            StatisticsMinutes(sum.FlightSeconds),   sum.Duties,    StatisticsMinutes(sum.DutySeconds)};
    else
        table.Total = TStatisticsShownRow{TranslateText(QStringLiteral("Flüge insgesamt")),
                                          QStringList(),
                                          statistics.Total.Flights,
                                          StatisticsMinutes(statistics.Total.FlightSeconds),
                                          0,
                                          0};
    return table;
}
