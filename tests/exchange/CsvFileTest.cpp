/*
 * Tests the semicolon-separated logbook export and the CSV reader. The export cases write a
 * logbook through `logbuch`, then compare the exact windows-1252 bytes with CRLF line ends: quoted
 * text cells, the code legends in the headers, and False/True flags. A write into a missing folder
 * must leave no file and return an error text. The reader cases go through `parse`, which writes
 * raw bytes to a file, imports them with `TCSVImporter` and returns each row's values. They check
 * quoting, doubled quotes, multi-line cells, skipped blank lines, two encodings and a row cut off
 * inside quotes.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/VantreloDB_Lib.h"
#include "exchange/CsvFile.h"
#include "exchange/ExchangeFormat.h"
#include "tests/exchange/ExchangeFixture.h"

class CsvFileTest : public ExchangeTest {
protected:
    // Every call overwrites the same t.csv, so the cases of one test can run in a row; the import
    // itself must succeed even when a row is later dropped, and `incomplete` is only filled when a
    // pointer is given.
    QList<QStringList> parse(const QByteArray& content, bool* incomplete = nullptr) {
        writeFile(path(QStringLiteral("t.csv")), content);
        TCSVImporter csv;
        EXPECT_TRUE(csv.DoImport(path(QStringLiteral("t.csv"))));
        if (incomplete)
            *incomplete = csv.Incomplete();
        QList<QStringList> rows;
        // Rows() yields pointers, so only each row's Values list is copied out for comparison.
        for (const auto& row : csv.Rows()) rows << row->Values;
        return rows;
    }
};

TEST_F(CsvFileTest, LogbookTableWithLegendsAndEveryKindOfCell) {
    auto a = installation(QStringLiteral("a"));
    // An end of 0 stands for an open flight; it is written as 00:00:00 in the Ende column.
    TVantreloEintrag offen = flug(QStringLiteral("Meier, Max"), at(2026, 5, 1, 14, 5), 0);
    offen.Notizen = QStringLiteral("Ärger mit \"Wind\"");
    store(*a, offen);
    TVantreloEintrag ohneKanal = flug(QStringLiteral("Zander, Udo"), at(2026, 5, 2, 9), at(2026, 5, 2, 9, 45, 10));
    // With no channel and no notes, both cells come out empty with no quotes, as in the ";;;" of
    // the second data line.
    ohneKanal.Kanal.clear();
    store(*a, ohneKanal);

    // The third argument asks for the code legends inside the header cells.
    ASSERT_TRUE(ExportAsCSV(*logbuch(*a), path(QStringLiteral("a.csv")), true));
    const QByteArray bytes = readFile(path(QStringLiteral("a.csv")));
    EXPECT_TRUE(bytes.contains("\xC4rger"));  // windows-1252, not UTF-8
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // The trailing CRLF makes split give an empty fourth element: header, two flights, nothing.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(
        lines[0],
        QStringLiteral("PilotenName;Datum;Beginn;Ende;Modellbezeichnung;"
                       "\"ModellTypCodes (Codes: 0->Motorflugzeug, 1->Segler, 2->Hubschrauber, 3->Multikopter, "
                       "4->Luftschiff, 5->Ballon, 6->Gleitschirm, 7->Rakete)\";"
                       "\"MotorTypCodes (Codes: 0-Ohne, 1-Elektrisch, 2-Verbrenner, 3-Turbine, 4-Raketenantrieb)\";"
                       "\"Gewichtsklassen (Codes: 0->bis 250g, 1->bis 2kg, 2->bis 12kg, 3->bis 25kg, 4->bis 150kg)\";"
                       "Aufstiegsort;"
                       "\"FrequenzCodes (Codes: 0->2.4Ghz, 1->35MHz, 2->40MHz, 3->868MHz, 4->1900MHz, 5->5000MHz, "
                       "6->5.8Ghz, 7->Sonstige)\";"
                       "Kanal;Notizen;istFlugleiter;hatSchulungsnachweis;wurdeImportiert;istGueltig;"));
    // Text and code-list cells are quoted, with inner quotes doubled, while date, time and flag
    // cells are bare; "0, 3" is the motor-plane and multicopter pair from `flug`.
    EXPECT_EQ(lines[1], QStringLiteral("\"Meier, Max\";01.05.2026;14:05:00;00:00:00;\"Rex 3\";\"0, 3\";\"1\";\"2\";"
                                       "\"Flugplatz Nord, Hauptstr. 1\";\"0\";\"5\";\"\xC4rger mit \"\"Wind\"\"\";"
                                       "False;True;False;True;"));
    EXPECT_EQ(lines[2], QStringLiteral("\"Zander, Udo\";02.05.2026;09:00:00;09:45:10;\"Rex 3\";\"0, 3\";\"1\";\"2\";"
                                       "\"Flugplatz Nord, Hauptstr. 1\";\"0\";;;False;True;False;True;"));
    EXPECT_EQ(lines[3], QString());

    // Without legends the code headers stay quoted; an empty start is one empty cell.
    TSqlQuery(a->DatabaseManager().Connection(), QStringLiteral("update tbVantrelo set Start = NULL")).exec();
    ASSERT_TRUE(ExportAsCSV(*logbuch(*a), path(QStringLiteral("b.csv")), false));
    const QStringList ohne = QString::fromLatin1(readFile(path(QStringLiteral("b.csv")))).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(ohne[0].contains(QLatin1String(";\"ModellTypCodes\";\"MotorTypCodes\";\"Gewichtsklassen\";")));
    // With both starts NULL and one site, the order falls to PilotenName, so Meier still comes
    // first.
    EXPECT_TRUE(ohne[1].startsWith(QLatin1String("\"Meier, Max\";;00:00:00;\"Rex 3\";")));
}

TEST_F(CsvFileTest, AFailedWriteLeavesNoFileAndSaysSo) {
    auto a = installation(QStringLiteral("a"));
    QString error;
    // The folder "fehlt" is never created, so the file cannot be opened for writing.
    EXPECT_FALSE(ExportAsCSV(*logbuch(*a), path(QStringLiteral("fehlt/a.csv")), true, &error));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("fehlt/a.csv"))));
    // WriteErrorText builds the user's message from the given separator and the returned error.
    EXPECT_TRUE(
        WriteErrorText(QStringLiteral(" CSV: "), error).startsWith(QLatin1String("Fehler beim Schreiben einer CSV: ")));
    EXPECT_TRUE(error.startsWith(QDir::toNativeSeparators(path(QStringLiteral("fehlt/a.csv"))))) << error.toStdString();
    // The export only returns the error and shows nothing itself.
    EXPECT_TRUE(prompter().messages().isEmpty()) << "the caller says so";
}

TEST_F(CsvFileTest, ReaderGivesValuesBackAsWritten) {
    struct Case {
        QByteArray content;
        QList<QStringList> rows;
    };
    // Every row that ends in ";" yields one more empty value after its last cell.
    const QString e;  // the empty value after a closing ";"
    // The cases in order: a quoted ";" stays in its cell; "" inside quotes is one quote; spaces
    // around a line break inside quotes are trimmed; blank and whitespace-only lines give no row,
    // and a row without a closing ";" has no trailing empty value; the same name from two byte
    // encodings; an empty file gives no rows.
    const Case cases[] = {
        {"\"Platz; Nord\";\"x\";", {{QStringLiteral("Platz; Nord"), QStringLiteral("x"), e}}},
        {"\"a\"\"b\";\"x\"\"\";\";\";", {{QStringLiteral("a\"b"), QStringLiteral("x\""), QStringLiteral(";"), e}}},
        {"\"Zeile 1  \r\n  Zeile 2\";y;\r\n", {{QStringLiteral("Zeile 1\r\nZeile 2"), QStringLiteral("y"), e}}},
        {"a;b\r\n\r\n   \n\"\";", {{QStringLiteral("a"), QStringLiteral("b")}, {e, e}}},
        {"\xEF\xBB\xBF\"M\xC3\xBCller\";", {{QStringLiteral("Müller"), e}}},
        {"\"M\xFCller\";\"\x80\";", {{QStringLiteral("Müller"), QStringLiteral("€"), e}}},
        {"", {}},
    };
    // The raw content is printed on failure to show which case broke.
    for (const Case& c : cases) EXPECT_EQ(parse(c.content), c.rows) << c.content.constData();
}

TEST_F(CsvFileTest, ReaderDropsARowCutOffInsideQuotes) {
    bool incomplete = false;
    // The first row is whole and kept; the second opens a quote that never closes, so it is
    // dropped and the import is flagged incomplete.
    EXPECT_EQ(parse("\"a\";\r\n\"b\";\"offen\r\nweiter", &incomplete),
              QList<QStringList>({{QStringLiteral("a"), QString()}}));
    EXPECT_TRUE(incomplete);
    TCSVImporter csv;
    QString error;
    EXPECT_FALSE(csv.DoImport(path(QStringLiteral("gibtsnicht.csv")), &error));
    // The error begins with the bare file name, not the full path that was passed.
    EXPECT_TRUE(error.startsWith(QLatin1String("gibtsnicht.csv: "))) << error.toStdString();
}
