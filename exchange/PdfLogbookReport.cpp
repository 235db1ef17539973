#include "exchange/PdfLogbookReport.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "core/FieldManager.h"
#include "core/VantreloConst.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/PDFCreator.h"
#include "exchange/VantreloExporter.h"
#include "lang/Translate.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The signature beside each row, and the room kept free before it.
constexpr int SignatureX = 460;
constexpr int SignatureWidth = 75;
constexpr int SignatureHeight = 25;
constexpr double SignatureGap = 5;
// Room kept free between a row's number and the next column.
constexpr double NrGap = 1;

// Where the text of one paragraph wraps within the width.
QList<int> wrapStarts(const QString& paragraph, const QFont& font, double width) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (line.textStart() > 0)
            starts << line.textStart();
    }
    layout.endLayout();
    return starts;
}

}  // namespace

void TPDFCalcRec::InitValues(double aMaxPdfWidth, double aRandLinks, const QList<int>& aCellProz) {
    RandLinks = aRandLinks;
    CellProz = aCellProz;
    CellWidths.clear();
    CellXPos = {RandLinks};
    for (int percent : CellProz) {
        CellWidths << aMaxPdfWidth * percent / 100.0;
        CellXPos << CellXPos.last() + CellWidths.last();
    }
    // Measured as the page writer draws: pixel size at 72 dpi is points.
    fFont = TPDFHelper::PageFont(FontName, FontSize);
}

QString TPDFCalcRec::SplitString(const QString& value, double maxLineLength) const {
    if (value.trimmed().isEmpty())
        return value;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QFontMetricsF metrics(fFont);
    QStringList lines;
    for (const QString& paragraph : value.split(lineBreak)) {
        if (metrics.horizontalAdvance(paragraph) <= maxLineLength) {
            lines << paragraph;
            continue;
        }
        int from = 0;
        for (int start : wrapStarts(paragraph, fFont, maxLineLength)) {
            lines << paragraph.mid(from, start - from);
            from = start;
        }
        lines << paragraph.mid(from);
    }
    return lines.join(CrLf);
}

QList<QStringList> TPDFCalcRec::CalculateRowsInArray(const QStringList& cells) const {
    QList<QStringList> rows;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (cells[i].isEmpty())
            continue;
        const QStringList lines = SplitString(cells[i], CellWidths.value(i)).split(CrLf);
        for (qsizetype j = 0; j < lines.size(); ++j) {
            if (j >= rows.size())
                rows << QStringList(QList<QString>(cells.size()));
            rows[j][i] = lines[j];
        }
    }
    return rows;
}

namespace {

// The report of one export: sections per site and day, each with its table
// and its numbered notes, rows streamed from the cursor one at a time.
class TLogbookReportWriter {
public:
    TLogbookReportWriter(TPDFHelper& pdf, bool printModellbezeichnung, double& startYPos, double& endeYPos)
        : fPdf(pdf), fPrintModell(printModellbezeichnung), fStartYPos(startYPos), fEndeYPos(endeYPos) {}

    void Setup(const QString& aFileName) {
        fPdf.SetOnAfterCreateNewPage([this](TPDFHelperBasis* sender) {
            // A row that moved to a new page gets its signature beside it there.
            fStartYPos = sender->GetYPosFromAktZeile();
            ++fPageNumber;
        });
        fPdf.CreateNewDocumentFor(aFileName, 20, 10);
        fCalc.FontName = fPdf.FontName();
        fCalc.FontSize = fPdf.FontSize();
        fCalc.InitValues(fPdf.TextBoundsWidth(), fPdf.RandLinks(), {4, 4, 4, 28, 7, 7, 10, 12});
    }

    void Write(TFieldManager& cursor) {
        ResetNotes();
        fDay = Now();
        fSite.clear();
        fFirstSection = true;
        int nr = 1;
        cursor.DatasetFirst();
        if (cursor.isDatasetEOF())
            SectionHead();
        for (; !cursor.isDatasetEOF(); cursor.DatasetNext(), ++nr) {
            const TDateTime start = cursor.AsDateTime(QStringLiteral("Start"));
            const QString site = cursor.AsString(QStringLiteral("Aufstiegsort"));
            if (nr == 1 || DateOf(start) != DateOf(fDay) || site.compare(fSite, Qt::CaseInsensitive) != 0) {
                if (!fFirstSection)
                    SectionEnd();
                fDay = start;
                fSite = site;
                SectionHead();
            }
            WriteRow(cursor, nr, start);
        }
        SectionEnd();
    }

private:
    static QString HourMinute(TDateTime value) { return TimeOf(value).toString(QStringLiteral("HH:mm")); }

    void PrintTableLine(const QStringList& cells) {
        fPdf.AddCellText(fCalc.CalculateRowsInArray(cells), fCalc.CellXPos);
    }

    void WriteRow(TFieldManager& cursor, int nr, TDateTime start) {
        const bool flugleiter = cursor.AsBoolean(QStringLiteral("istFlugleiter"));
        // The number is written on its own (see below); its cell stays empty.
        const QStringList cells{
            QString(),
            flugleiter ? QStringLiteral("x") : QStringLiteral(" "),
            cursor.AsBoolean(QStringLiteral("hatSchulungsnachweis")) ? QStringLiteral("x") : QString(),
            cursor.AsString(QStringLiteral("PilotenName")),
            HourMinute(start),
            HourMinute(cursor.AsDateTime(QStringLiteral("Ende"))),
            GewichtsCodesToStr(StrToGewichtsCodes(cursor.AsString(QStringLiteral("Gewichtsklassen"))), false, false),
            MotorTypesToKurzStr(StrToMotorTypes(cursor.AsString(QStringLiteral("MotorTypCodes"))))};

        fStartYPos = fPdf.GetYPosFromAktZeile();
        // A number is never broken over two lines: from 1000 on it is drawn
        // smaller, so that it keeps to its column.
        fPdf.AddTextFitted(fCalc.CellXPos[0], QString::number(nr), fCalc.CellWidths[0] - NrGap, false);
        PrintTableLine(cells);
        fEndeYPos = fPdf.GetYPosFromAktZeile();

        // The signature goes beside the row before the model lines are
        // written, so that a model line pushed onto the next page cannot
        // take the signature with it. The bytes are read per row; the writer
        // keeps one scaled image per distinct signature.
        const auto signature = cursor.AsStream(QStringLiteral("Unterschrift"));
        const bool hasSignature = signature && signature->size() > 0;
        if (hasSignature) {
            fPdf.AddPNGStream(signature->data(), SignatureWidth, SignatureHeight, SignatureX,
                              static_cast<int>(std::ceil(fStartYPos)));
            fPdf.SetAktYPos(fEndeYPos);
            fPdf.SetAktZeileByAktYPos();
        }

        const int rowPage = fPageNumber;
        const QString modell = cursor.AsString(QStringLiteral("Modellbezeichnung")).trimmed();
        if (fPrintModell && !modell.isEmpty() && !flugleiter) {
            // Kept left of the signature: a long designation wraps there
            // instead of running through the image and off the page.
            const QString line = TranslateText(QStringLiteral("Modellbezeichnung")) + QStringLiteral(": ") + modell;
            const double width = SignatureX - SignatureGap - fCalc.CellXPos[3];
            for (const QString& part : fCalc.SplitString(line, width).split(CrLf))
                fPdf.AddText(fCalc.CellXPos[3], part, true);
        }
        // The next line starts below the image, unless the model lines have
        // already gone further down or on to a new page.
        if (hasSignature && rowPage == fPageNumber && fPdf.GetYPosFromAktZeile() < fEndeYPos + 15) {
            fPdf.SetAktYPos(fEndeYPos + 15);
            fPdf.SetAktZeileByAktYPos();
        }
        fPdf.AddText(QString(), true);

        QString notizen = cursor.AsString(QStringLiteral("Notizen")).trimmed();
        if (!notizen.isEmpty()) {
            notizen.replace(CrLf, QStringLiteral(", "));
            notizen.replace(QLatin1Char('\n'), QStringLiteral(", ")).replace(QLatin1Char('\r'), QStringLiteral(", "));
            fNotes << QStringLiteral("%1) %2").arg(nr).arg(notizen);
        }
    }

    void SectionHead() {
        if (fFirstSection) {
            fPdf.AddText(QStringLiteral("      ") +
                             TranslateText(QStringLiteral("Legende: FL > Flugleiter, SN > Schulungsnachweis")),
                         true);
            fPdf.AddText(TranslateText(QStringLiteral(
                             "Antriebsarten: O-Ohne, E-Elektrisch, V-Verbrenner, T-Turbine, R-Raketenantrieb")),
                         true);
            fPdf.AddText(QString(), true);
            const QString declaration = TranslateLines(QStringList{
                QStringLiteral("Der Pilot bestätigt, Kenntnis zu haben von"),
                QStringLiteral(" - den Verbandsregeln, die für sein Flugvorhaben relevant sind,"),
                QStringLiteral(" - der Fluggeländeordnung, sofern eine solche für das beflogene Gelände besteht,"),
                QStringLiteral(" - der Erlaubnis des örtlichen Luftamts, soweit sein Flugvorhaben "
                               "erlaubnisbedürftig ist, sowie"),
                QStringLiteral(" - der Erforderlichkeit einer Modellflughalterhaftpflichtversicherung")}
                                                           .join(CrLf));
            for (const QString& line : declaration.split(CrLf, Qt::SkipEmptyParts)) fPdf.AddText(line, true);
        }
        fPdf.AddText(QString(), true);
        fPdf.AddText(TranslateText(QStringLiteral("Vantreloeinträge vom")) + QLatin1Char(' ') + DateToDDMMYYYY(fDay),
                     true);
        fPdf.AddText(TranslateText(QStringLiteral("Aufstiegs-Ort:")) + QLatin1Char(' ') + fSite, true);
        fPdf.AddText(QString(), true);
        PrintTableLine({QStringLiteral("Nr"), QStringLiteral("FL"), QStringLiteral("SN"),
                        fPrintModell ? TranslateText(QStringLiteral("Pilot/Modell")) + QLatin1Char(':')
                                     : TranslateText(QStringLiteral("Pilot:")),
                        TranslateText(QStringLiteral("Start:")), TranslateText(QStringLiteral("Ende:")),
                        TranslateText(QStringLiteral("Gewicht:")), TranslateText(QStringLiteral("Antrieb:"))});
        fPdf.AddLine(QString());
        fFirstSection = false;
    }

    void SectionEnd() {
        if (fNotes.size() == 1)
            fNotes << TranslateText(QStringLiteral("- keine -"));
        for (const QString& line : fNotes) fPdf.AddText(line, true);
        fPdf.AddLine(QString());
        fPdf.AddText(TranslateText(QStringLiteral("Ende:")) + QLatin1Char(' ') + DateToDDMMYYYY(fDay), true);
        ResetNotes();
    }

    void ResetNotes() { fNotes = QStringList{TranslateText(QStringLiteral("Besondere Bemerkungen:"))}; }

    TPDFHelper& fPdf;
    const bool fPrintModell;
    double& fStartYPos;
    double& fEndeYPos;
    TPDFCalcRec fCalc;
    QStringList fNotes;
    TDateTime fDay = 0;
    QString fSite;
    bool fFirstSection = true;
    int fPageNumber = 0;
};

}  // namespace

bool TVantreloExporter::ExportAsPDF(TFieldManager& cursor, const QString& aFileName, bool PrintModellbezeichnung,
                                    QStringList& notices, QString* error) {
    // The document grows in a file of its own and takes aFileName only when
    // finished; on any failure the writer drops it.
    TPDFHelper pdf;
    TLogbookReportWriter report(pdf, PrintModellbezeichnung, startYPos, endeYPos);
    report.Setup(aFileName);
    report.Write(cursor);
    // A cursor that failed has ended early: the report would lack lines.
    if (const QString reason = cursor.LastError(); !reason.isEmpty()) {
        notices << WriteErrorText(QStringLiteral(" PDF: "), reason);
        if (error)
            *error = reason;
        return false;
    }
    QString reason;
    if (pdf.FinishDokument(QFileInfo(aFileName).absoluteFilePath(), false, QString(), &reason))
        return true;
    // The page writer's failure, in its own words as the user has always read them.
    notices << TranslateText(QStringLiteral("Fehler beim Schreiben der PDF:")) + QLatin1Char(' ') + reason;
    if (error)
        *error = QDir::toNativeSeparators(aFileName) + QStringLiteral(": ") + reason;
    return false;
}
