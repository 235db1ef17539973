#include "VtsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "CsvFile.h"
#include "FieldManager.h"
#include "ImportLimits.h"
#include "SprachenLib.h"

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

// The expected columns the header names otherwise (or lacks).
QStringList abweichendeSpalten(TStammArt Art, const QStringList& kopf) {
    QStringList abweichend;
    const QStringList erwartet = headerRead(Art);
    for (int i = 0; i < erwartet.size(); ++i)
        if (i >= kopf.size() || TrimBlanksAndControls(kopf.at(i)).compare(erwartet.at(i), Qt::CaseInsensitive) != 0)
            abweichend << erwartet.at(i);
    return abweichend;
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

void fillOrt(TOrt& o, const QStringList& w) {
    if (w.size() > 0)
        o.setOrtsName(w.at(0));
    if (w.size() > 1)
        o.Strasse = w.at(1);
    if (w.size() > 2)
        o.Plz = w.at(2);
    if (w.size() > 3)
        o.Ort = w.at(3);
}

void fillPilot(TPilot& p, const QStringList& w) {
    if (w.size() > 0)
        p.Name = w.at(0);
    if (w.size() > 1)
        p.VorName = w.at(1);
    if (w.size() > 2)
        p.hatSchulungsnachweis =
            w.at(2).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || nonZeroNumber(w.at(2));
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

void ExportStammdaten(TStammArten Arten, TSqlDatabase& aConnection, const QString& aExportPath,
                      QStringList& CreatedFiles, QString* failure) {
    for (const TStammArt art : {sa_Ort, sa_Pilot, sa_Modell}) {
        if (!Arten.contains(art))
            continue;
        TFieldManager cursor(aConnection, StammdatenTabelle(art));
        const QString fileName = QDir(aExportPath).filePath(QString::fromLatin1(StammdatenDateiNamen[art]));
        // The older file is replaced only by a complete new one; when writing
        // fails it stays, but it is not listed as this export's.
        if (QString reason; ExportAsCSV(cursor, fileName, false, &reason))
            CreatedFiles << fileName;
        else if (failure && failure->isEmpty())
            *failure = reason;
    }
}

bool ReadStammdatenFile(TStammArt Art, const QString& aFile, TImportStammdaten& result, QStringList& protocol,
                        QString* error) {
    if (Art == sa_None)
        return true;

    const QString fileName = QFileInfo(aFile).fileName();
    const auto zeile = [&](const QString& text) { protocol << fileName + QStringLiteral(": ") + text; };
    const qsizetype gelesen = headerRead(Art).size();
    bool kopf = true;
    // Row by row into objects: the rows themselves are never kept.
    TCSVImporter csv;
    const bool ok = csv.DoImport(
        aFile,
        [&](TCSVRow& row) {
            const QStringList& werte = row.Werte;
            // Values are read by position whatever the header says; a header
            // that names other columns may be another kind's file, which is
            // worth a word.
            if (kopf) {
                kopf = false;
                const QStringList abweichend = abweichendeSpalten(Art, werte);
                if (!abweichend.isEmpty())
                    zeile(TranslateText(QStringLiteral("Kopfzeile nennt andere Spalten als:")) + QLatin1Char(' ') +
                          abweichend.join(QStringLiteral(", ")));
                return;
            }
            // A monster value would be stored for good and read at every start.
            for (qsizetype w = 0; w < std::min(gelesen, werte.size()); ++w) {
                if (werte.at(w).size() > ImportLimits::kMaxTextChars) {
                    zeile(TranslateText(QStringLiteral("Zeile %1 übersprungen: Wert %2 ist länger als %3 Zeichen"))
                              .arg(row.Zeile)
                              .arg(w + 1)
                              .arg(ImportLimits::kMaxTextChars));
                    return;
                }
            }
            switch (Art) {
                case sa_Ort:
                    fillOrt(*result.Orte.Add(std::make_unique<TOrt>()), werte);
                    break;
                case sa_Pilot:
                    fillPilot(*result.Piloten.Add(std::make_unique<TPilot>()), werte);
                    break;
                case sa_Modell:
                    fillModell(*result.Modelle.Add(std::make_unique<TFlugmodell>()), werte);
                    break;
                case sa_None:
                    break;
            }
        },
        error);
    if (!ok)
        return false;
    if (csv.Unvollstaendig())
        zeile(TranslateText(QStringLiteral("Datei endet ab Zeile %1 in einem offenen Wert; dieser Teil wurde nicht "
                                           "importiert."))
                  .arg(csv.UnvollstaendigAb()));
    return true;
}
