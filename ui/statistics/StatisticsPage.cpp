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
#include <QSignalBlocker>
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
#include "ui/statistics/FiguresModel.h"
#include "ui/statistics/StatisticsCharts.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/TouchStyle.h"
#include "ui/widgets/TypedDateEdit.h"
#include "ui/window/JobControl.h"
#include "ui/window/Selection.h"

namespace {

QString T(const char* german) {
    return TranslateText(QString::fromUtf8(german));
}

// The link of the open lines' count.
constexpr const char* kOpenLinesLink = "offen";

QString DateText(const QDate& date) {
    return date.isValid() ? DateToDDMMYYYY(EncodeDateTime(date)) : QString();
}

}  // namespace

struct TStatisticsPage::TSection {
    TGrouping Grouping;
    const char* Title;
    // Null: a table only.
    const char* ChartTitle;
    // Null: no chart of the duties.
    const char* DutyChartTitle;
    QWidget* Tab = nullptr;
    QLabel* Label = nullptr;
    QChartView* Chart = nullptr;
    QChartView* DutyChart = nullptr;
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
    AddPeriodControls();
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
    // The open lines' count is a link to their list, by mouse or keys.
    fLbStatistikOffen->setTextFormat(Qt::RichText);
    fLbStatistikOffen->setTextInteractionFlags(fLbStatistikOffen->textInteractionFlags() | Qt::LinksAccessibleByMouse |
                                               Qt::LinksAccessibleByKeyboard);
    connect(fLbStatistikOffen, &QLabel::linkActivated, this, [this] { ShowOpenLines(); });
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

    AddSection(TGrouping::Monat, "Monat", "Je Monat", "Flugzeit je Monat (Stunden)", false,
               "Flugleiterzeit je Monat (Stunden)");
    AddSection(TGrouping::Wochentag, "Wochentag", "Je Wochentag", "Flüge je Wochentag", false);
    AddSection(TGrouping::Stunde, "Stunde", "Je Stunde des Starts", "Flüge je Stunde des Starts", false);
    AddSection(TGrouping::Pilot, "Pilot", "Je Pilot", "Piloten mit der längsten Flugzeit (Stunden)", true);
    AddSection(TGrouping::Modell, "Modell", "Je Modell", nullptr, true);
    AddSection(TGrouping::ModellPilot, "ModellPilot", "Je Modell und Pilot", nullptr, true);
    AddSection(TGrouping::Modelltyp, "Modelltyp", "Je Modelltyp", nullptr, false);
    AddSection(TGrouping::Gelaende, "Gelaende", "Je Fluggelände", "Fluggelände mit der längsten Flugzeit (Stunden)",
               true);
    AddSection(TGrouping::Vorjahr, "Vorjahr", "Je Monat gegen das Vorjahr",
               "Flugzeit je Monat gegen das Vorjahr (Stunden)", false);
    AddSection(TGrouping::Flugtage, "Flugtage", "Flugtage und aktive Piloten", nullptr, true);
    AddSection(TGrouping::Offen, "Offen", "Offene Einträge", nullptr, true);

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

void TStatisticsPage::ShowOpenLines() {
    fCbStatistikArt->setCurrentIndex(fStatistikSeiten->indexOf(SectionOf(TGrouping::Offen).Tab));
    Table(TGrouping::Offen)->setFocus(Qt::OtherFocusReason);
}

// A row of the choices of one tap, and beneath it the two days, which show
// the period chosen and take one typed.
void TStatisticsPage::AddPeriodControls() {
    auto* choices = new QHBoxLayout;
    // Not a group of radio buttons: each is reached by Tab, as every
    // other button of the window is.
    const struct {
        TStatisticsPeriod Period;
        const char* Name;
        const char* Text;
    } buttons[] = {
        {TStatisticsPeriod::DieserMonat, "btStatistikDieserMonat", "Dieser Monat"},
        {TStatisticsPeriod::LetzterMonat, "btStatistikLetzterMonat", "Letzter Monat"},
        {TStatisticsPeriod::DiesesJahr, "btStatistikDiesesJahr", "Dieses Jahr"},
        {TStatisticsPeriod::LetztesJahr, "btStatistikLetztesJahr", "Letztes Jahr"},
    };
    for (const auto& b : buttons) {
        QPushButton* button = NamedButton(QString::fromLatin1(b.Name), QString::fromUtf8(b.Text), this);
        button->setCheckable(true);
        choices->addWidget(button);
        fPeriodButtons[std::size_t(b.Period)] = button;
        connect(button, &QPushButton::clicked, this, [this, period = b.Period] { ChoosePeriod(period); });
    }
    PageLayout()->addLayout(choices);

    auto* days = new QHBoxLayout;
    const auto dateEdit = [this](const char* name) {
        auto* edit = new TTypedDateEdit(QDate::currentDate(), this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setCalendarPopup(true);
        connect(edit, &TTypedDateEdit::DateEntered, this, &TStatisticsPage::DaysEntered);
        return edit;
    };
    fDeStatistikVon = dateEdit("deStatistikVon");
    fDeStatistikBis = dateEdit("deStatistikBis");
    days->addWidget(FieldLabel(QStringLiteral("lbStatistikVon"), QStringLiteral("(von)"), fDeStatistikVon));
    days->addWidget(fDeStatistikVon, 1);
    days->addWidget(FieldLabel(QStringLiteral("lbStatistikBis"), QStringLiteral("(bis)"), fDeStatistikBis));
    days->addWidget(fDeStatistikBis, 1);
    PageLayout()->addLayout(days);
    // The treasurer's year until another period is chosen.
    ChoosePeriod(TStatisticsPeriod::DiesesJahr);
}

void TStatisticsPage::ChoosePeriod(TStatisticsPeriod period) {
    const TDayRange range = StatisticsPeriodRange(period, fToday.isValid() ? fToday : QDate::currentDate());
    {
        const QSignalBlocker von(fDeStatistikVon);
        const QSignalBlocker bis(fDeStatistikBis);
        fDeStatistikVon->setDate(range.Von);
        fDeStatistikBis->setDate(range.Bis);
    }
    for (std::size_t p = 0; p < fPeriodButtons.size(); ++p) fPeriodButtons[p]->setChecked(p == std::size_t(period));
    if (Host().ActivePage() == this)
        Recompute();
}

void TStatisticsPage::DaysEntered() {
    if (fDeStatistikBis->date() < fDeStatistikVon->date()) {
        const QSignalBlocker blocker(fDeStatistikBis);
        fDeStatistikBis->setDate(fDeStatistikVon->date());
    }
    // Typed days are a period of their own: no choice stays marked.
    for (QPushButton* button : fPeriodButtons) button->setChecked(false);
    if (Host().ActivePage() == this)
        Recompute();
}

// dataRows: the first column holds the logbook's own names, which no
// change of language touches.
void TStatisticsPage::AddSection(TGrouping grouping, const char* objectSuffix, const char* title,
                                 const char* chartTitle, bool dataRows, const char* dutyChartTitle) {
    auto section = std::make_unique<TSection>();
    section->Grouping = grouping;
    section->Title = title;
    section->ChartTitle = chartTitle;
    section->DutyChartTitle = dutyChartTitle;
    const QString suffix = QString::fromLatin1(objectSuffix);

    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabStatistik") + suffix);
    auto* layout = new QVBoxLayout(tab);
    // Made in the order of the screen, which is the order of Tab.
    section->Label = NamedLabel(QStringLiteral("lbStatistik") + suffix, QString::fromUtf8(title), tab);
    section->Label->setWordWrap(true);
    layout->addWidget(section->Label);

    // The charts of a grouping side by side, each six fingers high.
    auto* charts = new QHBoxLayout;
    layout->addLayout(charts);
    const auto chartView = [tab, charts](const QString& name, const char* caption) {
        auto* view = new QChartView(tab);
        view->setObjectName(name);
        view->setRenderHint(QPainter::Antialiasing);
        // Six fingers high, whatever the bars.
        view->setFixedHeight(6 * TTouchStyle::kMinTouchHeight);
        // Reached by Tab and read by its title.
        view->setFocusPolicy(Qt::StrongFocus);
        SetAccessibleCaption(view, QString::fromUtf8(caption));
        charts->addWidget(view);
        return view;
    };
    if (chartTitle)
        section->Chart = chartView(QStringLiteral("chStatistik") + suffix, chartTitle);
    if (dutyChartTitle)
        section->DutyChart = chartView(QStringLiteral("chStatistikDienste") + suffix, dutyChartTitle);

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

QChartView* TStatisticsPage::DutyChart() const {
    return SectionOf(TGrouping::Monat).DutyChart;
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
    request.Von = fDeStatistikVon->date();
    request.Bis = std::max(fDeStatistikBis->date(), request.Von);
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
    // The count leads to the list of the open lines.
    SetComposedText(
        fLbStatistikOffen,
        {TTextPart::Caption(QStringLiteral("Offene Einträge (nicht in den Zeiten)")),
         TTextPart::Data(s.OpenLines == 0
                             ? QStringLiteral(": 0")
                             : QStringLiteral(": <a href=\"%1\">%2</a>").arg(kOpenLinesLink).arg(s.OpenLines))});
}

void TStatisticsPage::FillTables() {
    const TLogbookStatistics& s = *fStatistics;
    for (const auto& section : fSections) {
        section->Model->SetTable(StatisticsTable(s, section->Grouping));
        QTableView* view = section->Table;
        // Each column as wide as its header and its widest cell, measured
        // once from the texts, not row by row by the view; in bold, as the
        // line of totals is.
        QFont boldFont = view->font();
        boldFont.setBold(true);
        const QFontMetrics cells(boldFont);
        const QFontMetrics heads = view->horizontalHeader()->fontMetrics();
        const int padding = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin) + 12;
        const QStringList& header = section->Model->Header();
        for (int c = 0; c < header.size(); ++c) {
            int width = heads.horizontalAdvance(header.at(c));
            for (const QStringList& row : section->Model->Cells())
                width = std::max(width, cells.horizontalAdvance(row.value(c)));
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
    const auto show = [this, generation](TGrouping grouping, const TChartData& data, bool duties = false) {
        QTimer::singleShot(0, this, [this, generation, grouping, data, duties] {
            if (generation != fChartGeneration)
                return;
            TSection& section = SectionOf(grouping);
            QChartView* view = duties ? section.DutyChart : section.Chart;
            QChart* old = view->chart();
            view->setChart(MakeChart(T(duties ? section.DutyChartTitle : section.ChartTitle), data, font()));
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

    TChartData duties;
    for (const TStatisticsMonth& m : s.Months) {
        duties.Labels << m.First.toString(QStringLiteral("MM.yy"));
        duties.Values << StatisticsHours(m.Figures.DutySeconds);
    }
    show(TGrouping::Monat, duties, true);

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

    TChartData years;
    years.SetNames = {QString::number(s.ComparedYear), QString::number(s.ComparedYear - 1)};
    for (std::size_t m = 0; m < s.ThisYear.size(); ++m) {
        years.Labels << QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0'));
        years.Values << StatisticsHours(s.ThisYear[m].FlightSeconds);
        years.Beside << StatisticsHours(s.LastYear[m].FlightSeconds);
    }
    show(TGrouping::Vorjahr, years);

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
