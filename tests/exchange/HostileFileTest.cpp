// Files from a broken or hostile member of the club: the readers neither
// crash nor work without bound, leave out what is too long, and say why.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include "core/LogbookImport.h"
#include "exchange/ImportLimits.h"
#include "exchange/VtdFile.h"
#include "exchange/ZipArchive.h"
#include "exchange/ZipExtract.h"
#include "tests/common/TestSupport.h"
#include "tests/exchange/FileImportFixture.h"

namespace {

using namespace ImportLimits;

QByteArray line(const QByteArray& fields) {
    return "<Eintrag><PilotenName>Eva</PilotenName><Start>01.05.2026 10:00:00</Start>" + fields + "</Eintrag>\n";
}

QByteArray vtd(const QByteArray& lines, const QByteArray& dtd = {}) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + dtd + "<Vantrelo>\n" + lines + "</Vantrelo>\n";
}

class HostileFileTest : public TempDirTest {
protected:
    struct TParsed {
        bool ok = false;
        QString error;
        QStringList protokoll;
        std::vector<TVantreloEintragPtr> entries;
    };

    TParsed parse(const QByteArray& content) {
        const QString file = path(QStringLiteral("f.vtd"));
        writeFile(file, content);
        TParsed g;
        g.ok = ReadVtdEntries(
            file, g.protokoll,
            [&g](TVantreloEintragPtr e) {
                g.entries.push_back(std::move(e));
                return true;
            },
            &g.error);
        return g;
    }

    static QByteArray random(qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& c : bytes) c = char(QRandomGenerator::global()->generate());
        return bytes;
    }
};

}  // namespace

// A recursive reader overflows its stack on a few hundred thousand levels;
// this one counts the depth and calls the file not readable. Nesting within
// the limit still gives the text of the inner elements.
TEST_F(HostileFileTest, DeepNestingIsRefusedWithoutRecursion) {
    const int tief = 350000;
    const TParsed g = parse(
        vtd(line("<Notizen>a<b>b<i>c</i></b></Notizen>") + line("<Notizen>" + QByteArray("<a>").repeated(tief) + "x" +
                                                                QByteArray("</a>").repeated(tief) + "</Notizen>")));
    EXPECT_FALSE(g.ok);
    EXPECT_TRUE(g.error.startsWith(QStringLiteral("f.vtd ist keine lesbare Vantrelodatei (Zeile 4, Spalte ")))
        << g.error.toStdString();
    EXPECT_TRUE(g.error.endsWith(QStringLiteral("Verschachtelung tiefer als 16 Ebenen"))) << g.error.toStdString();
    ASSERT_EQ(g.entries.size(), 1u);
    EXPECT_EQ(g.entries[0]->Notizen, QStringLiteral("abc"));
}

// The parser expands all references of a text at once, so a small file
// could make a note of a hundred megabytes: what all references may expand
// to is capped before the text is read. A few small entities do no harm.
TEST_F(HostileFileTest, EntityExpansionIsCappedInAll) {
    const QByteArray viertausend = QByteArray(4000, 'A');
    const struct {
        const char* was;
        QByteArray content;
        bool parsed;
    } cases[] = {
        {"79 KB expanding to 100 MB",
         vtd(line("<Notizen>" + QByteArray("&a;").repeated(25000) + "</Notizen>"),
             "<!DOCTYPE Vantrelo [<!ENTITY a \"" + viertausend + "\">]>\n"),
         false},
        {"nested entities",
         vtd(line("<Notizen>" + QByteArray("&b;").repeated(7) + "</Notizen>"),
             "<!DOCTYPE Vantrelo [<!ENTITY a \"" + QByteArray(1000, 'A') + "\"><!ENTITY b \"" +
                 QByteArray("&a;").repeated(10) + "\">]>\n"),
         false},
        {"a small entity",
         vtd(line("<Aufstiegsort>&n; &n;</Aufstiegsort>"), "<!DOCTYPE Vantrelo [<!ENTITY n \"Nord\">]>\n"), true},
    };
    for (const auto& f : cases) {
        SCOPED_TRACE(f.was);
        const TParsed g = parse(f.content);
        EXPECT_EQ(g.ok, f.parsed) << g.error.toStdString();
        if (f.parsed) {
            ASSERT_EQ(g.entries.size(), 1u);
            EXPECT_EQ(g.entries[0]->Aufstiegsort, QStringLiteral("Nord Nord"));
        } else {
            EXPECT_TRUE(g.error.endsWith(QStringLiteral("Entitäten erweitern sich auf mehr als 65536 Zeichen")))
                << g.error.toStdString();
            EXPECT_TRUE(g.entries.empty());
        }
    }
}

// A field longer than any real name, note or signature leaves its line
// out with a protocol line naming the file, the line and the field; the
// lines around it come in, and a field right at the limit too.
TEST_F(HostileFileTest, OverlongFieldsLeaveTheirLineOut) {
    const QByteArray megabyte = QByteArray(kMaxSignatureBytes, 'p').toBase64();
    const QByteArray overMegabyte = QByteArray(kMaxSignatureBytes + 1, 'p').toBase64();
    const TParsed g = parse(vtd(line("<Notizen>" + QByteArray(kMaxTextChars + 1, 'n') + "</Notizen>") +
                                line("<Notizen>" + QByteArray(kMaxTextChars, 'n') + "</Notizen>") +
                                line("<Kanal>" + QByteArray(100000, 'k') + "</Kanal>") +
                                line("<Unterschrift>" + overMegabyte + "</Unterschrift>") +
                                line("<Unterschrift>" + megabyte + "</Unterschrift>") +
                                line("<Unterschrift>" + megabyte + megabyte + "</Unterschrift>") + line({})));
    EXPECT_TRUE(g.ok) << g.error.toStdString();
    ASSERT_EQ(g.entries.size(), 3u);
    EXPECT_EQ(g.entries[0]->Notizen.size(), kMaxTextChars);
    EXPECT_EQ(g.entries[1]->Unterschrift->size(), kMaxSignatureBytes);
    EXPECT_EQ(
        g.protokoll,
        QStringList({QStringLiteral("f.vtd: Eintrag 1 (Zeile 3) übersprungen: Notizen ist länger als 4000 Zeichen"),
                     QStringLiteral("f.vtd: Eintrag 3 (Zeile 5) übersprungen: Kanal ist länger als 4000 Zeichen"),
                     QStringLiteral("f.vtd: Eintrag 4 (Zeile 6) übersprungen: Unterschrift größer als 1048576 Bytes"),
                     QStringLiteral("f.vtd: Eintrag 6 (Zeile 8) übersprungen: Unterschrift ist länger als %1 Zeichen")
                         .arg(kMaxSignatureChars)}));
}

TEST_F(HostileFileTest, OversizedVtdIsRefusedUnread) {
    const QString file = path(QStringLiteral("gross.vtd"));
    writeFile(file, vtd(line({})));
    ASSERT_TRUE(QFile::resize(file, kMaxVtdBytes + 1));  // sparse: costs no disk
    QStringList protokoll;
    QString error;
    int genommen = 0;
    EXPECT_FALSE(ReadVtdEntries(
        file, protokoll, [&](TVantreloEintragPtr) { return ++genommen > 0; }, &error));
    EXPECT_EQ(error, QStringLiteral("gross.vtd ist keine lesbare Vantrelodatei: Datei größer als 256 MB"));
    EXPECT_EQ(genommen, 0);
}

// Unpacking stops at the first member past a limit, counted on the bytes
// actually unpacked; the reason names the member.
TEST_F(HostileFileTest, ArchivesThatUnpackTooFarAreStopped) {
    writeFile(path(QStringLiteral("src/nullen.vtd")), QByteArray(8 * 1024 * 1024, '\0'));
    writeFile(path(QStringLiteral("src/gross.vtd")), random(1024 * 1024 + 1));
    writeFile(path(QStringLiteral("src/a.vtd")), random(600 * 1024));
    writeFile(path(QStringLiteral("src/b.vtd")), random(600 * 1024));
    const TZipLimits small{1024 * 1024, 1024 * 1024, kMaxZipRatio};
    const struct {
        const char* was;
        QStringList files;
        TZipLimits limits;
        const char* reason;
    } cases[] = {
        {"bomb", {QStringLiteral("nullen.vtd")}, {}, "Eintrag nullen.vtd ist stärker als 1000:1 gepackt"},
        {"one member too large", {QStringLiteral("gross.vtd")}, small, "Eintrag gross.vtd ist größer als 1 MB"},
        {"too much in all",
         {QStringLiteral("a.vtd"), QStringLiteral("b.vtd")},
         small,
         "Archiv entpackt sich auf mehr als 1 MB"},
    };
    for (const auto& f : cases) {
        SCOPED_TRACE(f.was);
        QString zip = path(QStringLiteral("z.zip"));
        QStringList sources;
        qint64 sourceSize = 0;
        for (const QString& d : f.files) {
            sources << path(QStringLiteral("src/") + d);
            sourceSize += QFileInfo(sources.last()).size();
        }
        ASSERT_TRUE(ZipFiles(zip, sources, false));
        const QString ziel = path(QStringLiteral("ziel"));
        QDir(ziel).removeRecursively();
        QStringList protokoll;
        QString error;
        EXPECT_FALSE(ExtractZip(zip, ziel, protokoll, &error, f.limits));
        EXPECT_EQ(error, QStringLiteral("z.zip: ") + QString::fromUtf8(f.reason));
        // Unpacking stopped before the end.
        qint64 geschrieben = 0;
        for (const QFileInfo& fi : QDir(ziel).entryInfoList(QDir::Files)) geschrieben += fi.size();
        EXPECT_LT(geschrieben, sourceSize);
        QFile::remove(zip);
    }
    // Within the limits everything comes out.
    QString zip = path(QStringLiteral("gut.zip"));
    ASSERT_TRUE(ZipFiles(zip, {path(QStringLiteral("src/a.vtd"))}, false));
    QStringList protokoll;
    EXPECT_TRUE(ExtractZip(zip, path(QStringLiteral("gut")), protokoll));
    EXPECT_EQ(readFile(path(QStringLiteral("gut/a.vtd"))), readFile(path(QStringLiteral("src/a.vtd"))));
}

namespace {

// An archive of so many one-byte members, stored: deflating each one costs
// the sanitizer build minutes for a large count.
void WriteMembers(const QString& file, int count) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "m" + QByteArray::number(i) + ".vtd";
        const zip_int64_t index = zip_file_add(z, name.constData(), zip_source_buffer(z, "x", 1, 0), 0);
        ASSERT_GE(index, 0);
        ASSERT_EQ(zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// The archive's end record moved into a ZIP64 end record, as writers of
// large archives do: the classic record then says 0xFFFF members.
QByteArray Zip64Form(const QByteArray& archive) {
    const qsizetype ende = archive.size() - 22;
    const char* eocd = archive.constData() + ende;
    const quint16 count = qFromLittleEndian<quint16>(eocd + 10);
    const quint32 size = qFromLittleEndian<quint32>(eocd + 12);
    const quint32 beginn = qFromLittleEndian<quint32>(eocd + 16);
    QByteArray out = archive.left(ende);
    const quint64 recordAt = quint64(out.size());
    const auto put = [&out](auto value) {
        char bytes[sizeof value];
        qToLittleEndian(value, bytes);
        out.append(bytes, sizeof value);
    };
    put(quint32(0x06064b50)), put(quint64(44)), put(quint16(45)), put(quint16(45)), put(quint32(0)), put(quint32(0));
    put(quint64(count)), put(quint64(count)), put(quint64(size)), put(quint64(beginn));
    put(quint32(0x07064b50)), put(quint32(0)), put(recordAt), put(quint32(1));
    put(quint32(0x06054b50)), put(quint16(0)), put(quint16(0)), put(quint16(0xFFFF)), put(quint16(0xFFFF));
    put(quint32(0xFFFFFFFF)), put(quint32(0xFFFFFFFF)), put(quint16(0));
    return out;
}

// The archive with a comment holding a second end record that points at
// the same directory and declares more members.
QByteArray WithSecondEndRecord(QByteArray archive, quint16 count) {
    QByteArray zweiter = archive.right(22);
    qToLittleEndian(count, zweiter.data() + 8);
    qToLittleEndian(count, zweiter.data() + 10);
    archive.chop(2);
    char length[2];
    qToLittleEndian(quint16(zweiter.size()), length);
    return archive + QByteArray(length, 2) + zweiter;
}

}  // namespace

// libzip builds its directory of every member before one is read, some
// 330 bytes a member: an archive with more members than its limit is
// refused before libzip opens it, whichever end record declares them (the
// 16-bit count, the ZIP64 count past 65,535 members, a second record in
// the comment, which libzip would also try). The refusal is the archive's
// fault, and nothing is unpacked. Within the limit, also in ZIP64 form,
// every member comes out.
TEST_F(HostileFileTest, ArchivesWithTooManyMembersAreRefusedUnopened) {
    const auto limits = [](qint64 entries) {
        return TZipLimits{kMaxZipMemberBytes, kMaxZipTotalBytes, kMaxZipRatio, entries};
    };
    const QString dreissig = path(QStringLiteral("dreissig.zip"));
    WriteMembers(dreissig, 30);
    const QString zip64 = path(QStringLiteral("zip64.zip"));
    WriteMembers(zip64, 65536);
    const QString drei = path(QStringLiteral("drei.zip"));
    WriteMembers(drei, 3);
    const QString drei64 = path(QStringLiteral("drei64.zip"));
    writeFile(drei64, Zip64Form(readFile(drei)));
    const QString kommentar = path(QStringLiteral("kommentar.zip"));
    writeFile(kommentar, WithSecondEndRecord(readFile(drei), 50000));

    const struct {
        const char* was;
        QString zip;
        TZipLimits limits;
        const char* reason;
    } cases[] = {
        {"one member too many", dreissig, limits(29), "dreissig.zip: Archiv hat mehr als 29 Einträge"},
        {"only the ZIP64 record counts them", zip64, limits(65535), "zip64.zip: Archiv hat mehr als 65535 Einträge"},
        {"a second end record", kommentar, {}, "kommentar.zip: Archiv hat mehr als 10000 Einträge"},
    };
    for (const auto& f : cases) {
        SCOPED_TRACE(f.was);
        const QString ziel = path(QStringLiteral("ziel"));
        QStringList protokoll;
        QString error;
        bool writeError = true;
        EXPECT_FALSE(ExtractZip(f.zip, ziel, protokoll, &error, f.limits, &writeError));
        EXPECT_EQ(error, QString::fromUtf8(f.reason));
        EXPECT_FALSE(writeError);
        EXPECT_TRUE(QDir(ziel).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    }

    const struct {
        const char* was;
        QString zip;
        TZipLimits limits;
        int count;
    } gute[] = {
        {"right at the limit", dreissig, limits(30), 30},
        {"ZIP64 form of three members", drei64, {}, 3},
        {"the second record within the limit", kommentar, limits(50000), 3},
    };
    for (const auto& g : gute) {
        SCOPED_TRACE(g.was);
        const QString ziel = path(QStringLiteral("gut_") + QFileInfo(g.zip).baseName());
        QStringList protokoll;
        QString error;
        EXPECT_TRUE(ExtractZip(g.zip, ziel, protokoll, &error, g.limits)) << error.toStdString();
        EXPECT_EQ(QDir(ziel).entryList(QDir::Files).size(), g.count);
    }
}

// A file of millions of empty elements once gave a protocol line for each,
// and the import kept them all: gigabytes for a 60 MB file. Each reason
// now shows its first hundred lines and then one line with the count.
TEST_F(HostileFileTest, ProtocolShowsTheFirstHundredLinesOfEachReason) {
    const TParsed g = parse(vtd(line("<Kanal>" + QByteArray(kMaxTextChars + 1, 'k') + "</Kanal>").repeated(150) +
                                QByteArray("<Eintrag/>").repeated(3000) + line({})));
    EXPECT_TRUE(g.ok) << g.error.toStdString();
    EXPECT_EQ(g.entries.size(), 1u);
    ASSERT_EQ(g.protokoll.size(), 202);
    EXPECT_EQ(g.protokoll[99], QStringLiteral("f.vtd: Eintrag 100 (Zeile 102) übersprungen: Kanal ist länger als 4000 "
                                              "Zeichen"));
    EXPECT_EQ(g.protokoll[100], QStringLiteral("f.vtd: Eintrag ohne lesbaren Beginn übersprungen: 151 () \"\""));
    EXPECT_EQ(
        g.protokoll.mid(200),
        QStringList({QStringLiteral("f.vtd: Eintrag übersprungen, Feld zu lang: 50 weitere Zeilen nicht aufgeführt"),
                     QStringLiteral("f.vtd: Eintrag ohne lesbaren Beginn übersprungen: 2900 weitere Zeilen nicht "
                                    "aufgeführt")}));
}

// The parser gathers each text, comment or element whole before it reports
// it, so one comment of 250 MB cost half a gigabyte: past 8 MB (and the
// parser's read-ahead of a few KB) the file is not readable, and the lines
// before come in.
TEST_F(HostileFileTest, ATokenPastEightMegabytesEndsTheReading) {
    const qsizetype over = kMaxXmlTokenBytes + 64 * 1024;
    for (const QByteArray& giant :
         {"<!--" + QByteArray(over, 'c') + "-->", "<Eintrag><Notizen>" + QByteArray(over, 'n') + "</Notizen></Eintrag>",
          "<Eintrag a=\"" + QByteArray(over, 'a') + "\"/>", QByteArray(over, ' ')}) {
        const TParsed g = parse(vtd(line({}) + giant + line({})));
        EXPECT_FALSE(g.ok);
        EXPECT_TRUE(g.error.startsWith(QStringLiteral("f.vtd ist keine lesbare Vantrelodatei (Zeile 4, Spalte ")))
            << g.error.toStdString();
        EXPECT_TRUE(g.error.endsWith(QStringLiteral("Text, Kommentar oder Element länger als 8 MB")))
            << g.error.toStdString();
        EXPECT_EQ(g.entries.size(), 1u);
    }
    // Just below, the overlong note only leaves its line out.
    const TParsed g =
        parse(vtd(line("<Notizen>" + QByteArray(kMaxXmlTokenBytes - 64 * 1024, 'n') + "</Notizen>") + line({})));
    EXPECT_TRUE(g.ok) << g.error.toStdString();
    EXPECT_EQ(g.entries.size(), 1u);
}

class HostileImportTest : public FileImportTest {};

// The import appended every line the readers gave; now the readers cap
// theirs, and the import shows the lines of the first hundred files of a
// kind, then how many lines of further files it left out. An archive of
// refused names is capped the same way.
TEST_F(HostileImportTest, TheImportProtocolStaysSmall) {
    writeFile(import(QStringLiteral("leer.vtd")),
              "<?xml version=\"1.0\"?>\n<Vantrelo>" + QByteArray("<Eintrag/>").repeated(5000) + "</Vantrelo>\n");
    std::vector<ZipEntry> members;
    for (int i = 0; i < 150; ++i) {
        members.push_back({"kaputt" + QByteArray::number(i) + ".vtd", "<Vantrelo><Eintrag>"});
        members.push_back({"../weg" + QByteArray::number(i) + ".vtd", "x"});
    }
    WriteZip(import(QStringLiteral("viele.zip")), members);

    const TImportRec rec = run();
    EXPECT_TRUE(rec.Fertig);
    const QStringList lines = rec.Protokoll.split(kCrLf);
    EXPECT_EQ(lines.filter(QStringLiteral("leer.vtd: Eintrag ohne lesbaren Beginn")).size(), 101);
    EXPECT_TRUE(lines.contains(
        QStringLiteral("leer.vtd: Eintrag ohne lesbaren Beginn übersprungen: 4900 weitere Zeilen nicht aufgeführt")));
    EXPECT_EQ(lines.filter(QStringLiteral("ist abgeschnitten")).size(), 99);
    EXPECT_EQ(lines.filter(QStringLiteral("Unzulässiger Eintrag im ZIP-Archiv")).size(), 100);
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "viele.zip: Unzulässige Einträge im ZIP-Archiv nicht entpackt: 50 weitere Zeilen nicht aufgeführt")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Protokoll der VTD-Dateien: 51 weitere Zeilen nicht aufgeführt")))
        << rec.Protokoll.toStdString();
    EXPECT_LT(rec.Protokoll.size(), 40000);
    EXPECT_EQ(lines.last(), QStringLiteral("Import beendet."));
}

// An archive of more members than the import takes is set aside like a
// bomb: kept in the backup folder with a line naming it, and the pass goes
// on with what waits beside it.
TEST_F(HostileImportTest, AnArchiveOfTooManyMembersIsKeptAside) {
    WriteMembers(import(QStringLiteral("viele.zip")), kMaxZipMembers + 1);
    writeFile(import(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));

    const TImportRec r = run();
    EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
    EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("\r\nviele.zip: Archiv hat mehr als 10000 Einträge\r\n")))
        << r.Protokoll.toStdString();
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(QFile::exists(backup(QStringLiteral("viele.zip"))));
    EXPECT_FALSE(QFile::exists(import(QStringLiteral("viele.zip"))));
    EXPECT_FALSE(QFile::exists(v->Import().ImportJournalFileName()));
}

// What storing each line came to is kept in a byte a line (a file of
// millions of short lines cost over 100 MB as full records), with the days
// that a line moved. The reports after the file's lines are kept still
// show each stored line as it was stored: the counts, and the first and
// last day reached by then, continued from the file before.
TEST_F(HostileImportTest, ReportsOfStoredLinesFollowTheFileLineByLine) {
    storeLocal(QStringLiteral("Max"), At(2, 10), 0);
    storeLocal(QStringLiteral("Udo"), At(7, 8), At(7, 9));
    writeFile(import(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("Eva"), At(4, 9), At(4, 10), {}}}));
    writeFile(import(QStringLiteral("b.vtd")), Vtd({{QStringLiteral("Udo"), At(7, 8), At(7, 9), {}},
                                                    {QStringLiteral("Ida"), At(5, 9), At(5, 10), {}},
                                                    {QStringLiteral("Ole"), At(3, 9), At(6, 10), {}},
                                                    {QStringLiteral("Max"), At(2, 10), At(2, 14, 30), {}},
                                                    {QStringLiteral("Kai"), At(4, 9), At(4, 10), {}},
                                                    {QStringLiteral("Kai"), At(4, 9), At(4, 10), {}}}));
    const TImportRec r = run();
    ASSERT_TRUE(r.Fertig) << r.Protokoll.toStdString();

    using Stand = std::tuple<int, int, TDateTime, TDateTime>;
    std::vector<Stand> nachB;
    bool bParsed = false;
    for (const TImportRec& report : reports) {
        if (bParsed && !report.Fertig)
            nachB.emplace_back(report.AnzahlDuplikate, report.Ergaenzungen, report.vonDatum, report.bisDatum);
        bParsed = bParsed || report.AnzahlEintraege == 7;
    }
    EXPECT_EQ(nachB, (std::vector<Stand>{{1, 0, At(4, 0), At(5, 0)},
                                         {1, 0, At(3, 0), At(6, 0)},
                                         {1, 1, At(2, 0), At(6, 0)},
                                         {1, 1, At(2, 0), At(6, 0)}}));
    EXPECT_EQ(r.AnzahlDuplikate, 2);
    EXPECT_EQ(r.Ergaenzungen, 1);
}
