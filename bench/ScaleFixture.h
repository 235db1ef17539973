#pragma once
// Logbooks of a given number of lines for the benchmarks that compare the
// cost of a fixed piece of work at 1,000, 100,000 and 1,000,000 lines.
//
// Every logbook holds the same master data (300 pilots with their own
// signature, 40 sites, 800 models) and the same 1,000 lines of the
// measured year 2024: 100 on the measured day, 300 in the measured month.
// Larger logbooks add older lines from 2014 to 2023 and newer ones from
// 2025, a few hundred a day as at a busy installation; about 40 % of all
// lines carry their pilot's PNG signature of a few KB. Nothing lies on
// the empty day, nor on today.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <vector>

#include "bench/BenchSupport.h"

class TSqlDatabase;

inline const QDate kMeasuredDay(2024, 6, 15);
inline const QDate kMeasuredMonthFirst(2024, 6, 1);
inline const QDate kMeasuredMonthLast(2024, 6, 30);
inline const QDate kMeasuredYearFirst(2024, 1, 1);
inline const QDate kMeasuredYearLast(2024, 12, 31);
inline const QDate kEmptyDay(2024, 6, 16);

class TScaleFixture {
public:
    // Builds the logbook of lines lines (at least 1,000) in a folder of its own.
    explicit TScaleFixture(int lines);
    int Lines() const { return fLines; }
    QString Path() const { return fFolder.path(); }
    // The folder becomes the current directory, as for the program.
    void Enter() const { fFolder.enter(); }
    // Size of "Vantrelo.db" in megabytes.
    double FileMB() const;

private:
    TBenchFolder fFolder;
    int fLines;
};

// The fixture of that many lines, built on first use and kept for the run.
TScaleFixture& ScaleFixture(int lines);

// A month of lines lines (March 2024) of 12 pilots (or pilots), each with
// a signature of its own, about 40 % of the lines signed, at the 40 sites
// (or the first sites): the PDF report of a busy month.
class TMonthFixture {
public:
    explicit TMonthFixture(int lines, int pilots = 12, int sites = 40);
    int Lines() const { return fLines; }
    QString Path() const { return fFolder.path(); }
    void Enter() const { fFolder.enter(); }

private:
    TBenchFolder fFolder;
    int fLines;
};
TMonthFixture& MonthFixture(int lines, int pilots = 12, int sites = 40);

// A pilot master-data file "Vantrelo_Piloten.vts" of pilots new pilots, as
// the export of another installation writes it, and the values the file
// holds (name, first name, training proof) for the raw insert it is
// measured against.
struct TPilotFile {
    QString vtsPath;
    std::vector<std::array<QVariant, 3>> rows;
};
TPilotFile MakePilotFile(const QString& folder, int pilots);

// Fills the master tables of a fresh logbook with the fixture's 300
// pilots, 40 sites and 800 models.
void InsertMasterData(TSqlDatabase& db);

// The sizes to run, from VANTRELO_BENCH_LINES ("1000,100000,1000000" when
// unset), and a few further knobs for a quick run.
QList<int> BenchLineCounts();
int BenchMonthLines();  // VANTRELO_BENCH_MONTH_LINES, 10000
int BenchPilotCount();  // VANTRELO_BENCH_PILOTS, 10000
bool BenchQuick();      // VANTRELO_BENCH_QUICK=1: one iteration each
