#include "exchange/CsvFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVector>
#include <algorithm>

#include "core/FieldManager.h"
#include "core/FileWriting.h"
#include "core/TextCodec.h"
#include "core/VantreloBasisObjects.h"
#include "exchange/ExchangeFormat.h"
#include "lang/Translate.h"

namespace {

const QString kSep = QStringLiteral(";");

QString quotedCell(const QString& text) {
    return CsvTextCell(text, false);
}

bool isLeftOut(const QString& columnName) {
    const QString name = columnName.toUpper();
    return name == QLatin1String("ID") || name == QLatin1String("STEUERERID") || name == QLatin1String("MODELLID") ||
           name == QLatin1String("ORTID") || name == QLatin1String("UNTERSCHRIFT");
}

QString headerLine(TFieldManager& cursor, bool withLegend) {
    QString line;
    for (cursor.FieldFirst(); !cursor.isEndOfFields(); cursor.FieldNext()) {
        const QString name = cursor.FieldName();
        if (isLeftOut(name))
            continue;
        if (name.compare(QLatin1String("Start"), Qt::CaseInsensitive) == 0)
            line += QStringLiteral("Datum;Beginn;");
        else if (IsCodeColumn(name))
            line +=
                quotedCell(withLegend ? name + QStringLiteral(" (Codes: ") + CodeColumnLegend(name) + QLatin1Char(')')
                                      : name) +
                kSep;
        else
            line += name + kSep;
    }
    return line;
}

// The cells of a value that is not empty: the start as date and time, the
// end as a time, anything else quoted, a text guarded for a spreadsheet.
QString valueCells(TFieldManager& cursor, const QString& name, bool forSpreadsheet) {
    if (name.compare(QLatin1String("Start"), Qt::CaseInsensitive) == 0)
        return FormatDate(cursor.AsDateTime(name)) + kSep + FormatTime(cursor.AsDateTime(name));
    if (name.compare(QLatin1String("Ende"), Qt::CaseInsensitive) == 0)
        return FormatTime(cursor.AsDateTime(name));
    const TField* field = cursor.Field();
    return CsvTextCell(cursor.FieldValueAsString(), forSpreadsheet && field && field->Kind == TFieldKind::Text);
}

QString rowLine(TFieldManager& cursor, bool forSpreadsheet) {
    QString line;
    for (cursor.FieldFirst(); !cursor.isEndOfFields(); cursor.FieldNext()) {
        const QString name = cursor.FieldName();
        if (isLeftOut(name))
            continue;
        const QVariant value = cursor.FieldValueAsVariant();
        const bool empty = value.isNull() || value.toString().isEmpty();
        if (cursor.isBoolean())
            line += value.toString();
        else if (!empty)
            line += valueCells(cursor, name, forSpreadsheet);
        line += kSep;
    }
    return line;
}

}  // namespace

QString CsvTextCell(const QString& text, bool guardFormula) {
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    const bool guard = guardFormula && !text.isEmpty() && kFormulaStarts.contains(text.front());
    return QLatin1Char('"') + (guard ? QStringLiteral("'") : QString()) +
           QString(text).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

bool ExportAsCSV(TFieldManager& cursor, const QString& aFileName, bool WithLegend, TCsvTexts texts, QString* error) {
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    QString text = headerLine(cursor, WithLegend) + QStringLiteral("\r\n");
    for (cursor.DatasetFirst(); !cursor.isDatasetEOF(); cursor.DatasetNext())
        text += rowLine(cursor, texts == TCsvTexts::ForSpreadsheet) + QStringLiteral("\r\n");
    // A cursor that failed has ended early: what it gave is not the table.
    if (!cursor.LastError().isEmpty())
        return fail(cursor.LastError());
    // Replaced as a whole and only when complete, so a full disk never
    // leaves a cut-off file under the export's name, nor costs an older one.
    if (QString reason; !SaveWholeFile(aFileName, EncodeAnsiOrUtf8(text), &reason))
        return fail(QDir::toNativeSeparators(aFileName) + QStringLiteral(": ") + reason);
    return true;
}

bool TCSVImporter::DoImport(const QString& aFile, QString* error, qint64 maxBytes) {
    return DoImport(
        aFile, [this](TCSVRow& row) { fRows.push_back(std::make_unique<TCSVRow>(std::move(row))); }, error, maxBytes);
}

bool TCSVImporter::DoImport(const QString& aFile, const std::function<void(TCSVRow& row)>& take, QString* error,
                            qint64 maxBytes) {
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = QFileInfo(aFile).fileName() + QStringLiteral(": ") + reason;
        return false;
    };
    QFile file(aFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    if (file.size() > maxBytes)
        return fail(TranslateText(QStringLiteral("Datei größer als %1 MB")).arg(maxBytes / (1024 * 1024)));
    // Read no further than the limit, should the file grow meanwhile.
    const QByteArray bytes = file.read(std::min(file.size(), maxBytes) + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (bytes.size() > maxBytes)
        return fail(TranslateText(QStringLiteral("Datei größer als %1 MB")).arg(maxBytes / (1024 * 1024)));

    TCSVRow row;  // the row being filled, across lines inside quotes
    bool inRow = false;
    QString value;
    bool inQuotes = false;
    bool atCellStart = true;
    fIncompleteFrom = 0;
    // Lines and cells are cut by hand, in runs rather than character by
    // character: a master-data file of ten thousand pilots is read in a
    // few milliseconds.
    // A spreadsheet's "Unicode text" comes in UTF-16.
    const QString text = DecodeTextFile(bytes);
    const QStringView all(text);
    int zeile = 0;
    for (qsizetype pos = 0; pos < all.size();) {
        qsizetype end = pos;
        while (end < all.size() && all[end] != u'\r' && all[end] != u'\n') ++end;
        QStringView line = all.mid(pos, end - pos);
        const bool withoutLineEnd = end == all.size();
        pos = end + ((end + 1 < all.size() && all[end] == u'\r' && all[end + 1] == u'\n') ? 2 : 1);
        ++zeile;
        // Trimmed of blanks and control characters at both ends.
        while (!line.isEmpty() && line.front().unicode() <= u' ') line = line.mid(1);
        while (!line.isEmpty() && line.back().unicode() <= u' ') line.chop(1);
        if (line.isEmpty())
            continue;
        if (!inRow) {
            inRow = true;
            row.Line = zeile;
            row.Values.resize(0);  // keeps its room: rows mostly have as many values as the one before
        } else {
            value += QStringLiteral("\r\n");  // a quoted value goes on in this line
        }
        for (qsizetype i = 0; i < line.size();) {
            if (inQuotes) {
                const qsizetype quote = line.indexOf(u'"', i);
                if (quote < 0) {
                    value += line.mid(i);
                    i = line.size();
                } else if (quote + 1 < line.size() && line[quote + 1] == u'"') {
                    value += line.mid(i, quote + 1 - i);  // a doubled quote is one quote
                    i = quote + 2;
                } else {
                    value += line.mid(i, quote - i);
                    inQuotes = false;
                    i = quote + 1;
                }
                atCellStart = false;
            } else if (line[i] == u';') {
                row.Values.append(std::move(value));
                value = QString();
                atCellStart = true;
                ++i;
            } else if (line[i] == u'"' && atCellStart) {
                inQuotes = true;
                atCellStart = false;
                ++i;
            } else {
                // Up to the next ";"; a quote inside an unquoted value is a character.
                qsizetype stop = line.indexOf(u';', i);
                if (stop < 0)
                    stop = line.size();
                value += line.mid(i, stop - i);
                atCellStart = false;
                i = stop;
            }
        }
        if (!inQuotes) {
            row.Values.append(std::move(value));  // the piece after the last ";", empty after a closing ";"
            value = QString();
            atCellStart = true;
            inRow = false;
            row.WithoutLineEnd = withoutLineEnd;
            take(row);
        }
    }
    // The unfinished row is dropped.
    if (inRow)
        fIncompleteFrom = row.Line;
    return true;
}
