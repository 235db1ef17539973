#include "exchange/VtdFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <vector>

#include "core/FieldManager.h"
#include "core/FileWriting.h"
#include "core/ProtocolCap.h"
#include "core/VantreloBasisObjects.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/ImportLimits.h"
#include "exchange/VtdElementReader.h"
#include "lang/Translate.h"

namespace {

bool sameName(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// How one column of the logbook table goes into an "Eintrag" element.
struct TVtdColumn {
    QString Name;
    QString Typ;
    QString Legend;  // the "Codes" attribute, empty for columns without one
    bool LeftOut = false;
    bool AsCData = false;
};

std::vector<TVtdColumn> vtdColumns(TFieldManager& cursor) {
    std::vector<TVtdColumn> columns;
    for (cursor.FieldFirst(); !cursor.isEndOfFields(); cursor.FieldNext()) {
        TVtdColumn c;
        c.Name = cursor.FieldName();
        c.Typ = cursor.Field()->TypeName();
        c.Legend = CodeColumnLegend(c.Name);
        c.LeftOut = sameName(c.Name, "ID") || sameName(c.Name, "MODELLID") || sameName(c.Name, "ORTID") ||
                    sameName(c.Name, "STEUERERID");
        c.AsCData = sameName(c.Name, "Notizen") || sameName(c.Name, "Unterschrift");
        columns.push_back(c);
    }
    return columns;
}

// XML 1.0 cannot carry most control characters at all; a note holding one
// would make the whole file unreadable for the receiver, so they are dropped.
QString xmlSafe(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += c;
            result += text.at(++i);
        } else if ((u >= 0x20 && !c.isSurrogate() && u != 0xFFFE && u != 0xFFFF) || u == u'\t' || u == u'\n' ||
                   u == u'\r') {
            result += c;
        }
    }
    return result;
}

void writeEintrag(QXmlStreamWriter& xml, TFieldManager& cursor, const std::vector<TVtdColumn>& columns) {
    xml.writeStartElement(QStringLiteral("Eintrag"));
    std::size_t i = 0;
    for (cursor.FieldFirst(); !cursor.isEndOfFields() && i < columns.size(); cursor.FieldNext(), ++i) {
        const TVtdColumn& c = columns[i];
        if (c.LeftOut)
            continue;
        xml.writeStartElement(c.Name);
        xml.writeAttribute(QStringLiteral("Typ"), c.Typ);
        if (!c.Legend.isEmpty())
            xml.writeAttribute(QStringLiteral("Codes"), c.Legend);
        const QString value = xmlSafe(TrimBlanksAndControls(cursor.FieldValueAsString()));
        // writeCDATA splits a "]]>" inside the text over two sections.
        if (c.AsCData && !value.isEmpty())
            xml.writeCDATA(value);
        else if (!value.isEmpty())
            xml.writeCharacters(value);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

bool parseUsDateTime(const QString& text, TDateTime& value) {
    static const QRegularExpression us(QStringLiteral(
        R"(^(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\s*([AaPp])[Mm])?)?$)"));
    const QRegularExpressionMatch m = us.match(text);
    if (!m.hasMatch())
        return false;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += 2000;
    const QDate date(year, m.captured(1).toInt(), m.captured(2).toInt());
    int hour = m.captured(4).toInt();
    const QString half = m.captured(7).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return false;
        hour = (hour % 12) + (half == QLatin1String("P") ? 12 : 0);
    }
    const QTime time(hour, m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return false;
    value = EncodeDateTime(date, time);
    return true;
}

void fillEintrag(TVantreloEintrag& e, const TVtdPart& part, const TVtdEintrag& v) {
    const auto text = [&](TVtdField field) { return part.Value(v, field).value_or(QString()); };
    e.Pilot = text(vfPilotenName);
    e.Start = ParseXmlDateTime(text(vfStart));
    e.Ende = ParseXmlDateTime(text(vfEnde));
    e.setModellbezeichnung(text(vfModellbezeichnung));
    e.ModellTypCodes = StrToModellTypes(text(vfModellTypCodes));
    e.MotorTypCodes = StrToMotorTypes(text(vfMotorTypCodes));
    e.GewichtsCodes = StrToGewichtsCodes(text(vfGewichtsklassen));
    e.Aufstiegsort = text(vfAufstiegsort);
    e.FrequenzCodes = StrToFrequenzCodes(text(vfFrequenzCodes));
    e.Kanal = text(vfKanal);
    // The XML reader gives line breaks as LF; notes are kept with CR LF.
    const QString notizen = text(vfNotizen);
    e.Notizen = NotizenMitCrLf(notizen);
    e.istFlugleiter = ParseXmlBoolean(part.Value(v, vfIstFlugleiter));
    e.hatSchulungsnachweis = ParseXmlBoolean(part.Value(v, vfHatSchulungsnachweis));
    QByteArray base64 = text(vfUnterschrift).toLatin1();
    // The line breaks and blanks of the MIME lines go in one pass.
    base64.removeIf([](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; });
    if (!base64.isEmpty()) {
        const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded && !decoded.decoded.isEmpty())
            e.Unterschrift = decoded.decoded;
    }
}

// A date-time as ParseXmlDateTime reads it; false when no form reads the
// text (so 0 read from "30.12.1899", an open line's end, is told apart).
bool readXmlDateTime(const QString& text, TDateTime& value) {
    value = 0;
    // No form reads an empty text, and asking each costs: a file of
    // millions of empty lines would spend most of its time here.
    const QString trimmed = TrimBlanksAndControls(text);
    if (trimmed.isEmpty())
        return false;
    if (ParseGermanDateTime(trimmed, value))
        return true;
    QString us = text;
    us.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
    return parseUsDateTime(TrimBlanksAndControls(us), value);
}

QString positionText(qint64 line, qint64 column) {
    return QStringLiteral(" (%1 %2, %3 %4): ")
        .arg(TranslateText(QStringLiteral("Zeile")))
        .arg(line)
        .arg(TranslateText(QStringLiteral("Spalte")))
        .arg(column);
}

}  // namespace

bool ExportAsXML(TFieldManager& cursor, const QString& aFileName, bool isBackUp, QString* error) {
    // Written beside the target and renamed when complete, so a full disk
    // never leaves a cut-off file that looks like a whole export.
    QSaveFile file(aFileName);
    const auto fail = [&file, &aFileName, error](const QString& reason) {
        if (file.isOpen()) {
            file.cancelWriting();
            file.commit();
        }
        if (error)
            *error = QDir::toNativeSeparators(aFileName) + QStringLiteral(": ") + reason;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartElement(QStringLiteral("Vantrelo"));
    const std::vector<TVtdColumn> columns = vtdColumns(cursor);
    for (cursor.DatasetFirst(); !cursor.isDatasetEOF(); cursor.DatasetNext()) {
        if (!isBackUp && cursor.AsBoolean(QStringLiteral("wurdeImportiert")))
            continue;
        writeEintrag(xml, cursor, columns);
    }
    // A cursor that failed has ended early: the file would lack lines.
    if (!cursor.LastError().isEmpty())
        return fail(cursor.LastError());
    xml.writeEndElement();
    xml.writeEndDocument();
    // A write refused anywhere on the way is remembered by the file and
    // the stream, and shows here.
    if (xml.hasError()) {
        // A flush that the disk cut short gives no reason and keeps the rest
        // buffered; trying it once more meets the cause.
        QString reason;
        return fail(FlushFile(file, &reason) ? file.errorString() : reason);
    }
    if (QString reason; !CommitSaveFile(file, &reason))
        return fail(reason);
    return true;
}

TListOfEintraege ReadVtdFile(const QString& aFile, QStringList& protocol) {
    TListOfEintraege result;
    QString error;
    const bool gelesen = ReadVtdEntries(
        aFile, protocol,
        [&result](TVantreloEintragPtr eintrag) {
            result.Add(std::move(eintrag));
            return true;
        },
        &error);
    if (!gelesen)
        protocol << error;
    return result;
}

bool ReadVtdEntries(const QString& aFile, QStringList& protocol, const std::function<bool(TVantreloEintragPtr)>& take,
                    QString* error) {
    const QString fileName = QFileInfo(aFile).fileName();
    // A file of millions of empty lines would otherwise give a protocol
    // line for each; the count lines follow the lines shown, however the
    // reading ends.
    TProtocolCap cap(protocol);
    const QString prefix = fileName + QStringLiteral(": ");
    const QString tooLong = prefix + TranslateText(QStringLiteral("Eintrag übersprungen, Feld zu lang"));
    const QString tooLarge = prefix + TranslateText(QStringLiteral("Eintrag übersprungen, Unterschrift zu groß"));
    const QString ohneBeginn = prefix + TranslateText(QStringLiteral("Eintrag ohne lesbaren Beginn übersprungen"));
    const QString endeUnlesbar = prefix + TranslateText(QStringLiteral("Eintrag übersprungen, Ende unlesbar"));
    const QString endeVorBeginn = prefix + TranslateText(QStringLiteral("Eintrag übersprungen, Ende vor Beginn"));
    const auto skipped = [&](int number, qint64 line, const QString& reason) {
        protocol << prefix +
                        TranslateText(QStringLiteral("Eintrag %1 (Zeile %2) übersprungen:")).arg(number).arg(line) +
                        QLatin1Char(' ') + reason;
    };
    // The XML is parsed, and the entries made, on a thread of its own.
    TVtdElementReader reader(aFile, TVtdElementReader::TParser::WriterForm, [](TVtdPart& part) {
        part.Made.reserve(part.Eintraege.size());
        for (const TVtdEintrag& values : part.Eintraege) {
            TVantreloEintragPtr eintrag;
            if (!values.TooLong) {
                eintrag = std::make_shared<TVantreloEintrag>(true);
                fillEintrag(*eintrag, part, values);
            }
            part.Made.push_back(std::move(eintrag));
        }
    });
    int number = 0;
    TVtdPart part;
    while (reader.Next(part)) {
        for (std::size_t i = 0; i < part.Eintraege.size(); ++i) {
            const TVtdEintrag& values = part.Eintraege[i];
            ++number;
            if (values.TooLong) {
                if (cap.Take(tooLong))
                    skipped(number, values.Line,
                            TranslateText(QStringLiteral("%1 ist länger als %2 Zeichen"))
                                .arg(QString::fromLatin1(VtdFieldName(*values.TooLong)))
                                .arg(*values.TooLong == vfUnterschrift ? ImportLimits::kMaxSignatureChars
                                                                       : ImportLimits::kMaxTextChars));
                continue;
            }
            TVantreloEintragPtr eintrag = std::move(part.Made[i]);
            if (eintrag->Unterschrift && eintrag->Unterschrift->size() > ImportLimits::kMaxSignatureBytes) {
                if (cap.Take(tooLarge))
                    skipped(number, values.Line,
                            TranslateText(QStringLiteral("Unterschrift größer als %1 Bytes"))
                                .arg(ImportLimits::kMaxSignatureBytes));
                continue;
            }
            if (eintrag->Start <= 0) {
                if (cap.Take(ohneBeginn))
                    protocol << ohneBeginn + QStringLiteral(": %1 (%2) \"%3\"")
                                                 .arg(number)
                                                 .arg(eintrag->Pilot, part.Value(values, vfStart).value_or(QString()));
                continue;
            }
            // An end no form reads would be stored as the open end of 1899,
            // one before the start as a flight of negative length.
            if (eintrag->Ende == 0) {
                const QString ende = part.Value(values, vfEnde).value_or(QString());
                if (TDateTime gelesen = 0; !TrimBlanksAndControls(ende).isEmpty() && !readXmlDateTime(ende, gelesen)) {
                    if (cap.Take(endeUnlesbar))
                        skipped(number, values.Line,
                                TranslateText(QStringLiteral("Ende \"%1\" ist kein lesbares Datum")).arg(ende));
                    continue;
                }
            } else if (!eintrag->IstOffen() && eintrag->Ende < eintrag->Start) {
                if (cap.Take(endeVorBeginn))
                    skipped(number, values.Line,
                            TranslateText(QStringLiteral("Ende %1 liegt vor dem Beginn %2"))
                                .arg(FormatDateTime(eintrag->Ende), FormatDateTime(eintrag->Start)));
                continue;
            }
            if (!take(std::move(eintrag)))
                return true;
        }
    }
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    QString why;
    qint64 line = 0;
    qint64 column = 0;
    switch (reader.Ende(&why, &line, &column)) {
        case TVtdElementReader::TEnd::Complete:
            return true;
        case TVtdElementReader::TEnd::NotAVantreloFile:
            protocol << QStringLiteral("%1 ").arg(fileName) + TranslateText(QStringLiteral("ist keine Vantrelodatei"));
            return true;
        case TVtdElementReader::TEnd::NotOpened:
        case TVtdElementReader::TEnd::TooLarge:
            return fail(fileName + QLatin1Char(' ') + TranslateText(QStringLiteral("ist keine lesbare Vantrelodatei")) +
                        QStringLiteral(": ") + why);
        case TVtdElementReader::TEnd::Damaged:
            return fail(fileName + QLatin1Char(' ') + TranslateText(QStringLiteral("ist keine lesbare Vantrelodatei")) +
                        positionText(line, column) + why);
        // The lines before the cut are whole and kept: "not readable" would
        // tell the user wrongly that nothing of the file came in.
        case TVtdElementReader::TEnd::CutOff:
            return fail(fileName + QLatin1Char(' ') +
                        TranslateText(QStringLiteral("ist abgeschnitten: Die Datei endet vor ihrem Schluss")) +
                        positionText(line, column).chopped(2));
    }
    return true;
}

TDateTime ParseXmlDateTime(const QString& text) {
    TDateTime value = 0;
    return readXmlDateTime(text, value) ? value : 0;
}

bool ParseXmlBoolean(const std::optional<QString>& elementText) {
    if (!elementText)
        return false;
    const QString t = TrimBlanksAndControls(*elementText).toLower();
    return t == QLatin1String("true") || t == QLatin1String("wahr");
}
