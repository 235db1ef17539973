/*
 * Checks that TVtdElementReader gives the same result whatever piece size it is given, when the
 * file is cut into pieces that are parsed side by side. The helper lies drains the reader with
 * Next and flattens each entry into its line and a list of field texts. It then asks Ende for how
 * the reading ended, with reason and position. The test writes each case to its own file and reads
 * it once with piece size 0 as the reference. It then reads the file again with five piece sizes
 * and compares every part of the result.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "exchange/VtdElementReader.h"
#include "tests/common/TestSupport.h"

namespace {

// Everything a reading hands over and how it ended.
struct TGelesen {
    std::vector<std::pair<qint64, QStringList>> eintraege;  // line, then field texts ("-" for none) and the cut field
    TVtdElementReader::TEnde ende = TVtdElementReader::TEnde::Gelesen;
    QString fehler;
    qint64 zeile = 0;
    qint64 spalte = 0;
};

// Reads the whole file through one reader. Next fills one TVtdTeil at a time and returns false
// once nothing more comes. Only after that does Ende report the outcome.
TGelesen lies(const QString& file, qint64 stueckBytes) {
    TGelesen g;
    TVtdElementReader reader(file, stueckBytes);
    TVtdTeil teil;
    while (reader.Next(teil)) {
        for (const TVtdEintrag& e : teil.Eintraege) {
            QStringList felder;
            // Fields are taken in enum order 0 to kVtdFelder-1, so two readings compare position
            // by position.
            for (int f = 0; f < kVtdFelder; ++f)
                felder << teil.Wert(e, static_cast<TVtdFeld>(f)).value_or(QStringLiteral("-"));
            // One extra element follows the fields: the ZuLang count as text, or an empty string
            // when it is unset. Every list therefore has kVtdFelder+1 elements.
            felder << (e.ZuLang ? QString::number(*e.ZuLang) : QString());
            g.eintraege.emplace_back(e.Zeile, felder);
        }
    }
    g.ende = reader.Ende(&g.fehler, &g.zeile, &g.spalte);
    return g;
}

// Entries of many forms, so that pieces of a few hundred bytes get cut
// everywhere: at entries, and at "<Eintrag" inside comments, CDATA and
// fields, across line breaks of every kind.
QByteArray eintraege(int anzahl) {
    QByteArray xml;
    for (int i = 0; i < anzahl; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The six forms repeat every six entries. Case 2 holds no real entry: its entry sits
        // inside a comment, or under Sonstiges rather than directly under the root. So 60 forms
        // give 50 entries.
        switch (i % 6) {
            case 0:
                xml += "  <Eintrag>\r\n    <PilotenName Typ=\"x\">Pilot " + n +
                       "</PilotenName>\r\n    <Start>01.05.2026 10:00:00</Start>\r\n  </Eintrag>\r\n";
                break;
            case 1:
                xml += "  <Eintrag\n   >\n<Start>01.05.2026</Start><Notizen><![CDATA[a\rb <Eintrag> " + n +
                       "\r]]></Notizen></Eintrag>\n";
                break;
            case 2:
                xml += "  <!-- <Eintrag>" + n + "</Eintrag> -->\n  <Sonstiges><Eintrag/></Sonstiges>\n";
                break;
            case 3:
                // The 4100-byte field is longer than pieces of 1, 150, 400 and 1000 bytes, so a
                // single field spans several pieces.
                xml += "  <Eintrag><Kanal>" + QByteArray(4100, 'k') + "</Kanal><Start>02.05.2026</Start></Eintrag>\r";
                break;
            case 4:
                xml += "  <Eintrag><Modellbezeichnung>A &amp; B &#x42;<i>kursiv</i> " + n +
                       "</Modellbezeichnung><EintragNummer>" + n + "</EintragNummer></Eintrag>\n";
                break;
            default:
                // A self-closing entry counts as an entry. The "<Eintrag>" inside the processing
                // instruction must not count.
                xml += "  <Eintrag/>\n  <?verarbeitung <Eintrag> ?>\n";
                break;
        }
    }
    return xml;
}

const QByteArray kKopf = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Vantrelo>\n";

}  // namespace

class VtdElementReaderTest : public TempDirTest {};

// However the file is cut into pieces parsed side by side, the reader hands
// over what one parser reading the whole file hands over: the same entries
// with the same lines, and a damage with the same reason and position,
// wherever it lies.
TEST_F(VtdElementReaderTest, PiecesReadAsTheWholeFileReads) {
    // The midpoint is a byte offset, so the inserted damage may land inside a tag or a field.
    const QByteArray viele = eintraege(60);
    const qsizetype mitte = viele.size() / 2;
    struct Fall {
        const char* name;
        QByteArray xml;
    };
    // Every damage comes after many entries, so the earlier pieces carry entries before a later
    // piece fails. Pieces must still report the same end and position as the reference.
    const Fall faelle[] = {
        {"whole", kKopf + viele + "</Vantrelo>\n"},
        {"cut off", kKopf + viele.left(viele.size() * 2 / 3)},
        {"tag mismatch late", kKopf + viele + "<Eintrag><Start>x</Ende></Eintrag></Vantrelo>"},
        {"undeclared prefix late", kKopf + viele + "<Eintrag><a:Start>x</a:Start></Eintrag></Vantrelo>"},
        {"comment left open", kKopf + viele.left(mitte) + "<!-- " + viele.mid(mitte) + "</Vantrelo>"},
        {"CDATA left open", kKopf + viele.left(mitte) + "<Eintrag><Notizen><![CDATA[" + viele.mid(mitte)},
        {"too deep", kKopf + viele + "<Eintrag>" + QByteArray("<x>").repeated(20) + "</Vantrelo>"},
        {"after the root", kKopf + viele + "</Vantrelo>\n<Eintrag/>\n"},
        {"root closed early", kKopf + viele.left(mitte) + "</Vantrelo>" + viele.mid(mitte) + "</Vantrelo>"},
        {"namespaces on the root",
         "<?xml version=\"1.0\"?>\n<Vantrelo xmlns:a=\"urn:a\">\n" + viele + "<Eintrag><a:Start>x</a:Start></Eintrag>" +
             "</Vantrelo>"},
        {"declared entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE Vantrelo [<!ENTITY p \"Pilot\">]>\n<Vantrelo>\n" + viele +
             "<Eintrag><PilotenName>&p;</PilotenName></Eintrag></Vantrelo>"},
        {"Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Vantrelo>\n" + viele +
                        "<Eintrag><PilotenName>M\xfc"
                        "ller</PilotenName></Eintrag></Vantrelo>"},
        {"another root", "<?xml version=\"1.0\"?>\n<Logbuch>\n" + viele + "</Logbuch>"},
        {"byte order mark", "\xEF\xBB\xBF" + kKopf + viele + "</Vantrelo>"},
    };
    // Each case keeps its own file named after it, so whole.vtd is still there for the reference
    // check after the loop.
    for (const Fall& fall : faelle) {
        const QString file = path(QString::fromLatin1(fall.name) + QStringLiteral(".vtd"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(fall.xml);
        out.close();
        const TGelesen ganz = lies(file, 0);
        // Pieces of 1 byte cut at every byte offset. Pieces of 5000 bytes still cut the roughly
        // 9000-byte body.
        for (const qint64 stueck : {1, 150, 400, 1000, 5000}) {
            const TGelesen teile = lies(file, stueck);
            EXPECT_EQ(teile.eintraege, ganz.eintraege) << fall.name << ", pieces of " << stueck;
            EXPECT_EQ(teile.ende, ganz.ende) << fall.name << ", pieces of " << stueck;
            EXPECT_EQ(teile.fehler, ganz.fehler) << fall.name << ", pieces of " << stueck;
            EXPECT_EQ(teile.zeile, ganz.zeile) << fall.name << ", pieces of " << stueck;
            EXPECT_EQ(teile.spalte, ganz.spalte) << fall.name << ", pieces of " << stueck;
        }
    }
    // The reference itself: every entry of the whole file, on its line.
    const TGelesen ganz = lies(path(QStringLiteral("whole.vtd")), 0);
    EXPECT_EQ(ganz.ende, TVtdElementReader::TEnde::Gelesen);
    // 60 forms, of which case 2 gives no entry: 10 rounds times 5 entry-giving forms, so 50
    // entries.
    EXPECT_EQ(ganz.eintraege.size(), 50u);
    ASSERT_GE(ganz.eintraege.size(), 2u);
    EXPECT_EQ(ganz.eintraege[0].first, 3);
    EXPECT_EQ(ganz.eintraege[0].second.value(vfPilotenName), QStringLiteral("Pilot 0"));
    // The CDATA text "a\rb <Eintrag> 1\r" reads back with each lone CR turned into LF. The
    // "<Eintrag>" inside it stays plain text.
    EXPECT_EQ(ganz.eintraege[1].second.value(vfNotizen), QStringLiteral("a\nb <Eintrag> 1\n"));
}
