#include "core/LogbookStatistics.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <vector>

#include "core/LogbookFilter.h"
#include "core/SqliteDb.h"

namespace {

constexpr qint64 kSecondsPerDay = 86400;

// The real seconds between two readings of the local wall clock. Stored
// times are what the clock showed, so across a daylight-saving switch the
// clock's difference is an hour off. A reading counts with the offset the
// clock had when it showed it: before the switch until the clock reaches
// the switch's moment, after it from then on. So a reading inside the
// spring gap lies before the switch, and one of the repeated autumn hour
// is its first pass.
class TLocalClock {
public:
    qint64 RealSeconds(qint64 wallFrom, qint64 wallTo) {
        return (wallTo - OffsetAt(wallTo)) - (wallFrom - OffsetAt(wallFrom));
    }

private:
    struct TSwitch {
        qint64 Wall;  // the switch's moment as the clock before it shows it
        int OffsetAfter;
    };

    int OffsetAt(qint64 wall) {
        if (!fZone.isValid())
            return 0;
        if (!fCovered || wall < fFrom || wall >= fTo)
            Cover(fCovered ? std::min(wall, fFrom) : wall, std::max(wall, fCovered ? fTo : wall) + kCoverAhead);
        const auto after = std::upper_bound(fSwitches.cbegin(), fSwitches.cend(), wall,
                                            [](qint64 w, const TSwitch& s) { return w < s.Wall; });
        return after == fSwitches.cbegin() ? fOffsetBefore : std::prev(after)->OffsetAfter;
    }

    // The switches of the wall-clock range [from, to), read from the zone
    // with a day to spare, as the clock stands up to a day off the instant.
    // Rows come in the order of their start, and the range grows by a year
    // ahead, so this is read once or twice.
    static constexpr qint64 kCoverAhead = 366 * kSecondsPerDay;
    void Cover(qint64 from, qint64 to) {
        const QDateTime first = QDateTime::fromSecsSinceEpoch(from - kSecondsPerDay, Qt::UTC);
        const QDateTime last = QDateTime::fromSecsSinceEpoch(to + kSecondsPerDay, Qt::UTC);
        fOffsetBefore = fZone.offsetFromUtc(first);
        fSwitches.clear();
        int before = fOffsetBefore;
        for (const QTimeZone::OffsetData& t : fZone.transitions(first, last)) {
            if (t.offsetFromUtc == before)
                continue;
            fSwitches.push_back({t.atUtc.toSecsSinceEpoch() + before, t.offsetFromUtc});
            before = t.offsetFromUtc;
        }
        fFrom = from;
        fTo = to;
        fCovered = true;
    }

    QTimeZone fZone = QTimeZone::systemTimeZone();
    bool fCovered = false;
    qint64 fFrom = 0;
    qint64 fTo = 0;
    int fOffsetBefore = 0;
    std::vector<TSwitch> fSwitches;
};

// Figures by a text of the logbook, found by its bytes as the row holds
// them: a year's lines cost no text of their own.
class TGroups {
public:
    TStatisticsFigures& operator[](QByteArrayView bytes) {
        const auto found = fFigures.find(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (found != fFigures.end())
            return *found;
        return fFigures[bytes.toByteArray()];
    }
    QList<TStatisticsRow> Sorted() const {
        QList<TStatisticsRow> rows;
        rows.reserve(fFigures.size());
        for (auto it = fFigures.cbegin(); it != fFigures.cend(); ++it)
            rows.append({QString::fromUtf8(it.key()), it.value()});
        std::sort(rows.begin(), rows.end(), [](const TStatisticsRow& a, const TStatisticsRow& b) {
            if (a.Figures.FlightSeconds != b.Figures.FlightSeconds)
                return a.Figures.FlightSeconds > b.Figures.FlightSeconds;
            if (a.Figures.DutySeconds != b.Figures.DutySeconds)
                return a.Figures.DutySeconds > b.Figures.DutySeconds;
            return a.Name < b.Name;
        });
        return rows;
    }
    const QHash<QByteArray, TStatisticsFigures>& Figures() const { return fFigures; }

private:
    QHash<QByteArray, TStatisticsFigures> fFigures;
};

void Add(TStatisticsFigures& figures, bool duty, qint64 seconds) {
    if (duty) {
        ++figures.Duties;
        figures.DutySeconds += seconds;
    } else {
        ++figures.Flights;
        figures.FlightSeconds += seconds;
    }
}

// The period's lines and those of the two years compared, read at once.
TLogbookFilter FilterOf(const TStatisticsRequest& request) {
    TLogbookFilter f;
    f.vonTag = std::min(request.Von, QDate(request.Bis.year() - 1, 1, 1));
    f.bisTag = std::max(request.Bis, QDate(request.Bis.year(), 12, 31));
    if (!request.OrtName.trimmed().isEmpty())
        f.ortsName = request.OrtName.trimmed();
    else if (request.OrtId != -1)
        f.ortId = request.OrtId;
    return f;
}

QDate FirstOfMonth(const QDate& day) {
    return QDate(day.year(), day.month(), 1);
}

qint64 FloorDiv(qint64 a, qint64 b) {
    return a / b - (a % b < 0 ? 1 : 0);
}

// The digits at [from, from + count) as a number; -1 when one is not a digit.
int Digits(QByteArrayView t, qsizetype from, qsizetype count) {
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return -1;
        n = n * 10 + (t[i] - '0');
    }
    return n;
}

// The wall clock's seconds since 1 January 1970 of a stored timestamp. The
// stored form ("yyyy-MM-dd HH:mm:ss.zzz") is read from its bytes, as every
// line of a year passes here; any other form the database layer reads as
// well. False for what is no timestamp.
bool WallSeconds(QByteArrayView t, qint64& seconds) {
    constexpr qint64 kJulianDay1970 = 2440588;
    if ((t.size() == 23 || t.size() == 19 || t.size() == 10) && t[4] == '-' && t[7] == '-') {
        const QDate day(Digits(t, 0, 4), Digits(t, 5, 2), Digits(t, 8, 2));
        int h = 0, m = 0, sec = 0;
        if (t.size() > 10) {
            h = Digits(t, 11, 2);
            m = Digits(t, 14, 2);
            sec = Digits(t, 17, 2);
        }
        const bool timeOk = t.size() == 10 || ((t[10] == ' ' || t[10] == 'T') && t[13] == ':' && t[16] == ':' &&
                                               h >= 0 && h < 24 && m >= 0 && m < 60 && sec >= 0 && sec < 60);
        if (day.isValid() && timeOk) {
            seconds = (day.toJulianDay() - kJulianDay1970) * kSecondsPerDay + h * 3600 + m * 60 + sec;
            return true;
        }
    }
    TDateTime value = 0;
    if (t.isEmpty() || !DbTextToDateTime(QString::fromUtf8(t), value))
        return false;
    seconds = QDate(1970, 1, 1).daysTo(DateOf(value)) * kSecondsPerDay + TimeOf(value).msecsSinceStartOfDay() / 1000;
    return true;
}

// The members' rows under their designations' order.
QList<TStatisticsRow> MemberRows(const TGroups& members, const QList<TStatisticsRow>& models) {
    QHash<QString, qsizetype> rank;
    for (qsizetype i = 0; i < models.size(); ++i) rank.insert(models.at(i).Name, i);
    QList<TStatisticsRow> rows;
    for (auto it = members.Figures().cbegin(); it != members.Figures().cend(); ++it) {
        const QList<QByteArray> parts = it.key().split('\0');
        TStatisticsRow row{QString::fromUtf8(parts.value(0)), it.value(), QString::fromUtf8(parts.value(1)),
                           QString::fromUtf8(parts.value(2))};
        rows.append(row);
    }
    std::sort(rows.begin(), rows.end(), [&rank](const TStatisticsRow& a, const TStatisticsRow& b) {
        const qsizetype ra = rank.value(a.Name), rb = rank.value(b.Name);
        if (ra != rb)
            return ra < rb;
        if (a.Figures.FlightSeconds != b.Figures.FlightSeconds)
            return a.Figures.FlightSeconds > b.Figures.FlightSeconds;
        if (a.Pilot != b.Pilot)
            return a.Pilot < b.Pilot;
        return a.Registriernummer < b.Registriernummer;
    });
    return rows;
}

}  // namespace

bool ComputeLogbookStatistics(TSqlDatabase& db, const TStatisticsRequest& request, TLogbookStatistics& statistics,
                              QString* error) {
    statistics = TLogbookStatistics();
    statistics.Request = request;
    for (QDate month = FirstOfMonth(request.Von); request.Von <= request.Bis && month <= request.Bis;
         month = month.addMonths(1))
        statistics.Months.append({month, {}});

    const TSqlCondition where = LogbookWhere(FilterOf(request));
    // The registration number from the master model the line names by id,
    // when that is this device's (not imported) and of the line's
    // designation: a model renamed or deleted since names none.
    TSqlQuery q(db, QStringLiteral("select Start, Ende, istFlugleiter, PilotenName, Modellbezeichnung, "
                                   "ModellTypCodes, Aufstiegsort, "
                                   "(select m.Registriernummer from tbFlugmodelle m where m.ID = tbVantrelo.ModellID "
                                   "and not coalesce(tbVantrelo.wurdeImportiert, 0) "
                                   "and m.Bezeichnung = tbVantrelo.Modellbezeichnung) from tbVantrelo ") +
                        where.text);
    for (int i = 0; i < where.values.size(); ++i) q.bind(i + 1, where.values.at(i));

    TLocalClock clock;
    TGroups pilots;
    TGroups models;
    // Designation, pilot and registration number, each ended by a zero byte.
    TGroups members;
    QByteArray member;
    TGroups sites;
    // Few distinct type texts: each is read once, at the end.
    TGroups typeTexts;
    const QDate epoch(1970, 1, 1);
    statistics.ComparedYear = request.Bis.year();
    // Per site text and month: the days flown and the pilots who flew.
    struct TSiteMonth {
        QSet<qint64> Days;
        QSet<QByteArray> Pilots;
    };
    QHash<QByteArray, QMap<int, TSiteMonth>> siteMonths;
    QSet<QByteArray> activePilots;
    while (q.next()) {
        qint64 start = 0;
        qint64 end = 0;
        const bool startOk = WallSeconds(q.textBytes(0), start);
        const QDate startDay = epoch.addDays(startOk ? FloorDiv(start, kSecondsPerDay) : 0);
        const bool inPeriod = startOk && startDay >= request.Von && startDay <= request.Bis;
        // No end (none but the midnight after the start's day, HatEnde),
        // or one not after the start.
        if (!startOk || !WallSeconds(q.textBytes(1), end) ||
            (end % kSecondsPerDay == 0 && FloorDiv(end, kSecondsPerDay) <= FloorDiv(start, kSecondsPerDay)) ||
            end <= start) {
            // A start that is no timestamp lies in no year compared.
            if (inPeriod || !startOk) {
                ++statistics.OpenLines;
                if (startOk)
                    statistics.OpenLineList.append(
                        {QString::fromUtf8(q.textBytes(3)), QString::fromUtf8(q.textBytes(4)),
                         QDateTime(startDay, QTime(0, 0).addSecs(
                                                 int(start - FloorDiv(start, kSecondsPerDay) * kSecondsPerDay)))});
            }
            continue;
        }
        const bool duty = VariantToBool(q.value(2));
        const qint64 seconds = clock.RealSeconds(start, end);
        const qint64 day = FloorDiv(start, kSecondsPerDay);
        if (!duty && startDay.year() == statistics.ComparedYear)
            Add(statistics.ThisYear[std::size_t(startDay.month() - 1)], duty, seconds);
        else if (!duty && startDay.year() == statistics.ComparedYear - 1)
            Add(statistics.LastYear[std::size_t(startDay.month() - 1)], duty, seconds);
        if (!inPeriod)
            continue;
        if (!duty) {
            // Looked up by the row's own bytes, copied only when new.
            const QByteArray site = QByteArray::fromRawData(q.textBytes(6).data(), q.textBytes(6).size());
            const QByteArray pilot = QByteArray::fromRawData(q.textBytes(3).data(), q.textBytes(3).size());
            auto months = siteMonths.find(site);
            if (months == siteMonths.end())
                months = siteMonths.insert(QByteArray(site.constData(), site.size()), {});
            TSiteMonth& siteMonth = (*months)[startDay.year() * 12 + startDay.month() - 1];
            siteMonth.Days.insert(day);
            if (!siteMonth.Pilots.contains(pilot))
                siteMonth.Pilots.insert(QByteArray(pilot.constData(), pilot.size()));
            if (!activePilots.contains(pilot))
                activePilots.insert(QByteArray(pilot.constData(), pilot.size()));
        }

        Add(statistics.Total, duty, seconds);
        const qsizetype month = (startDay.year() - request.Von.year()) * 12 + startDay.month() - request.Von.month();
        if (month >= 0 && month < statistics.Months.size())
            Add(statistics.Months[month].Figures, duty, seconds);
        Add(statistics.Weekdays[std::size_t(startDay.dayOfWeek() - 1)], duty, seconds);
        Add(statistics.Hours[std::size_t((start - day * kSecondsPerDay) / 3600)], duty, seconds);
        Add(pilots[q.textBytes(3)], duty, seconds);
        Add(sites[q.textBytes(6)], duty, seconds);
        if (!duty) {
            Add(models[q.textBytes(4)], duty, seconds);
            member.clear();
            for (const int column : {4, 3, 7}) member.append(q.textBytes(column)).append('\0');
            Add(members[member], duty, seconds);
            Add(typeTexts[q.textBytes(5)], duty, seconds);
        }
    }
    if (!q.ok()) {
        if (error)
            *error = q.errorText();
        return false;
    }

    statistics.Pilots = pilots.Sorted();
    statistics.Models = models.Sorted();
    statistics.ModelMembers = MemberRows(members, statistics.Models);
    statistics.Sites = sites.Sorted();
    for (const TStatisticsRow& site : std::as_const(statistics.Sites)) {
        const auto months = siteMonths.constFind(site.Name.toUtf8());
        if (months == siteMonths.cend())
            continue;
        for (auto m = months->cbegin(); m != months->cend(); ++m)
            statistics.SiteMonths.append(
                {site.Name, QDate(m.key() / 12, m.key() % 12 + 1, 1), int(m->Days.size()), int(m->Pilots.size())});
    }
    statistics.ActivePilots = int(activePilots.size());
    std::sort(statistics.OpenLineList.begin(), statistics.OpenLineList.end(),
              [](const TStatisticsOpenLine& a, const TStatisticsOpenLine& b) { return a.Since < b.Since; });
    std::array<TStatisticsFigures, MaxFlugModellTyp + 1> types{};
    for (auto it = typeTexts.Figures().cbegin(); it != typeTexts.Figures().cend(); ++it) {
        const TFlugModellTypes set = StrToModellTypes(QString::fromUtf8(it.key()));
        for (int t = 0; t <= MaxFlugModellTyp; ++t)
            if (set.contains(TFlugModellTyp(t))) {
                types[std::size_t(t)].Flights += it.value().Flights;
                types[std::size_t(t)].FlightSeconds += it.value().FlightSeconds;
            }
    }
    for (int t = 0; t <= MaxFlugModellTyp; ++t)
        if (types[std::size_t(t)].Flights > 0)
            statistics.ModelTypes.append({TFlugModellTyp(t), types[std::size_t(t)]});
    return true;
}
