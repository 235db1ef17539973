// The statistics report as a board hands it on: its texts in the window's
// language, the period and site in its heading, the tables after charts
// drawn as vectors, and files that appear only when they were written.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "core/LogbookStatistics.h"
#include "core/SqliteDb.h"
#include "exchange/StatisticsReport.h"
#include "lang/AddedTexts.h"
#include "lang/SprachenLib.h"
#include "tests/common/ScopedTimeZone.h"
#include "tests/common/StatisticsLogbook.h"
#include "tests/common/TextInLanguage.h"
#include "tests/exchange/ExportFixture.h"

namespace {

// The lines of a text with their runs of blanks made one.
QStringList simplifiedLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    return lines;
}

}  // namespace

class StatisticsReportTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        StoreStatisticsLines();
        QDir().mkpath(path(QStringLiteral("Pdf")));
        QDir().mkpath(path(QStringLiteral("Export")));
        ASSERT_TRUE(db.open(path(QStringLiteral("Vantrelo.db")), {}, false));
    }
    void TearDown() override {
        FreeSprachmanager();
        TempDirTest::TearDown();
    }

    TLogbookStatistics figures(const QString& ort = QString()) {
        TStatisticsRequest request;
        request.Von = QDate(2026, 1, 1);
        request.Bis = QDate(2026, 12, 31);
        request.OrtName = ort;
        TLogbookStatistics statistics;
        EXPECT_TRUE(ComputeLogbookStatistics(db, request, statistics));
        return statistics;
    }

    TScopedTimeZone zone{kStatisticsZone};
    TSqlDatabase db;
};

class StatisticsReportLanguageTest : public StatisticsReportTest, public ::testing::WithParamInterface<TAppLanguage> {};

TEST_P(StatisticsReportLanguageTest, HeadingTablesAndFiguresInTheWindowsLanguage) {
    const TAppLanguage language = GetParam();
    GetSprachmanager().SetLanguage(TAppLanguage::de);
    GetSprachmanager().SetLanguage(language);
    const auto t = [language](const char* german) { return TextInLanguage(german, language); };

    const TExportResultRec all = ExportStatistics(figures(), kAppGuid, path("Pdf"), path("Export"));
    const QString period = "010126_311226_" + kId + ".CSV";
    ASSERT_EQ(all.CreatedFiles, QStringList({path("Pdf/Vantrelo_Statistik_010126_311226_" + kId + ".PDF"),
                                             path("Export/Vantrelo_Statistik_" + period),
                                             path("Export/Vantrelo_Statistik_Monate_" + period),
                                             path("Export/Vantrelo_Statistik_Modelle_" + period),
                                             path("Export/Vantrelo_Statistik_Fluggelaende_" + period)}))
        << all.Notices.join('\n').toStdString();
    // A CSV's header is its file format, the same in every language; the
    // minutes are the report's.
    EXPECT_EQ(readFile(all.CreatedFiles.at(1)),
              "\xEF\xBB\xBFPilot;Fl\xC3\xBCge;Minuten;Flugleiterdienste;Flugleiterminuten\r\n"
              "\"Berg, Anna\";4;228;0;0\r\n"
              "\"Dorn, \"\"Charly\"\"; Carl\";2;180;1;600\r\n"
              "\"Ott, Bernd\";2;130;1;240\r\n");
    const QList<QByteArray> months = readFile(all.CreatedFiles.at(2)).split('\n');
    ASSERT_EQ(months.size(), 14);
    EXPECT_EQ(months.at(0), "\xEF\xBB\xBFMonat;Fl\xC3\xBCge;Minuten;Flugleiterdienste;Flugleiterminuten\r");
    EXPECT_EQ(months.at(5), "\"05.2026\";5;178;1;600\r");
    EXPECT_EQ(months.at(10), "\"10.2026\";1;180;1;240\r");
    // Two members' "Piper Cub" apart, each with his model's registration
    // number, and Carl's imported flight apart from his own.
    EXPECT_EQ(readFile(all.CreatedFiles.at(3)),
              "\xEF\xBB\xBFModell;Pilot;Registriernummer;Fl\xC3\xBCge;Minuten\r\n"
              "\"Piper Cub\";\"Ott, Bernd\";\"D-1001\";2;130\r\n"
              "\"Piper Cub\";\"Dorn, \"\"Charly\"\"; Carl\";\"D-2002\";1;120\r\n"
              "\"Piper Cub\";\"Dorn, \"\"Charly\"\"; Carl\";\"\";1;60\r\n"
              "\"Falke\";\"Berg, Anna\";\"\";2;182\r\n"
              "\"Ka 8\";\"Berg, Anna\";\"\";2;46\r\n");
    EXPECT_EQ(readFile(all.CreatedFiles.at(4)),
              "\xEF\xBB\xBF"
              "Fluggel\xC3\xA4nde;Fl\xC3\xBCge;Minuten;Flugleiterdienste;Flugleiterminuten\r\n"
              "\"Flugplatz Nord S\xC3\xBC"
              "d, Musterstadt\";3;300;0;0\r\n"
              "\"Flugplatz Nord, Musterstadt\";5;238;2;840\r\n");
    const QString text = pdfText(all.CreatedFiles.first());
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList lines = simplifiedLines(text);
    for (const QString& expected : {t("Flugstatistik vom") + " 01.01.2026 " + t("bis") + " 31.12.2026",
                                    t("Aufstiegs-Ort:") + ' ' + t("alle Fluggelände"),
                                    t("Flüge") + ": 8, " + t("Flugzeit") + ": 8:58",
                                    t("Flugleiterdienste") + ": 2, " + t("Flugleiterzeit") + ": 14:00",
                                    t("Offene Einträge (nicht in den Zeiten)") + ": 3",
                                    QStringLiteral("Berg, Anna 4 3:48 0 0:00"),
                                    QStringLiteral("Ott, Bernd 2 2:10 1 4:00"),
                                    QStringLiteral("Dorn, \"Charly\"; Carl 2 3:00 1 10:00"),
                                    t("Summe") + " 8 8:58 2 14:00",
                                    QStringLiteral("05.2026 5 2:58 1 10:00"),
                                    t("Samstag") + " 4 3:47 1 10:00",
                                    t("Sonntag") + " 3 4:01 1 4:00",
                                    QStringLiteral("11:00 1 0:02 0 0:00"),
                                    QStringLiteral("14:00 1 0:01 0 0:00"),
                                    QStringLiteral("23:00 1 1:10 0 0:00"),
                                    QStringLiteral("Falke 2 3:02"),
                                    QStringLiteral("Ka 8 2 0:46"),
                                    t("Segler") + " 4 3:48",
                                    t("Flüge insgesamt") + " 8 8:58",
                                    QStringLiteral("12 0 0:00 1 0:50"),
                                    QStringLiteral("Flugplatz Nord, Musterstadt 05.2026 3 2"),
                                    QStringLiteral("Ott, Bernd Piper Cub 10.06.2026 10:00"),
                                    t("Summe") + " 8 8:58",
                                    QStringLiteral("Flugplatz Nord Süd, Musterstadt 3 5:00 0 0:00")})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    for (const char* title :
         {"Flugzeit je Monat (Stunden)", "Flugleiterzeit je Monat (Stunden)", "Flüge je Wochentag",
          "Flüge je Stunde des Starts", "Piloten mit der längsten Flugzeit (Stunden)", "Je Monat", "Je Wochentag",
          "Je Stunde des Starts", "Je Pilot", "Je Modell", "Je Modell und Pilot", "Je Modelltyp", "Je Fluggelände",
          "Je Monat gegen das Vorjahr", "Flugtage und aktive Piloten", "Offene Einträge"})
        EXPECT_TRUE(lines.contains(t(title))) << title;
    // A column header longer than its column wraps within it: its words are there.
    const QStringList words = text.simplified().split(u' ');
    for (const char* column : {"Pilot", "Flüge", "Flugzeit", "Flugleiterdienste", "Flugleiterzeit"})
        for (const QString& word : t(column).split(u' '))
            EXPECT_TRUE(words.contains(word)) << column << ": " << word.toStdString();
    // The charts are drawn, not pictures.
    EXPECT_FALSE(QString::fromLatin1(readFile(all.CreatedFiles.first()))
                     .contains(QRegularExpression(QStringLiteral("/Subtype\\s*/Image\\b"))));

    // One site: its name in the heading and in the files' names, no table of sites.
    const TExportResultRec nord = ExportStatistics(figures(kNord), kAppGuid, path("Pdf"), path("Export"));
    // No table of sites either.
    ASSERT_EQ(nord.CreatedFiles,
              QStringList({path("Pdf/Vantrelo_Statistik_Flugplatz_Nord_010126_311226_" + kId + ".PDF"),
                           path("Export/Vantrelo_Statistik_Flugplatz_Nord_010126_311226_" + kId + ".CSV"),
                           path("Export/Vantrelo_Statistik_Monate_Flugplatz_Nord_010126_311226_" + kId + ".CSV"),
                           path("Export/Vantrelo_Statistik_Modelle_Flugplatz_Nord_010126_311226_" + kId + ".CSV")}));
    const QStringList nordLines = simplifiedLines(pdfText(nord.CreatedFiles.first()));
    EXPECT_TRUE(nordLines.contains(t("Aufstiegs-Ort:") + ' ' + kNord));
    EXPECT_FALSE(nordLines.contains(t("Je Fluggelände")));
}

INSTANTIATE_TEST_SUITE_P(WindowLanguage, StatisticsReportLanguageTest,
                         ::testing::Values(TAppLanguage::de, TAppLanguage::en, TAppLanguage::es, TAppLanguage::it,
                                           TAppLanguage::ca));

TEST_F(StatisticsReportTest, AFileThatCannotBeWrittenIsToldAndLeftOut) {
    // A file where the Export folder should be.
    writeFile(path("Datei"), "kein Ordner");
    TExportResultRec r = ExportStatistics(figures(), kAppGuid, path("Pdf"), path("Datei"));
    ASSERT_EQ(r.CreatedFiles.size(), 1);
    EXPECT_TRUE(r.CreatedFiles.first().endsWith(".PDF"));
    // Each of the four tables.
    ASSERT_EQ(r.Notices.size(), 4);
    EXPECT_TRUE(r.Notices.first().startsWith("Fehler beim Schreiben einer CSV: " + path("Datei")))
        << r.Notices.first().toStdString();
    EXPECT_EQ(r.resultStr, QStringLiteral("Daten wurden exportiert."));

    r = ExportStatistics(figures(), kAppGuid, path("Datei"), path("Datei"));
    EXPECT_TRUE(r.CreatedFiles.isEmpty());
    EXPECT_EQ(r.Notices.size(), 5);
    EXPECT_TRUE(r.resultStr.startsWith("Fehler beim Export: " + path("Datei"))) << r.resultStr.toStdString();
    // Nothing of the failed report is left behind.
    EXPECT_EQ(QDir(path("Pdf")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(readFile(path("Datei")), "kein Ordner");
}

// The table's one encoding, whatever the names: a spreadsheet's saved
// import setting reads a year of "Jürgen"s as it reads one with "Łukasz".
// A name from another member's device that a spreadsheet would take for a
// formula is written behind an apostrophe; the figures stay numbers.
TEST_F(StatisticsReportTest, TheTableIsUtf8AndNoNameRunsAsAFormula) {
    const struct {
        const char* name;
        QByteArray cell;
    } cases[] = {
        {"Jürgen", "\"J\xC3\xBCrgen\""},
        {"Łukasz", "\"\xC5\x81ukasz\""},
        {"=HYPERLINK(\"http://x\";\"y\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\""},
        {"+49 Flieger", "\"'+49 Flieger\""},
        {"-Minus", "\"'-Minus\""},
        {"@SUMME(A1)", "\"'@SUMME(A1)\""},
        {"\tTab", "\"'\tTab\""},
        {"\rWagen", "\"'\rWagen\""},
        {"Müller-Lüdenscheidt, Otto",
         "\"M\xC3\xBCller-L\xC3\xBC"
         "denscheidt, Otto\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLogbookStatistics statistics;
        statistics.Pilots.append({QString::fromUtf8(c.name), {3, 125 * 60, 1, 60}});
        const QString file = path("Export/t.CSV");
        ASSERT_TRUE(WriteStatisticsCsv(statistics, TStatisticsFile::Piloten, file));
        EXPECT_EQ(readFile(file), "\xEF\xBB\xBFPilot;Fl\xC3\xBCge;Minuten;Flugleiterdienste;Flugleiterminuten\r\n" +
                                      c.cell + ";3;125;1;1\r\n");
    }
}

// A site's report is named after the site, so a second site's does not
// come as "..._1.PDF"; its name goes in as letters and digits, whatever
// else it holds.
TEST_F(StatisticsReportTest, AReportOfOneSiteIsNamedAfterIt) {
    const struct {
        const char* ort;
        const char* prefix;
    } cases[] = {
        {"", "Vantrelo_Statistik_"},
        {"Flugplatz Nord", "Vantrelo_Statistik_Flugplatz_Nord_"},
        {"Flugplatz Nord Süd", "Vantrelo_Statistik_Flugplatz_Nord_Süd_"},
        {" ../Wiese: \"A*B\"?", "Vantrelo_Statistik_Wiese_A_B_"},
        {"%%%", "Vantrelo_Statistik_"},
        {"Modellfluggelände des Modellsportvereins Oberes Tal e. V.",
         "Vantrelo_Statistik_Modellfluggelände_des_Modellsportvereins_"},
    };
    for (const auto& c : cases) {
        TStatisticsRequest request;
        request.OrtName = QString::fromUtf8(c.ort);
        EXPECT_EQ(StatisticsFilePrefix(request), QString::fromUtf8(c.prefix)) << c.ort;
    }
    // A table's part goes before the site's.
    TStatisticsRequest nord;
    nord.OrtName = kNord;
    EXPECT_EQ(StatisticsFilePrefix(nord, TStatisticsFile::Modelle),
              QStringLiteral("Vantrelo_Statistik_Modelle_Flugplatz_Nord_"));
    EXPECT_EQ(StatisticsFilePrefix(nord, TStatisticsFile::Piloten),
              QStringLiteral("Vantrelo_Statistik_Flugplatz_Nord_"));
}

// Every page says what it belongs to: the period and the site above with
// the time the report was made, and which page of how many below.
TEST_F(StatisticsReportTest, EveryPageNamesThePeriodTheSiteWhenMadeAndItsNumber) {
    const QString file = path("Pdf/report.PDF");
    QString error;
    ASSERT_TRUE(WriteStatisticsPdf(figures(kNord), file, &error, QDateTime(QDate(2027, 1, 4), QTime(9, 30))))
        << error.toStdString();
    const QString text = pdfText(file);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QStringList pages = text.split(u'\f');
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_GE(pages.size(), 2) << "the tables take more than a page";
    for (qsizetype i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QStringList lines = simplifiedLines(pages.at(i));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), "Flugstatistik vom 01.01.2026 bis 31.12.2026, Aufstiegs-Ort: " + kNord +
                                     " erstellt am 04.01.2027 09:30");
        EXPECT_EQ(lines.last(), QStringLiteral("Seite %1 von %2").arg(i + 1).arg(pages.size()));
    }
}
