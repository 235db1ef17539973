#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <algorithm>

#include "core/MasterData.h"
#include "core/TextCodec.h"
#include "core/VantreloDB_Lib.h"
#include "exchange/CsvFile.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/ImportLimits.h"
#include "exchange/VantreloExImportLib.h"
#include "exchange/VtsFiles.h"
#include "tests/common/ClubBuilder.h"
#include "tests/exchange/ExchangeFixture.h"

namespace {

// Stores what is new the way the file import does, last object first.
template <typename T, typename List>
int storeNew(TVantrelo& v, List& list, bool (TMasterData::*save)(std::unique_ptr<T>, QString*)) {
    int fresh = 0;
    for (int i = list.Count() - 1; i >= 0; --i) {
        int id = -1;
        std::unique_ptr<T> obj = list.Extract(list[i]);
        if (!v.MasterData().StammValueExists(*obj, id))
            fresh += (v.MasterData().*save)(std::move(obj), nullptr) ? 1 : 0;
    }
    return fresh;
}

QStringList sites(TVantrelo& v) {
    QStringList r;
    for (const TOrt* o : v.MasterData().ListOrte())
        r << o->OrtsName() + u'|' + o->Strasse + u'|' + o->Plz + u'|' + o->Ort;
    return r;
}
QStringList piloten(TVantrelo& v) {
    QStringList r;
    for (const TPilot* p : v.MasterData().ListPiloten())
        r << p->Name + u'|' + p->VorName + u'|' + QString::number(p->hatSchulungsnachweis);
    return r;
}
QStringList modelle(TVantrelo& v) {
    QStringList r;
    for (const TFlugmodell* m : v.MasterData().ListFlugmodelle())
        if (!m->isTempModell())
            r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(m->ModellBezeichnung(), ModellTypesToStr(m->ModellTypCodes, true, false),
                          MotorTypesToStr(m->MotorTypCodes, true, false))
                     .arg(m->GewichtsKlasse)
                     .arg(m->Frequenz)
                     .arg(m->Kanal, m->Registriernummer);
    return r;
}

}  // namespace

class VtsFilesTest : public ExchangeTest {
protected:
    void stammdatenVon(TVantrelo& a) {
        TClubBuilder club(a);
        club.Site({.name = QStringLiteral("Platz; \"Nord\""),
                   .town = QStringLiteral("Dörfle"),
                   .street = QStringLiteral("Weg 1\r\nHof"),
                   .plz = QStringLiteral("12345"),
                   .latitude = 51.2345,
                   .longitude = 8.5,
                   .needsFlightDirector = true});
        club.Pilot({.name = QStringLiteral("Meier"),
                    .firstName = QStringLiteral("Max"),
                    .trainingProof = true,
                    .signature = QByteArray("PNG")});
        club.Model({.designation = QStringLiteral("Rex \"3\""),
                    .types = {fmt_Segler, fmt_Rakete},
                    .motors = {},
                    .weight = gk_bis_250g,
                    .frequency = f_Sonstige,
                    .channel = QStringLiteral("7"),
                    .registration = QStringLiteral("DE.123")});
    }

    std::unique_ptr<TStammdatenImport> parse(TStammArt art, const QByteArray& content, TVantreloImporter& importer) {
        const QString file = path(QString::fromLatin1(StammdatenDateiNamen[art == sa_None ? sa_Ort : art]));
        writeFile(file, content);
        return stammdaten(importer, art, file);
    }
    // What DoImportStammdaten reads from the file.
    static std::unique_ptr<TStammdatenImport> stammdaten(TVantreloImporter& importer, TStammArt art,
                                                         const QString& file) {
        std::unique_ptr<TStammdatenImport> result;
        importer.DoImportStammdaten(art, file, result);
        return result;
    }
};

TEST_F(VtsFilesTest, MasterDataTravelsToAnotherInstallationOnce) {
    auto a = installation(QStringLiteral("a"));
    stammdatenVon(*a);
    QStringList files;
    ExportStammdaten({sa_Modell, sa_Ort, sa_Pilot}, a->DatabaseManager().Connection(), a->ExportPath(), files);
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files[0].endsWith(QLatin1String("/Vantrelo_Orte.vts")));
    EXPECT_TRUE(files[2].endsWith(QLatin1String("/Vantrelo_Modelle.vts")));

    const QStringList siteLines = QString::fromLatin1(readFile(files[0])).split(QStringLiteral("\r\n"));
    // The flight-director rule stands behind the columns an older reader takes.
    EXPECT_EQ(siteLines[0], QStringLiteral("Bezeichnung;Strasse;Plz;Ort;Latitude;Longitude;nurMitFlugleiter;"));
    EXPECT_TRUE(siteLines[2].endsWith(QStringLiteral("\"D\xF6rfle\";\"51,2345\";\"8,5\";True;")));
    EXPECT_EQ(QString::fromLatin1(readFile(files[1])),
              QStringLiteral("Name;VorName;hatSchulungsnachweis;\r\n\"Meier\";\"Max\";True;\r\n"));
    EXPECT_TRUE(QString::fromLatin1(readFile(files[2]))
                    .startsWith(QLatin1String("Bezeichnung;\"ModellTypCodes\";\"MotorTypCodes\";GewichtsKlasse;"
                                              "Frequenz;Kanal;Registriernummer;\r\n\"Rex \"\"3\"\"\";\"1, 7\";;\"0\";"
                                              "\"7\";\"7\";\"DE.123\";\r\n")));

    auto b = installation(QStringLiteral("b"));
    for (int runde = 0; runde < 2; ++runde) {
        TVantreloImporter importer;
        auto o = stammdaten(importer, sa_Ort, files[0]);
        auto p = stammdaten(importer, sa_Pilot, files[1]);
        auto m = stammdaten(importer, sa_Modell, files[2]);
        EXPECT_FALSE(importer.HasProtokoll());
        const int fresh = storeNew(*b, o->Orte, &TMasterData::SaveOrt) +
                          storeNew(*b, p->Piloten, &TMasterData::SavePilot) +
                          storeNew(*b, m->Modelle, &TMasterData::SaveModell);
        EXPECT_EQ(fresh, runde == 0 ? 3 : 0);
    }
    EXPECT_EQ(sites(*b), sites(*a));
    ASSERT_EQ(b->MasterData().ListOrte().Count(), 1);
    EXPECT_TRUE(b->MasterData().ListOrte()[0]->nurMitFlugleiter);
    EXPECT_EQ(piloten(*b), piloten(*a));
    EXPECT_EQ(modelle(*b), modelle(*a));
}

TEST_F(VtsFilesTest, ReadsShortAndLongRowsAndEveryProofForm) {
    TVantreloImporter importer;
    auto p = parse(sa_Pilot,
                   "Name;VorName;hatSchulungsnachweis;\r\n\"Kurz\";\"Karl\"\r\n\"A\";\"B\";TRUE;x;y\r\n"
                   "\"C\";\"D\";1;\r\n\"E\";\"F\";0;\r\n\"G\";\"H\";ja;\r\n",
                   importer);
    ASSERT_EQ(p->Piloten.Count(), 5);
    const bool nachweis[] = {false, true, true, false, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p->Piloten[i]->hatSchulungsnachweis, nachweis[i]) << i;
    EXPECT_EQ(p->Piloten[0]->VorName, QStringLiteral("Karl"));
    EXPECT_EQ(p->Piloten[0]->SteuererID(), -1);

    auto m =
        parse(sa_Modell,
              "Bezeichnung;\"ModellTypCodes\";\"MotorTypCodes\";GewichtsKlasse;Frequenz;Kanal;Registriernummer;\r\n"
              "\"X\";;;\"2, 3\";\"3, 1\";;;\r\n\"Y / F\";;;;;;;\r\n",
              importer);
    ASSERT_EQ(m->Modelle.Count(), 2);
    EXPECT_EQ(m->Modelle[0]->GewichtsKlasse, kg_bis_12kg);
    EXPECT_EQ(m->Modelle[0]->Frequenz, f_35MHz);
    EXPECT_EQ(m->Modelle[1]->GewichtsKlasse, kg_bis_12kg);
    EXPECT_EQ(m->Modelle[1]->Frequenz, f_2400MHz);
    EXPECT_EQ(m->Modelle[1]->ModellBezeichnung(), QStringLiteral("Y"));

    EXPECT_EQ(parse(sa_None, "Bezeichnung;Strasse;Plz;Ort;\r\n\"A\";;;;\r\n", importer)->Count(), 0);
    EXPECT_EQ(parse(sa_Ort, "Bezeichnung;Strasse;Plz;Ort;Latitude;Longitude;\r\n", importer)->Count(), 0);
    EXPECT_EQ(parse(sa_Ort, "", importer)->Count(), 0);
    EXPECT_FALSE(importer.HasProtokoll());
}

TEST_F(VtsFilesTest, CodePageFilesReadLikeUtf8Files) {
    TVantreloImporter importer;
    auto utf8 = parse(sa_Ort,
                      "Bezeichnung;Strasse;Plz;Ort;\r\n\"Wiese\";\"Stra\xC3\x9F"
                      "e\";;\"M\xC3\xBCnchen\";\r\n",
                      importer);
    auto ansi = parse(sa_Ort,
                      "Bezeichnung;Strasse;Plz;Ort;\r\n\"Wiese\";\"Stra\xDF"
                      "e\";;\"M\xFCnchen\";\r\n",
                      importer);
    ASSERT_EQ(utf8->Orte.Count(), 1);
    ASSERT_EQ(ansi->Orte.Count(), 1);
    EXPECT_EQ(utf8->Orte[0]->Ort, QStringLiteral("München"));
    EXPECT_EQ(ansi->Orte[0]->Ort, QStringLiteral("München"));
    EXPECT_EQ(ansi->Orte[0]->Strasse, QStringLiteral("Straße"));
}

// Values are read by position, so a file is read only under the header its
// kind's writer gives (in any case, with more columns after it). Any other
// first line refuses the file with one protocol line: a header lacking
// columns, an XML text under a master-data name (before, its doctype line
// became a pilot), a header whose open quote runs into the rows (before,
// their cells merged into one site), another kind's header.
TEST_F(VtsFilesTest, AFileWithoutItsKindsHeaderIsRefused) {
    const struct {
        TStammArt art;
        QByteArray content;
        const char* line;
    } cases[] = {
        {sa_Pilot, "Name;\r\n\"Meier\";\"Max\";True;\r\n",
         "Vantrelo_Piloten.vts: Kopfzeile nennt andere Spalten als: VorName, hatSchulungsnachweis; die Datei wurde "
         "nicht importiert."},
        {sa_Pilot, "<?xml version=\"1.0\"?>\r\n<!DOCTYPE x [<!ENTITY a SYSTEM \"file:///etc/passwd\">]><x>&a;</x>\r\n",
         "Vantrelo_Piloten.vts: Kopfzeile nennt andere Spalten als: Name, VorName, hatSchulungsnachweis; die Datei "
         "wurde nicht importiert."},
        {sa_Ort, "\"Bezeichnung;Strasse;Plz;Ort;\r\n\"Platz\";\"Nord\";;;\r\n\"Wiese\";;;;\r\n",
         "Vantrelo_Orte.vts: Kopfzeile nennt andere Spalten als: Bezeichnung, Strasse, Plz, Ort; die Datei wurde nicht "
         "importiert."},
        {sa_Modell, "Name;VorName;hatSchulungsnachweis;\r\n\"Meier\";\"Max\";True;\r\n",
         "Vantrelo_Modelle.vts: Kopfzeile nennt andere Spalten als: Bezeichnung, ModellTypCodes, MotorTypCodes, "
         "GewichtsKlasse, Frequenz, Kanal, Registriernummer; die Datei wurde nicht importiert."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TVantreloImporter importer;
        const auto read = parse(c.art, c.content, importer);
        EXPECT_EQ(read->Count(), 0);
        EXPECT_EQ(importer.ProtokollZeilen(), QStringList{QString::fromUtf8(c.line)});
    }
    // The writer's header in other letter case, with more columns, reads.
    TVantreloImporter importer;
    const auto p =
        parse(sa_Pilot, "NAME;vorname;HatSchulungsNachweis;Geburtstag;\r\n\"Meier\";\"Max\";True;\r\n", importer);
    ASSERT_EQ(p->Piloten.Count(), 1);
    EXPECT_TRUE(p->Piloten[0]->hatSchulungsnachweis);
    EXPECT_TRUE(importer.ProtokollZeilen().isEmpty());
}

// A row with a monster value and a file cut off inside quotes each give a
// protocol line, and the rest of the file comes in.
TEST_F(VtsFilesTest, LongValuesAndCutOffsGiveALineAndTheRestComesIn) {
    TVantreloImporter importer;
    const QByteArray lang(ImportLimits::kMaxTextChars + 1, 'x');
    const QByteArray limit(ImportLimits::kMaxTextChars, 'y');
    auto p = parse(sa_Pilot,
                   "Name;VorName;hatSchulungsnachweis;\r\n\"A\";\"B\";1;\r\n\"" + lang + "\";\"C\";0;\r\n\"D\";\"" +
                       limit + "\";0;\r\n\"E\";\"F\";0;\"" + lang + "\";\r\n",
                   importer);
    ASSERT_EQ(p->Piloten.Count(), 3);
    EXPECT_EQ(p->Piloten[1]->VorName.size(), ImportLimits::kMaxTextChars);
    EXPECT_EQ(p->Piloten[2]->Name, QStringLiteral("E"));  // a long value past the columns read does no harm
    EXPECT_EQ(
        importer.ProtokollZeilen(),
        QStringList{QStringLiteral("Vantrelo_Piloten.vts: Zeile 3 übersprungen: Wert 1 ist länger als 4000 Zeichen")});

    importer.ClearProtokoll();
    auto o = parse(sa_Ort, "Bezeichnung;Strasse;Plz;Ort;\r\n\"A\";;;;\r\n\"B\";\"Weg\r\n\r\nnoch", importer);
    ASSERT_EQ(o->Orte.Count(), 1);
    EXPECT_EQ(o->Orte[0]->OrtsName(), QStringLiteral("A"));
    ASSERT_EQ(importer.ProtokollZeilen().size(), 1);
    EXPECT_TRUE(importer.ProtokollZeilen().first().startsWith(
        QStringLiteral("Vantrelo_Orte.vts: Datei endet ab Zeile 3 in einem offenen Wert")))
        << importer.Protokoll().toStdString();

    std::unique_ptr<TStammdatenImport> fehlt;
    QString error;
    EXPECT_FALSE(importer.DoImportStammdaten(sa_Ort, path(QStringLiteral("gibtsnicht.vts")), fehlt, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A file larger than any master-data file is refused before it is read.
TEST_F(VtsFilesTest, OversizedFileIsRefusedUnread) {
    const QString file = path(QStringLiteral("Vantrelo_Piloten.vts"));
    writeFile(file, "Name;VorName;hatSchulungsnachweis;\r\n\"A\";\"B\";1;\r\n");
    ASSERT_TRUE(QFile::resize(file, ImportLimits::kMaxVtsBytes + 1));  // sparse: costs no disk
    TImportStammdaten parsed;
    QStringList protokoll;
    QString error;
    EXPECT_FALSE(ReadStammdatenFile(sa_Pilot, file, parsed, protokoll, &error));
    EXPECT_EQ(error, QStringLiteral("Vantrelo_Piloten.vts: Datei größer als 2 MB"));
    EXPECT_EQ(parsed.Piloten.Count(), 0);
}

// A name with a character that windows-1252 lacks travels whole: the file
// goes in UTF-8 behind a byte-order mark, and only then.
TEST_F(VtsFilesTest, NamesBeyondWindows1252TravelAsUtf8) {
    auto a = installation(QStringLiteral("a"));
    auto ort = std::make_unique<TOrt>();
    ort->setOrtsName(QString::fromUtf8("Łódź"));
    ASSERT_TRUE(a->MasterData().SaveOrt(std::move(ort)));
    auto pilot = std::make_unique<TPilot>();
    pilot->Name = QStringLiteral("Meier");
    ASSERT_TRUE(a->MasterData().SavePilot(std::move(pilot)));
    QStringList files;
    ExportStammdaten({sa_Ort, sa_Pilot}, a->DatabaseManager().Connection(), a->ExportPath(), files);
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(
        readFile(files[0]).startsWith("\xEF\xBB\xBF"
                                      "Bezeichnung;"));
    EXPECT_TRUE(
        readFile(files[0]).contains("\"\xC5\x81\xC3\xB3"
                                    "d\xC5\xBA\";"));
    EXPECT_TRUE(readFile(files[1]).startsWith("Name;")) << "windows-1252 while every character fits";

    TVantreloImporter importer;
    const auto parsed = stammdaten(importer, sa_Ort, files[0]);
    ASSERT_EQ(parsed->Orte.Count(), 1);
    EXPECT_EQ(parsed->Orte[0]->OrtsName(), QString::fromUtf8("Łódź"));

    TVantreloEintrag e = flug(QStringLiteral("Meier"), at(2026, 5, 1, 14), at(2026, 5, 1, 15));
    e.Aufstiegsort = QString::fromUtf8("Łódź");
    store(*a, e);
    ASSERT_TRUE(ExportAsCSV(*logbuch(*a), path(QStringLiteral("a.csv")), true, TCsvTexts::ForSpreadsheet));
    const QString csv = DecodeUtf8OrAnsi(readFile(path(QStringLiteral("a.csv"))));
    EXPECT_TRUE(csv.contains(QString::fromUtf8(";\"Łódź\";"))) << csv.toStdString();
}

// A transfer broken off in the last row must not store that row: a pilot
// cut off before his training proof would be stored without it, and the
// whole file arriving later would add him a second time. Whatever byte the
// file ends at, every pilot read is one of the file's pilots, whole. A
// short row that ends with its line break is a complete row all the same.
TEST_F(VtsFilesTest, ACutOffLastRowIsLeftOutWithALine) {
    const QByteArray kopf = "Name;VorName;hatSchulungsnachweis;\r\n";
    const QByteArray erste = "\"T024Name0\";\"Vor0\";False;\r\n";
    const QByteArray letzte = "\"T025Name1\";\"Vor1\";True;\r\n";
    const QStringList ganz = {QStringLiteral("T024Name0|Vor0|0"), QStringLiteral("T025Name1|Vor1|1")};
    for (qsizetype ende = kopf.size() + erste.size(); ende <= kopf.size() + erste.size() + letzte.size(); ++ende) {
        const QByteArray content = (kopf + erste + letzte).left(ende);
        SCOPED_TRACE(content.constData());
        TVantreloImporter importer;
        const auto p = parse(sa_Pilot, content, importer);
        QStringList parsed;
        for (const TPilot* pilot : p->Piloten)
            parsed << pilot->Name + u'|' + pilot->VorName + u'|' + QString::number(pilot->hatSchulungsnachweis);
        const bool complete = ende >= kopf.size() + erste.size() + letzte.size() - 2;  // "True;" read whole
        EXPECT_EQ(parsed, complete ? ganz : ganz.mid(0, 1));
        // A row cut inside its quotes has its own line; every other cut-off row this one.
        if (!complete && !importer.Protokoll().contains(QLatin1String("offenen Wert")) &&
            ende > kopf.size() + erste.size()) {
            EXPECT_TRUE(
                importer.Protokoll().startsWith(QStringLiteral("Vantrelo_Piloten.vts: Zeile 3 übersprungen: "
                                                               "Datei endet in dieser Zeile nach ")))
                << importer.Protokoll().toStdString();
        }
    }

    TVantreloImporter importer;
    parse(sa_Pilot, kopf + erste + "\"T025Name1\";\"Vor1\";Tr", importer);
    EXPECT_EQ(importer.ProtokollZeilen(),
              QStringList{QStringLiteral("Vantrelo_Piloten.vts: Zeile 3 übersprungen: Datei endet in dieser Zeile nach "
                                         "3 von 4 Werten, sie ist abgeschnitten")});
    const auto kurz = parse(sa_Pilot, kopf + erste + "\"Kurz\";\"Karl\"\r\n", importer);
    ASSERT_EQ(kurz->Piloten.Count(), 2);
    EXPECT_EQ(kurz->Piloten[1]->VorName, QStringLiteral("Karl"));
}

// What a spreadsheet saves as "Unicode text", and what other editors save,
// reads like the file in UTF-8: by its byte-order mark, or for UTF-16
// without one by the NULs in every other byte.
TEST_F(VtsFilesTest, UnicodeTextFilesReadLikeUtf8Files) {
    const QString text =
        QStringLiteral("Name;VorName;hatSchulungsnachweis;\r\n\"Meier\";\"Max\";True;\r\n\"Müller\";\"Jürgen\";0;\r\n");
    const auto utf32 = [&](bool bigEndian) {
        QByteArray bytes = bigEndian ? QByteArray("\0\0\xFE\xFF", 4) : QByteArray("\xFF\xFE\0\0", 4);
        for (const char32_t c : text.toUcs4()) {
            char unit[4] = {char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF), char(c >> 24)};
            if (bigEndian)
                std::reverse(unit, unit + 4);
            bytes.append(unit, 4);
        }
        return bytes;
    };
    const struct {
        const char* was;
        QByteArray content;
    } cases[] = {
        {"UTF-16LE with mark", QStringEncoder(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom).encode(text)},
        {"UTF-16BE with mark", QStringEncoder(QStringConverter::Utf16BE, QStringEncoder::Flag::WriteBom).encode(text)},
        {"UTF-16LE without mark", QStringEncoder(QStringConverter::Utf16LE).encode(text)},
        {"UTF-16BE without mark", QStringEncoder(QStringConverter::Utf16BE).encode(text)},
        {"UTF-32LE with mark", utf32(false)},
        {"UTF-32BE with mark", utf32(true)},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text.toUtf8()},
    };
    for (const auto& f : cases) {
        SCOPED_TRACE(f.was);
        TVantreloImporter importer;
        const auto p = parse(sa_Pilot, f.content, importer);
        ASSERT_EQ(p->Piloten.Count(), 2);
        EXPECT_EQ(p->Piloten[0]->Name, QStringLiteral("Meier"));
        EXPECT_EQ(p->Piloten[0]->VorName, QStringLiteral("Max"));
        EXPECT_TRUE(p->Piloten[0]->hatSchulungsnachweis);
        EXPECT_EQ(p->Piloten[1]->Name, QStringLiteral("Müller"));
        EXPECT_EQ(p->Piloten[1]->VorName, QStringLiteral("Jürgen"));
        EXPECT_FALSE(importer.HasProtokoll()) << importer.Protokoll().toStdString();
    }
}

// A value holding NUL or another control character (TAB aside) is no name
// anyone typed: its row is left out with a line naming file and row, and
// the rest of the file comes in. A quoted value over two lines keeps its
// line break, and a column that is not read may hold anything.
TEST_F(VtsFilesTest, ValuesWithControlCharactersLeaveTheirRowOut) {
    TVantreloImporter importer;
    const auto o = parse(sa_Ort,
                         QByteArrayLiteral("Bezeichnung;Strasse;Plz;Ort;Latitude;Longitude;\r\n"
                                           "\"Nord\";\"Weg\t1\";;;\r\n"
                                           "\"S\0d\";;;;\r\n"
                                           "\"Ost\";\"a\x01"
                                           "b\";;;\r\n"
                                           "\"West\";;;\"x\x7F\";\r\n"
                                           "\"Hof\";\"Zeile 1\r\nZeile 2\";;;\"\0\";\r\n"
                                           "\"Feld\";;;\"\xC2\x85\";\r\n"),
                         importer);
    QStringList names;
    for (const TOrt* ort : o->Orte) names << ort->OrtsName();
    EXPECT_EQ(names, QStringList({QStringLiteral("Nord"), QStringLiteral("Hof")}));
    EXPECT_EQ(o->Orte[0]->Strasse, QStringLiteral("Weg\t1"));
    EXPECT_EQ(o->Orte[1]->Strasse, QStringLiteral("Zeile 1\r\nZeile 2"));
    EXPECT_EQ(importer.ProtokollZeilen(),
              QStringList({QStringLiteral("Vantrelo_Orte.vts: Zeile 3 übersprungen: Wert 1 enthält Steuerzeichen"),
                           QStringLiteral("Vantrelo_Orte.vts: Zeile 4 übersprungen: Wert 2 enthält Steuerzeichen"),
                           QStringLiteral("Vantrelo_Orte.vts: Zeile 5 übersprungen: Wert 4 enthält Steuerzeichen"),
                           QStringLiteral("Vantrelo_Orte.vts: Zeile 8 übersprungen: Wert 4 enthält Steuerzeichen")}));

    // UTF-32 without a mark is not told from UTF-8: NULs everywhere, in the
    // header too, and nothing stored.
    importer.ClearProtokoll();
    QByteArray utf32;
    for (const char c : QByteArray("Name;VorName;hatSchulungsnachweis;\r\n\"Meier\";\"Max\";True;\r\n"))
        utf32.append(c).append(3, '\0');
    EXPECT_EQ(parse(sa_Pilot, utf32, importer)->Count(), 0);
    EXPECT_TRUE(importer.Protokoll().contains(QStringLiteral("Kopfzeile nennt andere Spalten als: ")))
        << importer.Protokoll().toStdString();
}

// A file of thousands of bad rows gives the first hundred lines of each
// reason and then one line with how many more there were.
TEST_F(VtsFilesTest, ProtocolShowsTheFirstHundredRowsOfEachReason) {
    QByteArray content = "Name;VorName;hatSchulungsnachweis;\r\n";
    const QByteArray lang(ImportLimits::kMaxTextChars + 1, 'x');
    for (int i = 0; i < 250; ++i) content += "\"" + lang + "\";;;\r\n\"a\x01\";;;\r\n";
    content += "\"Meier\";\"Max\";True;\r\n";
    TVantreloImporter importer;
    const auto p = parse(sa_Pilot, content, importer);
    ASSERT_EQ(p->Piloten.Count(), 1);
    const QStringList lines = importer.ProtokollZeilen();
    ASSERT_EQ(lines.size(), 202);
    EXPECT_EQ(lines[0],
              QStringLiteral("Vantrelo_Piloten.vts: Zeile 2 übersprungen: Wert 1 ist länger als 4000 Zeichen"));
    EXPECT_EQ(lines[199], QStringLiteral("Vantrelo_Piloten.vts: Zeile 201 übersprungen: Wert 1 enthält Steuerzeichen"));
    EXPECT_EQ(
        lines[200],
        QStringLiteral("Vantrelo_Piloten.vts: Zeile übersprungen, Wert zu lang: 150 weitere Zeilen nicht aufgeführt"));
    EXPECT_EQ(lines[201], QStringLiteral("Vantrelo_Piloten.vts: Zeile übersprungen, Steuerzeichen im Wert: 150 weitere "
                                         "Zeilen nicht aufgeführt"));
}
