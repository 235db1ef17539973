/*
 * Adds a remark as a line of its own at the top of the note, or removes every line equal to it.
 */
#include "ui/widgets/NoteLines.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

QString ToggleNoteLine(const QString& notes, const QString& text) {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return notes;
    // CR LF, CR and LF all count as breaks; the lines that remain are joined with LF.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = notes.split(lineBreak);
    const auto isText = [&wanted](const QString& line) { return line.trimmed() == wanted; };
    if (std::none_of(lines.cbegin(), lines.cend(), isText))
        return notes.isEmpty() ? text : text + QLatin1Char('\n') + notes;
    lines.removeIf(isText);
    const QString rest = lines.join(QLatin1Char('\n'));
    return rest.trimmed().isEmpty() ? QString() : rest;
}
