#pragma once
// What the benchmarks share: a temporary working folder (the program keeps
// its files in the current directory), logbook lines with a signature, the
// plain bulk insert the file import is measured against, and the peak
// memory of the process.

#include <QDate>
#include <QTemporaryDir>
#include <QVariantList>
#include <chrono>
#include <vector>

class TSqlDatabase;

// A fresh temporary folder that becomes the current directory while it lives.
class TBenchFolder {
public:
    TBenchFolder();
    ~TBenchFolder();
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;
    QString path() const { return fDir.path(); }
    // Makes the folder the current directory again (each fixture has its own).
    void enter() const;

private:
    QTemporaryDir fDir;
    QString fOldDir;
};

// The values of one tbVantrelo row in the order of kInsertColumns.
using TBenchRow = QVariantList;

// count rows, perDay on each day from firstDay on, one minute apart from
// 06:00, each with a small PNG signature when signed. pilotPrefix keeps
// two sets of rows apart for the duplicate check.
std::vector<TBenchRow> MakeRows(int count, const QDate& firstDay, int perDay, const QString& pilotPrefix, bool imported,
                                bool signed_ = true);

// Inserts the rows with one prepared statement in one transaction; aborts
// the benchmark program when the database refuses them.
void BulkInsert(TSqlDatabase& db, const std::vector<TBenchRow>& rows);

// Deletes every logbook row with an id above lastKeptId.
void DeleteRowsAbove(TSqlDatabase& db, qint64 lastKeptId);
qint64 MaxRowId(TSqlDatabase& db);
qint64 RowCount(TSqlDatabase& db);

// Starts a new peak-memory measurement (resets VmHWM); false when the
// kernel does not allow it, so the peak then covers the whole run.
bool ResetPeakMemory();
// VmHWM of /proc/self/status in megabytes.
double PeakMemoryMB();

// Stops the program with a message: a benchmark with broken fixture data
// would only print meaningless figures.
[[noreturn]] void BenchFail(const QString& message);

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start);
// The processor time of the whole process, every thread (the import parses
// on a thread of its own).
double ProcessCpuSeconds();

// The median of the values; 0 for none.
double Median(std::vector<double> values);
// The machine's load average of the last minute (/proc/loadavg).
double LoadAverage();

// The wall-clock and processor time of one measured piece of work.
struct TLap {
    double wall = 0;
    double cpu = 0;
};

class TStopwatch {
public:
    TLap Lap() const { return {SecondsSince(fWall), ProcessCpuSeconds() - fCpu}; }

private:
    Clock::time_point fWall = Clock::now();
    double fCpu = ProcessCpuSeconds();
};
