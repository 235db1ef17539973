/*
 * Tests the PDF logbook report: TPDFCalcRec's column edges and word wrapping on their own, then
 * whole exports through the ExportTest fixture. Exported files are read back with the poppler
 * tools pdftotext and pdfimages, and a test is skipped when the tool is not installed. Report text
 * is compared as lines with spacing collapsed; word boxes from pdftotext -bbox give horizontal
 * positions; image listings and a raw count of image objects check that each signature is drawn on
 * its row's page and stored once per distinct picture.
 */
#include <QFileInfo>
#include <QRegularExpression>

#include "core/FieldManager.h"
#include "exchange/PDFCreator.h"
#include "exchange/PdfLogbookReport.h"
#include "tests/exchange/ExportFixture.h"

namespace {

TPDFCalcRec reportLayout() {
    TPDFCalcRec calc;
    calc.FontName = TPDFHelper::PageFontFamily();
    calc.FontSize = 10;
    // Width 595 - 56.68 - 28.34 = 509.98 starting at x = 56.68; the eight percentages sum to 76,
    // so the columns end at 444.26 and leave the rest of the width unassigned.
    calc.InitValues(595 - 20 * 2.834 - 10 * 2.834, 20 * 2.834, {4, 4, 4, 28, 7, 7, 10, 12});
    return calc;
}

// The output of a poppler tool, or nothing when it is not installed.
QString runTool(const QString& name, const QStringList& args) {
    // An empty path means the tool is missing; the empty output then makes the caller skip.
    const QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, args);
    // Output is read only after the process ends or the 60 s wait runs out.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(PdfCalcRec, ColumnEdgesFromPercentages) {
    const TPDFCalcRec calc = reportLayout();
    // Each edge adds its share of 509.98: 56.68 + 4% (20.40) = 77.08, and the 28% column adds
    // 142.79 to reach 260.67.
    const double expected[] = {56.68, 77.08, 97.48, 117.88, 260.67, 296.37, 332.07, 383.07, 444.26};
    ASSERT_EQ(calc.CellXPos.size(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(calc.CellXPos[i], expected[i], 0.01) << i;
    EXPECT_NEAR(calc.CellWidths[3], 142.79, 0.01);
}

TEST(PdfCalcRec, WrapsCellsAtWordsWithinTheColumn) {
    const TPDFCalcRec calc = reportLayout();
    // Text that already fits, even a lone space or text with its own CRLF, comes back unchanged.
    EXPECT_EQ(calc.SplitString(QStringLiteral(" "), 20), QStringLiteral(" "));
    EXPECT_EQ(calc.SplitString(QStringLiteral("Anna Berg"), 142.79), QStringLiteral("Anna Berg"));
    EXPECT_EQ(calc.SplitString(QStringLiteral("erste\r\nzweite"), 142.79), QStringLiteral("erste\r\nzweite"));

    const QString name = QStringLiteral("Maximilian Alexander Friedrich von Hohenzollern-Sigmaringen");
    const QString wrapped = calc.SplitString(name, 142.79);
    const QStringList lines = wrapped.split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 1);
    // Breaks fall after a space, which stays at the end of the earlier line, so joining the lines
    // with nothing restores the name.
    EXPECT_EQ(lines.join(QString()), name) << "only line breaks are added";
    QFont font(TPDFHelper::PageFontFamily());
    // Pixel size 10 matches the layout's FontSize, so the measurement matches the one used for
    // wrapping.
    font.setPixelSize(10);
    for (const QString& line : lines) {
        // Trimmed, since the space left at a line's end may stick out past the column.
        EXPECT_LE(QFontMetricsF(font).horizontalAdvance(line.trimmed()), 142.79) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QLatin1Char(' '))) << "wrapped between words";
    }

    // One table row per wrapped line: the first row carries every short cell, and the following
    // rows hold only the wrapped column, with empty strings elsewhere.
    const QList<QStringList> rows =
        calc.CalculateRowsInArray({QStringLiteral("1"), QStringLiteral(" "), QString(), name, QStringLiteral("14:05"),
                                   QStringLiteral("15:30"), QStringLiteral("bis 2kg"), QStringLiteral("E, V")});
    ASSERT_EQ(rows.size(), lines.size());
    EXPECT_EQ(rows[0], (QStringList{"1", " ", "", lines[0], "14:05", "15:30", "bis 2kg", "E, V"}));
    EXPECT_EQ(rows[1], (QStringList{"", "", "", lines[1], "", "", "", ""}));
}

class PdfReportTest : public ExportTest {
protected:
    // The report of the period as text, "" when pdftotext is missing.
    QString report(TDateTime von, TDateTime bis, bool modelLines, QString* file = nullptr) {
        // A PDF-only export of the period; the flag decides whether model designation lines are
        // printed below each row.
        TExportEinstRec e = einst(von, bis);
        e.ExPDF = true;
        e.PrintModellbezeichnung = modelLines;
        const TExportResultRec r = run(e);
        // A period with rows writes just the report file.
        EXPECT_EQ(r.CreatedFiles.size(), 1);
        if (file)
            *file = r.CreatedFiles.value(0);
        return pdfText(r.CreatedFiles.value(0));
    }
    // Blank lines are dropped and runs of spaces from pdftotext's column layout collapse to one,
    // so lines compare as plain text.
    static QStringList lines(const QString& text) {
        QStringList result;
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.trimmed().isEmpty())
                result << line.simplified();
        return result;
    }
};

// GTEST_SKIP returns from the test body, so the macro works only directly inside a test.
#define SKIP_WITHOUT_PDFTOTEXT(text) \
    if ((text).isEmpty())            \
    GTEST_SKIP() << "pdftotext is not installed"

TEST_F(PdfReportTest, SectionsPerSiteAndDayWithNotes) {
    insert({.pilot = QStringLiteral("Anna Berg"), .schulung = true});
    // Another spelling of the same site, and the weights "0, 2" that print as two lines, "bis
    // 250g," then "bis 12kg", with no propulsion printed as "O".
    insert({.pilot = QStringLiteral("Bernd Ott"),
            .site = QStringLiteral("FLUGPLATZ NORD"),
            .start = at(5, 1, 16),
            .ende = at(5, 1, 16, 45),
            .gewichte = QStringLiteral("0, 2"),
            .motoren = QStringLiteral("0")});
    // No end time, which prints as 00:00; its notes are trimmed, their CRLF becomes ", " and the
    // row number goes in front: "3) Wind stark, Piste nass".
    insert({.pilot = QStringLiteral("Carl Dorn"),
            .start = at(5, 1, 17),
            .ende = 0,
            .modell = QStringLiteral("Flugleiterdienst"),
            .notizen = QStringLiteral("  Wind stark\r\nPiste nass "),
            .flugleiter = true});
    // Starting at 09:15:59 prints as 09:15: seconds are cut, not rounded; the row number goes on
    // to 4 on the next day.
    insert({.pilot = QStringLiteral("Anna Berg"), .start = at(5, 2, 9, 15, 59), .ende = at(5, 2, 9, 59)});

    const QString text = report(at(5, 1), at(5, 2), true);
    SKIP_WITHOUT_PDFTOTEXT(text);
    const QStringList l = lines(text);
    const QStringList expectedStart{
        QStringLiteral("Legende: FL > Flugleiter, SN > Schulungsnachweis"),
        QStringLiteral("Antriebsarten: O-Ohne, E-Elektrisch, V-Verbrenner, T-Turbine, R-Raketenantrieb"),
        QStringLiteral("Der Pilot bestätigt, Kenntnis zu haben von"),
        QStringLiteral("- den Verbandsregeln, die für sein Flugvorhaben relevant sind,"),
        QStringLiteral("- der Fluggeländeordnung, sofern eine solche für das beflogene Gelände besteht,"),
        QStringLiteral(
            "- der Erlaubnis des örtlichen Luftamts, soweit sein Flugvorhaben erlaubnisbedürftig ist, sowie"),
        QStringLiteral("- der Erforderlichkeit einer Modellflughalterhaftpflichtversicherung"),
        QStringLiteral("Vantreloeinträge vom 01.05.2026"),
        QStringLiteral("Aufstiegs-Ort: Flugplatz Nord"),  // the site text of the section's first row
        QStringLiteral("Nr FL SN Pilot/Modell: Start: Ende: Gewicht: Antrieb:"),
        QStringLiteral("1 x Anna Berg 14:05 15:30 bis 2kg E, V"),
        QStringLiteral("Modellbezeichnung: Piper Cub"),
        QStringLiteral("2 Bernd Ott 16:00 16:45 bis 250g, O"),
        QStringLiteral("bis 12kg"),
        QStringLiteral("Modellbezeichnung: Piper Cub"),
        QStringLiteral("3 x Carl Dorn 17:00 00:00 bis 2kg E, V"),
        QStringLiteral("Besondere Bemerkungen:"),
        QStringLiteral("3) Wind stark, Piste nass"),
        QStringLiteral("Ende: 01.05.2026"),
        QStringLiteral("Vantreloeinträge vom 02.05.2026"),
        QStringLiteral("Aufstiegs-Ort: Flugplatz Nord"),
        QStringLiteral("Nr FL SN Pilot/Modell: Start: Ende: Gewicht: Antrieb:"),
        QStringLiteral("4 Anna Berg 09:15 09:59 bis 2kg E, V"),
        QStringLiteral("Modellbezeichnung: Piper Cub"),
        QStringLiteral("Besondere Bemerkungen:"),
        QStringLiteral("- keine -"),
        QStringLiteral("Ende: 02.05.2026"),
    };
    // Compared as one string each, so a failure prints both texts whole.
    EXPECT_EQ(l.join('\n').toStdString(), expectedStart.join('\n').toStdString());
}

TEST_F(PdfReportTest, EmptyPeriodGivesOneEmptySection) {
    TExportEinstRec e = einst(at(5, 1));
    e.ExPDF = true;
    e.ExStamm = TStammArten{sa_Ort};  // without master data an empty period writes nothing
    const TExportResultRec r = run(e);
    // With master data chosen, that file comes first and the report second.
    ASSERT_EQ(r.CreatedFiles.size(), 2);
    const QString text = pdfText(r.CreatedFiles[1]);
    SKIP_WITHOUT_PDFTOTEXT(text);
    const QStringList l = lines(text);
    ASSERT_GE(l.size(), 6);
    // The empty section carries the current date, not the date of the period.
    const QString today = DateToDDMMYYYY(Now());
    EXPECT_EQ(l.mid(l.size() - 6),
              (QStringList{QStringLiteral("Vantreloeinträge vom ") + today, QStringLiteral("Aufstiegs-Ort:"),
                           QStringLiteral("Nr FL SN Pilot: Start: Ende: Gewicht: Antrieb:"),
                           QStringLiteral("Besondere Bemerkungen:"), QStringLiteral("- keine -"),
                           QStringLiteral("Ende: ") + today}));
}

TEST_F(PdfReportTest, LongNameWrapsInItsColumn) {
    insert({.pilot = QStringLiteral("Maximilian Alexander Friedrich von Hohenzollern-Sigmaringen")});
    // With model lines off, the header and rows have no model part.
    const QString text = report(at(5, 1), 0, false);
    SKIP_WITHOUT_PDFTOTEXT(text);
    const QStringList l = lines(text);
    // The first wrapped line still carries the start, end, weight and propulsion cells.
    const qsizetype row = l.indexOf(QRegularExpression(QStringLiteral("^1 Maximilian .* 14:05 15:30 bis 2kg E, V$")));
    ASSERT_GE(row, 0) << text.toStdString();
    EXPECT_TRUE(l.value(row + 1).contains(QStringLiteral("Hohenzollern"))) << "the rest on the next table line";
    EXPECT_FALSE(text.contains(QStringLiteral("Modellbezeichnung:")));
}

// Rows with signatures run over several pages; every signature is drawn on
// the page of its row, and nothing of a row is lost at a page break.
TEST_F(PdfReportTest, SignaturesFollowTheirRowsOverPages) {
    const QByteArray png = signaturePng();
    for (int i = 0; i < 70; ++i)
        insert({.pilot = QStringLiteral("Pilot %1").arg(i + 1), .start = at(5, 1, 8, i % 60), .signature = png});
    QString file;
    const QString text = report(at(5, 1), 0, true, &file);
    SKIP_WITHOUT_PDFTOTEXT(text);
    const QString images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
    if (images.isEmpty())
        GTEST_SKIP() << "pdfimages is not installed";

    QMap<int, int> imagesPerPage;
    // Skips pdfimages' two header lines; the first column is the page number, and a line with no
    // number gives 0 and is ignored.
    for (const QString& line : images.split(QLatin1Char('\n')).mid(2))
        if (const int page = line.simplified().section(QLatin1Char(' '), 0, 0).toInt(); page > 0)
            ++imagesPerPage[page];
    // pdftotext ends each page with a form feed, so the last split entry may be empty, with no
    // rows and no images.
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 4);
    int rows = 0;
    static const QRegularExpression rowLine(QStringLiteral("^[ ]*\\d+[ ]+Pilot \\d+"),
                                            QRegularExpression::MultilineOption);
    for (int page = 1; page <= pages.size(); ++page) {
        const int rowsOnPage = int(pages[page - 1].count(rowLine));
        EXPECT_EQ(imagesPerPage.value(page), rowsOnPage) << "page " << page;
        rows += rowsOnPage;
    }
    // Each of the 70 rows counted once overall shows no row is lost or printed twice at a page
    // break.
    EXPECT_EQ(rows, 70);
    EXPECT_EQ(text.count(QStringLiteral("Modellbezeichnung: Piper Cub")), 70);
}

namespace {

// A word's text, its horizontal extent in points and its page, counted from 1.
struct TWordBox {
    QString text;
    double xMin, xMax;
    int page;
};

// The words of a PDF with their boxes, as pdftotext finds them.
QList<TWordBox> wordBoxes(const QString& file) {
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // The "<page " branch only counts pages; word matches capture xMin, xMax and the text, and
    // vertical positions are ignored.
    static const QRegularExpression word(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    QList<TWordBox> boxes;
    int page = 0;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A page element comes before its words, so the counter already holds that page's number
        // when they are read.
        if (m.captured(0).startsWith(QLatin1String("<page")))
            ++page;
        else
            boxes.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble(), page});
    }
    return boxes;
}

}  // namespace

// Sites whose names differ only in letter case (umlauts included) make one
// section, however the byte order of their names would part them.
TEST_F(PdfReportTest, SitesDifferingOnlyInLetterCaseShareOneSection) {
    struct Case {
        QString site;
        int hour;
    };
    // In byte order "FLUGPLATZ NORD" sorts before "Feld" and "Flugplatz Nord" after it, so only
    // comparing without regard to case keeps them in one section; the section takes the site text
    // of its earliest row, 09:00's "Flugplatz Nord".
    const Case rows[] = {{QStringLiteral("Flugplatz Nord"), 9},  {QStringLiteral("Feld"), 10},
                         {QStringLiteral("FLUGPLATZ NORD"), 11}, {QString::fromUtf8("Ödland"), 12},
                         {QString::fromUtf8("Übungswiese"), 13}, {QString::fromUtf8("ödland"), 14}};
    for (const Case& c : rows) insert({.site = c.site, .start = at(5, 1, c.hour), .ende = at(5, 1, c.hour, 30)});
    // Ordering by flight director first must not change how sites are grouped or sorted.
    for (const bool flugleiterFirst : {false, true}) {
        TExportEinstRec e = einst(at(5, 1));
        e.ExPDF = true;
        e.OrderByFlugleiter = flugleiterFirst;
        const QString text = pdfText(run(e).CreatedFiles.value(0));
        SKIP_WITHOUT_PDFTOTEXT(text);
        EXPECT_EQ(
            lines(text).filter(QStringLiteral("Aufstiegs-Ort:")),
            (QStringList{QStringLiteral("Aufstiegs-Ort: Feld"), QStringLiteral("Aufstiegs-Ort: Flugplatz Nord"),
                         QString::fromUtf8("Aufstiegs-Ort: Ödland"), QString::fromUtf8("Aufstiegs-Ort: Übungswiese")}));
    }
}

// From row 1000 on the number still stands whole on its row's line.
TEST_F(PdfReportTest, RowNumbersFrom1000StayWholeInTheirColumn) {
    // One transaction around the 1002 inserts keeps the setup quick.
    ASSERT_TRUE(db->Connection().beginTransaction());
    for (int i = 0; i < 1002; ++i)
        insert({.pilot = QStringLiteral("Pilot %1").arg(i + 1), .start = at(5, 1, 8, i / 60, i % 60)});
    ASSERT_TRUE(db->Connection().commit());
    QString file;
    const QString text = report(at(5, 1), 0, false, &file);
    SKIP_WITHOUT_PDFTOTEXT(text);
    const QStringList l = lines(text);
    for (const int nr : {999, 1000, 1001, 1002})
        EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^%1 Pilot %1 ").arg(nr))).size(), 1) << nr;
    // A number wrapped within its narrow column would leave a lone digit line.
    EXPECT_TRUE(l.filter(QRegularExpression(QStringLiteral("^\\d$"))).isEmpty()) << "no digit on a line of its own";
    for (const TWordBox& w : wordBoxes(file)) {
        // xMin below 70 picks the number in the Nr column starting at 56.68, not the "1002" of the
        // pilot's name.
        if (w.text == QLatin1String("1002") && w.xMin < 70) {
            // 77.08 is the right edge of the Nr column.
            EXPECT_LT(w.xMax, 77.08) << "inside the Nr column";
        }
    }
}

// A long model designation wraps left of the signature instead of running
// through it and off the page.
TEST_F(PdfReportTest, ALongModelLineWrapsLeftOfTheSignature) {
    const QString modell = QStringLiteral(
        "Extra 330 SC Kunstflugmodell mit Elektroantrieb und Zweiblattpropeller aus Holz, "
        "Spannweite zweihundertzwanzig Zentimeter, Rumpf aus Kohlefaser, Fahrwerk einziehbar");
    insert({.modell = modell, .signature = signaturePng()});
    insert({.start = at(5, 1, 14, 6), .modell = modell, .signature = signaturePng()});
    QString file;
    const QString text = report(at(5, 1), 0, true, &file);
    SKIP_WITHOUT_PDFTOTEXT(text);
    // The next row starts below the wrapped lines, not on top of them.
    EXPECT_EQ(lines(text).filter(QRegularExpression(QStringLiteral("^2 Anna Berg 14:06 15:30 bis 2kg E, V$"))).size(),
              1)
        << text.toStdString();
    QStringList words = (QStringLiteral("Modellbezeichnung: ") + modell).split(QLatin1Char(' '));
    // Words shorter than four letters are dropped, as they also occur elsewhere on the page.
    words.removeIf([](const QString& w) { return w.size() < 4; });  // "mit", "aus" stand elsewhere too
    int found = 0;
    for (const TWordBox& w : wordBoxes(file)) {
        if (!words.contains(w.text))
            continue;
        ++found;
        // 117.0 is just left of the column edge at 117.88, and 460 keeps the text clear of the
        // signature.
        EXPECT_GE(w.xMin, 117.0) << w.text.toStdString();
        EXPECT_LE(w.xMax, 460.0) << w.text.toStdString();
    }
    // Every kept word is found twice, once for each of the two rows.
    EXPECT_EQ(found, 2 * words.size());
    EXPECT_TRUE(text.contains(QStringLiteral("Fahrwerk einziehbar")));
}

// The writer keeps one copy of each distinct signature, however many lines
// carry it.
TEST_F(PdfReportTest, EachDistinctSignatureIsStoredOnce) {
    const QByteArray first = signaturePng();
    QImage other(150, 50, QImage::Format_RGB32);
    other.fill(Qt::gray);
    const QByteArray second = PngBytes(other);
    for (int i = 0; i < 30; ++i)
        insert({.pilot = QStringLiteral("Pilot %1").arg(i % 2),
                .start = at(5, 1, 8, i),
                .signature = i % 2 ? second : first});
    QString file;
    const QString text = report(at(5, 1), 0, false, &file);
    SKIP_WITHOUT_PDFTOTEXT(text);
    const QString images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
    QSet<QString> objects;
    int drawn = 0;
    for (const QString& line : images.split(QLatin1Char('\n')).mid(2)) {
        const QStringList cells = line.simplified().split(QLatin1Char(' '));
        // Only full listing lines; index 10 is the object number column, so equal numbers mean one
        // stored image drawn again.
        if (cells.size() > 11) {
            ++drawn;
            objects.insert(cells[10]);
        }
    }
    EXPECT_EQ(drawn, 30);
    // 30 drawings of two pictures must share two objects.
    EXPECT_EQ(objects.size(), 2);
}

namespace {

// Image objects of a PDF file, read from the file itself: the writer keeps
// object dictionaries uncompressed.
int imageObjects(const QString& file) {
    QFile pdf(file);
    // -1 cannot equal an expected count, so an unreadable file fails the test.
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression image(QStringLiteral("/Subtype\\s*/Image\\b"));
    // Latin-1 maps every byte to a character, so binary stream data cannot disturb the search.
    return int(QString::fromLatin1(pdf.readAll()).count(image));
}

// A signature of its own for each number: the same number gives the same bytes.
QByteArray numberedSignature(int number) {
    QImage image(150, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The line's slope depends on the number, so the pictures differ.
    for (int x = 0; x < 150; ++x) image.setPixel(x, (x * (number + 1)) % 50, qRgb(0, 0, 160));
    // The number also goes into the red channel of one pixel, so even numbers whose lines fall on
    // the same pixels still give different bytes, as long as the number stays below 256.
    image.setPixel(0, 0, qRgb(number, 0, 0));
    return PngBytes(image);
}

}  // namespace

// More distinct signatures than a bounded cache would hold, each on several
// lines in turn: still one image each for the whole document.
TEST_F(PdfReportTest, AHundredDistinctSignaturesGiveAHundredImages) {
    constexpr int kSignatures = 100;
    std::vector<QByteArray> signatures;
    for (int i = 0; i < kSignatures; ++i) signatures.push_back(numberedSignature(i));
    ASSERT_TRUE(db->Connection().beginTransaction());
    // 350 rows run through all 100 signatures in turn before any repeats, so a cache holding fewer
    // than 100 would have dropped each one before its next use.
    for (int i = 0; i < 3 * kSignatures + 50; ++i)
        insert({.pilot = QStringLiteral("Pilot %1").arg(i % kSignatures),
                .start = at(5, 1, 8 + i / 60, i % 60),
                .signature = signatures[std::size_t(i % kSignatures)]});
    ASSERT_TRUE(db->Connection().commit());
    TExportEinstRec e = einst(at(5, 1));
    e.ExPDF = true;
    const TExportResultRec r = run(e);
    ASSERT_EQ(r.CreatedFiles.size(), 1);
    // Exactly one image object per distinct signature in the whole file.
    EXPECT_EQ(imageObjects(r.CreatedFiles.first()), kSignatures);
}
