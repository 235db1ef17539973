/*
 * Tests the exchange of logbook entries through .vtd XML files. ExportAsXML writes an
 * installation's logbook. TVantreloImporter::DoXMLImport or ReadVtdEntries read the file back, and
 * SaveEintrag stores the entries with duplicate detection. Further tests cover the exact written
 * form, date and boolean parsing, protocol lines for skipped entries, the errors for cut-off or
 * damaged files, and entries handed to a callback while the file is still being read.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "core/EntryStore.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/VantreloExImportLib.h"
#include "exchange/VtdFile.h"
#include "tests/exchange/ExchangeFixture.h"

namespace {

// The entries DoXMLImport reads from the file; none when it is not read.
TListOfEintraege entriesOf(TVantreloImporter& importer, const QString& file) {
    // The result of DoXMLImport is ignored here. A file that fails to read gives an empty list,
    // and the test looks at the protocol or the count instead.
    TListOfEintraege entries;
    importer.DoXMLImport(file, entries);
    return entries;
}

// Imports a file the way the file import does: every line through the
// storage with duplicate detection. Gives the number stored or completed.
int importFile(TVantrelo& v, const QString& file) {
    TVantreloImporter importer;
    int stored = 0;
    // Counts only the calls where SaveEintrag returns true. Both a new row and an existing row
    // completed by the import count as one.
    for (const auto& e : entriesOf(importer, file)) stored += v.Entries().SaveEintrag(*e, true) ? 1 : 0;
    return stored;
}

QString vtd(const QString& body, const QString& root = QStringLiteral("Vantrelo")) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<%1>%2</%1>\n").arg(root, body);
}

// The start text is inserted unparsed, so tests can give it any form. Extra fields follow Start
// inside the same entry.
QString eintrag(const QString& start, const QString& extra = QString()) {
    return QStringLiteral("<Eintrag><PilotenName>Meier, Max</PilotenName><Start>%1</Start>%2</Eintrag>")
        .arg(start, extra);
}

}  // namespace

class VtdFileTest : public ExchangeTest {};

TEST_F(VtdFileTest, WhatOneInstallationExportsAnotherImportsToTheSameRows) {
    auto a = installation(QStringLiteral("a"));
    TVantreloEintrag normal = flug(QStringLiteral("Meier, Max"), at(2026, 5, 1, 14, 5), at(2026, 5, 1, 15, 30));
    // The notes hold CR LF, the CDATA terminator "]]>", a non-ASCII letter and markup characters.
    // All of them must survive the export and import unchanged.
    normal.Notizen = QStringLiteral("Erste Zeile\r\nzweite ]]> Zeile mit Ä & <b>\r\nEnde");
    normal.Unterschrift = QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(100, '\x07');
    store(*a, normal);
    // An end of 0 marks an open flight. Empty codes and an empty channel test how empty fields are
    // written.
    TVantreloEintrag leiter = flug(QStringLiteral("Schulz, Eva"), at(2026, 5, 1, 9), 0);
    leiter.istFlugleiter = true;
    leiter.hatSchulungsnachweis = false;
    leiter.ModellTypCodes = {};
    leiter.Kanal.clear();
    store(*a, leiter);
    store(*a, flug(QStringLiteral("Fremd, Otto"), at(2026, 5, 1, 10), at(2026, 5, 1, 11), true));

    // The last argument false means a normal export, not a backup. The backup test shows such an
    // export leaves out the Fremd row.
    ASSERT_TRUE(ExportAsXML(*logbuch(*a), path(QStringLiteral("a.vtd")), false));

    auto b = installation(QStringLiteral("b"));
    // Three rows are stored in a, but only two are in the normal export. Both are new to b, so two
    // are stored.
    EXPECT_EQ(importFile(*b, path(QStringLiteral("a.vtd"))), 2);
    // The rows arrive as they were, marked imported; the foreign row stayed home.
    QStringList expected = lines(*a, false);
    // The reference is a's rows without the one that stayed in a.
    expected.removeIf([](const QString& r) { return r.contains(QLatin1String("Fremd")); });
    EXPECT_EQ(lines(*b, false), expected);
    for (const QString& row : lines(*b))
        EXPECT_TRUE(row.contains(QLatin1String("wurdeImportiert=1"))) << row.toStdString();

    // The same file again stores nothing twice.
    EXPECT_EQ(importFile(*b, path(QStringLiteral("a.vtd"))), 0);
    EXPECT_EQ(count(*b), 2);
}

TEST_F(VtdFileTest, AnOpenLocalEntryIsCompletedByTheFinishedImportedOne) {
    auto a = installation(QStringLiteral("a"));
    auto b = installation(QStringLiteral("b"));
    // The local entry has the same pilot and start as the exported one, but its end is 0, so it is
    // still open.
    store(*b, flug(QStringLiteral("Meier, Max"), at(2026, 5, 1, 14, 5), 0));
    TVantreloEintrag fertig = flug(QStringLiteral("Meier, Max"), at(2026, 5, 1, 14, 5), at(2026, 5, 1, 14, 30));
    fertig.Notizen = QStringLiteral("X");
    store(*a, fertig);
    ASSERT_TRUE(ExportAsXML(*logbuch(*a), path(QStringLiteral("a.vtd")), false));

    // Completing the open row counts as one stored. The row count stays 1, and the end and notes
    // come from the file.
    EXPECT_EQ(importFile(*b, path(QStringLiteral("a.vtd"))), 1);
    EXPECT_GE(b->Entries().ImportEditId(), 1);
    ASSERT_EQ(count(*b), 1);
    EXPECT_TRUE(lines(*b).first().contains(QLatin1String("Ende=2026-05-01 14:30:00")));
    EXPECT_TRUE(lines(*b).first().contains(QLatin1String("Notizen=X|")));
}

TEST_F(VtdFileTest, BackupExportsCarryImportedRowsAndEmptyPeriodsGiveABareRoot) {
    auto a = installation(QStringLiteral("a"));
    // A logbook with no rows still gives a file that reads without error, without entries and
    // without a protocol line.
    ASSERT_TRUE(ExportAsXML(*logbuch(*a), path(QStringLiteral("leer.vtd")), false));
    TVantreloImporter importer;
    EXPECT_EQ(entriesOf(importer, path(QStringLiteral("leer.vtd"))).Count(), 0);
    EXPECT_FALSE(importer.HasProtokoll());

    store(*a, flug(QStringLiteral("Fremd, Otto"), at(2026, 5, 1, 10), at(2026, 5, 1, 11), true));
    ASSERT_TRUE(ExportAsXML(*logbuch(*a), path(QStringLiteral("normal.vtd")), false));
    // With true, the export also carries the Fremd row that a normal export leaves out. That is
    // why backup.vtd gives 1 entry and normal.vtd gives 0.
    ASSERT_TRUE(ExportAsXML(*logbuch(*a), path(QStringLiteral("backup.vtd")), true));
    EXPECT_EQ(entriesOf(importer, path(QStringLiteral("normal.vtd"))).Count(), 0);
    EXPECT_EQ(entriesOf(importer, path(QStringLiteral("backup.vtd"))).Count(), 1);
}

TEST_F(VtdFileTest, WritesTheFormOtherInstallationsRead) {
    auto a = installation(QStringLiteral("a"));
    TVantreloEintrag e = flug(QStringLiteral("Meier, Max"), at(2026, 5, 1, 14, 5), 0);
    e.Notizen = QStringLiteral("  Start\r\nmit Wind  ");
    store(*a, e);
    ASSERT_TRUE(ExportAsXML(*logbuch(*a), path(QStringLiteral("a.vtd")), false));
    const QString text = QString::fromUtf8(readFile(path(QStringLiteral("a.vtd"))));

    EXPECT_TRUE(text.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>")));
    static const QRegularExpression element(QStringLiteral("<(\\w+) Typ="));
    QStringList names;
    for (const auto& m : element.globalMatch(text)) names << m.captured(1);
    // Every field element carries a Typ attribute, so this regex lists the fields in the order
    // they were written.
    EXPECT_EQ(names.join(QLatin1Char(',')),
              QStringLiteral("PilotenName,Start,Ende,Modellbezeichnung,ModellTypCodes,MotorTypCodes,Gewichtsklassen,"
                             "Aufstiegsort,FrequenzCodes,Kanal,Notizen,istFlugleiter,hatSchulungsnachweis,"
                             "wurdeImportiert,istGueltig,Unterschrift"));
    EXPECT_TRUE(text.contains(QLatin1String("<Start Typ=\"TSQLTimeStampField\">01.05.2026 14:05:00</Start>")));
    // An open end, stored as 0, is written as the date 30.12.1899. ParseXmlDateTime reads that
    // date back as 0.
    EXPECT_TRUE(text.contains(QLatin1String(">30.12.1899</Ende>")));
    EXPECT_TRUE(
        text.contains(QLatin1String("<ModellTypCodes Typ=\"TWideMemoField\" Codes=\"0-&gt;Motorflugzeug, "
                                    "1-&gt;Segler")));
    // The '>' in the Codes attribute may be written raw or escaped, and both forms are valid XML.
    EXPECT_TRUE(text.contains(QLatin1String("Codes=\"0->2.4Ghz, 1->35MHz")) ||
                text.contains(QLatin1String("Codes=\"0-&gt;2.4Ghz, 1-&gt;35MHz")));
    EXPECT_TRUE(text.contains(QLatin1String(">0, 3</ModellTypCodes>")));
    // Leading and trailing blanks of the notes are dropped, while the inner CR LF is kept inside
    // the CDATA section.
    EXPECT_TRUE(text.contains(QLatin1String("<![CDATA[Start\r\nmit Wind]]>")));
    EXPECT_TRUE(text.contains(QLatin1String("<istFlugleiter Typ=\"TBooleanField\">Falsch</istFlugleiter>")));
    EXPECT_TRUE(text.contains(QLatin1String("<hatSchulungsnachweis Typ=\"TBooleanField\">Wahr<")));
    EXPECT_TRUE(text.contains(QLatin1String("<Unterschrift Typ=\"TBlobField\"/>")));

    // Read back: notes trimmed with their CR LF, the open end still open.
    TVantreloImporter importer;
    const TListOfEintraege parsed = entriesOf(importer, path(QStringLiteral("a.vtd")));
    ASSERT_EQ(parsed.Count(), 1);
    EXPECT_EQ(parsed[0]->Notizen, QStringLiteral("Start\r\nmit Wind"));
    // The written 30.12.1899 reads back as 0.0, which IstOffen reports as open.
    EXPECT_EQ(parsed[0]->Ende, 0.0);
    EXPECT_TRUE(parsed[0]->IstOffen());
    EXPECT_TRUE(parsed[0]->wurdeImportiert());
}

TEST_F(VtdFileTest, ControlCharactersInNotesStillGiveAReadableFile) {
    auto a = installation(QStringLiteral("a"));
    TVantreloEintrag e = flug(QStringLiteral("Meier, Max"), at(2026, 5, 1, 14, 5), at(2026, 5, 1, 15));
    // The control character U+0001 cannot stand in XML 1.0. Here it is dropped on the round trip,
    // while "]]>" in the text comes back intact: "a\x01b]]>c" reads as "ab]]>c".
    e.Notizen = QStringLiteral("a") + QChar(0x01) + QStringLiteral("b]]>c");
    store(*a, e);
    ASSERT_TRUE(ExportAsXML(*logbuch(*a), path(QStringLiteral("a.vtd")), false));
    TVantreloImporter importer;
    const TListOfEintraege parsed = entriesOf(importer, path(QStringLiteral("a.vtd")));
    ASSERT_EQ(parsed.Count(), 1);
    EXPECT_EQ(parsed[0]->Notizen, QStringLiteral("ab]]>c"));
}

TEST_F(VtdFileTest, AFailedWriteLeavesNoFileAndSaysSo) {
    auto a = installation(QStringLiteral("a"));
    store(*a, flug(QStringLiteral("Meier, Max"), at(2026, 5, 1, 14, 5), 0));
    // The folder "fehlt" does not exist under the temporary directory, so the write fails.
    const QString ziel = path(QStringLiteral("fehlt/a.vtd"));
    QString error;
    EXPECT_FALSE(ExportAsXML(*logbuch(*a), ziel, false, &error));
    EXPECT_FALSE(QFile::exists(ziel));
    EXPECT_TRUE(
        WriteErrorText(QStringLiteral(" XML: "), error).startsWith(QLatin1String("Fehler beim Schreiben einer XML: ")));
    // The error begins with the target path in native separators and ": ".
    EXPECT_TRUE(error.startsWith(QDir::toNativeSeparators(ziel) + QStringLiteral(": "))) << error.toStdString();
    // The export itself shows no message; telling the user is left to the caller.
    EXPECT_TRUE(prompter().messages().isEmpty()) << "the caller says so";
}

TEST(VtdParse, DatesOfThisAndOfUsInstallations) {
    struct Case {
        const char* text;
        TDateTime expected;
    };
    // German day.month.year dates, with or without a time, and US month/day dates with AM/PM are
    // read. "26" reads as 2026, and "12:30:00 AM" as 00:30. ISO text, empty text and month 13 all
    // give 0.
    const Case cases[] = {
        {"01.05.2026 14:05:00", at(2026, 5, 1, 14, 5)},
        {"30.12.1899", 0},
        {"01.05.2026", at(2026, 5, 1)},
        {"5/1/2026 2:05:00 PM", at(2026, 5, 1, 14, 5)},
        {"5/1/2026 12:30:00 AM", at(2026, 5, 1, 0, 30)},
        {"12/31/26 11:59:59 PM", at(2026, 12, 31, 23, 59, 59)},
        {"2026-05-01T14:05:00", 0},
        {"", 0},
        {"13/40/2026 1:00:00 PM", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseXmlDateTime(QString::fromUtf8(c.text)), c.expected) << c.text;
    // A narrow no-break space before PM and a no-break space between date and time are accepted
    // like plain blanks.
    EXPECT_EQ(ParseXmlDateTime(QStringLiteral("5/1/2026 2:05:00") + QChar(0x202F) + QStringLiteral("PM")),
              at(2026, 5, 1, 14, 5));
    EXPECT_EQ(ParseXmlDateTime(QStringLiteral("5/1/2026") + QChar(0x00A0) + QStringLiteral("2:05:00 PM")),
              at(2026, 5, 1, 14, 5));
}

TEST(VtdParse, Booleans) {
    // Only "wahr" and "true", in any case, count as true. "1", "ja", an empty text and a missing
    // value are false.
    for (const char* yes : {"WAHR", "true", "True", "wahr"})
        EXPECT_TRUE(ParseXmlBoolean(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"Falsch", "1", "", "ja"}) EXPECT_FALSE(ParseXmlBoolean(QString::fromLatin1(no))) << no;
    EXPECT_FALSE(ParseXmlBoolean(std::nullopt));
}

TEST_F(VtdFileTest, ReadsOnlyEntriesAndSkipsThoseWithoutAStart) {
    // In this body only Eintrag elements count, numbered 1 to 4; the comment and Hinweis get no
    // number. Entry 2 has an ISO start and entry 3 has no Start, so both are skipped with a
    // protocol line each.
    const QString body = QStringLiteral("<!-- von Hand -->") + eintrag(QStringLiteral("01.05.2026 14:05:00")) +
                         QStringLiteral("<Hinweis>kein Eintrag</Hinweis>") +
                         eintrag(QStringLiteral("2026-05-01T14:05:00")) +
                         QStringLiteral("<Eintrag><PilotenName>Ohne Start</PilotenName></Eintrag>") +
                         eintrag(QStringLiteral("02.05.2026 10:00:00"),
                                 QStringLiteral("<istFlugleiter>WAHR</istFlugleiter><Unterschrift>%%%</Unterschrift>"
                                                "<Notizen>eins\r\nzwei</Notizen>"));
    // The root is written in capitals, and the file is still read.
    writeFile(path(QStringLiteral("Flug1.vtd")), vtd(body, QStringLiteral("VANTRELO")).toUtf8());
    TVantreloImporter importer;
    const TListOfEintraege parsed = entriesOf(importer, path(QStringLiteral("Flug1.vtd")));

    ASSERT_EQ(parsed.Count(), 2);
    EXPECT_EQ(parsed[0]->Start, at(2026, 5, 1, 14, 5));
    EXPECT_EQ(parsed[0]->Kanal, QString());
    EXPECT_TRUE(parsed[0]->ModellTypCodes.empty());
    EXPECT_FALSE(parsed[0]->istFlugleiter);
    EXPECT_TRUE(parsed[0]->istGueltig());
    // An imported entry carries SteuererID -1.
    EXPECT_EQ(parsed[0]->SteuererID, -1);
    EXPECT_TRUE(parsed[1]->istFlugleiter);
    // "%%%" is not readable signature data, so the entry has no signature but is still read.
    EXPECT_FALSE(parsed[1]->Unterschrift.has_value());
    EXPECT_EQ(parsed[1]->Notizen, QStringLiteral("eins\r\nzwei"));

    const QStringList protokoll = importer.ProtokollZeilen();
    ASSERT_EQ(protokoll.size(), 2);
    EXPECT_TRUE(protokoll[0].startsWith(QStringLiteral("Flug1.vtd: Eintrag ohne lesbaren Beginn übersprungen: 2")));
    EXPECT_TRUE(protokoll[0].contains(QLatin1String("2026-05-01T14:05:00")));
    EXPECT_TRUE(protokoll[1].contains(QLatin1String("Ohne Start")));
}

// A time no line can have is refused with a line naming the file and the
// line; the other lines come: an end before the start (before, it was
// stored as a flight of negative length) and an end no form reads (before,
// "01.01.10000" became the open end of 30.12.1899 without a word). An end
// without a time of day is an open line, whatever its date.
TEST_F(VtdFileTest, ImpossibleTimesAreRefusedWithTheirLine) {
    const QString body =
        eintrag(QStringLiteral("01.05.2026 14:05:00"), QStringLiteral("<Ende>01.05.2026 15:00:00</Ende>")) +
        QStringLiteral("\n") +
        eintrag(QStringLiteral("01.05.2026 14:05:00"), QStringLiteral("<Ende>01.05.2026 14:04:59</Ende>")) +
        QStringLiteral("\n") +
        eintrag(QStringLiteral("01.05.2026 14:05:00"), QStringLiteral("<Ende>01.01.10000</Ende>")) +
        QStringLiteral("\n") + eintrag(QStringLiteral("02.05.2026 09:00:00"), QStringLiteral("<Ende/>")) +
        eintrag(QStringLiteral("02.05.2026 10:00:00"), QStringLiteral("<Ende>30.12.1899</Ende>")) +
        eintrag(QStringLiteral("02.05.2026 11:00:00"), QStringLiteral("<Ende>01.05.2026</Ende>"));
    writeFile(path(QStringLiteral("Flug1.vtd")), vtd(body).toUtf8());
    TVantreloImporter importer;
    const TListOfEintraege parsed = entriesOf(importer, path(QStringLiteral("Flug1.vtd")));

    // Entries 2 and 3 are refused, leaving entries 1, 4, 5 and 6. The last three are open: an
    // empty end, 30.12.1899, and a date with no time.
    ASSERT_EQ(parsed.Count(), 4);
    EXPECT_EQ(parsed[0]->Ende, at(2026, 5, 1, 15));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(parsed[i]->IstOffen()) << i;
    EXPECT_EQ(
        importer.ProtokollZeilen(),
        (QStringList{"Flug1.vtd: Eintrag 2 (Zeile 3) übersprungen: Ende 01.05.2026 14:04:59 liegt vor dem "
                     "Beginn 01.05.2026 14:05:00",
                     "Flug1.vtd: Eintrag 3 (Zeile 4) übersprungen: Ende \"01.01.10000\" ist kein lesbares Datum"}));
}

TEST_F(VtdFileTest, AnotherRootGivesTheProtocolLineAndNoEntries) {
    writeFile(path(QStringLiteral("Flug1.vtd")),
              vtd(eintrag(QStringLiteral("01.05.2026 14:05:00")), QStringLiteral("Logbuch")).toUtf8());
    TVantreloImporter importer;
    EXPECT_EQ(entriesOf(importer, path(QStringLiteral("Flug1.vtd"))).Count(), 0);
    // Any root other than Vantrelo, ignoring case, ends the import with this single protocol line.
    EXPECT_EQ(importer.Protokoll(), QStringLiteral("Flug1.vtd ist keine Vantrelodatei\r\n"));
}

TEST_F(VtdFileTest, CutOffOrDamagedFilesGiveNothingAndAClearLine) {
    const QString ganz = vtd(eintrag(QStringLiteral("01.05.2026 14:05:00")) + eintrag(QStringLiteral("02.05.2026")));
    const QString cut = QStringLiteral("kaputt.vtd ist abgeschnitten: Die Datei endet vor ihrem Schluss (Zeile ");
    const QString damaged = QStringLiteral("kaputt.vtd ist keine lesbare Vantrelodatei (Zeile ");
    const struct {
        QByteArray content;
        QString line;
    } cases[] = {{ganz.left(ganz.indexOf(QLatin1String("02.05"))).toUtf8(), cut},
                 {ganz.toUtf8().replace("</Start>", "</Beginn>"), damaged},
                 {QByteArray(), cut},
                 {QByteArray("keine XML-Datei"), damaged},
                 {ganz.toUtf8() + "<Vantrelo/>", damaged}};
    for (const auto& [content, line] : cases) {
        writeFile(path(QStringLiteral("kaputt.vtd")), content);
        TVantreloImporter importer;
        TListOfEintraege entries;
        QString error;
        EXPECT_FALSE(importer.DoXMLImport(path(QStringLiteral("kaputt.vtd")), entries, &error))
            << "read: " << content.constData();
        // Even in the cut-off case, where the first entry was complete, DoXMLImport hands over no
        // entries when the file fails.
        EXPECT_EQ(entries.Count(), 0);
        EXPECT_TRUE(error.startsWith(line)) << error.toStdString();
        EXPECT_EQ(importer.ProtokollZeilen().size(), 1);
    }
    TVantreloImporter importer;
    TListOfEintraege entries;
    EXPECT_FALSE(importer.DoXMLImport(path(QStringLiteral("gibtsnicht.vtd")), entries));
}

// The entries come while the rest of the file is still read: a reader may
// stop early, and a damage found at the end comes after the entries before it.
TEST_F(VtdFileTest, EntriesAreHandedOverAsTheyAreRead) {
    QString body;
    // Days cycle 1 to 28 and minutes 0 to 59, so the 300 entries give many distinct starts.
    for (int i = 0; i < 300; ++i)
        body += eintrag(QStringLiteral("%1.05.2026 10:%2:00").arg(1 + i % 28).arg(i % 60, 2, 10, QLatin1Char('0')));
    const QString ganz = vtd(body);
    writeFile(path(QStringLiteral("viele.vtd")), ganz.toUtf8());

    QStringList protokoll;
    int genommen = 0;
    // The callback's return value decides whether reading goes on. ++genommen < 70 is false on the
    // 70th entry, so reading stops right there.
    ReadVtdEntries(path(QStringLiteral("viele.vtd")), protokoll, [&](TVantreloEintragPtr e) {
        EXPECT_TRUE(e->wurdeImportiert());
        return ++genommen < 70;
    });
    EXPECT_EQ(genommen, 70);
    EXPECT_TRUE(protokoll.isEmpty());

    // The file ends in "</Eintrag></Vantrelo>\n", 22 characters. Dropping 20 leaves only "</", so
    // the last of the 300 entries is incomplete and 299 come.
    writeFile(path(QStringLiteral("viele.vtd")), ganz.left(ganz.size() - 20).toUtf8());
    genommen = 0;
    QString error;
    // The callback always returns true here. The entries before the damage are handed over, and
    // only then does ReadVtdEntries fail with the cut-off error.
    EXPECT_FALSE(ReadVtdEntries(
        path(QStringLiteral("viele.vtd")), protokoll, [&](TVantreloEintragPtr) { return ++genommen > 0; }, &error));
    EXPECT_EQ(genommen, 299);
    EXPECT_TRUE(protokoll.isEmpty());
    EXPECT_TRUE(
        error.startsWith(QLatin1String("viele.vtd ist abgeschnitten: Die Datei endet vor ihrem Schluss (Zeile ")))
        << error.toStdString();
}
