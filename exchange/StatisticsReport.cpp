/*
 * Writes a logbook's statistics as a PDF report and as semicolon-separated CSV files;
 * ExportStatistics chooses which of them to write, names them and collects the results.
 * TStatisticsReportWriter lays the report out on a TPDFHelper. Setup must come first, because it
 * hooks the page margins and opens the document; Write then adds the heading, the charts and the
 * tables in that order. WriteStatisticsPdf runs the writer twice, once to count pages and once to
 * draw, so that each page can state the total. The PDF tables and the CSV files both read their
 * grouped rows from StatisticsTable.
 */
#include "exchange/StatisticsReport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <exception>

#include "core/FileWriting.h"
#include "core/StatisticsTables.h"
#include "core/StatisticsWording.h"
#include "exchange/CsvFile.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/PDFCreator.h"
#include "exchange/PdfLogbookReport.h"
#include "exchange/StatisticsCharts.h"
#include "exchange/VantreloExporter.h"
#include "lang/Translate.h"

namespace {

// CSV lines end in carriage return and line feed whatever the platform.
const QString CrLf = QStringLiteral("\r\n");

// Texts are written in German in the source and translated at run time, so the literals are read
// as UTF-8.
QString T(const char* german) {
    return TranslateText(QString::fromUtf8(german));
}

// The report: heading, totals, charts, then the tables, each table's rows
// wrapped into its columns as the logbook report does. Every page says in
// its margins what it belongs to, should it come apart from the others:
// the period and the site above, when the report was made, and "Seite 2
// von 5" below (pages: the report's pages, counted by a first run).
class TStatisticsReportWriter {
public:
    // pdf and statistics are held by reference and must outlive the writer; pages is the total
    // shown in each footer, and it is 0 in the counting run.
    TStatisticsReportWriter(TPDFHelper& pdf, const TLogbookStatistics& statistics, const QDateTime& madeAt, int pages)
        : fPdf(pdf), fStatistics(statistics), fMadeAt(madeAt), fPages(pages) {}

    void Setup(const QString& aFileName) {
        // The callback captures this, so the writer must stay alive while pages are made. It is
        // set before the document is created, so it is already in place for any page that call
        // makes.
        fPdf.SetOnAfterCreateNewPage([this](TPDFHelperBasis*) { PageMargins(); });
        fPdf.CreateNewDocumentFor(aFileName, 20, 10);
    }

    void Write() {
        Heading();
        Charts();
        Tables();
    }

private:
    bool AllSites() const { return fStatistics.Request.AllSites(); }

    QString PeriodText() const {
        const TStatisticsRequest& request = fStatistics.Request;
        return T("Flugstatistik vom") + QLatin1Char(' ') + DateToDDMMYYYY(EncodeDateTime(request.Von)) +
               QLatin1Char(' ') + T("bis") + QLatin1Char(' ') + DateToDDMMYYYY(EncodeDateTime(request.Bis));
    }
    QString SiteText() const {
        return T("Aufstiegs-Ort:") + QLatin1Char(' ') +
               (AllSites() ? T("alle Fluggelände") : fStatistics.Request.OrtName);
    }

    void PageMargins() {
        const QString above = PeriodText() + QStringLiteral(", ") + SiteText();
        const QString made = T("erstellt am %1").arg(fMadeAt.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        // PageCount is read as the number of the page just created, because this runs after each
        // new page.
        const QString below = T("Seite %1 von %2").arg(fPdf.PageCount()).arg(fPages);
        fPdf.PaintOnPage([&](QPainter& painter, const QRectF& area) {
            painter.setFont(TPDFHelper::PageFont(TPDFHelper::PageFontFamily(), 8));
            painter.setPen(Qt::black);
            const QFontMetricsF metrics(painter.font(), painter.device());
            const double line = metrics.height();
            // The header line sits two text lines above the text area and the footer one line
            // below it, so both lie in the margins.
            const QRectF top(area.left(), area.top() - 2 * line, area.width(), line);
            painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter, made);
            // A long site name gives way to the date, which is short.
            const double room = area.width() - metrics.horizontalAdvance(made) - metrics.horizontalAdvance(u'M');
            painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(above, Qt::ElideRight, room));
            painter.drawText(QRectF(area.left(), area.bottom() + line, area.width(), line), Qt::AlignCenter, below);
        });
    }

    // A line in bold, drawn: the page writer's text has one font.
    void Title(const QString& text, double size) {
        // The drawing reserves one and a half times the font size, so the bold line gets its own
        // leading.
        fPdf.AddDrawing(size * 1.5, [&text, size](QPainter& painter, const QRectF& area) {
            QFont font = TPDFHelper::PageFont(TPDFHelper::PageFontFamily(), size);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
        });
    }

    void Heading() {
        Title(PeriodText(), 14);
        fPdf.AddText(SiteText(), true);
        // An empty line separates the site from the totals.
        fPdf.AddText(QString(), true);
        const TStatisticsFigures& total = fStatistics.Total;
        fPdf.AddText(T("Flüge") + QStringLiteral(": ") + QString::number(total.Flights) + QStringLiteral(", ") +
                         T("Flugzeit") + QStringLiteral(": ") + StatisticsHoursMinutes(total.FlightSeconds),
                     true);
        fPdf.AddText(T("Flugleiterdienste") + QStringLiteral(": ") + QString::number(total.Duties) +
                         QStringLiteral(", ") + T("Flugleiterzeit") + QStringLiteral(": ") +
                         StatisticsHoursMinutes(total.DutySeconds),
                     true);
        fPdf.AddText(
            T("Offene Einträge (nicht in den Zeiten)") + QStringLiteral(": ") + QString::number(fStatistics.OpenLines),
            true);
    }

    void Chart(const TBarChart& chart) {
        // Each chart follows an empty line of text, and ChartHeight decides how much room its
        // drawing takes.
        fPdf.AddText(QString(), true);
        fPdf.AddDrawing(ChartHeight(chart),
                        [&chart](QPainter& painter, const QRectF& area) { DrawBarChart(painter, area, chart); });
    }

    // The leading rows by flight time, as horizontal bars; each bar says the
    // time its table's row says.
    void NamesChart(const char* title, TStatisticsGrouping grouping) {
        TBarChart chart;
        chart.Title = T(title);
        chart.Horizontal = true;
        for (const TStatisticsShownRow& row : StatisticsTable(fStatistics, grouping).Rows) {
            // The loop stops at kStatisticsChartNames bars or at the first row without flight
            // time. The table's order therefore decides which rows are shown, and every row after
            // a zero is dropped.
            if (chart.Values.size() == kStatisticsChartNames || row.FlightMinutes == 0)
                break;
            chart.Labels << row.Name;
            // Bars are scaled in hours, while their text is made from the same minutes, so bar and
            // table agree: 90 minutes give a bar of 1.5.
            chart.Values << row.FlightMinutes / 60.0;
            chart.ValueTexts << StatisticsMinutesText(row.FlightMinutes);
        }
        // When no row has flight time, neither the chart nor its empty line is added.
        if (!chart.Values.isEmpty())
            Chart(chart);
    }

    void Charts() {
        TBarChart months;
        months.Title = T("Flugzeit je Monat (Stunden)");
        const TStatisticsTable monthRows = StatisticsTable(fStatistics, TStatisticsGrouping::Monat);
        // Row i of the month table is read for month i, so that table must have a row for each
        // month, in the same order.
        for (qsizetype i = 0; i < fStatistics.Months.size(); ++i) {
            months.Labels << fStatistics.Months.at(i).First.toString(QStringLiteral("MM.yy"));
            months.Values << monthRows.Rows.at(i).FlightMinutes / 60.0;
            months.ValueTexts << StatisticsMinutesText(monthRows.Rows.at(i).FlightMinutes);
        }
        Chart(months);

        TBarChart duties;
        duties.Title = T("Flugleiterzeit je Monat (Stunden)");
        // The duty chart reuses the month labels and takes its values from the same rows in the
        // same order.
        duties.Labels = months.Labels;
        for (const TStatisticsShownRow& row : monthRows.Rows) {
            duties.Values << row.DutyMinutes / 60.0;
            duties.ValueTexts << StatisticsMinutesText(row.DutyMinutes);
        }
        Chart(duties);

        TBarChart weekdays;
        weekdays.Title = T("Flüge je Wochentag");
        for (std::size_t d = 0; d < fStatistics.Weekdays.size(); ++d) {
            weekdays.Labels << StatisticsWeekdayName(int(d), true);
            weekdays.Values << fStatistics.Weekdays[d].Flights;
            weekdays.ValueTexts << QString::number(fStatistics.Weekdays[d].Flights);
        }
        Chart(weekdays);

        TBarChart hours;
        hours.Title = T("Flüge je Stunde des Starts");
        for (std::size_t h = 0; h < fStatistics.Hours.size(); ++h) {
            // Hour labels are the bare indices 0, 1, 2 and so on.
            hours.Labels << QString::number(h);
            hours.Values << fStatistics.Hours[h].Flights;
            hours.ValueTexts << QString::number(fStatistics.Hours[h].Flights);
        }
        Chart(hours);

        NamesChart("Piloten mit der längsten Flugzeit (Stunden)", TStatisticsGrouping::Pilot);
        // Only a report over all sites has a chart comparing sites.
        if (AllSites())
            NamesChart("Fluggelände mit der längsten Flugzeit (Stunden)", TStatisticsGrouping::Gelaende);
    }

    // A table with its title, its header, a line per row and, under a rule,
    // the line of what they add up to; the duty columns only where duties
    // count.
    void Table(const char* title, TStatisticsGrouping grouping) {
        const TStatisticsTable table = StatisticsTable(fStatistics, grouping);
        const QStringList header = StatisticsTableHeader(table);
        TPDFCalcRec calc;
        // The calculator measures with the page's own font and size, so the lines it wraps match
        // what AddCellText prints.
        calc.FontName = fPdf.FontName();
        calc.FontSize = fPdf.FontSize();
        calc.InitValues(fPdf.TextBoundsWidth(), fPdf.RandLinks(),
                        ColumnWidths(header.size(), table.DetailColumns.size()));
        const auto line = [&](const QStringList& cells) {
            // Each row's cells are wrapped into lines within their columns and printed at the
            // columns' x positions, so a long name can take several lines.
            fPdf.AddCellText(calc.CalculateRowsInArray(cells), calc.CellXPos);
        };
        const auto cellsOf = [&table](const TStatisticsShownRow& row) { return StatisticsTableCells(table, row); };

        fPdf.AddText(QString(), true);
        Title(T(title), 10);
        line(header);
        // This is the rule under the header; the same call later separates the total from the
        // rows.
        fPdf.AddLine(QString());
        // An empty table shows "- keine -" in place of rows and gets no total line.
        if (table.Rows.isEmpty())
            fPdf.AddText(T("- keine -"), true);
        for (const TStatisticsShownRow& row : table.Rows) line(cellsOf(row));
        // The total appears only when the grouping has one and at least one row is listed.
        if (table.Total && !table.Rows.isEmpty()) {
            fPdf.AddLine(QString());
            line(cellsOf(*table.Total));
        }
    }

    void Tables() {
        Table("Je Monat", TStatisticsGrouping::Monat);
        Table("Je Wochentag", TStatisticsGrouping::Wochentag);
        Table("Je Stunde des Starts", TStatisticsGrouping::Stunde);
        Table("Je Pilot", TStatisticsGrouping::Pilot);
        Table("Je Modell", TStatisticsGrouping::Modell);
        Table("Je Modell und Pilot", TStatisticsGrouping::ModellPilot);
        Table("Je Modelltyp", TStatisticsGrouping::Modelltyp);
        if (AllSites())
            Table("Je Fluggelände", TStatisticsGrouping::Gelaende);
        // The year comparison, the flight days and the open entries follow the grouped tables in
        // every report.
        Table("Je Monat gegen das Vorjahr", TStatisticsGrouping::Vorjahr);
        Table("Flugtage und aktive Piloten", TStatisticsGrouping::Flugtage);
        Table("Offene Einträge", TStatisticsGrouping::Offen);
    }

    // Percentages of the width: the names wider than the figures (details:
    // the columns that name the row beside the first).
    static QList<int> ColumnWidths(qsizetype columns, qsizetype details) {
        // Each of these sets adds up to 100; for three and five columns, the choice depends on
        // whether two columns name the row.
        switch (columns) {
            case 3:
                return details == 2 ? QList<int>{40, 40, 20} : QList<int>{50, 20, 30};
            case 4:
                return QList<int>{40, 20, 20, 20};
            case 5:
                return details == 2 ? QList<int>{30, 30, 16, 10, 14} : QList<int>{34, 12, 16, 20, 18};
        }
        // Any other count gets equal whole shares: 6 columns get 16 each, and 0 columns get an
        // empty list.
        return QList<int>(columns, int(100 / std::max<qsizetype>(1, columns)));
    }

    TPDFHelper& fPdf;
    const TLogbookStatistics& fStatistics;
    QDateTime fMadeAt;
    int fPages;
};

// A site's name as part of a file name: its letters and digits, each run
// of anything else one "_" (no separator, blank or sign a folder or a
// mail program could stumble over), and not longer than a name needs.
QString FileNamePart(const QString& name) {
    // Example: "Flugplatz Nord-West" gives "Flugplatz_Nord_West", and " (Nord)" gives "Nord",
    // because leading and trailing non-letters add nothing.
    constexpr qsizetype kLongest = 40;
    QString part;
    for (const QChar c : name) {
        if (c.isLetterOrNumber())
            part += c;
        else if (!part.isEmpty() && !part.endsWith(u'_'))
            part += u'_';
        // The cap is checked after each addition, so a name ends at 40 characters, or at 39 when
        // the 40th was "_" and is then chopped.
        if (part.size() == kLongest)
            break;
    }
    while (part.endsWith(u'_')) part.chop(1);
    // A name without any letter or digit gives an empty part, which StatisticsFilePrefix then
    // leaves out.
    return part;
}

}  // namespace

QString StatisticsFilePrefix(const TStatisticsRequest& request, TStatisticsFile file) {
    const QString site = request.AllSites() ? QString() : FileNamePart(request.OrtName);
    // The report and the pilots' file get nothing beyond the common prefix.
    const char* part = file == TStatisticsFile::Monate     ? "Monate_"
                       : file == TStatisticsFile::Modelle  ? "Modelle_"
                       : file == TStatisticsFile::Gelaende ? "Fluggelaende_"
                                                           : "";
    // Example: the months file for site "Nord" gets the prefix followed by "Monate_Nord_"; over
    // all sites it gets the prefix and "Monate_".
    return QString::fromLatin1(kStatisticsFilePrefix) + QString::fromLatin1(part) +
           (site.isEmpty() ? QString() : site + u'_');
}

QString StatisticsCsvHeader(TStatisticsFile file) {
    // The four figure columns are shared by the pilots', months' and sites' files; the models'
    // file has only flights and minutes.
    const QString figures = QStringLiteral("Flüge;Minuten;Flugleiterdienste;Flugleiterminuten");
    switch (file) {
        case TStatisticsFile::Piloten:
            return QStringLiteral("Pilot;") + figures;
        case TStatisticsFile::Monate:
            return QStringLiteral("Monat;") + figures;
        case TStatisticsFile::Gelaende:
            return QStringLiteral("Fluggelände;") + figures;
        case TStatisticsFile::Modelle:
            return QStringLiteral("Modell;Pilot;Registriernummer;Flüge;Minuten");
        // The report has no CSV file, so it gets an empty header.
        case TStatisticsFile::Bericht:
            break;
    }
    return QString();
}

bool WriteStatisticsPdf(const TLogbookStatistics& statistics, const QString& aFileName, QString* error,
                        const QDateTime& madeAt) {
    // The pages are laid out once to be counted, which draws nothing.
    int pages = 0;
    {
        TPDFHelper counting;
        counting.SetCountPagesOnly(true);
        TStatisticsReportWriter report(counting, statistics, madeAt, 0);
        report.Setup(aFileName);
        report.Write();
        // Both runs use the same statistics and madeAt, so the second run breaks its pages where
        // this one counted them.
        pages = counting.PageCount();
    }
    TPDFHelper pdf;
    TStatisticsReportWriter report(pdf, statistics, madeAt, pages);
    report.Setup(aFileName);
    report.Write();
    QString reason;
    // The document is written to the absolute path; on failure, error gets the file name with
    // native separators and the helper's reason.
    if (pdf.FinishDokument(QFileInfo(aFileName).absoluteFilePath(), false, QString(), &reason))
        return true;
    if (error)
        *error = QDir::toNativeSeparators(aFileName) + QStringLiteral(": ") + reason;
    return false;
}

bool WriteStatisticsCsv(const TLogbookStatistics& statistics, TStatisticsFile file, const QString& aFileName,
                        QString* error) {
    // The pilots' file, and the report if it ever comes here, are grouped by pilot; models are
    // grouped by model and pilot.
    const TStatisticsGrouping grouping = file == TStatisticsFile::Monate     ? TStatisticsGrouping::Monat
                                         : file == TStatisticsFile::Modelle  ? TStatisticsGrouping::ModellPilot
                                         : file == TStatisticsFile::Gelaende ? TStatisticsGrouping::Gelaende
                                                                             : TStatisticsGrouping::Pilot;
    // The header is the file's, the same in every language.
    QString text = StatisticsCsvHeader(file) + CrLf;
    const TStatisticsTable table = StatisticsTable(statistics, grouping);
    for (const TStatisticsShownRow& row : table.Rows) {
        text += CsvTextCell(row.Name, true);
        // Each detail of the row follows the name as a text cell of its own, in the table's order.
        for (const QString& detail : row.Details) text += QLatin1Char(';') + CsvTextCell(detail, true);
        // Flights and minutes are written as plain numbers, so a spreadsheet can calculate with
        // them.
        text += QLatin1Char(';') + QString::number(row.Flights) + QLatin1Char(';') + QString::number(row.FlightMinutes);
        if (table.WithDuties)
            text +=
                QLatin1Char(';') + QString::number(row.Duties) + QLatin1Char(';') + QString::number(row.DutyMinutes);
        text += CrLf;
    }
    // One encoding whatever the names, so a spreadsheet's saved import
    // setting reads every year's file alike.
    if (QString reason; !SaveWholeFile(aFileName, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), &reason)) {
        // error may be null; when it is given, it gets the file name with native separators and
        // the reason.
        if (error)
            *error = QDir::toNativeSeparators(aFileName) + QStringLiteral(": ") + reason;
        return false;
    }
    return true;
}

TExportResultRec ExportStatistics(const TLogbookStatistics& statistics, const QString& aAppGuid,
                                  const QString& aPdfPath, const QString& aExportPath,
                                  std::optional<TStatisticsFile> only) {
    TExportResultRec result;
    QString failure;
    const auto failed = [&](const QString& format, const QString& reason) {
        // Every failure is kept as a notice, but only the first reason goes into resultStr.
        result.Notices << WriteErrorText(format, reason);
        if (failure.isEmpty())
            failure = reason;
    };
    // Nothing below is to throw; should it (no memory), the export ends with
    // a word here, at the edge of the exchange layer.
    try {
        const TDateTime von = EncodeDateTime(statistics.Request.Von);
        const TDateTime bis = EncodeDateTime(statistics.Request.Bis);
        // A one-day period adds nothing to the names; otherwise "_" and the end date in DDMMYY
        // form are appended.
        const QString suffix = von == bis ? QString() : QLatin1Char('_') + DateToDDMMYY(bis);
        const QString id = IdForFileNames(aAppGuid);
        // With no only given, every file is wanted; otherwise just that one.
        const auto wanted = [&only](TStatisticsFile file) { return !only || *only == file; };

        if (wanted(TStatisticsFile::Bericht)) {
            // The PDF goes to aPdfPath and the CSV files go to aExportPath; all of them are named
            // from the prefix, suffix, id and start date.
            const QString pdfName = ExportFileName(aPdfPath, StatisticsFilePrefix(statistics.Request), suffix,
                                                   QStringLiteral("PDF"), id, von);
            if (QString reason; WriteStatisticsPdf(statistics, pdfName, &reason, QDateTime::currentDateTime()))
                result.CreatedFiles << pdfName;
            else
                failed(QStringLiteral(" PDF: "), reason);
        }
        for (const TStatisticsFile file :
             {TStatisticsFile::Piloten, TStatisticsFile::Monate, TStatisticsFile::Modelle, TStatisticsFile::Gelaende}) {
            // The sites are told apart only when every site counts.
            if (!wanted(file) || (file == TStatisticsFile::Gelaende && !statistics.Request.AllSites()))
                continue;
            const QString csvName = ExportFileName(aExportPath, StatisticsFilePrefix(statistics.Request, file), suffix,
                                                   QStringLiteral("CSV"), id, von);
            if (QString reason; WriteStatisticsCsv(statistics, file, csvName, &reason))
                result.CreatedFiles << csvName;
            else
                failed(QStringLiteral(" CSV: "), reason);
        }
    } catch (const std::exception& e) {
        // An exception replaces any earlier reason, and files made before it stay in CreatedFiles.
        failure = QString::fromStdString(e.what());
        result.Notices << T("Fehler beim Export:") + QLatin1Char(' ') + failure;
    } catch (...) {
        failure = T("Unbekannter Fehler");
        result.Notices << T("Fehler beim Export:") + QLatin1Char(' ') + failure;
    }
    // Any created file makes the result a success, and failures of other files then show only in
    // Notices; when no file was made, the text carries the first reason.
    result.resultStr = result.CreatedFiles.isEmpty() ? T("Fehler beim Export:") + QLatin1Char(' ') + failure
                                                     : T("Daten wurden exportiert.");
    return result;
}
