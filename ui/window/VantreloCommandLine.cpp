/*
 * Turns a batch run's command line into a TBatchCommand. BatchArtOf reads the kind of work from
 * the first argument. ParseCommandLine adds the period, or for a safety copy or restore the file,
 * and starts every period at today.
 */
#include "ui/window/VantreloCommandLine.h"

#include <algorithm>

namespace {
bool sameSwitch(const QString& argument, const char* name) {
    return argument.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Strips the time of day from the parsed value. False when the argument is missing or unparsable,
// and then day is left untouched.
bool readDay(const QStringList& arguments, int index, TDateTime& day) {
    TDateTime value = 0;
    if (index >= arguments.size() || !ParseGermanDateTime(arguments.at(index), value))
        return false;
    day = EncodeDateTime(DateOf(value));
    return true;
}
}  // namespace

TBatchArt BatchArtOf(const QStringList& arguments) {
    if (arguments.size() < 2)
        return TBatchArt::None;
    // Index 1, because index 0 holds the program.
    const QString& first = arguments.at(1);
    if (sameSwitch(first, "-pdf"))
        return TBatchArt::Pdf;
    if (sameSwitch(first, "-csv"))
        return TBatchArt::Csv;
    if (sameSwitch(first, "-vtd"))
        return TBatchArt::Vtd;
    if (sameSwitch(first, "-ftpimport"))
        return TBatchArt::FtpImport;
    if (sameSwitch(first, "-statistik"))
        return TBatchArt::Statistics;
    if (sameSwitch(first, "-sicherung"))
        return TBatchArt::SafetyCopy;
    if (sameSwitch(first, "-wiederherstellen"))
        return TBatchArt::Restore;
    return TBatchArt::None;
}

TBatchCommand ParseCommandLine(const QStringList& arguments, TDateTime today) {
    TBatchCommand command;
    command.Art = BatchArtOf(arguments);
    const QDate heute = DateOf(today);
    command.Von = command.Bis = EncodeDateTime(heute);
    if (command.Art == TBatchArt::SafetyCopy || command.Art == TBatchArt::Restore) {
        // value() gives an empty text when no such argument exists.
        command.Datei = arguments.value(2);
        return command;
    }
    TDateTime von = 0;
    TDateTime bis = 0;
    if (arguments.size() > 2 && sameSwitch(arguments.at(2), "-monat")) {
        const QDate first(heute.year(), heute.month(), 1);
        command.Von = EncodeDateTime(first);
        // The first of the next month minus one day is the month's last day, e.g. the 29th in a
        // leap-year February.
        command.Bis = EncodeDateTime(first.addMonths(1).addDays(-1));
    } else if (readDay(arguments, 2, von)) {
        command.Von = command.Bis = von;
        // A second date that fails to parse leaves the single day.
        if (readDay(arguments, 3, bis)) {
            command.Von = std::min(von, bis);
            command.Bis = std::max(von, bis);
        }
    }
    return command;
}
