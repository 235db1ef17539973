#include "ui/statistics/StatisticsPage.h"

#include <QAbstractTableModel>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "core/Prompter.h"
#include "core/StatisticsServices.h"
#include "core/StatisticsWording.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "exchange/ShowFileLib.h"
#include "exchange/VantreloExporter.h"
#include "lang/ComposedText.h"
#include "lang/Translate.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/TouchStyle.h"
#include "ui/window/JobControl.h"
#include "ui/window/Selection.h"

namespace {

QString T(const char* german) {
    return TranslateText(QString::fromUtf8(german));
}

QString DateText(const QDate& date) {
    return date.isValid() ? DateToDDMMYYYY(EncodeDateTime(date)) : QString();
}

// What a chart shows: a bar per label.
struct TChartData {
    QStringList Labels;
    QList<double> Values;
    bool Horizontal = false;
};

// Flights and hours are read in whole numbers: the scale runs from 0 in
// whole steps of 1, 2 or 5 times a power of ten, at most five of them, to
// the first tick at or above the largest value (1 for an empty chart), so
// every tick is a whole number and no two ticks read alike.
void SetWholeNumberScale(QValueAxis& scale, double most) {
    constexpr int kMostSteps = 5;
    const double top = std::max(1.0, std::ceil(most));
    double step = 1;
    for (double power = 1; std::ceil(top / step) > kMostSteps; power *= 10)
        for (const double factor : {1.0, 2.0, 5.0}) {
            step = factor * power;
            if (std::ceil(top / step) <= kMostSteps)
                break;
        }
    const double steps = std::ceil(top / step);
    scale.setTickType(QValueAxis::TicksFixed);
    scale.setRange(0, steps * step);
    scale.setTickCount(int(steps) + 1);
    scale.setMinorTickCount(0);
}

QChart* MakeChart(const QString& title, const TChartData& data, const QFont& font) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    QFont titleFont = font;
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setTitle(title);

    auto* set = new QBarSet(title);
    QStringList labels = data.Labels;
    QList<double> values = data.Values;
    // Horizontal bars are drawn from the bottom up: the leading one on top.
    // A long name (a site's address) leaves the bars a third of the width
    // at least; the table beside has it whole.
    if (data.Horizontal) {
        const QFontMetrics metrics(font);
        for (QString& label : labels) label = metrics.elidedText(label, Qt::ElideRight, 150);
        std::reverse(labels.begin(), labels.end());
        std::reverse(values.begin(), values.end());
    }
    for (double value : std::as_const(values)) set->append(value);
    QAbstractBarSeries* series = data.Horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                                 : static_cast<QAbstractBarSeries*>(new QBarSeries);
    series->append(set);
    series->setBarWidth(0.7);
    chart->addSeries(series);

    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setLabelsFont(font);
    // Names are read whole; the bars take the room left.
    categories->setTruncateLabels(false);
    // Twelve months side by side leave no room for their names lying down.
    if (!data.Horizontal && labels.size() > 8 && labels.size() < 20)
        categories->setLabelsAngle(-90);
    auto* scale = new QValueAxis;
    scale->setLabelsFont(font);
    scale->setLabelFormat(QStringLiteral("%.0f"));
    SetWholeNumberScale(*scale, values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend()));
    chart->addAxis(categories, data.Horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(scale, data.Horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(scale);
    return chart;
}

// The figures of a grouping as a table: a row per group, its name first,
// and the line of what they add up to last, in bold. Made for hundreds of
// models and pilots: no item objects, and every row as high as the next, so
// nothing is measured row by row.
class TFiguresModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetTable(const QStringList& header, const TStatisticsTable& table) {
        beginResetModel();
        fHeader = header;
        fRows = table.Rows;
        fHasTotal = table.Total.has_value();
        if (fHasTotal)
            fRows.append(*table.Total);
        endResetModel();
    }
    const QList<TStatisticsShownRow>& Rows() const { return fRows; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(fRows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(fHeader.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        if (role == Qt::TextAlignmentRole)
            return index.column() == 0 ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::FontRole && fHasTotal && index.row() == fRows.size() - 1) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        const TStatisticsShownRow& row = fRows.at(index.row());
        switch (index.column()) {
            case 0:
                return row.Name;
            case 1:
                return QString::number(row.Flights);
            case 2:
                return StatisticsMinutesText(row.FlightMinutes);
            case 3:
                return QString::number(row.Duties);
            case 4:
                return StatisticsMinutesText(row.DutyMinutes);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return fHeader.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QStringList fHeader;
    QList<TStatisticsShownRow> fRows;
    bool fHasTotal = false;
};

// The leading rows by flight time.
TChartData NamesChart(const QList<TStatisticsRow>& rows) {
    TChartData data;
    data.Horizontal = true;
    for (const TStatisticsRow& row : rows) {
        if (data.Values.size() == kStatisticsChartNames || row.Figures.FlightSeconds == 0)
            break;
        data.Labels << row.Name;
        data.Values << StatisticsHours(row.Figures.FlightSeconds);
    }
    return data;
}

}  // namespace

struct TStatisticsPage::TSection {
    TGrouping Grouping;
    const char* Title;
    // Null: a table only.
    const char* ChartTitle;
    QWidget* Tab = nullptr;
    QLabel* Label = nullptr;
    QChartView* Chart = nullptr;
    QTableView* Table = nullptr;
    TFiguresModel* Model = nullptr;
};

TStatisticsPage::TStatisticsPage(IPageHost& host)
    : TPage(QStringLiteral("tabStatistik"), host), fStatistics(std::make_unique<TLogbookStatistics>()) {
    fLbStatistikTitel = NamedLabel(QStringLiteral("lbStatistikTitel"), QStringLiteral("Statistik"), this);
    QFont titleFont = fLbStatistikTitel->font();
    titleFont.setBold(true);
    fLbStatistikTitel->setFont(titleFont);
    PageLayout()->addWidget(fLbStatistikTitel);
    for (QLabel** label :
         {&fLbStatistikZeitraum, &fLbStatistikOrt, &fLbStatistikSumme, &fLbStatistikDienste, &fLbStatistikOffen}) {
        *label = new QLabel(this);
        (*label)->setWordWrap(true);
        PageLayout()->addWidget(*label);
    }
    fLbStatistikZeitraum->setObjectName(QStringLiteral("lbStatistikZeitraum"));
    fLbStatistikOrt->setObjectName(QStringLiteral("lbStatistikOrt"));
    fLbStatistikSumme->setObjectName(QStringLiteral("lbStatistikSumme"));
    fLbStatistikDienste->setObjectName(QStringLiteral("lbStatistikDienste"));
    fLbStatistikOffen->setObjectName(QStringLiteral("lbStatistikOffen"));
    // The totals are read by Tab as well as seen.
    for (QLabel* total : {fLbStatistikSumme, fLbStatistikDienste, fLbStatistikOffen}) ReadOnlyTabStop(total);
    fBtStatistikExport = NamedButton(QStringLiteral("btStatistikExport"), QStringLiteral("Exportieren"), this);
    PageLayout()->addWidget(fBtStatistikExport);
    // A grouping at a time, its chart above its table, chosen in a picker
    // (seven tabs would not fit a phone's width): the page stays as high as
    // the window, and a long table scrolls in itself.
    auto* art = new QHBoxLayout;
    fCbStatistikArt = new QComboBox(this);
    fCbStatistikArt->setObjectName(QStringLiteral("cbStatistikArt"));
    art->addWidget(FieldLabel(QStringLiteral("lbStatistikArt"), QStringLiteral("Auswertung:"), fCbStatistikArt));
    art->addWidget(fCbStatistikArt, 1);
    PageLayout()->addLayout(art);
    fStatistikSeiten = new QStackedWidget(this);
    fStatistikSeiten->setObjectName(QStringLiteral("StatistikSeiten"));
    PageLayout()->addWidget(fStatistikSeiten, 1);

    AddSection(TGrouping::Monat, "Monat", "Je Monat", "Flugzeit je Monat (Stunden)", false);
    AddSection(TGrouping::Wochentag, "Wochentag", "Je Wochentag", "Flüge je Wochentag", false);
    AddSection(TGrouping::Stunde, "Stunde", "Je Stunde des Starts", "Flüge je Stunde des Starts", false);
    AddSection(TGrouping::Pilot, "Pilot", "Je Pilot", "Piloten mit der längsten Flugzeit (Stunden)", true);
    AddSection(TGrouping::Modell, "Modell", "Je Modell", nullptr, true);
    AddSection(TGrouping::Modelltyp, "Modelltyp", "Je Modelltyp", nullptr, false);
    AddSection(TGrouping::Gelaende, "Gelaende", "Je Fluggelände", "Fluggelände mit der längsten Flugzeit (Stunden)",
               true);

    ShowTexts();
    FillTables();
    FillCharts();

    connect(fBtStatistikExport, &QPushButton::clicked, this, &TStatisticsPage::btStatistikExportClick);
    connect(fCbStatistikArt, &QComboBox::currentIndexChanged, fStatistikSeiten, &QStackedWidget::setCurrentIndex);
    const auto selectionChanged = [this] {
        if (Host().ActivePage() == this)
            Recompute();
    };
    TSelection& selection = Host().Selection();
    connect(&selection, &TSelection::ZeitraumChanged, this, selectionChanged);
    connect(&selection, &TSelection::OrtChanged, this, selectionChanged);
    connect(&selection, &TSelection::FilterChanged, this, selectionChanged);
    // A reading asked for during another job follows it, after its end
    // handler has run.
    connect(&Host().Jobs(), &TJobControl::Ended, this, [this] {
        if (fRecomputeWaiting && Host().ActivePage() == this)
            QTimer::singleShot(0, this, &TStatisticsPage::Recompute);
    });
}

TStatisticsPage::~TStatisticsPage() = default;

// dataRows: the first column holds the logbook's own names, which no
// change of language touches.
void TStatisticsPage::AddSection(TGrouping grouping, const char* objectSuffix, const char* title,
                                 const char* chartTitle, bool dataRows) {
    auto section = std::make_unique<TSection>();
    section->Grouping = grouping;
    section->Title = title;
    section->ChartTitle = chartTitle;
    const QString suffix = QString::fromLatin1(objectSuffix);

    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabStatistik") + suffix);
    auto* layout = new QVBoxLayout(tab);
    // Made in the order of the screen, which is the order of Tab.
    section->Label = NamedLabel(QStringLiteral("lbStatistik") + suffix, QString::fromUtf8(title), tab);
    section->Label->setWordWrap(true);
    layout->addWidget(section->Label);

    if (chartTitle) {
        section->Chart = new QChartView(tab);
        section->Chart->setObjectName(QStringLiteral("chStatistik") + suffix);
        section->Chart->setRenderHint(QPainter::Antialiasing);
        // Six fingers high, whatever the bars.
        section->Chart->setFixedHeight(6 * TTouchStyle::kMinTouchHeight);
        // Reached by Tab and read by its title.
        section->Chart->setFocusPolicy(Qt::StrongFocus);
        SetAccessibleCaption(section->Chart, QString::fromUtf8(chartTitle));
        layout->addWidget(section->Chart);
    }

    section->Table = new QTableView(tab);
    section->Table->setObjectName(QStringLiteral("tvStatistik") + suffix);
    section->Model = new TFiguresModel(section->Table);
    section->Table->setModel(section->Model);
    section->Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    section->Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    section->Table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control; the arrows move in it.
    section->Table->setTabKeyNavigation(false);
    section->Table->verticalHeader()->hide();
    section->Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    section->Table->horizontalHeader()->setMinimumSectionSize(1);
    section->Table->horizontalHeader()->setStretchLastSection(true);
    if (dataRows)
        section->Table->setProperty(kKeepTextsProperty, true);
    TieLabel(section->Label, section->Table);
    // An item view is read by its own name, not its label's.
    SetAccessibleCaption(section->Table, QString::fromUtf8(title));
    layout->addWidget(section->Table, 1);
    section->Tab = tab;
    fStatistikSeiten->addWidget(tab);
    fCbStatistikArt->addItem(QString::fromUtf8(title));
    fSections.push_back(std::move(section));
}

TStatisticsPage::TSection& TStatisticsPage::SectionOf(TGrouping grouping) const {
    for (const auto& section : fSections)
        if (section->Grouping == grouping)
            return *section;
    Q_UNREACHABLE();
}

QLabel* TStatisticsPage::Title(TGrouping grouping) const {
    return SectionOf(grouping).Label;
}

QChartView* TStatisticsPage::Chart(TGrouping grouping) const {
    return SectionOf(grouping).Chart;
}

QTableView* TStatisticsPage::Table(TGrouping grouping) const {
    return SectionOf(grouping).Table;
}

void TStatisticsPage::PageEntered() {
    Recompute();
}

void TStatisticsPage::RefreshLanguageDependentTexts() {
    // The composed labels follow by themselves; headers, weekday names and
    // charts are made here.
    FillTables();
    FillCharts();
}

// As the export counts: the list's site filter chooses one site, otherwise
// every site counts.
TStatisticsRequest TStatisticsPage::SelectedRequest() const {
    const TSelection& selection = Host().Selection();
    TStatisticsRequest request;
    request.Von = DateOf(selection.VonDatum());
    request.Bis = DateOf(std::max(selection.BisDatum(), selection.VonDatum()));
    if (selection.Filter().Ort)
        if (const TOrt* ort = selection.Ort()) {
            request.OrtName = ort->OrtsName().trimmed();
            request.OrtId = ort->ID();
        }
    return request;
}

void TStatisticsPage::Recompute() {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo || !vantrelo->HasDBConnection())
        return;
    const TJobRef job = Host().Jobs().NewJob();
    if (!job) {
        fRecomputeWaiting = true;
        return;
    }
    fRecomputeWaiting = false;
    struct TReading {
        TLogbookStatistics Statistics;
        QString Reason;
        bool Ok = false;
    };
    auto reading = std::make_shared<TReading>();
    const TStatisticsRequest request = SelectedRequest();
    job->RunWorker(
        [vantrelo, request, reading] {
            reading->Ok = ComputeLogbookStatistics(vantrelo->DatabaseManager().Connection(), request,
                                                   reading->Statistics, &reading->Reason);
        },
        [this, reading](const QString& error) {
            if (!error.isEmpty() || !reading->Ok) {
                ShowMessageToast(T("Die Statistik konnte nicht gelesen werden:") + QLatin1Char(' ') +
                                 (error.isEmpty() ? reading->Reason : error));
                return;
            }
            ShowStatistics(reading->Statistics);
        });
}

void TStatisticsPage::ShowStatistics(const TLogbookStatistics& statistics) {
    *fStatistics = statistics;
    ShowTexts();
    FillTables();
    FillCharts();
}

void TStatisticsPage::ShowTexts() {
    const TLogbookStatistics& s = *fStatistics;
    SetComposedText(fLbStatistikZeitraum,
                    {TTextPart::Caption(QStringLiteral("Flugstatistik vom")),
                     TTextPart::Data(u' ' + DateText(s.Request.Von) + u' '), TTextPart::Caption(QStringLiteral("bis")),
                     TTextPart::Data(u' ' + DateText(s.Request.Bis))});
    SetComposedText(fLbStatistikOrt,
                    {TTextPart::Caption(QStringLiteral("Aufstiegs-Ort:")), TTextPart::Data(QStringLiteral(" ")),
                     s.Request.AllSites() ? TTextPart::Caption(QStringLiteral("alle Fluggelände"))
                                          : TTextPart::Data(s.Request.OrtName)});
    SetComposedText(
        fLbStatistikSumme,
        {TTextPart::Caption(QStringLiteral("Flüge")), TTextPart::Data(QStringLiteral(": %1, ").arg(s.Total.Flights)),
         TTextPart::Caption(QStringLiteral("Flugzeit")),
         TTextPart::Data(QStringLiteral(": ") + StatisticsHoursMinutes(s.Total.FlightSeconds))});
    SetComposedText(fLbStatistikDienste,
                    {TTextPart::Caption(QStringLiteral("Flugleiterdienste")),
                     TTextPart::Data(QStringLiteral(": %1, ").arg(s.Total.Duties)),
                     TTextPart::Caption(QStringLiteral("Flugleiterzeit")),
                     TTextPart::Data(QStringLiteral(": ") + StatisticsHoursMinutes(s.Total.DutySeconds))});
    SetComposedText(fLbStatistikOffen, {TTextPart::Caption(QStringLiteral("Offene Einträge (nicht in den Zeiten)")),
                                        TTextPart::Data(QStringLiteral(": %1").arg(s.OpenLines))});
}

void TStatisticsPage::FillTables() {
    const TLogbookStatistics& s = *fStatistics;
    for (const auto& section : fSections) {
        const TStatisticsTable table = StatisticsTable(s, section->Grouping);
        QStringList header{T(table.FirstColumn), T("Flüge"), T("Flugzeit")};
        if (table.WithDuties)
            header << T("Flugleiterdienste") << T("Flugleiterzeit");
        section->Model->SetTable(header, table);
        QTableView* view = section->Table;
        // Each column as wide as its header and its widest cell, measured
        // once per column from the texts, not row by row by the view; in
        // bold, as the line of totals is.
        QFont boldFont = view->font();
        boldFont.setBold(true);
        const QFontMetrics cells(boldFont);
        const QFontMetrics heads = view->horizontalHeader()->fontMetrics();
        const int padding = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin) + 12;
        const QList<TStatisticsShownRow>& rows = section->Model->Rows();
        for (int c = 0; c < header.size(); ++c) {
            int width = heads.horizontalAdvance(header.at(c));
            if (c == 0)
                for (const TStatisticsShownRow& row : rows) width = std::max(width, cells.horizontalAdvance(row.Name));
            else {
                qint64 most = 0;
                for (const TStatisticsShownRow& row : rows)
                    most = std::max(most, c == 1   ? row.Flights
                                          : c == 2 ? row.FlightMinutes
                                          : c == 3 ? row.Duties
                                                   : row.DutyMinutes);
                const bool isTime = c == 2 || c == 4;
                width = std::max(width,
                                 cells.horizontalAdvance(isTime ? StatisticsMinutesText(most) : QString::number(most)));
            }
            view->setColumnWidth(c, width + padding);
        }
    }
    // The sites are told apart only when every site counts.
    const bool allSites = s.Request.AllSites();
    TSection& sites = SectionOf(TGrouping::Gelaende);
    // Hidden in the picker's list and skipped by its keys.
    const int row = fStatistikSeiten->indexOf(sites.Tab);
    if (auto* items = qobject_cast<QStandardItemModel*>(fCbStatistikArt->model()))
        items->item(row)->setEnabled(allSites);
    if (auto* list = qobject_cast<QListView*>(fCbStatistikArt->view()))
        list->setRowHidden(row, !allSites);
    if (!allSites && fCbStatistikArt->currentIndex() == row)
        fCbStatistikArt->setCurrentIndex(0);
}

void TStatisticsPage::FillCharts() {
    const TLogbookStatistics& s = *fStatistics;
    // Each chart is made in a turn of the event loop of its own, after the
    // tables are shown: together they would hold the window's thread longer
    // than a tap may wait. Only the charts of the latest figures are made.
    const int generation = ++fChartGeneration;
    const auto show = [this, generation](TGrouping grouping, const TChartData& data) {
        QTimer::singleShot(0, this, [this, generation, grouping, data] {
            if (generation != fChartGeneration)
                return;
            TSection& section = SectionOf(grouping);
            QChart* old = section.Chart->chart();
            section.Chart->setChart(MakeChart(T(section.ChartTitle), data, font()));
            // The view gives up the chart it showed; it is ours to free.
            delete old;
        });
    };

    TChartData months;
    for (const TStatisticsMonth& m : s.Months) {
        months.Labels << m.First.toString(QStringLiteral("MM.yy"));
        months.Values << StatisticsHours(m.Figures.FlightSeconds);
    }
    show(TGrouping::Monat, months);

    TChartData weekdays;
    for (std::size_t d = 0; d < s.Weekdays.size(); ++d) {
        weekdays.Labels << StatisticsWeekdayName(int(d), true);
        weekdays.Values << s.Weekdays[d].Flights;
    }
    show(TGrouping::Wochentag, weekdays);

    TChartData hours;
    for (std::size_t h = 0; h < s.Hours.size(); ++h) {
        hours.Labels << QString::number(h);
        hours.Values << s.Hours[h].Flights;
    }
    show(TGrouping::Stunde, hours);

    show(TGrouping::Pilot, NamesChart(s.Pilots));
    show(TGrouping::Gelaende, NamesChart(s.Sites));
}

void TStatisticsPage::btStatistikExportClick() {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo || !vantrelo->HasDBConnection())
        return;
    const TJobRef job = Host().Jobs().NewJob();
    if (!job)
        return;
    const TStatisticsRequest request = SelectedRequest();
    auto result = std::make_shared<TExportResultRec>();
    job->RunWorker([vantrelo, request, result] { DoStatisticsExport(*vantrelo, request, *result); },
                   [result](const QString& error) {
                       if (!error.isEmpty()) {
                           ShowMessageToast(T("Fehler beim Export:") + QLatin1Char(' ') + error);
                           return;
                       }
                       TellExported(*result);
                   });
}

// What went wrong on the way first, then the answer with the files. The
// report lies in a folder of the program's own, which a file manager hides:
// the notice offers to open it and to show its folder.
void TStatisticsPage::TellExported(const TExportResultRec& result) {
    for (const QString& notice : result.Notices) ShowMessageToast(notice);
    QString answer = result.resultStr;
    QString pdf;
    for (const QString& file : result.CreatedFiles) {
        answer += QLatin1Char('\n') + QDir::toNativeSeparators(file);
        if (pdf.isEmpty() && file.endsWith(QStringLiteral(".PDF"), Qt::CaseInsensitive))
            pdf = file;
    }
    if (pdf.isEmpty()) {
        ShowMessageToast(answer, false);
        return;
    }
    switch (::Prompter()->choice(answer, {T("PDF anzeigen"), T("Ordner öffnen")})) {
        case 0:
            OpenExternal(pdf, true);
            break;
        case 1:
            OpenExternal(QFileInfo(pdf).absolutePath(), true);
            break;
        default:
            break;
    }
}
