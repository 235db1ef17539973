#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <cmath>

#include "exchange/PDFCreator.h"
#include "tests/common/SmallFilesystem.h"
#include "tests/common/TestSupport.h"

namespace {
bool HaveTool(const QString& name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

QString RunTool(const QString& tool, const QStringList& args) {
    QProcess process;
    process.start(tool, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Text of one page as poppler lays it out.
QString PageText(const QString& pdf, int page) {
    const QString p = QString::number(page);
    return RunTool("pdftotext", {"-layout", "-f", p, "-l", p, pdf, "-"});
}

QByteArray RedPng(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    return PngBytes(image);
}

// Digits without blanks, so a wrapped part is found as one word.
QString Digits(int length) {
    QString text;
    for (int i = 0; i < length; ++i) text += QChar('0' + i % 10);
    return text;
}
}  // namespace

class PdfWriterTest : public TempDirTest {
protected:
    // The report's settings: 20 mm left margin, 10 point font.
    std::unique_ptr<TPDFHelper> MakeWriter() {
        auto writer = std::make_unique<TPDFHelper>();
        writer->SetExternPath(dir());
        writer->SetFileName("out.pdf");
        writer->SetRandLinks(20);
        writer->SetFontSize(10);
        writer->SetOnAfterCreateNewPage([this](TPDFHelperBasis*) { ++newPages; });
        writer->CreateNewDocument();
        return writer;
    }
    QString Finish(TPDFHelper& writer) {
        EXPECT_TRUE(writer.FinishDokument("out.pdf", false, QString()));
        return path("out.pdf");
    }
    int newPages = 0;
};

TEST_F(PdfWriterTest, StartsWithTheDefaultPageModel) {
    TPDFHelper writer;
    EXPECT_EQ(writer.PaperSize(), psA4);
    EXPECT_EQ(writer.PageWidth(), 595);
    EXPECT_EQ(writer.PageHeight(), 842);
    EXPECT_DOUBLE_EQ(writer.FontSize(), 12.0);
    EXPECT_DOUBLE_EQ(writer.RandLinks(), 28.34);
    EXPECT_DOUBLE_EQ(writer.StrokeWidth(), 1.0);
    EXPECT_EQ(writer.AktZeile(), 1);
    EXPECT_TRUE(writer.FontName().isEmpty());
    EXPECT_DOUBLE_EQ(writer.GetTextWidth("abc"), 0);  // no page yet
    EXPECT_DOUBLE_EQ(writer.GetLineHeight(), 12.0);

    writer.SetRandLinks(20);
    EXPECT_NEAR(writer.TextBoundsWidth(), 509.98, 1e-9);

    writer.SetUserDefinedPaperSize(210, 297);
    EXPECT_EQ(writer.PaperSize(), psUserDefined);
    EXPECT_EQ(writer.PageWidth(), 595);
    EXPECT_EQ(writer.PageHeight(), 842);
}

TEST_F(PdfWriterTest, BreaksThePageBelowTheBottomMarginAndCallsTheHandlerFirst) {
    auto writer = MakeWriter();
    EXPECT_EQ(newPages, 1);  // the first page raises the event too
    EXPECT_FALSE(writer->FontName().isEmpty());
    EXPECT_NEAR(writer->GetYPosFromAktZeile(), 38.34, 1e-9);
    writer->AddText("Zeile 1", true);
    EXPECT_NEAR(writer->GetYPosFromAktZeile(), 48.34, 1e-9);

    // From now on every page starts with a heading written by the handler.
    writer->SetOnAfterCreateNewPage([&](TPDFHelperBasis* sender) {
        ++newPages;
        sender->AddText("Kopfzeile", true);
    });
    for (int line = 2; line <= 78; ++line)  // line 78 lies at 808.34, above 813.66
        writer->AddText(QString("Zeile %1").arg(line), true);
    EXPECT_EQ(writer->PageCount(), 1);

    writer->AddText("Zeile 79", true);
    EXPECT_EQ(writer->PageCount(), 2);
    EXPECT_EQ(newPages, 2);
    EXPECT_EQ(writer->AktZeile(), 3);  // heading on line 1, the text on line 2

    const QString pdf = Finish(*writer);
    if (!HaveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    const QString page1 = PageText(pdf, 1);
    const QString page2 = PageText(pdf, 2);
    EXPECT_TRUE(page1.contains("Zeile 78"));
    EXPECT_FALSE(page1.contains("Zeile 79"));
    EXPECT_TRUE(page2.trimmed().startsWith("Kopfzeile"));
    EXPECT_TRUE(page2.contains("Zeile 79"));
}

TEST_F(PdfWriterTest, WrapsLongTextAtTheLeftMarginOfTheNextLine) {
    auto writer = MakeWriter();
    const double limit = std::trunc(writer->TextBoundsWidth());
    const QString probe = Digits(400);
    int fitting = 0;
    while (writer->GetTextWidth(probe.left(fitting + 1)) <= limit) ++fitting;
    ASSERT_GT(fitting, 10);
    const QString text = Digits(fitting + fitting / 2);
    const QString rest = text.mid(fitting);

    for (int i = 0; i < 4; ++i) writer->AddText(QString(), true);
    ASSERT_EQ(writer->AktZeile(), 5);
    EXPECT_DOUBLE_EQ(writer->AddText(200, text, true), writer->RandLinks());
    EXPECT_EQ(writer->AktZeile(), 7);

    EXPECT_NEAR(writer->AddText(200, text, false), writer->RandLinks() + writer->GetTextWidth(rest), 1e-9);
    EXPECT_EQ(writer->AktZeile(), 8);

    // Blanks are measured as "x"; the whole text width is the limit.
    EXPECT_DOUBLE_EQ(writer->GetTextWidth("a b "), writer->GetTextWidth("axbx"));

    const QString pdf = Finish(*writer);
    if (!HaveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    const QStringList lines = PageText(pdf, 1).split('\n');
    // The first part is measured against the whole text width, so from
    // x 200 it runs past the page edge: only its start can be read back.
    EXPECT_EQ(lines.filter(text.left(50)).size(), 2);
    EXPECT_EQ(lines.filter(QRegularExpression("^\\s*" + rest + "\\s*$")).size(), 2);
}

TEST_F(PdfWriterTest, PutsAtLeastOneCharacterOnEachLineWhenNothingFits) {
    auto writer = MakeWriter();
    writer->SetRandLinks(250);  // text bounds narrower than any character
    ASSERT_LT(writer->TextBoundsWidth(), 0);
    EXPECT_DOUBLE_EQ(writer->AddText("abc", true), writer->RandLinks());
    EXPECT_EQ(writer->AktZeile(), 4);
    // A character outside the basic plane stays whole.
    writer->AddText(QString::fromUtf8("\xF0\x9F\x98\x80"
                                      "a"),
                    true);
    EXPECT_EQ(writer->AktZeile(), 6);
    Finish(*writer);
}

TEST_F(PdfWriterTest, EmptyTextAndExplicitPositions) {
    auto writer = MakeWriter();
    EXPECT_DOUBLE_EQ(writer->AddText(QString(), true), writer->RandLinks());
    EXPECT_EQ(writer->AktZeile(), 2);
    EXPECT_DOUBLE_EQ(writer->AddText(10, QString(), false), writer->RandLinks());  // raised to the margin
    EXPECT_EQ(writer->AktZeile(), 2);

    // A given y neither comes from nor sets the line counter.
    const double end = writer->AddText(0, 500.0, "abc", false);
    EXPECT_DOUBLE_EQ(writer->AktYPos(), 500.0);
    EXPECT_EQ(writer->AktZeile(), 2);
    EXPECT_NEAR(end, writer->RandLinks() + writer->GetTextWidth("abc"), 1e-9);
    writer->SetAktZeileByAktYPos();
    EXPECT_EQ(writer->AktZeile(), 47);  // (500 - 28.34) / 10

    // A y below the text area starts a new page and writes on its line 1.
    writer->AddText(0, 820.0, "unten", true);
    EXPECT_EQ(writer->PageCount(), 2);
    EXPECT_EQ(writer->AktZeile(), 2);
    Finish(*writer);
}

TEST_F(PdfWriterTest, RulesAndCellRowsAdvanceOneLineEach) {
    auto writer = MakeWriter();
    writer->AddLine(QString());
    EXPECT_NEAR(writer->AktYPos(), 38.34, 1e-9);
    EXPECT_EQ(writer->AktZeile(), 2);
    writer->AddLine("kurz");
    EXPECT_EQ(writer->AktZeile(), 3);

    const QList<double> x{56.68, 117.88, 260.67};
    EXPECT_DOUBLE_EQ(writer->AddCellText({{"Nr", "Pilot:", "Start:"}, {"", "Zweite", ""}}, x), writer->RandLinks());
    EXPECT_EQ(writer->AktZeile(), 5);
    EXPECT_DOUBLE_EQ(writer->AddCellText({}, x), writer->RandLinks());
    EXPECT_EQ(writer->AktZeile(), 5);
    writer->AddPaperBorder();

    const QString pdf = Finish(*writer);
    if (!HaveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    const QStringList lines = PageText(pdf, 1).split('\n');
    EXPECT_EQ(lines.filter(QRegularExpression("Nr\\s+Pilot:\\s+Start:")).size(), 1);
    EXPECT_EQ(lines.filter("Zweite").size(), 1);
}

TEST_F(PdfWriterTest, DrawsScaledImagesAndMovesBelowThem) {
    auto writer = MakeWriter();
    const QByteArray png = RedPng(300, 100);

    // Bottom 64 lies below line 1 (38.34): the line follows the image.
    writer->AddPNGStream(png, 75, 25, 460, 39);
    EXPECT_DOUBLE_EQ(writer->AktYPos(), 64.0);
    EXPECT_EQ(writer->AktZeile(), 3);
    // Bottom 45 lies above line 3 (58.34): nothing moves.
    writer->AddPNGStream(png, 75, 25, 460, 20);
    EXPECT_NEAR(writer->AktYPos(), 58.34, 1e-9);
    EXPECT_EQ(writer->AktZeile(), 3);
    // Bytes that are no image draw nothing and tell nobody.
    writer->AddPNGStream("kein Bild", 75, 25, 100, 300);
    EXPECT_DOUBLE_EQ(writer->AktYPos(), 325.0);
    EXPECT_TRUE(prompter().messages().isEmpty());

    const QString pdf = Finish(*writer);
    if (!HaveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    RunTool("pdftoppm", {"-png", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf, path("page")});
    const QImage page(path("page.png"));
    ASSERT_FALSE(page.isNull());
    const auto isRed = [&](int x, int y) {
        const QColor c = page.pixelColor(x, y);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    EXPECT_TRUE(isRed(462, 41));
    EXPECT_TRUE(isRed(532, 62));
    EXPECT_FALSE(isRed(538, 50));  // 75 points wide, not 300
    EXPECT_FALSE(isRed(497, 67));  // 25 points high, not 100
    EXPECT_FALSE(isRed(110, 310));
}

TEST_F(PdfWriterTest, FinishesIntoTheFileWithTheFontEmbedded) {
    auto writer = MakeWriter();
    writer->AddText("Vantreloeinträge vom 01.05.2026", true);
    const QString pdf = Finish(*writer);
    EXPECT_FALSE(writer->HasDocument());
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files), QStringList{"out.pdf"});  // no temporary file left

    QString error;
    EXPECT_FALSE(writer->FinishDokument("out.pdf", false, QString(), &error));
    EXPECT_EQ(error, "Zuerst ein Dokument erzeugen (CreateNewDokument)");
    EXPECT_TRUE(prompter().messages().isEmpty()) << "the caller shows it";

    if (!HaveTool("pdftotext") || !HaveTool("pdffonts"))
        GTEST_SKIP() << "poppler tools missing";
    EXPECT_TRUE(PageText(pdf, 1).contains("Vantreloeinträge vom 01.05.2026"));
    const QStringList fonts = RunTool("pdffonts", {pdf}).split('\n').mid(2).filter(QRegularExpression("\\S"));
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts)
        EXPECT_TRUE(font.contains(QRegularExpression("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))) << font.toStdString();
    // The report's widths are Tahoma's: fonts-wine's face wins over Liberation Sans.
    if (QFileInfo::exists("/usr/share/wine/fonts/tahoma.ttf")) {
        for (const QString& font : fonts)
            EXPECT_TRUE(font.contains("Tahoma", Qt::CaseInsensitive)) << font.toStdString();
    }
}

// An older file of the name stays until a finished document replaces it.
TEST_F(PdfWriterTest, ResolvesOutputNamesAndReplacesOldFilesWhenFinished) {
    writeFile(path("alt.pdf"), "alt");
    TPDFHelper writer;
    writer.SetExternPath(dir());
    writer.SetFileName("alt.pdf");
    EXPECT_EQ(writer.FileName(), JoinPdfPath(dir(), "alt.pdf"));
    writer.CreateNewDocument();
    EXPECT_EQ(readFile(path("alt.pdf")), "alt");
    EXPECT_TRUE(writer.FinishDokument("alt.pdf", false, QString()));
    EXPECT_TRUE(readFile(path("alt.pdf")).startsWith("%PDF"));

    writer.CreateNewDocument();
    EXPECT_TRUE(writer.FinishDokument("neu.pdf", false, "Unterordner"));
    EXPECT_TRUE(readFile(path("Unterordner/neu.pdf")).startsWith("%PDF"));
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files | QDir::Hidden), QStringList{"alt.pdf"});

    struct Case {
        QString first, second, joined;
    };
    for (const Case& c : {Case{"a", "b", "a/b"}, Case{"a/", "b", "a/b"}, Case{"a", "", "a"},
                          Case{"a", "/abs/b", "/abs/b"}, Case{"", "b", "b"}})
        EXPECT_EQ(JoinPdfPath(c.first, c.second), c.joined) << c.first.toStdString() << "|" << c.second.toStdString();
}

TEST_F(PdfWriterTest, FailedWriteReportsFalseAndLeavesNoFile) {
    // A file stands where the output folder should be: nothing can be
    // written there, and the document falls back to the temporary folder.
    writeFile(path("blocker"), "x");
    QDir().mkpath(path("tmp"));
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", path("tmp").toLocal8Bit());

    TPDFHelper writer;
    writer.SetExternPath(path("blocker"));
    writer.SetFileName("out.pdf");
    writer.CreateNewDocument();
    writer.AddText("Inhalt", true);
    QString error;
    EXPECT_FALSE(writer.FinishDokument("out.pdf", false, QString(), &error));
    qputenv("TMPDIR", oldTmp);

    EXPECT_FALSE(writer.HasDocument());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(prompter().messages().isEmpty()) << "the caller shows it";
    EXPECT_EQ(QDir(path("tmp")).entryList(QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files), QStringList{"blocker"});
}

// A document that does not fit on the disk is shown as a failure and
// leaves the older file of its name as it was, with nothing beside it.
TEST_F(PdfWriterTest, AFullDiskKeepsTheOlderFileAndLeavesNothingElse) {
    TSmallFilesystem fs;
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 64 * 1024);
    writeFile(fs.FilePath("out.pdf"), "alt");
    fs.FillUp();
    TPDFHelper writer;
    writer.SetExternPath(fs.Path());
    writer.SetFileName("out.pdf");
    writer.CreateNewDocument();
    for (int i = 0; i < 200; ++i) writer.AddText(QStringLiteral("Zeile %1 ").arg(i).repeated(6), true);
    writer.AddPNGStream(RedPng(300, 100), 75, 25, 460, 100);
    QString error;
    EXPECT_FALSE(writer.FinishDokument("out.pdf", false, QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(prompter().messages().isEmpty()) << "the caller shows it";
    EXPECT_EQ(readFile(fs.FilePath("out.pdf")), QByteArray("alt"));
    EXPECT_EQ(QDir(fs.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"filler", "out.pdf"}));
}

TEST_F(PdfWriterTest, AFolderInTheFilesPlaceIsTheCallersToReportAndLeavesNoPartFile) {
    writeFile(path("out.pdf/inside"), "x");
    auto writer = MakeWriter();
    QString error;
    EXPECT_FALSE(writer->FinishDokument("out.pdf", false, QString(), &error));
    EXPECT_TRUE(error.startsWith(path("out.pdf") + ": ")) << error.toStdString();
    EXPECT_TRUE(prompter().messages().isEmpty());
    EXPECT_FALSE(writer->HasDocument());
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// On a worker the writer neither shows nor waits for anything: the reason
// comes back to its caller, who tells the user.
TEST_F(PdfWriterTest, FailureOnAWorkerThreadComesBackToTheCaller) {
    writeFile(path("blocker"), "x");
    bool result = true;
    QString error;
    QThread* worker = QThread::create([&] {
        TPDFHelper writer;
        writer.SetExternPath(path("blocker/sub"));
        writer.CreateNewDocument();
        writer.AddText("Inhalt", true);
        result = writer.FinishDokument("out.pdf", false, QString(), &error);
    });
    worker->start();
    while (!worker->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    delete worker;
    EXPECT_FALSE(result);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(prompter().messages().isEmpty());
}
