#include "exchange/VtsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/FieldManager.h"
#include "core/ProtocolCap.h"
#include "exchange/CsvFile.h"
#include "exchange/ImportLimits.h"
#include "lang/Translate.h"

namespace {

// The header cells that the reader takes values from, by position.
QStringList headerRead(TStammArt Art) {
    switch (Art) {
        case sa_Ort:
            return {QStringLiteral("Bezeichnung"), QStringLiteral("Strasse"), QStringLiteral("Plz"),
                    QStringLiteral("Ort")};
        case sa_Pilot:
            return {QStringLiteral("Name"), QStringLiteral("VorName"), QStringLiteral("hatSchulungsnachweis")};
        case sa_Modell:
            return {QStringLiteral("Bezeichnung"),     QStringLiteral("ModellTypCodes"),
                    QStringLiteral("MotorTypCodes"),   QStringLiteral("GewichtsKlasse"),
                    QStringLiteral("Frequenz"),        QStringLiteral("Kanal"),
                    QStringLiteral("Registriernummer")};
        case sa_None:
            break;
    }
    return {};
}

// Whether the value holds a control character; TAB counts as none, and
// neither does the CR LF that joins the lines of a quoted value.
bool HasControlCharacter(const QString& value) {
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if ((u < 0x20 || (u >= 0x7F && u <= 0x9F)) && u != u'\t' && u != u'\r' && u != u'\n')
            return true;
    }
    return false;
}

// The expected columns the header names otherwise (or lacks).
QStringList differingColumns(TStammArt Art, const QStringList& header) {
    QStringList differing;
    const QStringList erwartet = headerRead(Art);
    for (int i = 0; i < erwartet.size(); ++i)
        if (i >= header.size() || TrimBlanksAndControls(header.at(i)).compare(erwartet.at(i), Qt::CaseInsensitive) != 0)
            differing << erwartet.at(i);
    return differing;
}

// A strict whole-number reading ("7", " -2"; not "7 " or "x"), by hand:
// a pattern match for every row made reading a large file slow.
bool nonZeroNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    if (i == text.size())
        return false;
    for (qsizetype d = i; d < text.size(); ++d)
        if (!text.at(d).isDigit())
            return false;
    return text.trimmed().toLongLong() != 0;
}

bool isTrue(const QString& value) {
    return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || nonZeroNumber(value);
}

void fillOrt(TOrt& o, const QStringList& w) {
    if (w.size() > 0)
        o.setOrtsName(w.at(0));
    if (w.size() > 1)
        o.Strasse = w.at(1);
    if (w.size() > 2)
        o.Plz = w.at(2);
    if (w.size() > 3)
        o.Ort = w.at(3);
    // Written after the coordinates, which no reader takes: an older
    // reader, which stops at the town, carries on unharmed.
    if (w.size() > 6)
        o.nurMitFlugleiter = isTrue(w.at(6));
}

void fillPilot(TPilot& p, const QStringList& w) {
    if (w.size() > 0)
        p.Name = w.at(0);
    if (w.size() > 1)
        p.VorName = w.at(1);
    if (w.size() > 2)
        p.hatSchulungsnachweis = isTrue(w.at(2));
}

void fillModell(TFlugmodell& m, const QStringList& w) {
    if (w.size() > 0)
        m.setModellBezeichnung(w.at(0));
    if (w.size() > 1)
        m.ModellTypCodes = StrToModellTypes(w.at(1));
    if (w.size() > 2)
        m.MotorTypCodes = StrToMotorTypes(w.at(2));
    if (w.size() > 3)
        m.GewichtsKlasse = FirstGewichtsKlasse(StrToGewichtsCodes(w.at(3)));
    if (w.size() > 4)
        m.Frequenz = FirstFrequenz(StrToFrequenzCodes(w.at(4)));
    if (w.size() > 5)
        m.Kanal = w.at(5);
    if (w.size() > 6)
        m.Registriernummer = w.at(6);
}

}  // namespace

QString StammdatenTabelle(TStammArt Art) {
    switch (Art) {
        case sa_Ort:
            return QStringLiteral("tbOrte");
        case sa_Pilot:
            return QStringLiteral("tbSteuerer");
        case sa_Modell:
            return QStringLiteral("tbFlugmodelle");
        case sa_None:
            break;
    }
    return QString();
}

bool ExportStammdaten(TStammArten Arten, TSqlDatabase& aConnection, const QString& aExportPath,
                      QStringList& CreatedFiles, QStringList* errors) {
    bool ok = true;
    for (const TStammArt art : {sa_Ort, sa_Pilot, sa_Modell}) {
        if (!Arten.contains(art))
            continue;
        TFieldManager cursor(aConnection, StammdatenTabelle(art));
        const QString fileName = QDir(aExportPath).filePath(QString::fromLatin1(StammdatenDateiNamen[art]));
        // The older file is replaced only by a complete new one; when writing
        // fails it stays, but it is not listed as this export's.
        if (QString reason; ExportAsCSV(cursor, fileName, false, TCsvTexts::AsStored, &reason)) {
            CreatedFiles << fileName;
        } else {
            ok = false;
            if (errors)
                *errors << reason;
        }
    }
    return ok;
}

bool ReadStammdatenFile(TStammArt Art, const QString& aFile, TImportStammdaten& result, QStringList& protocol,
                        QString* error) {
    if (Art == sa_None)
        return true;

    const QString fileName = QFileInfo(aFile).fileName();
    const QString prefix = fileName + QStringLiteral(": ");
    const auto protocolLine = [&](const QString& text) { protocol << prefix + text; };
    const auto skipped = [&](int number, const QString& reason) {
        protocolLine(TranslateText(QStringLiteral("Zeile %1 übersprungen:")).arg(number) + QLatin1Char(' ') + reason);
    };
    // A file of a million bad rows gives the first lines of each kind and their count.
    TProtocolCap cap(protocol);
    const QString tooLong = prefix + TranslateText(QStringLiteral("Zeile übersprungen, Wert zu lang"));
    const QString controlCharacter =
        prefix + TranslateText(QStringLiteral("Zeile übersprungen, Steuerzeichen im Wert"));
    const qsizetype read = headerRead(Art).size();
    bool header = true;
    bool refused = false;
    qsizetype headerValues = 0;
    // Row by row into objects: the rows themselves are never kept.
    TCSVImporter csv;
    const bool ok = csv.DoImport(
        aFile,
        [&](TCSVRow& row) {
            const QStringList& values = row.Values;
            if (refused)
                return;
            // Values are read by position, so only a file whose header names
            // the columns read, as its kind's writer names them, is read: any
            // other text (another kind's file, an XML file, a header whose
            // open quote swallowed the rows after it) would turn its lines
            // into master data.
            if (header) {
                header = false;
                headerValues = values.size();
                const QStringList differing = differingColumns(Art, values);
                if (!differing.isEmpty()) {
                    refused = true;
                    protocolLine(TranslateText(QStringLiteral("Kopfzeile nennt andere Spalten als: %1; die Datei wurde "
                                                              "nicht importiert."))
                                     .arg(differing.join(QStringLiteral(", "))));
                }
                return;
            }
            // A file cut off in its last row (a transfer broken off) would
            // store a pilot without the training proof that follows, and the
            // whole file arriving later would add the pilot once more. Every
            // writer ends a row with a line break, so a shorter row without
            // one is taken for cut off; a short row ended properly is read.
            if (row.WithoutLineEnd && values.size() < headerValues) {
                skipped(row.Line, TranslateText(QStringLiteral("Datei endet in dieser Zeile nach %1 von %2 "
                                                               "Werten, sie ist abgeschnitten"))
                                      .arg(values.size())
                                      .arg(headerValues));
                return;
            }
            for (qsizetype w = 0; w < std::min(read, values.size()); ++w) {
                // A monster value would be stored for good and read at every start.
                if (values.at(w).size() > ImportLimits::kMaxTextChars) {
                    if (cap.Take(tooLong))
                        skipped(row.Line, TranslateText(QStringLiteral("Wert %1 ist länger als %2 Zeichen"))
                                              .arg(w + 1)
                                              .arg(ImportLimits::kMaxTextChars));
                    return;
                }
                // NULs and other control characters are no part of a name:
                // they are what a file in an encoding not recognised, or a
                // damaged one, looks like, and stored they would show as
                // garbage and break other programs reading the exports.
                if (HasControlCharacter(values.at(w))) {
                    if (cap.Take(controlCharacter))
                        skipped(row.Line, TranslateText(QStringLiteral("Wert %1 enthält Steuerzeichen")).arg(w + 1));
                    return;
                }
            }
            switch (Art) {
                case sa_Ort:
                    fillOrt(*result.Orte.Add(std::make_unique<TOrt>()), values);
                    break;
                case sa_Pilot:
                    fillPilot(*result.Piloten.Add(std::make_unique<TPilot>()), values);
                    break;
                case sa_Modell:
                    fillModell(*result.Modelle.Add(std::make_unique<TFlugmodell>()), values);
                    break;
                case sa_None:
                    break;
            }
        },
        error);
    if (!ok)
        return false;
    if (csv.Incomplete() && !refused)
        protocolLine(
            TranslateText(QStringLiteral("Datei endet ab Zeile %1 in einem offenen Wert; dieser Teil wurde nicht "
                                         "importiert."))
                .arg(csv.IncompleteFrom()));
    return true;
}
