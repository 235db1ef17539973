/*
 * Implements the shared benchmark fixtures: a temporary working folder, synthetic logbook rows,
 * and a bulk insert of those rows in one transaction. It also counts and trims rows, and reads
 * peak memory, processor time and load from /proc. MakeRows builds each row in the column order of
 * kInsert, which BulkInsert binds by position, so the two must change together. Every fixture
 * failure ends the program through BenchFail with exit status 2.
 */
#include "bench/BenchSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/DateTimeLib.h"
#include "core/SqliteDb.h"
#include "core/VantreloConst.h"

namespace {

// Nineteen columns, matching the nineteen values MakeRows pushes per row.
const char* const kInsert =
    "insert into tbVantrelo (SteuererID, ModellID, OrtID, PilotenName, Start, Ende, Modellbezeichnung, "
    "ModellTypCodes, MotorTypCodes, Gewichtsklassen, Aufstiegsort, FrequenzCodes, Kanal, Notizen, "
    "istFlugleiter, hatSchulungsnachweis, wurdeImportiert, istGueltig, Unterschrift) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// A signature as the signing pad leaves it: a few strokes on white, a few
// hundred bytes of PNG.
QByteArray SignaturePng() {
    QImage image(160, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(8, 36, 40, 10);
    painter.drawLine(40, 10, 70, 38);
    painter.drawLine(70, 38, 120, 14);
    painter.drawLine(120, 14, 150, 30);
    painter.end();
    // The PNG goes into memory through a buffer rather than into a file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Expects at least one result row and returns its first column as an integer; no row aborts the
// program.
qint64 SingleNumber(TSqlDatabase& db, const QString& sql) {
    TSqlQuery q(db, sql);
    if (!q.next())
        BenchFail(q.errorText());
    return q.value(0).toLongLong();
}

}  // namespace

[[noreturn]] void BenchFail(const QString& message) {
    std::fprintf(stderr, "benchmark fixture failed: %s\n", qPrintable(message));
    std::exit(2);
}

// The old directory is taken before enter() changes it, so the destructor can restore it.
TBenchFolder::TBenchFolder() : fOldDir(QDir::currentPath()) {
    if (!fDir.isValid())
        BenchFail(QStringLiteral("no temporary folder: ") + fDir.errorString());
    enter();
}

TBenchFolder::~TBenchFolder() {
    QDir::setCurrent(fOldDir);
}

void TBenchFolder::enter() const {
    QDir::setCurrent(fDir.path());
}

// With perDay 1000, row i = 1500 lies on firstDay plus one day at minute 360 + 500 = 860, that is
// 14:20.
std::vector<TBenchRow> MakeRows(int count, const QDate& firstDay, int perDay, const QString& pilotPrefix, bool imported,
                                bool signed_) {
    // One signature value serves every row; unsigned rows get a null QVariant.
    const QVariant signature = signed_ ? QVariant(SignaturePng()) : QVariant();
    const QStringList orte{QStringLiteral("Modellflugplatz Nord"), QStringLiteral("Hangwiese Süd"),
                           QStringLiteral("Vereinsgelände West")};
    std::vector<TBenchRow> rows;
    rows.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const QDate day = firstDay.addDays(i / perDay);
        const int minute = 6 * 60 + i % perDay;
        const TDateTime start = EncodeDateTime(day, QTime(minute / 60, minute % 60));
        // Nine minutes as a fraction of a day, 9/1440, as the date-time value counts days.
        const TDateTime ende = start + 9.0 / (24 * 60);
        // Rows 0, 25, 50 and so on are flight director rows with ModellID -1 and the label
        // Flugleiter; pilots cycle through 40 names with ids 1 to 40.
        const bool flugleiter = i % 25 == 0;
        const int pilot = i % 40;
        // Values follow kInsert's column order; pilot 7 with prefix Pilot gets the name "Pilot 07"
        // and SteuererID 8.
        rows.push_back({
            pilot + 1,
            flugleiter ? -1 : i % 15 + 1,
            i % 3 + 1,
            QStringLiteral("%1 %2").arg(pilotPrefix).arg(pilot, 2, 10, QLatin1Char('0')),
            DateTimeToDbText(start),
            DateTimeToDbText(ende),
            flugleiter ? QStringLiteral("Flugleiter") : QStringLiteral("Modell %1 / Spannweite 2m").arg(i % 15 + 1),
            ModellTypesToStr(TFlugModellTypes{fmt_Segler, fmt_Motorflugzeug}, true, false),
            MotorTypesToStr(TModellMotorTypes{mt_Elektrisch}, true, false),
            GewichtsCodesToStr(TGewichtsCodes{gk_bis_2kg}, true, false),
            orte.at(i % 3),
            FrequenzCodesToStr(TFrequenzCodes{f_2400MHz}, true, false),
            QString::number(i % 12 + 1),
            i % 4 == 0 ? QStringLiteral("Landung ok\r\nAkku 3 getauscht") : QString(),
            int(flugleiter),
            int(i % 2 == 0),
            int(imported),
            1,
            signature,
        });
    }
    return rows;
}

void BulkInsert(TSqlDatabase& db, const std::vector<TBenchRow>& rows) {
    // The connection's mutex stays held through begin, all inserts and commit; the inner block
    // ends the query before the commit.
    std::lock_guard lock(db.mutex());
    if (!db.beginTransaction())
        BenchFail(db.errorText());
    {
        TSqlQuery q(db, QString::fromLatin1(kInsert));
        for (const TBenchRow& row : rows) {
            // Values are bound by 1-based position; reset lets the one prepared statement run
            // again for the next row.
            for (int c = 0; c < row.size(); ++c) q.bind(c + 1, row.at(c));
            if (!q.exec())
                BenchFail(q.errorText());
            q.reset();
        }
    }
    if (!db.commit())
        BenchFail(db.errorText());
}

// Puts the table back to the rows kept after a measured insert, by id.
void DeleteRowsAbove(TSqlDatabase& db, qint64 lastKeptId) {
    TSqlQuery q(db, QStringLiteral("delete from tbVantrelo where ID > ?"));
    q.bind(1, lastKeptId);
    if (!q.exec())
        BenchFail(q.errorText());
}

qint64 MaxRowId(TSqlDatabase& db) {
    // coalesce makes an empty table give 0 rather than NULL.
    return SingleNumber(db, QStringLiteral("select coalesce(max(ID), 0) from tbVantrelo"));
}

qint64 RowCount(TSqlDatabase& db) {
    return SingleNumber(db, QStringLiteral("select count(*) from tbVantrelo"));
}

bool ResetPeakMemory() {
    // "5" resets the peak resident set size of the process (Linux 4.0 on).
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // True only when the file opened and exactly one byte was written.
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

double PeakMemoryMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double SecondsSince(Clock::time_point start) {
    // Steady clock, so wall-clock changes of the system do not alter the result.
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // One second and 500,000,000 ns give 1.5.
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Sorts a copy; for 1, 2, 3, 10 the result is (2 + 3) / 2 = 2.5, for an odd count the middle
// value.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0)
        return 0;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double LoadAverage() {
    double load = 0;
    // The first number of /proc/loadavg; 0 when the file cannot be opened or read.
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    return load;
}
