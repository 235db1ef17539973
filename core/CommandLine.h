#pragma once
// The command line, read from one table of switches (kSwitches in
// CommandLine.cpp): the parser reads it, and "--help" and the manual
// page's list of switches are made from it (app/CommandLineHelp.h), so a
// switch cannot be missing from either. A row names the switch, what it
// is (a batch run's work, the help, the version, or the user's data
// folder), whether a period follows it, which application object its run
// needs, and its help line.
//
// The first argument names the work, the second and third the period;
// "--user-data" may stand before or after the other arguments and combines
// with every switch. Switches are compared without regard to case; any
// other first argument starts the window.

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

#include "core/DateTimeLib.h"
#include "core/StatisticsFiles.h"
#include "core/StatisticsPeriod.h"

enum class TBatchArt { None, Pdf, Csv, Vtd, FtpImport, Statistics, SafetyCopy, Restore, AmPlatz };

enum class TSwitchKind {
    // A batch run's work (TBatchArt), without a window.
    Batch,
    // "--help" and "--version": answered before anything else exists.
    Usage,
    Version,
    // The files are kept in the user's data folder, as the menu starts it.
    UserData,
    // A period after a batch switch ("-monat"), in place of its dates.
    Period,
    // After "-statistik" and its period: the one file to write.
    StatisticsFile,
};

// The application object a run needs: none (the help), Qt's core
// application (a batch run that draws nothing), the GUI application on no
// screen (a PDF is drawn with fonts) or the widget application with the
// window.
enum class TRunNeeds { Nothing, Core, Gui, Window };

struct TSwitchDef {
    const char* Name;
    // Another spelling ("-h" for "--help"); none when empty.
    const char* Alias;
    TSwitchKind Kind;
    TBatchArt Art;
    // A period follows: "-monat" or one or two dates.
    bool TakesPeriod;
    TRunNeeds Needs;
    // The line of "--help": a German text, translated through the table of
    // our own texts (lang/AddedTexts.cpp).
    const char* Help;
    // More for the manual page, which is English; the help line's English
    // translation when empty.
    const char* Manual;
    // What follows a switch that takes no period, as the help writes it
    // (a German word of the table of our own texts), in brackets when it
    // may be left out: "[ORDNER]"; none when empty.
    const char* Operand = "";
    // The period a Period switch names, the file a StatisticsFile switch
    // names; the others' are not read.
    TStatisticsPeriod Period = TStatisticsPeriod::DieserMonat;
    TStatisticsFile File = TStatisticsFile::Bericht;
};

// Every switch, in the order of "--help".
std::span<const TSwitchDef> Switches();

// Exit status of a run.
inline constexpr int kExitDone = 0;
// A batch run that exported or imported nothing; -amplatz when nobody is
// in the air.
inline constexpr int kExitNothingDone = 1;
// Another instance runs, the database cannot be opened, the command line
// asks for what cannot be done (a date that is none for "-statistik"), or
// the work was stopped by a failure (an import on a full disk).
inline constexpr int kExitRefused = 2;

// The switch the run is made of: the first argument after the program
// name once "--user-data" is taken out; none for no argument or any other
// text (the window). arguments hold the program first.
const TSwitchDef* SwitchOf(const QStringList& arguments);
// "--user-data" anywhere among the arguments.
bool WantsUserDataFolder(const QStringList& arguments);
// The batch work of the command line; None for any other run.
TBatchArt BatchArtOf(const QStringList& arguments);
// The application object the run needs: the switch's, else the window.
TRunNeeds RunNeedsOf(const QStringList& arguments);

struct TBatchCommand {
    TBatchArt Art = TBatchArt::None;
    // Whole days.
    TDateTime Von = 0;
    TDateTime Bis = 0;
    // The period's argument that is no date (a Period switch is none of those);
    // empty when every one was.
    QString NotADate;
    // The argument of a switch with an operand, as written: the folder of a
    // safety copy (empty: "Sicherung" of the working folder), the file a
    // restore takes (empty: none given), the site of -amplatz (empty: every
    // site).
    QString Datei;
    // "-statistik": the one file named after the period; none writes all.
    std::optional<TStatisticsFile> File;
};

// The work and its period (or its operand): no second argument, or one that is neither
// a Period switch nor a date ("dd.MM.yyyy" or "dd.MM.yy"), gives today;
// "-monat" the current month, "-jahr" the current year; a date that day, or with a second date on another day
// the earlier to the later of the two (a third argument that is no date
// leaves the one day). After "-statistik", a StatisticsFile switch
// anywhere after the switch names its one file and is no part of the
// period.
TBatchCommand ParseCommandLine(const QStringList& arguments, TDateTime today = Today());
