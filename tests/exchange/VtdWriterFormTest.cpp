// The quick reader of the writer's own form against QXmlStreamReader: on
// every file, cut off or damaged anywhere, both hand over the same entries
// with the same texts and lines, and end alike, with the same reason and
// position. The quick reader must really read the writer's files itself,
// or the comparison would hold trivially.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>

#include "exchange/VtdElementReader.h"
#include "exchange/VtdWriterForm.h"
#include "tests/common/TestSupport.h"

namespace {

// All one reader gives for a file, in a form gtest can compare and print.
struct TRead {
    std::vector<std::string> entries;
    std::string end;
    bool operator==(const TRead&) const = default;
};

void PrintTo(const TRead& r, std::ostream* os) {
    *os << r.entries.size() << " entries, end " << r.end;
}

TRead readAll(const QString& file, TVtdElementReader::TParser parser) {
    TRead r;
    TVtdElementReader reader(file, parser);
    TVtdPart part;
    while (reader.Next(part))
        for (const TVtdEintrag& e : part.Eintraege) {
            QString text = QStringLiteral("line %1 toolong %2:").arg(e.Line).arg(e.TooLong ? int(*e.TooLong) : -1);
            for (int f = 0; f < kVtdFields; ++f) {
                const std::optional<QString> value = part.Value(e, static_cast<TVtdField>(f));
                text += value ? QLatin1Char('[') + *value + QLatin1Char(']') : QStringLiteral("-");
            }
            r.entries.push_back(text.toStdString());
        }
    QString error;
    qint64 line = 0;
    qint64 column = 0;
    const int end = int(reader.Ende(&error, &line, &column));
    r.end = QStringLiteral("%1 at %2:%3 %4").arg(end).arg(line).arg(column).arg(error).toStdString();
    return r;
}

// The entries of a file the quick reader reads to its end alone; -1 when
// it gives the file up.
int writerFormEntries(const QByteArray& content) {
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    TVtdWriterForm form(buffer);
    TVtdPart part;
    while (true) switch (form.Next(part)) {
            case TVtdWriterForm::TStep::Entry:
                break;
            case TVtdWriterForm::TStep::End:
                return int(part.Eintraege.size());
            case TVtdWriterForm::TStep::Unknown:
                return -1;
        }
}

QByteArray vtd(const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Vantrelo>\n" + body + "</Vantrelo>\n";
}

QByteArray line(const QByteArray& fields) {
    return "    <Eintrag>\n        <PilotenName Typ=\"TWideMemoField\">Eva</PilotenName>\n        <Start "
           "Typ=\"TSQLTimeStampField\">01.05.2026 10:00:00</Start>\n" +
           fields + "\n    </Eintrag>\n";
}

QList<QByteArray> writtenFiles() {
    QList<QByteArray> files;
    for (const QString& folder : {QStringLiteral(VANTRELO_FUZZ_VTD_CORPUS), QStringLiteral(VANTRELO_GOLDEN_DIR)})
        for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("*.vtd")}, QDir::Files))
            files << readFile(info.filePath());
    return files;
}

class VtdWriterFormTest : public TempDirTest {
protected:
    // Both readers on the content; a failure names the case.
    void ExpectSame(const QByteArray& content, const std::string& what) {
        const QString file = path(QStringLiteral("f.vtd"));
        writeFile(file, content);
        EXPECT_EQ(readAll(file, TVtdElementReader::TParser::WriterForm),
                  readAll(file, TVtdElementReader::TParser::XmlOnly))
            << what;
    }
};

}  // namespace

// What the program writes (the golden exports, with signatures broken by
// CR LF, notes with line breaks, legends with entities) is read by the
// quick reader to its end, with the entries QXmlStreamReader reads.
TEST_F(VtdWriterFormTest, ReadsTheWritersFilesWholeAndAlike) {
    const QList<QByteArray> files = writtenFiles();
    ASSERT_GE(files.size(), 4);
    int read = 0;
    for (const QByteArray& content : files) {
        if (writerFormEntries(content) > 0)
            ++read;
        ExpectSame(content, content.left(200).toStdString());
    }
    EXPECT_GE(read, 3);
    EXPECT_EQ(writerFormEntries(vtd(line("        <Notizen Typ=\"TWideMemoField\"><![CDATA[eins\r\nzwei\rdrei "
                                         "Ä€😀 <b>&amp;]]></Notizen>") +
                                    "    <Eintrag/>\n")),
              2);
}

// Cut off anywhere, or with one byte changed anywhere into one that has a
// meaning in XML or in UTF-8, a file gives the same entries and the same
// end with its reason and position as QXmlStreamReader alone gives: the
// quick reader hands over only what it can vouch for, and the rest is read
// again without handing an entry twice.
TEST_F(VtdWriterFormTest, DamagedAnywhereGivesWhatTheXmlReaderGives) {
    const char damages[] = {'<', '>', '&', '\r', '\0', '\xC3', '\xFF', ']', '"', '/', 'x', ' '};
    for (const QByteArray& content : writtenFiles()) {
        // Some sixty places spread over each file, no two steps alike.
        const qsizetype step = content.size() / 64 + 1;
        for (qsizetype cut = 0, i = 0; cut < content.size(); cut += step + i % 7, ++i) {
            ExpectSame(content.left(cut), "cut at " + std::to_string(cut));
            QByteArray changed = content;
            changed[cut] = damages[i % sizeof damages];
            ExpectSame(changed, "byte " + std::to_string(cut) + " changed");
        }
    }
}

// Forms of XML that are well-formed but not the writer's, and the hostile
// forms: each is read to the same entries and the same end, also after
// more entries than fit in one part were handed over already.
TEST_F(VtdWriterFormTest, OtherFormsAndHostileFilesGiveWhatTheXmlReaderGives) {
    QByteArray many;
    for (int i = 0; i < 150; ++i) many += line("<Kanal>" + QByteArray::number(i) + "</Kanal>");
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty root", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Vantrelo/>\n"},
        {"byte-order mark", "\xEF\xBB\xBF" + vtd(line({}))},
        {"no declaration", "<Vantrelo>" + line({}) + "</Vantrelo>"},
        {"another root", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Logbuch>" + line({}) + "</Logbuch>"},
        {"root in capitals", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<VANTRELO>" + line({}) + "</VANTRELO>"},
        {"comment", vtd(line({}) + "<!-- von Hand -->" + line({}))},
        {"other element", vtd(line({}) + "<Hinweis>kein Eintrag</Hinweis>" + line({}))},
        {"text beside the lines", vtd(line({}) + "Text" + line({}))},
        {"attributes in single quotes", vtd(line("<Kanal Typ='x' Codes='1-&gt;a'>7</Kanal>"))},
        {"attribute twice", vtd(line("<Kanal Typ=\"x\" Typ=\"y\">7</Kanal>"))},
        {"attribute without a blank", vtd(line("<Kanal Typ=\"x\"Codes=\"y\">7</Kanal>"))},
        {"a field twice", vtd(line("<Kanal>7</Kanal><Kanal>8</Kanal>"))},
        {"nested field", vtd(line("<Notizen>a<b>b<i>c</i></b></Notizen>"))},
        {"references", vtd(line("<Notizen>&#65;&#x42;&lt;&amp;&unbekannt;</Notizen>"))},
        {"lone CR and CR LF", vtd(line("<Notizen>a\rb\r\nc\n\rd</Notizen><Kanal><![CDATA[x\r\ny\rz]]></Kanal>"))},
        {"two CDATA sections", vtd(line("<Notizen><![CDATA[a]]]]><![CDATA[>b]]>c</Notizen>"))},
        {"control character", vtd(line("<Notizen>a\x01z</Notizen>"))},
        {"broken UTF-8", vtd(line("<PilotenName>M\xC3ller</PilotenName>"))},
        {"surrogate in UTF-8", vtd(line("<PilotenName>M\xED\xA0\x80ller</PilotenName>"))},
        {"U+FFFE", vtd(line("<PilotenName>M\xEF\xBF\xBEller</PilotenName>"))},
        {"raw >", vtd(line("<Notizen>a > b ]]> c</Notizen>"))},
        {"field at its limit", vtd(line("<Kanal>" + QByteArray(4000, 'k') + "</Kanal>"))},
        {"field past its limit", vtd(line("<Kanal>" + QByteArray(4001, 'k') + "</Kanal>"))},
        {"signature past its limit", vtd(line("<Unterschrift>" + QByteArray(1500000, 'A') + "</Unterschrift>"))},
        {"deep nesting", vtd(line("<Notizen>" + QByteArray("<a>").repeated(40) + "x" + QByteArray("</a>").repeated(40) +
                                  "</Notizen>"))},
        {"entities",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE Vantrelo [<!ENTITY n \"Nord\">]>\n"
         "<Vantrelo>" +
             line("<Aufstiegsort>&n; &n;</Aufstiegsort>") + "</Vantrelo>"},
        {"namespace", vtd(line("<Kanal xmlns=\"urn:x\">7</Kanal>"))},
        {"end tag of another name", vtd(line("<Kanal>7</Kanal2>"))},
        {"garbage after the root", vtd(line({})) + "<Vantrelo/>"},
        {"many lines, then a comment", vtd(many + "<!-- x -->" + many)},
        {"many lines, then cut off", vtd(many).left(vtd(many).size() - 30)},
        {"many lines, then a line past its limit", vtd(many + line("<Kanal>" + QByteArray(5000, 'k') + "</Kanal>"))},
        {"blanks past a megabyte", vtd(line({}) + QByteArray(1100 * 1024, ' ') + line({}))},
    };
    for (const auto& [what, content] : cases) ExpectSame(content, what);
}

// Every predefined entity, in texts and in attributes, as the quick reader
// reads it itself (a file it gives up on would hold the two readers to
// nothing): "&quot;" is a double quote, "&apos;" an apostrophe.
TEST_F(VtdWriterFormTest, ThePredefinedEntitiesReadAsTheXmlReaderReadsThem) {
    const QByteArray content =
        vtd(line("<Notizen>&quot;a&apos; &lt;b&gt; &amp;c&quot;</Notizen>"
                 "<Kanal Typ=\"&quot;x&apos;\" Codes='&apos;&quot;&lt;&gt;&amp;'>&apos;7&quot;</Kanal>"));
    ASSERT_EQ(writerFormEntries(content), 1);
    ExpectSame(content, "predefined entities");
    const QString file = path(QStringLiteral("f.vtd"));
    const TRead read = readAll(file, TVtdElementReader::TParser::WriterForm);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_NE(read.entries[0].find("[\"a' <b> &c\"]"), std::string::npos) << read.entries[0];
    EXPECT_NE(read.entries[0].find("['7\"]"), std::string::npos) << read.entries[0];
}
