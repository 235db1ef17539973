/*
 * Builds on-disk logbooks for the benchmarks: master data of pilots, sites and models, then
 * logbook lines from a seeded generator, so every run writes identical rows. TScaleFixture and
 * TMonthFixture each open a TVantrelo in their own folder to get the schema, then insert through
 * TLineWriter inside one BEGIN/COMMIT while holding the database mutex. ScaleFixture and
 * MonthFixture cache one fixture per parameter set for the whole run and enter its folder on every
 * call. MakePilotFile fills a throwaway logbook with guest pilots, exports them and deletes the
 * source folder.
 */
#include "bench/ScaleFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <map>

#include "core/DateTimeLib.h"
#include "core/SqliteDb.h"
#include "core/VantreloConst.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "exchange/VtsFiles.h"

namespace {

constexpr int kPilots = 300;
constexpr int kOrte = 40;
constexpr int kModelle = 800;
// The 2024 lines every scale logbook holds, and also the smallest size TScaleFixture accepts.
constexpr int kMeasuredYearLines = 1000;
constexpr int kMeasuredDayLines = 100;
constexpr int kMeasuredMonthLines = 300;

// A fixed sequence, so every run builds the same logbooks.
class TRandom {
public:
    explicit TRandom(quint64 seed) : fState(seed) {}
    int below(int n) {
        // A 64-bit linear congruential step; unsigned overflow wraps modulo 2^64, which the
        // sequence relies on.
        fState = fState * 6364136223846793005ULL + 1442695040888963407ULL;
        // Takes the high bits because the low bits of a power-of-two-modulus generator repeat with
        // short periods; n must be positive, and below(4) yields 0 to 3.
        return int((fState >> 33) % quint64(n));
    }

private:
    quint64 fState;
};

// A signature as the pad leaves it: a few KB of PNG, different for every pilot.
QByteArray SignaturePng(int pilot) {
    // Seeded per pilot (pilot 0 gives seed 17, pilot 1 gives 7936), so each signature differs but
    // is the same in every run.
    TRandom rnd(quint64(pilot) * 7919 + 17);
    QImage image(240, 72, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(10, 20, 120), 2));
    QPainterPath path(QPointF(12, 36));
    // x runs 12, 36, ..., 204: nine curves ending at x 228, with y kept between 10 and 61 inside
    // the 240 by 72 image.
    for (int x = 12; x < 224; x += 24)
        path.quadTo(QPointF(x + 12, 10 + rnd.below(52)), QPointF(x + 24, 14 + rnd.below(44)));
    painter.drawPath(path);
    // Painting must be finished before the image is encoded.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

const std::vector<QByteArray>& Signatures() {
    // Built once on first call and shared by the master data and the lines; index p holds pilot
    // p's PNG.
    static const std::vector<QByteArray> signatures = [] {
        std::vector<QByteArray> s;
        for (int p = 0; p < kPilots; ++p) s.push_back(SignaturePng(p));
        return s;
    }();
    return signatures;
}

QString PilotName(int p) {
    // p 7 gives "Pilot007, Vorname7"; InsertMasterData splits this at the comma, so the names
    // agree with tbSteuerer.
    return QStringLiteral("Pilot%1, Vorname%2").arg(p, 3, 10, QLatin1Char('0')).arg(p % 17);
}
QString OrtText(int o) {
    // o 12 gives "Modellfluggelände 12, Feldweg 4, 10012 Musterstadt", the same parts
    // InsertMasterData stores in tbOrte.
    return QStringLiteral("Modellfluggelände %1, Feldweg %2, %3 Musterstadt").arg(o).arg(o % 9 + 1).arg(10000 + o);
}
QString ModellName(int m) {
    // m 25 gives "Modell 25 / 2,5m".
    return QStringLiteral("Modell %1 / %2,%3m").arg(m).arg(1 + m % 3).arg(m % 10);
}

void Exec(TSqlDatabase& db, const QString& sql) {
    if (!db.exec(sql))
        BenchFail(db.errorText());
}

// Inserts logbook lines one at a time from the generator, in one transaction.
class TLineWriter {
public:
    // Lines of the first pilots pilots at the first sites sites.
    explicit TLineWriter(TSqlDatabase& db, int pilots = kPilots, int sites = kOrte)
        : fPilots(pilots),
          fSites(sites),
          fInsert(db,
                  QStringLiteral(
                      "insert into tbVantrelo (SteuererID, ModellID, OrtID, PilotenName, Start, Ende, "
                      "Modellbezeichnung, ModellTypCodes, MotorTypCodes, Gewichtsklassen, Aufstiegsort, "
                      "FrequenzCodes, Kanal, Notizen, istFlugleiter, hatSchulungsnachweis, wurdeImportiert, "
                      "istGueltig, Unterschrift) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          fRnd(4711) {}

    // A line on day at minute (from midnight).
    void Add(const QDate& day, int minute) {
        // The draws happen in a fixed order, so reordering, adding or removing any draw here
        // changes every later line of every fixture.
        const int p = fRnd.below(fPilots);
        const int o = fRnd.below(fSites);
        const int m = fRnd.below(kModelle);
        // About one line in 25 is a duty line, stored with ModellID -1.
        const bool flugleiter = fRnd.below(25) == 0;
        // Draws 0 to 3 of 10, so about 40 % of lines carry the pilot's signature.
        const bool signiert = fRnd.below(10) < 4;
        const TDateTime start = EncodeDateTime(day, QTime(minute / 60 % 24, minute % 60, fRnd.below(60)));
        // TDateTime counts in days, so 5 to 44 minutes are divided by 1440; 30 minutes adds about
        // 0.0208.
        const TDateTime ende = start + (5 + fRnd.below(40)) / (24.0 * 60);
        // Values in the order of the 19 placeholders; an end past midnight is replaced by the
        // start, so the line stays on its day.
        const QVariant values[] = {
            p + 1,
            flugleiter ? -1 : m + 1,
            o + 1,
            PilotName(p),
            DateTimeToDbText(start),
            DateTimeToDbText(DateOf(ende) == day ? ende : start),
            flugleiter ? QStringLiteral("Flugleiter") : ModellName(m),
            QStringLiteral("%1").arg(m % 8),
            QStringLiteral("%1").arg(m % 5),
            QStringLiteral("%1").arg(m % 5),
            OrtText(o),
            QStringLiteral("0"),
            QString::number(m % 12 + 1),
            fRnd.below(4) == 0 ? QStringLiteral("Landung ok\r\nAkku %1 getauscht").arg(fRnd.below(9)) : QString(),
            int(flugleiter),
            int(p % 3 != 0),
            int(fRnd.below(10) == 0),
            1,
            signiert ? QVariant(Signatures().at(std::size_t(p))) : QVariant(),
        };
        // Placeholders are numbered from 1.
        for (int i = 0; i < int(std::size(values)); ++i) fInsert.bind(i + 1, values[i]);
        if (!fInsert.exec())
            BenchFail(fInsert.errorText());
        // Resetting lets the one prepared statement be bound again for the next line.
        fInsert.reset();
    }

    // count lines spread evenly over the days from first to last (both included).
    void Spread(int count, const QDate& first, const QDate& last, const QList<QDate>& skip = {}) {
        const qint64 days = first.daysTo(last) + 1;
        for (int i = 0; i < count; ++i) {
            // Spaces lines evenly: 200 lines over 30 days put line i on day i*30/200, six or seven
            // per day.
            QDate day = first.addDays(qint64(i) * days / count);
            while (skip.contains(day)) day = day.addDays(1);
            // Ceiling of lines per day; 200 over 30 days gives 7.
            const int perDay = int((count + days - 1) / days);
            // Start times spread from 07:00 to before 17:00; with 7 per day, the fourth line (i%7
            // == 3) starts at minute 420+257, 11:17.
            Add(day, 7 * 60 + (i % qMax(1, perDay)) * 600 / qMax(1, perDay));
        }
    }

private:
    int fPilots;
    int fSites;
    TSqlQuery fInsert;
    TRandom fRnd;
};

// Unset or empty gives fallback; every comma-separated part must be a positive integer, or the run
// aborts.
QList<int> NumbersFrom(const char* variable, const QList<int>& fallback) {
    const QString text = qEnvironmentVariable(variable);
    if (text.isEmpty())
        return fallback;
    QList<int> numbers;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n <= 0)
            BenchFail(QStringLiteral("%1: not a number: %2").arg(QLatin1String(variable), part));
        numbers << n;
    }
    return numbers;
}

}  // namespace

void InsertMasterData(TSqlDatabase& db) {
    // The mutex is held for the whole transaction so no other user of the connection interleaves.
    std::lock_guard lock(db.mutex());
    Exec(db, QStringLiteral("BEGIN"));
    {
        TSqlQuery q(
            db, QStringLiteral(
                    "insert into tbSteuerer (Name, VorName, hatSchulungsnachweis, Unterschrift) values (?, ?, ?, ?)"));
        for (int p = 0; p < kPilots; ++p) {
            q.bind(1, PilotName(p).section(QLatin1Char(','), 0, 0));
            q.bind(2, QStringLiteral("Vorname%1").arg(p % 17));
            q.bind(3, int(p % 3 != 0));
            q.bind(4, Signatures().at(std::size_t(p)));
            if (!q.exec())
                BenchFail(q.errorText());
            q.reset();
        }
    }
    {
        TSqlQuery q(db, QStringLiteral("insert into tbOrte (Bezeichnung, Strasse, Plz, Ort) values (?, ?, ?, ?)"));
        for (int o = 0; o < kOrte; ++o) {
            q.bind(1, QStringLiteral("Modellfluggelände %1").arg(o));
            q.bind(2, QStringLiteral("Feldweg %1").arg(o % 9 + 1));
            q.bind(3, QString::number(10000 + o));
            q.bind(4, QStringLiteral("Musterstadt"));
            if (!q.exec())
                BenchFail(q.errorText());
            q.reset();
        }
    }
    {
        TSqlQuery q(db,
                    QStringLiteral("insert into tbFlugmodelle (Bezeichnung, ModellTypCodes, MotorTypCodes, "
                                   "GewichtsKlasse, Frequenz, Kanal, Registriernummer) values (?, ?, ?, ?, ?, ?, ?)"));
        for (int m = 0; m < kModelle; ++m) {
            q.bind(1, ModellName(m));
            q.bind(2, QString::number(m % 8));
            q.bind(3, QString::number(m % 5));
            // Weight class and motor codes use m%5 like the lines, so a line's codes agree with
            // model m.
            q.bind(4, m % 5);
            q.bind(5, 0);
            q.bind(6, QString::number(m % 12 + 1));
            q.bind(7, QStringLiteral("DE-%1").arg(100000 + m));
            if (!q.exec())
                BenchFail(q.errorText());
            q.reset();
        }
    }
    Exec(db, QStringLiteral("COMMIT"));
}

TScaleFixture::TScaleFixture(int lines) : fLines(lines) {
    if (lines < kMeasuredYearLines)
        BenchFail(QStringLiteral("a scale logbook holds at least %1 lines").arg(kMeasuredYearLines));
    qint64 signatureBytes = 0;
    // Also creates all signatures before building, so their cost falls outside the line inserts.
    for (const QByteArray& s : Signatures()) signatureBytes += s.size();
    std::fprintf(stderr, "building a logbook of %d lines (signatures of %lld bytes on average) ...\n", lines,
                 signatureBytes / qint64(Signatures().size()));
    {
        // The schema as the program makes it, and one start so that later starts are ordinary ones.
        TVantrelo vantrelo(fFolder.path());
        if (!vantrelo.HasDBConnection())
            BenchFail(QStringLiteral("no logbook"));
        TSqlDatabase& db = vantrelo.DatabaseManager().Connection();
        // Committed in its own transaction; InsertMasterData takes the mutex itself, so it runs
        // before the lock below.
        InsertMasterData(db);
        std::lock_guard lock(db.mutex());
        Exec(db, QStringLiteral("BEGIN"));
        {
            TLineWriter writer(db);
            // The measured year, the same in every logbook.
            writer.Spread(kMeasuredDayLines, kMeasuredDay, kMeasuredDay);
            // 200 more June lines; lines falling on the 15th or 16th move forward to the 17th,
            // keeping the measured day at 100 and the empty day empty.
            writer.Spread(kMeasuredMonthLines - kMeasuredDayLines, kMeasuredMonthFirst, kMeasuredMonthLast,
                          {kMeasuredDay, kEmptyDay});
            // 350 lines from January to May and 350 from July to December complete the 1,000 lines
            // of 2024.
            writer.Spread((kMeasuredYearLines - kMeasuredMonthLines) / 2, kMeasuredYearFirst, QDate(2024, 5, 31));
            writer.Spread(kMeasuredYearLines - kMeasuredMonthLines - (kMeasuredYearLines - kMeasuredMonthLines) / 2,
                          QDate(2024, 7, 1), kMeasuredYearLast);
            // The years around it.
            const int weitere = lines - kMeasuredYearLines;
            // At 1,000,000 lines, 999,000 go elsewhere: 99,900 in 2025 and 899,100 over 2014 to
            // 2023; at 1,000 lines both counts are 0 and Spread adds nothing.
            const int neuere = weitere / 10;
            writer.Spread(weitere - neuere, QDate(2014, 1, 1), QDate(2023, 12, 31));
            writer.Spread(neuere, QDate(2025, 1, 1), QDate(2025, 12, 31));
        }
        Exec(db, QStringLiteral("COMMIT"));
        // Checks that the lines inserted add up to exactly the requested size.
        if (RowCount(db) != lines)
            BenchFail(QStringLiteral("the logbook holds %1 lines, not %2").arg(RowCount(db)).arg(lines));
    }
    // Opened after the writing connection above has closed; the file size is read after this
    // start.
    TVantrelo warmUp(fFolder.path());
    std::fprintf(stderr, "  %.0f MB\n", FileMB());
}

double TScaleFixture::FileMB() const {
    // 1048576 bytes are one MB.
    return QFileInfo(QDir(fFolder.path()).filePath(QStringLiteral("Vantrelo.db"))).size() / 1048576.0;
}

TScaleFixture& ScaleFixture(int lines) {
    // One fixture per size, kept until the program exits; Enter on every call makes its folder the
    // current directory again.
    static std::map<int, std::unique_ptr<TScaleFixture>> fixtures;
    auto& f = fixtures[lines];
    if (!f)
        f = std::make_unique<TScaleFixture>(lines);
    f->Enter();
    return *f;
}

// Holds only the schema that TVantrelo creates and the March 2024 lines, whose ids reach up to
// pilots, 800 models and sites.
TMonthFixture::TMonthFixture(int lines, int pilots, int sites) : fLines(lines) {
    TVantrelo vantrelo(fFolder.path());
    if (!vantrelo.HasDBConnection())
        BenchFail(QStringLiteral("no logbook"));
    TSqlDatabase& db = vantrelo.DatabaseManager().Connection();
    std::lock_guard lock(db.mutex());
    Exec(db, QStringLiteral("BEGIN"));
    {
        TLineWriter writer(db, pilots, sites);
        writer.Spread(lines, QDate(2024, 3, 1), QDate(2024, 3, 31));
    }
    Exec(db, QStringLiteral("COMMIT"));
}

TMonthFixture& MonthFixture(int lines, int pilots, int sites) {
    // Keyed by all three parameters, so each combination is built once.
    static std::map<std::array<int, 3>, std::unique_ptr<TMonthFixture>> fixtures;
    auto& f = fixtures[{lines, pilots, sites}];
    if (!f)
        f = std::make_unique<TMonthFixture>(lines, pilots, sites);
    f->Enter();
    return *f;
}

TPilotFile MakePilotFile(const QString& folder, int pilots) {
    TPilotFile file;
    // The source logbook lives in "Quelle" under folder and is removed after the export, leaving
    // only the exported file in folder.
    const QString quelle = QDir(folder).filePath(QStringLiteral("Quelle"));
    QDir().mkpath(quelle);
    {
        TVantrelo other(quelle);
        if (!other.HasDBConnection())
            BenchFail(QStringLiteral("no logbook"));
        TSqlDatabase& db = other.DatabaseManager().Connection();
        std::lock_guard lock(db.mutex());
        Exec(db, QStringLiteral("BEGIN"));
        {
            TSqlQuery q(
                db, QStringLiteral("insert into tbSteuerer (Name, VorName, hatSchulungsnachweis) values (?, ?, ?)"));
            for (int p = 0; p < pilots; ++p) {
                // Names of another club, some with umlauts in either case.
                const std::array<QVariant, 3> row{QStringLiteral("Gast%1%2").arg(p).arg(p % 7 == 0 ? "ö" : ""),
                                                  QStringLiteral("Vorname%1").arg(p % 23), int(p % 2)};
                for (int c = 0; c < 3; ++c) q.bind(c + 1, row[std::size_t(c)]);
                if (!q.exec())
                    BenchFail(q.errorText());
                q.reset();
                // The rows as inserted, for the raw insert measured against the file.
                file.rows.push_back(row);
            }
        }
        Exec(db, QStringLiteral("COMMIT"));
        QStringList created;
        ExportStammdaten(TStammArten{sa_Pilot}, db, folder, created);
        // Exactly one file is expected, since only pilots are exported.
        if (created.size() != 1)
            BenchFail(QStringLiteral("pilot file not written"));
        file.vtsPath = created.first();
    }
    // The logbook was closed when the block above ended, before its folder is deleted.
    QDir(quelle).removeRecursively();
    return file;
}

QList<int> BenchLineCounts() {
    return NumbersFrom("VANTRELO_BENCH_LINES", {1000, 100000, 1000000});
}
int BenchMonthLines() {
    // First number given; a value holding only commas yields an empty list, and then 0.
    return NumbersFrom("VANTRELO_BENCH_MONTH_LINES", {10000}).value(0);
}
int BenchPilotCount() {
    return NumbersFrom("VANTRELO_BENCH_PILOTS", {10000}).value(0);
}
bool BenchQuick() {
    // Only exactly 1 turns it on; unset or non-numeric gives 0.
    return qEnvironmentVariableIntValue("VANTRELO_BENCH_QUICK") == 1;
}
