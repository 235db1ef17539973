#include "CsvFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVector>

#include "ExchangeFormat.h"
#include "FieldManager.h"
#include "FileWriting.h"
#include "SprachenLib.h"
#include "TextCodec.h"
#include "VantreloBasisObjects.h"

namespace {

const QString kSep = QStringLiteral(";");

QString quotedCell(const QString& text) {
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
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
// end as a time, anything else quoted.
QString valueCells(TFieldManager& cursor, const QString& name) {
    if (name.compare(QLatin1String("Start"), Qt::CaseInsensitive) == 0)
        return FormatDate(cursor.AsDateTime(name)) + kSep + FormatTime(cursor.AsDateTime(name));
    if (name.compare(QLatin1String("Ende"), Qt::CaseInsensitive) == 0)
        return FormatTime(cursor.AsDateTime(name));
    return quotedCell(cursor.FieldValueAsString());
}

QString rowLine(TFieldManager& cursor) {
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
            line += valueCells(cursor, name);
        line += kSep;
    }
    return line;
}

}  // namespace

bool ExportAsCSV(TFieldManager& cursor, const QString& aFileName, bool WithLegend) {
    QString text;
    try {
        text = headerLine(cursor, WithLegend) + QStringLiteral("\r\n");
        for (cursor.DatasetFirst(); !cursor.isDatasetEOF(); cursor.DatasetNext())
            text += rowLine(cursor) + QStringLiteral("\r\n");
    } catch (const EFieldManagerError& e) {
        ShowWriteError(QStringLiteral(" CSV: "), QString::fromStdString(e.what()));
        return false;
    }
    // Replaced as a whole and only when complete, so a full disk never
    // leaves a cut-off file under the export's name, nor costs an older one.
    QString error;
    if (!SaveWholeFile(aFileName, EncodeAnsiOrUtf8(text), &error)) {
        ShowWriteError(QStringLiteral(" CSV: "), error);
        return false;
    }
    return true;
}

void TCSVImporter::DoImport(const QString& aFile) {
    QFile file(aFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EVantreloImportError(QFileInfo(aFile).fileName() + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EVantreloImportError(QFileInfo(aFile).fileName() + QStringLiteral(": ") + file.errorString());

    TCSVRow* row = nullptr;  // the row being filled, across lines inside quotes
    QString value;
    bool inQuotes = false;
    bool atCellStart = true;
    fUnvollstaendig = false;
    const QStringList lines = DecodeUtf8OrAnsi(bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& rawLine : lines) {
        const QString line = TrimBlanksAndControls(rawLine);
        if (line.isEmpty())
            continue;
        if (!row) {
            fRows.push_back(std::make_unique<TCSVRow>());
            row = fRows.back().get();
        } else {
            value += QStringLiteral("\r\n");  // a quoted value goes on in this line
        }
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (inQuotes) {
                if (c != QLatin1Char('"'))
                    value += c;
                else if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                    value += line.at(++i);
                else
                    inQuotes = false;
            } else if (c == QLatin1Char(';')) {
                row->Werte.append(value);
                value.clear();
                atCellStart = true;
                continue;
            } else if (c == QLatin1Char('"') && atCellStart) {
                inQuotes = true;
            } else {
                value += c;
            }
            atCellStart = false;
        }
        if (!inQuotes) {
            row->Werte.append(value);  // the piece after the last ";", empty after a closing ";"
            value.clear();
            atCellStart = true;
            row = nullptr;
        }
    }
    if (row) {
        fRows.pop_back();
        fUnvollstaendig = true;
    }
}
