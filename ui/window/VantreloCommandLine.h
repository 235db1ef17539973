#pragma once
// The command line of a batch run: the first argument names the work, the
// second and third the period (of a safety copy the folder, of a restore
// the copy's file). Switches are compared without regard to case.

#include <QStringList>

#include "core/DateTimeLib.h"

enum class TBatchArt { None, Pdf, Csv, Vtd, FtpImport, Statistics, SafetyCopy, Restore };

// Exit status of a run.
inline constexpr int kExitDone = 0;
// A batch run that exported or imported nothing.
inline constexpr int kExitNothingDone = 1;
// Another instance runs, or the database cannot be opened.
inline constexpr int kExitRefused = 2;

struct TBatchCommand {
    TBatchArt Art = TBatchArt::None;
    // Whole days.
    TDateTime Von = 0;
    TDateTime Bis = 0;
    // The folder of a safety copy (empty: "Sicherung" of the working
    // folder), the file a restore takes (empty: none given).
    QString Datei;
};

// The work the first argument names (arguments hold the program first);
// None for no argument or any other text.
TBatchArt BatchArtOf(const QStringList& arguments);

// The work and its period (or file): no second argument, or one that is neither
// "-monat" nor a date ("dd.MM.yyyy" or "dd.MM.yy"), gives today; "-monat"
// the current month; a date that day, or with a second date on another day
// the earlier to the later of the two.
TBatchCommand ParseCommandLine(const QStringList& arguments, TDateTime today = Today());
