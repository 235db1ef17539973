#include "tests/common/StatisticsLogbook.h"

#include <QTimeZone>

#include "tests/common/ClubBuilder.h"

namespace {

QDateTime at(int month, int day, int hour, int minute, int second = 0, int year = 2026) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

const QString kNordText = kNord + QStringLiteral(", Musterstadt");
const QString kSuedText = kSued + QStringLiteral(", Musterstadt");
const QString kAnna = QStringLiteral("Berg, Anna");
const QString kBernd = QStringLiteral("Ott, Bernd");
const QString kCarl = QStringLiteral("Dorn, \"Charly\"; Carl");

const TFlugModellTypes kSegler{fmt_Segler};
const TFlugModellTypes kMotor{fmt_Motorflugzeug};
const TFlugModellTypes kMotorsegler{fmt_Motorflugzeug, fmt_Segler};

// The wall clock's reading in the zone, as an instant.
QDateTime instant(const QDateTime& wall) {
    return QDateTime(wall.date(), wall.time(), QTimeZone(kStatisticsZone));
}

}  // namespace

const QList<TStatisticsLine>& StatisticsLines() {
    static const QList<TStatisticsLine> lines{
        // Saturday 2 May: two flights of Anna's, the second of 90 seconds.
        // The first names the Falke's id: a model renamed since, or a
        // mistake; it has no registration number of its own.
        {kAnna, kNord, kNordText, at(5, 2, 10, 0), at(5, 2, 10, 45), false, "Ka 8", kSegler, "D-4004"},
        {kAnna, kNord, kNordText, at(5, 2, 11, 0, 30), at(5, 2, 11, 2), false, "Ka 8", kSegler},
        {kBernd, kSued, kSuedText, at(5, 2, 9, 15), at(5, 2, 10, 15), false, "Piper Cub", kMotor, "D-1001"},
        {kCarl, kNord, kNordText, at(5, 2, 8, 0), at(5, 2, 18, 0), true, "Flugleiter"},
        // Sunday 3 May: 90 seconds of a two-type model, and two lines never ended.
        {kAnna, kNord, kNordText, at(5, 3, 14, 0), at(5, 3, 14, 1, 30), false, "Falke", kMotorsegler},
        {kAnna, kNord, kNordText, at(5, 3, 15, 0), {}, false, "Ka 8", kSegler},
        {kCarl, kSued, kSuedText, at(5, 3, 8, 0), {}, true, "Flugleiter"},
        // Monday 4 May, late: ends on Tuesday and counts on Monday at 23.
        {kBernd, kNord, kNordText, at(5, 4, 23, 30), at(5, 5, 0, 40), false, "Piper Cub", kMotor, "D-1001"},
        // Saturday 4 July: ended at midnight, 00:00 of the next day, as a
        // device that ends a line then writes it: two hours, not open.
        {kCarl, kNord, kNordText, at(7, 4, 22, 0), at(7, 5, 0, 0), false, "Piper Cub", kMotor, "D-2002"},
        // Ended at its start: still open.
        {kBernd, kNord, kNordText, at(6, 10, 10, 0), at(6, 10, 10, 0), false, "Piper Cub", kMotor},
        // Over the spring switch: 2 hours on the clock, 1 in real time;
        // imported, so its model id is another device's, here Bernd's.
        {kCarl, kSued, kSuedText, at(3, 29, 1, 30), at(3, 29, 3, 30), false, "Piper Cub", kMotor, "D-1001", true},
        // Over the autumn switch: 2 hours on the clock, 3 in real time; the
        // duty 3 on the clock, 4 in real time.
        {kAnna, kSued, kSuedText, at(10, 25, 1, 30), at(10, 25, 3, 30), false, "Falke", kMotorsegler},
        {kBernd, kNord, kNordText, at(10, 25, 1, 0), at(10, 25, 4, 0), true, "Flugleiter"},
        // Just outside the year.
        {kAnna, kNord, kNordText, at(12, 31, 23, 0, 0, 2025), at(12, 31, 23, 50, 0, 2025), false, "Ka 8", kSegler},
        {kBernd, kSued, kSuedText, at(1, 1, 0, 10, 0, 2027), at(1, 1, 1, 0, 0, 2027), false, "Piper Cub", kMotor},
    };
    return lines;
}

const QList<TStatisticsModel>& StatisticsModels() {
    static const QList<TStatisticsModel> models{
        {QStringLiteral("Piper Cub"), QStringLiteral("D-1001")},
        {QStringLiteral("Piper Cub"), QStringLiteral("D-2002")},
        {QStringLiteral("Falke"), QStringLiteral("D-4004")},
    };
    return models;
}

QString ShownRegistration(const TStatisticsLine& line) {
    if (line.imported || line.modelId.isEmpty())
        return QString();
    for (const TStatisticsModel& m : StatisticsModels())
        if (m.registration == line.modelId && m.designation == line.model)
            return m.registration;
    return QString();
}

void StoreStatisticsLines(const QString& folder) {
    TClubBuilder club(folder);
    club.Site({.name = kNord, .town = QStringLiteral("Musterstadt")});
    club.Site({.name = kSued, .town = QStringLiteral("Musterstadt")});
    QMap<QString, int> models;
    for (const TStatisticsModel& m : StatisticsModels())
        models.insert(m.registration, club.Model({.designation = m.designation, .registration = m.registration}));
    for (const TStatisticsLine& line : StatisticsLines())
        club.Line({.pilot = line.pilot,
                   .site = line.site,
                   .start = DateTimeFromQt(line.start),
                   .end = line.end.isNull() ? 0 : DateTimeFromQt(line.end),
                   .flightDirector = line.director,
                   .model = line.model,
                   .types = line.types,
                   .modelId = line.modelId.isEmpty() ? -1 : models.value(line.modelId),
                   .imported = line.imported});
}

TStatisticsReference Reference(const TStatisticsRequest& request, TGroupingKeys keys) {
    TStatisticsReference reference;
    for (const TStatisticsLine& line : StatisticsLines()) {
        if (line.start.date() < request.Von || line.start.date() > request.Bis)
            continue;
        if (!request.AllSites() && line.siteName != request.OrtName.trimmed())
            continue;
        if (line.end.isNull() || line.end <= line.start) {
            ++reference.openLines;
            continue;
        }
        const qint64 seconds = instant(line.start).secsTo(instant(line.end));
        for (const QString& key : keys(line)) {
            TStatisticsFigures& f = reference.byKey[key];
            if (line.director) {
                ++f.Duties;
                f.DutySeconds += seconds;
            } else {
                ++f.Flights;
                f.FlightSeconds += seconds;
            }
        }
    }
    return reference;
}
