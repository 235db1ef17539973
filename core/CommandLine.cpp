/*
 * Parses the program's command line with one table of switches, kSwitches. SwitchOf finds the
 * switch named by the first argument after every "--user-data" is dropped, and BatchArtOf and
 * RunNeedsOf read that row. ParseCommandLine then removes one optional statistics-file switch and
 * reads what follows as an operand, a period switch or one or two dates. Today is the period when
 * no period or date is given. Every switch comparison ignores case.
 */
#include "core/CommandLine.h"

#include <algorithm>
#include <iterator>

namespace {
// The one table of switches. A new batch switch is a row here, a member of
// TBatchArt, its work in ui/window/VantreloBatchRun.cpp and its help line in
// lang/AddedTexts.cpp; a period a row of the kind Period.
// clang-format off
constexpr TSwitchDef kSwitches[] = {
    {"-pdf", "", TSwitchKind::Batch, TBatchArt::Pdf, true, TRunNeeds::Gui,
     "exportiert die Einträge des Zeitraums als PDF-Bericht nach Pdf/", ""},
    {"-csv", "", TSwitchKind::Batch, TBatchArt::Csv, true, TRunNeeds::Core,
     "exportiert die Einträge des Zeitraums als CSV-Tabelle nach Export/", ""},
    {"-vtd", "", TSwitchKind::Batch, TBatchArt::Vtd, true, TRunNeeds::Core,
     "exportiert die Einträge des Zeitraums als Austauschdatei (VTD) nach Export/", ""},
    {"-ftpimport", "", TSwitchKind::Batch, TBatchArt::FtpImport, true, TRunNeeds::Core,
     "holt die Dateien des Zeitraums vom Server und importiert, was in Import/ wartet",
     "Fetches the period's exchange files from the club's server account of the site selected last (the site's own "
     "account or the standard account) and imports every file waiting in Import/. Without an account that applies, "
     "nothing is fetched or imported."},
    {"-statistik", "", TSwitchKind::Batch, TBatchArt::Statistics, true, TRunNeeds::Gui,
     "schreibt die Statistik des Zeitraums aller Fluggelände als PDF-Bericht nach Pdf/ und ihre Tabellen nach "
     "Export/",
     "Writes the statistics of the period over every flying site: the report as PDF into Pdf/, the tables per "
     "pilot, month, model and pilot, and site as CSV into Export/ (see STATISTICS TABLES), or only the file that a "
     "switch after it names. A period argument that is no date is refused with exit status 2."},
    {"-monat", "", TSwitchKind::Period, TBatchArt::None, false, TRunNeeds::Core,
     "der laufende Monat; ohne Zeitraum heute",
     "The current month as the period, in place of dates; without a period, today."},
    {"-jahr", "", TSwitchKind::Period, TBatchArt::None, false, TRunNeeds::Core,
     "das laufende Jahr", "The current year as the period, in place of dates.", "", TStatisticsPeriod::DiesesJahr},
    {"-bericht", "", TSwitchKind::StatisticsFile, TBatchArt::None, false, TRunNeeds::Core,
     "nur der Bericht (PDF) der Statistik", "Only the statistics report (PDF)."},
    {"-piloten", "", TSwitchKind::StatisticsFile, TBatchArt::None, false, TRunNeeds::Core,
     "nur die Tabelle der Piloten der Statistik (CSV)", "Only the statistics table per pilot (CSV).", "", TStatisticsPeriod::DieserMonat, TStatisticsFile::Piloten},
    {"-monate", "", TSwitchKind::StatisticsFile, TBatchArt::None, false, TRunNeeds::Core,
     "nur die Tabelle der Monate der Statistik (CSV)", "Only the statistics table per month (CSV).", "", TStatisticsPeriod::DieserMonat, TStatisticsFile::Monate},
    {"-modelle", "", TSwitchKind::StatisticsFile, TBatchArt::None, false, TRunNeeds::Core,
     "nur die Tabelle der Modelle je Pilot der Statistik (CSV)", "Only the statistics table per model and pilot (CSV).", "", TStatisticsPeriod::DieserMonat, TStatisticsFile::Modelle},
    {"-gelaende", "", TSwitchKind::StatisticsFile, TBatchArt::None, false, TRunNeeds::Core,
     "nur die Tabelle der Fluggelände der Statistik (CSV)", "Only the statistics table per flying site (CSV).", "", TStatisticsPeriod::DieserMonat, TStatisticsFile::Gelaende},
    {"-sicherung", "", TSwitchKind::Batch, TBatchArt::SafetyCopy, false, TRunNeeds::Core,
     "schreibt eine Datensicherung nach Sicherung/ oder in ORDNER, auch während das Fenster offen ist",
     "Writes a safety copy, one ZIP file holding the logbook with the master data, the settings database (its "
     "passwords still encrypted), Vantrelo.ini, the remark texts, the custom language and the known SSH host keys, "
     "into Sicherung/ (which keeps the newest ten) or into FOLDER, made when missing; also while the window is open. "
     "Exit status 1 when no copy could be made.",
     "[ORDNER]"},
    {"-wiederherstellen", "", TSwitchKind::Batch, TBatchArt::Restore, false, TRunNeeds::Core,
     "stellt die Datensicherung DATEI ohne Rückfrage wieder her; die Daten davor werden nach Sicherung/ gesichert",
     "Restores the safety copy FILE without asking; the data before is first written as a copy of its own into "
     "Sicherung/. A file that is no copy, or a damaged one, is refused with exit status 1 and nothing changes; "
     "refused with exit status 2 while the window is open.",
     "DATEI"},
    {"-amplatz", "", TSwitchKind::Batch, TBatchArt::AmPlatz, false, TRunNeeds::Core,
     "zeigt, wer jetzt am Platz ist: die Tafel jedes Fluggeländes, oder des genannten; Rückgabewert 1, wenn "
     "niemand fliegt",
     "Prints the field's board of every flying site, or of the site named by the second argument (its name, or its "
     "name with its address as the site list shows it): the flight director on duty, who is in the air with which "
     "model, band and channel since when, and the channels in use. Ends with 0 when someone is in the air, 1 when "
     "nobody is, 2 when no site has the name.",
     "[ORT]"},
    {"--user-data", "", TSwitchKind::UserData, TBatchArt::None, false, TRunNeeds::Window,
     "arbeitet mit den Dateien im Datenordner des Benutzers, wie der Start aus dem Menü; vor oder nach jedem anderen "
     "Schalter",
     "Keeps the files in the user's data folder, $XDG_DATA_HOME/Vantrelo (by default ~/.local/share/Vantrelo), "
     "which is created when missing and made readable by its owner only; the menu entry starts the program so. "
     "Alone it opens the window; before or after any other switch it makes that run work on the menu's data, as in "
     "vantrelo --user-data -statistik -monat."},
    {"--help", "-h", TSwitchKind::Usage, TBatchArt::None, false, TRunNeeds::Nothing,
     "zeigt diese Hilfe",
     "Prints the usage in the language chosen in the window (read from Vantrelo.ini in the current directory, or in "
     "the user's data folder with --user-data) and ends."},
    {"--version", "", TSwitchKind::Version, TBatchArt::None, false, TRunNeeds::Nothing,
     "zeigt die Version", "Prints the version and ends."},
};
// clang-format on

constexpr const char* kUserData = "--user-data";

// An empty name never matches, so the rows whose alias is "" cannot match an empty argument.
bool sameSwitch(const QString& argument, const char* name) {
    return *name && argument.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The arguments without "--user-data", the program name first.
QStringList withoutUserData(const QStringList& arguments) {
    QStringList rest;
    // Index 0 is always kept, so the program name stays first even if it reads like the switch.
    for (qsizetype i = 0; i < arguments.size(); ++i)
        if (i == 0 || !sameSwitch(arguments.at(i), kUserData))
            rest << arguments.at(i);
    return rest;
}

// Only rows of the kind Period are tried here, and an index past the end gives none. For example,
// "-jahr" at index 2 returns the row that carries TStatisticsPeriod::DiesesJahr.
const TSwitchDef* periodSwitch(const QStringList& arguments, int index) {
    if (index >= arguments.size())
        return nullptr;
    for (const TSwitchDef& s : kSwitches)
        if (s.Kind == TSwitchKind::Period && sameSwitch(arguments.at(index), s.Name))
            return &s;
    return nullptr;
}

// On failure, day keeps its old value. On success, any time of day is dropped, so a date given
// with a time becomes the start of that day.
bool readDay(const QStringList& arguments, int index, TDateTime& day) {
    TDateTime value = 0;
    if (index >= arguments.size() || !ParseGermanDateTime(arguments.at(index), value))
        return false;
    day = EncodeDateTime(DateOf(value));
    return true;
}
}  // namespace

std::span<const TSwitchDef> Switches() {
    return kSwitches;
}

// With only the program name left, a plain "vantrelo --user-data" still returns the UserData row,
// so RunNeedsOf gives that row's Window. Only Batch, Usage and Version rows can stand first, so
// "vantrelo -monat" finds no switch.
const TSwitchDef* SwitchOf(const QStringList& arguments) {
    const QStringList rest = withoutUserData(arguments);
    if (rest.size() < 2) {
        if (WantsUserDataFolder(arguments))
            return std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                [](const TSwitchDef& s) { return s.Kind == TSwitchKind::UserData; });
        return nullptr;
    }
    const QString& first = rest.at(1);
    for (const TSwitchDef& s : kSwitches)
        if ((s.Kind == TSwitchKind::Batch || s.Kind == TSwitchKind::Usage || s.Kind == TSwitchKind::Version) &&
            (sameSwitch(first, s.Name) || sameSwitch(first, s.Alias)))
            return &s;
    return nullptr;
}

bool WantsUserDataFolder(const QStringList& arguments) {
    // The program name is skipped. The min keeps std::next inside an empty list.
    return std::any_of(std::next(arguments.cbegin(), std::min<qsizetype>(1, arguments.size())), arguments.cend(),
                       [](const QString& argument) { return sameSwitch(argument, kUserData); });
}

TBatchArt BatchArtOf(const QStringList& arguments) {
    const TSwitchDef* s = SwitchOf(arguments);
    return s ? s->Art : TBatchArt::None;
}

TRunNeeds RunNeedsOf(const QStringList& arguments) {
    const TSwitchDef* s = SwitchOf(arguments);
    // No switch means the window starts. This covers a first argument that is unknown, a period or
    // a statistics file.
    return s ? s->Needs : TRunNeeds::Window;
}

TBatchCommand ParseCommandLine(const QStringList& allArguments, TDateTime today) {
    QStringList arguments = withoutUserData(allArguments);
    TBatchCommand command;
    command.Art = BatchArtOf(arguments);
    // Only a statistics run looks for a file switch, from index 2 on. The first match is removed,
    // so the period after it moves to index 2. For example, "-statistik -piloten -jahr" is read as
    // "-statistik -jahr" with File set to Piloten. Setting File ends the outer loop, so a second
    // file switch stays as an argument and is then taken as a period argument that is no date.
    if (command.Art == TBatchArt::Statistics)
        for (qsizetype i = 2; i < arguments.size() && !command.File; ++i)
            for (const TSwitchDef& s : kSwitches)
                if (s.Kind == TSwitchKind::StatisticsFile && sameSwitch(arguments.at(i), s.Name)) {
                    command.File = s.File;
                    arguments.removeAt(i);
                    break;
                }
    const QDate heute = DateOf(today);
    // The default period is the single day of today.
    command.Von = command.Bis = EncodeDateTime(heute);
    // A switch with a non-empty operand text, such as "[ORDNER]" for -sicherung, "DATEI" for
    // -wiederherstellen or "[ORT]" for -amplatz, takes argument 2 as Datei and reads no period.
    // QStringList::value gives an empty string when that argument is missing.
    if (const TSwitchDef* s = SwitchOf(arguments); s && *s->Operand) {
        command.Datei = arguments.value(2);
        return command;
    }
    TDateTime von = 0;
    TDateTime bis = 0;
    if (const TSwitchDef* period = periodSwitch(arguments, 2)) {
        // A period switch takes its first and last day from StatisticsPeriodRange, counted from
        // today.
        const TDayRange range = StatisticsPeriodRange(period->Period, heute);
        command.Von = EncodeDateTime(range.Von);
        command.Bis = EncodeDateTime(range.Bis);
    } else if (readDay(arguments, 2, von)) {
        command.Von = command.Bis = von;
        // Two dates give the same range in either order, because the earlier one becomes Von and
        // the later one Bis.
        if (readDay(arguments, 3, bis)) {
            command.Von = std::min(von, bis);
            command.Bis = std::max(von, bis);
        } else if (arguments.size() > 3) {
            command.NotADate = arguments.at(3);
        }
    } else if (arguments.size() > 2) {
        // An argument after the switch that is neither a period switch nor a date is kept in
        // NotADate, and the period stays today.
        command.NotADate = arguments.at(2);
    }
    return command;
}
