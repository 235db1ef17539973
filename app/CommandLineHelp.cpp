/*
 * Builds the help a shell user sees, the version line and the manual page's switch sections, all
 * from the one table that Switches() returns. UsageText collects one row per switch with its
 * translated help, pads the rows to the widest name and puts synopsis lines above them; namesWhere
 * picks the switches for each synopsis line. ManPageSynopsis and ManPageOptions write the same
 * table as roff in English through english(), and ManPageWithSwitches puts them in place of two
 * marker lines. PrintHelp prints the version without reading settings; for the usage it first sets
 * the language from the folder's settings and frees the language manager afterwards.
 */
#include "app/CommandLineHelp.h"

#include <QDir>
#include <algorithm>
#include <utility>

#include "core/CommandLine.h"
#include "core/FileWriting.h"
#include "core/Settings.h"
#include "core/VantreloObjects.h"
#include "lang/AddedTexts.h"
#include "lang/SprachenLib.h"

namespace {

QString text(const char* german) {
    return TranslateText(QString::fromUtf8(german));
}

bool print(const QString& output) {
    return PrintToStandardOutput(output);
}

// "-h, --help"
QString namesOf(const TSwitchDef& s) {
    const QString name = QString::fromLatin1(s.Name);
    // Alias is a C string, so an empty alias shows the name alone; alias "-h" with name "--help"
    // gives "-h, --help".
    return *s.Alias ? QString::fromLatin1(s.Alias) + QStringLiteral(", ") + name : name;
}

QString english(const char* german);

// Collects names in table order, the alias before the name, so a switch with an alias adds two
// entries for the " | " lists of the synopses.
QStringList namesWhere(bool (*take)(const TSwitchDef&)) {
    QStringList names;
    for (const TSwitchDef& s : Switches())
        if (take(s)) {
            if (*s.Alias)
                names << QString::fromLatin1(s.Alias);
            names << QString::fromLatin1(s.Name);
        }
    return names;
}

bool takesPeriod(const TSwitchDef& s) {
    return s.TakesPeriod;
}
bool namesAPeriod(const TSwitchDef& s) {
    return s.Kind == TSwitchKind::Period;
}
bool namesAFile(const TSwitchDef& s) {
    return s.Kind == TSwitchKind::StatisticsFile;
}
bool writesStatistics(const TSwitchDef& s) {
    return s.Art == TBatchArt::Statistics;
}

// The operand as the help writes it, its word translated: "[ORDNER]".
QString operandOf(const TSwitchDef& s, QString (*translate)(const char*)) {
    // The brackets are stripped before translating, so the lookup key is the bare word: "[ORDNER]"
    // is looked up as "ORDNER" and then wrapped in brackets again.
    QByteArray word(s.Operand);
    const bool optional = word.startsWith('[');
    if (optional)
        word = word.mid(1, word.size() - 2);
    const QString shown = translate(word.constData());
    return optional ? u'[' + shown + u']' : shown;
}
bool answersAlone(const TSwitchDef& s) {
    return s.Kind == TSwitchKind::Usage || s.Kind == TSwitchKind::Version;
}

QString userDataName() {
    const auto all = Switches();
    const auto it =
        std::find_if(all.begin(), all.end(), [](const TSwitchDef& s) { return s.Kind == TSwitchKind::UserData; });
    // Without a UserData switch this is empty, and the synopses then show "[] ".
    return it == all.end() ? QString() : QString::fromLatin1(it->Name);
}

// The English of a text of our own: the manual page is English.
QString english(const char* german) {
    const QString key = QString::fromUtf8(german);
    // The German and English lists are matched by row. A text missing from the German list, or a
    // row the English list lacks, comes back as the German text unchanged.
    const qsizetype row = AddedTexts(TAppLanguage::de).indexOf(key);
    return row < 0 ? key : AddedTexts(TAppLanguage::en).value(row, key);
}

// Text as roff reads it: a minus is a minus, a backslash itself.
QString roff(QString text) {
    // Backslashes are escaped first, because the minus replacement adds backslashes that must not
    // be doubled: "--help" becomes "\-\-help".
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\e")).replace(QLatin1Char('-'), QStringLiteral("\\-"));
}

QString roffAlternatives(const QStringList& names) {
    QStringList parts;
    for (const QString& name : names) parts << roff(name);
    // The separator is a quoted roff argument, so .BR and .RB set it in the other font than the
    // names around it.
    return parts.join(QStringLiteral(" \" | \" "));
}

}  // namespace

QString UsageText() {
    // One translated placeholder serves both as a row of the table and inside the period part of
    // the synopsis.
    const QString date = text("DATUM");
    QList<std::pair<QString, QString>> rows;
    // The rows are grouped: batch switches (with their operand), then period switches, then the
    // date row, then statistics-file switches. The last loop takes every other kind, so each
    // switch appears exactly once.
    for (const TSwitchDef& s : Switches())
        if (s.Kind == TSwitchKind::Batch)
            rows.append({*s.Operand ? namesOf(s) + u' ' + operandOf(s, text) : namesOf(s), text(s.Help)});
    for (const TSwitchDef& s : Switches())
        if (s.Kind == TSwitchKind::Period)
            rows.append({namesOf(s), text(s.Help)});
    rows.append({date, text("TT.MM.JJJJ oder TT.MM.JJ; zwei Daten: von, bis")});
    for (const TSwitchDef& s : Switches())
        if (s.Kind == TSwitchKind::StatisticsFile)
            rows.append({namesOf(s), text(s.Help)});
    for (const TSwitchDef& s : Switches())
        if (s.Kind != TSwitchKind::Batch && s.Kind != TSwitchKind::Period && s.Kind != TSwitchKind::StatisticsFile)
            rows.append({namesOf(s), text(s.Help)});
    qsizetype width = 0;
    // The widest left column sets the padding: with names 10 and 14 characters long, every name is
    // padded to 14, and the help texts start in one column.
    for (const auto& row : rows) width = std::max(width, row.first.size());

    const QString usage = text("Aufruf:");
    const QString userData = QStringLiteral("[%1] ").arg(userDataName());
    QString out = VersionText() + QStringLiteral("\n\n");
    // The indent is as wide as the translated "Aufruf:", so the following synopsis lines line up
    // under the first "vantrelo".
    const QString indent(usage.size(), QLatin1Char(' '));
    // Reads as "[P1 | P2 | DATE [DATE]]": a period switch, or one or two dates.
    const QString period =
        QStringLiteral("[%1 | %2 [%2]]").arg(namesWhere(namesAPeriod).join(QStringLiteral(" | ")), date);
    out += QStringLiteral("%1 vantrelo %2[%3] %4\n")
               .arg(usage, userData, namesWhere(takesPeriod).join(QStringLiteral(" | ")), period);
    // Here the statistics switch is required, unlike the optional period switches of the line
    // above, and the statistics-file switches follow as an option.
    out += QStringLiteral("%1 vantrelo %2%3 %4 [%5]\n")
               .arg(indent, userData, namesWhere(writesStatistics).join(QStringLiteral(" | ")), period,
                    namesWhere(namesAFile).join(QStringLiteral(" | ")));
    // Each switch with an operand gets a synopsis line of its own.
    for (const TSwitchDef& s : Switches())
        if (*s.Operand)
            out += QStringLiteral("%1 vantrelo %2%3 %4\n").arg(indent, userData, namesOf(s), operandOf(s, text));
    out += QStringLiteral("%1 vantrelo %2[%3]\n\n")
               .arg(indent, userData, namesWhere(answersAlone).join(QStringLiteral(" | ")));
    for (const auto& row : rows) out += QStringLiteral("  %1  %2\n").arg(row.first.leftJustified(width), row.second);
    out += QLatin1Char('\n') + text(
                                   "Ohne Schalter öffnet sich das Fenster; die Dateien liegen im aktuellen "
                                   "Verzeichnis, mit --user-data im Datenordner des Benutzers.");
    out += QLatin1Char('\n') + text(
                                   "Rückgabewert: 0 erledigt, 1 nichts getan, 2 abgelehnt (eine andere Instanz läuft, "
                                   "die Datenbank ist nicht nutzbar oder ein Datum ist keines).");
    return out + QLatin1Char('\n');
}

QString VersionText() {
    // VANTRELO_VERSION is pasted into the literal at compile time.
    return QStringLiteral("Vantrelo " VANTRELO_VERSION);
}

QString ManPageSynopsis() {
    const QString userData = QStringLiteral(".RB [ %1 ]\n").arg(roff(userDataName()));
    const QString period = QStringLiteral(".RB [ %1 \" | \" \\fIDATE\\fR \" [\" \\fIDATE\\fR ]]\n")
                               .arg(roffAlternatives(namesWhere(namesAPeriod)));
    QString out = QStringLiteral(".B vantrelo\n") + userData + QStringLiteral(".br\n.B vantrelo\n") + userData +
                  QStringLiteral(".BR %1\n").arg(roffAlternatives(namesWhere(takesPeriod))) + period +
                  QStringLiteral(".br\n.B vantrelo\n") + userData +
                  QStringLiteral(".B %1\n").arg(roffAlternatives(namesWhere(writesStatistics))) + period +
                  QStringLiteral(".RB [ %1 ]\n").arg(roffAlternatives(namesWhere(namesAFile)));
    // These lines show only the switch's Name, not its alias, with the operand in italics.
    for (const TSwitchDef& s : Switches())
        if (*s.Operand)
            out += QStringLiteral(".br\n.B vantrelo\n") + userData +
                   QStringLiteral(".B %1\n.I %2\n").arg(roff(QString::fromLatin1(s.Name)), operandOf(s, english));
    return out + QStringLiteral(".br\n.B vantrelo\n") +
           QStringLiteral(".BR %1\n").arg(roffAlternatives(namesWhere(answersAlone)));
}

QString ManPageOptions() {
    QString out;
    for (const TSwitchDef& s : Switches()) {
        QStringList names;
        if (*s.Alias)
            names << roff(QString::fromLatin1(s.Alias));
        names << roff(QString::fromLatin1(s.Name));
        // With an operand, only the first name is shown: the alias when there is one, otherwise
        // the name.
        if (*s.Operand)
            out += QStringLiteral(".TP\n.BI %1 \" %2\"\n").arg(names.first(), operandOf(s, english));
        else
            out += names.size() == 1 ? QStringLiteral(".TP\n.B %1\n").arg(names.first())
                                     : QStringLiteral(".TP\n.BR %1\n").arg(names.join(QStringLiteral(" \", \" ")));
        // A Manual text takes precedence over the translated Help. Either way it gets a capital
        // first letter and a final period, and is then escaped so its minus signs stay minus
        // signs.
        QString line = *s.Manual ? QString::fromUtf8(s.Manual) : english(s.Help);
        line[0] = line[0].toUpper();
        if (!line.endsWith(QLatin1Char('.')))
            line += QLatin1Char('.');
        out += roff(line) + QLatin1Char('\n');
    }
    return out;
}

QString ManPageWithSwitches(const QString& page) {
    // Each marker includes its newline; the generated text ends in a newline too, so the line
    // count of the page stays consistent.
    const QString synopsis = QStringLiteral(".\\\" SWITCHES: SYNOPSIS\n");
    const QString options = QStringLiteral(".\\\" SWITCHES: OPTIONS\n");
    if (!page.contains(synopsis) || !page.contains(options))
        return QString();
    return QString(page).replace(synopsis, ManPageSynopsis()).replace(options, ManPageOptions());
}

int PrintHelp(const QStringList& arguments, const QString& folder) {
    // Only the first switch decides. The version is printed before any settings file or language
    // manager is touched.
    const TSwitchDef* s = SwitchOf(arguments);
    if (s && s->Kind == TSwitchKind::Version)
        return print(VersionText() + QLatin1Char('\n')) ? 0 : 1;
    // The settings only read until something is written.
    TSettings settings(QDir(folder).filePath(QString::fromLatin1(TVantrelo::kIniFileName)));
    settings.Load();
    TSprachmanager& manager = GetSprachmanager();
    manager.SetAppPath(folder);
    // The stored integer is cast directly to the language enum.
    manager.SetLanguage(static_cast<TAppLanguage>(settings.Integer(TIniKey::Sprache)));
    const bool printed = print(UsageText());
    // The manager is freed even when printing failed; the exit status is 0 only when standard
    // output took everything.
    FreeSprachmanager();
    return printed ? 0 : 1;
}
