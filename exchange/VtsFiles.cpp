#include "VtsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "CsvFile.h"
#include "FieldManager.h"
#include "SprachenLib.h"

namespace {

// The header cells that the reader takes values from, by position.
QStringList gelesenerKopf(TStammArt Art) {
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

// The expected columns the header lacks (or names otherwise).
QStringList fehlendeSpalten(TStammArt Art, const QStringList& kopf) {
    QStringList fehlend;
    const QStringList erwartet = gelesenerKopf(Art);
    for (int i = 0; i < erwartet.size(); ++i)
        if (i >= kopf.size() || TrimBlanksAndControls(kopf.at(i)).compare(erwartet.at(i), Qt::CaseInsensitive) != 0)
            fehlend << erwartet.at(i);
    return fehlend;
}

// A strict whole-number reading ("7", " -2"; not "7 " or "x").
bool nonZeroNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d+$"));
    return number.match(text).hasMatch() && text.trimmed().toLongLong() != 0;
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
                      QStringList& CreatedFiles) {
    for (const TStammArt art : {sa_Ort, sa_Pilot, sa_Modell}) {
        if (!Arten.contains(art))
            continue;
        TFieldManager cursor(aConnection, StammdatenTabelle(art));
        const QString fileName = QDir(aExportPath).filePath(QString::fromLatin1(StammdatenDateiNamen[art]));
        // The older file is replaced only by a complete new one; when writing
        // fails it stays, but it is not listed as this export's.
        if (ExportAsCSV(cursor, fileName, false))
            CreatedFiles << fileName;
    }
}

std::unique_ptr<TStammdatenImport> ReadStammdatenFile(TStammArt Art, const QString& aFile, QStringList& protocol) {
    auto result = std::make_unique<TStammdatenImport>();
    result->Art = Art;
    if (Art == sa_None)
        return result;

    TCSVImporter csv;
    csv.DoImport(aFile);
    const QString fileName = QFileInfo(aFile).fileName();
    if (csv.Rows().empty())
        return result;
    const QStringList fehlend = fehlendeSpalten(Art, csv.Rows().front()->Werte);
    if (!fehlend.isEmpty()) {
        protocol << fileName + QStringLiteral(": ") + TranslateText(QStringLiteral("Spalten fehlen:")) +
                        QLatin1Char(' ') + fehlend.join(QStringLiteral(", "));
        return result;
    }
    if (csv.Unvollstaendig()) {
        protocol << fileName + QStringLiteral(": ") +
                        TranslateText(QStringLiteral("Datei ist unvollständig und wurde nicht importiert."));
        return result;
    }
    for (std::size_t i = 1; i < csv.Rows().size(); ++i) {
        const QStringList& werte = csv.Rows()[i]->Werte;
        switch (Art) {
            case sa_Ort:
                fillOrt(*result->Orte.Add(std::make_unique<TOrt>()), werte);
                break;
            case sa_Pilot:
                fillPilot(*result->Piloten.Add(std::make_unique<TPilot>()), werte);
                break;
            case sa_Modell:
                fillModell(*result->Modelle.Add(std::make_unique<TFlugmodell>()), werte);
                break;
            case sa_None:
                break;
        }
    }
    return result;
}
