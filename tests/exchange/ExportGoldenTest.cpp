// The CSV and VTD bytes of a fixed logbook, compared with files written by
// an earlier build: work on the speed of the statements and the cursor must
// never change what the files hold. Set VANTRELO_WRITE_GOLDEN=1 to write the
// files anew, only when their format changes on purpose.

#include <gtest/gtest.h>

#include <QFile>

#include "core/FieldManager.h"
#include "tests/exchange/ExportFixture.h"

namespace {

// Joins the build-given golden folder with a file name. The folder macro is pasted into a string
// literal, so it must itself be one, and the name is read as Latin-1.
QString goldenPath(const char* name) {
    return QStringLiteral(VANTRELO_GOLDEN_DIR "/") + QString::fromLatin1(name);
}

// Every column of a logbook line, as another installation or this one stored it.
struct TFullRow {
    // Members left out of a designated initializer become null pointers, which text() binds as
    // NULL. Designators must follow this declaration order, so a row naming ortId must name it
    // after gueltig and before signature.
    const char* pilot;
    const char* site;
    const char* start;
    const char* ende;
    // The defaults are the stored texts of an ordinary row. typen holds a comma-separated code
    // list as one text.
    const char* modell = "Piper Cub / 2,1m";
    const char* typen = "0, 3";
    const char* motoren = "1";
    const char* gewichte = "1";
    const char* frequenzen = "0";
    const char* kanal = "7";
    const char* notizen = nullptr;
    // The booleans are QVariants so a row can bind a number or a text, as the row storing them as
    // texts does.
    QVariant flugleiter = 0;
    QVariant schulung = 1;
    QVariant importiert = 0;
    QVariant gueltig = 1;
    // OrtID is bound apart from the site text, so name and id can disagree. The two rows of the
    // third site carry ids 9 and 3, which the upload case tells apart.
    int ortId = 1;
    int signature = 0;  // bytes of a fixed signature, 0 for none
};

// Builds signature bytes that are the same on every run, so the golden files stay stable. It is a
// fixed eight-byte head followed by (i * 37 + 11) & 0xff for i = 0, 1, and so on, cut to size.
// Size 10 gives the head then 11 and 48. A size under 8 keeps only part of the head.
QByteArray fixedSignature(int size) {
    QByteArray bytes = QByteArray::fromHex("89504e470d0a1a0a");
    for (int i = 0; bytes.size() < size; ++i) bytes.append(char((i * 37 + 11) & 0xff));
    return bytes.left(size);
}

// A null pointer binds as NULL, an empty C string as an empty text. The flight-director row uses
// both, for its channel and its type codes.
QVariant text(const char* value) {
    return value ? QVariant(QString::fromUtf8(value)) : QVariant();
}

}  // namespace

class ExportGoldenTest : public ExportTest {
protected:
    // SteuererID 3 and ModellID 5 are the same for every row. A failing ASSERT here leaves
    // insertFull only: fillLogbook goes on, and the test is still marked failed.
    void insertFull(const TFullRow& r) {
        TSqlQuery q(db->Connection(),
                    QStringLiteral("INSERT INTO tbVantrelo (SteuererID, ModellID, OrtID, PilotenName, Start, Ende, "
                                   "Modellbezeichnung, ModellTypCodes, MotorTypCodes, Gewichtsklassen, Aufstiegsort, "
                                   "FrequenzCodes, Kanal, Notizen, istFlugleiter, hatSchulungsnachweis, "
                                   "wurdeImportiert, istGueltig, Unterschrift) "
                                   "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        // The list follows the column list, not TFullRow. The site takes the eleventh place,
        // Aufstiegsort, between weights and frequencies. Its 19 entries must match the 19
        // placeholders.
        const QVariantList values{3,
                                  5,
                                  r.ortId,
                                  text(r.pilot),
                                  text(r.start),
                                  text(r.ende),
                                  text(r.modell),
                                  text(r.typen),
                                  text(r.motoren),
                                  text(r.gewichte),
                                  text(r.site),
                                  text(r.frequenzen),
                                  text(r.kanal),
                                  text(r.notizen),
                                  r.flugleiter,
                                  r.schulung,
                                  r.importiert,
                                  r.gueltig,
                                  r.signature > 0 ? QVariant(fixedSignature(r.signature)) : QVariant()};
        // Placeholder positions count from 1, hence i + 1.
        for (int i = 0; i < values.size(); ++i) q.bind(i + 1, values.at(i));
        ASSERT_TRUE(q.exec()) << q.errorText().toStdString();
    }

    // Rows sit on the edges the cases test. The first lies at the last millisecond before the
    // exported days and the last at the first moment after them. The rows between cover quoting, a
    // flight director, another site, an imported row, text booleans and an invalid row.
    void fillLogbook() {
        const char* nord = "Flugplatz Nord, Feldweg 1, 12345 Nordheim";
        const char* nordOst = "Flugplatz Nord-Ost, 12346 Nordheim";
        const char* wiese = "Hangwiese Süd";
        // The text of TDateTime zero, the same value DateToDDMMYYYY(0) formats in ExporterTest. It
        // serves as the flight-director row's end.
        const char* open = "1899-12-30 00:00:00.000";
        insertFull({.pilot = "Vorher, Vera",
                    .site = nord,
                    .start = "2026-04-30 23:59:59.999",
                    .ende = "2026-04-30 23:59:59.999"});
        insertFull({.pilot = "Berg, Anna",
                    .site = nord,
                    .start = "2026-05-01 00:00:00.000",
                    .ende = "2026-05-01 00:45:00.000",
                    .signature = 57});
        // A quote, a semicolon and CRLF in the notes, plus umlauts in the name, fix how both
        // formats quote, break lines and encode.
        insertFull({.pilot = "Öztürk, Ümit",
                    .site = nord,
                    .start = "2026-05-01 10:15:30.000",
                    .ende = "2026-05-01 11:02:00.000",
                    .notizen = "Landung \"hart\"; Fahrwerk\r\nAkku 3 getauscht",
                    .signature = 100});
        // The only flight-director row, so orderByFlugleiter moves it. It also keeps empty type
        // codes and a NULL channel apart in the files.
        insertFull({.pilot = "Schulz, Eva",
                    .site = nord,
                    .start = "2026-05-01 09:00:00.000",
                    .ende = open,
                    .modell = "Flugleiter",
                    .typen = "",
                    .kanal = nullptr,
                    .flugleiter = 1,
                    .schulung = 0});
        // Another site whose name begins with the first's. The site-and-pilot case must leave this
        // row out although its pilot matches.
        insertFull({.pilot = "Berg, Anna",
                    .site = nordOst,
                    .start = "2026-05-02 14:05:00.000",
                    .ende = "2026-05-02 14:05:00.000",
                    .ortId = 2});
        // Marked imported, so the ordinary VTD leaves it out and the backup VTD keeps it, as
        // VtdLeavesImportedRowsToBackups checks.
        insertFull({.pilot = "Fremd, Otto",
                    .site = wiese,
                    .start = "2026-05-02 08:30:00.000",
                    .ende = "2026-05-02 09:10:00.000",
                    .importiert = 1,
                    .ortId = 9,
                    .signature = 200});
        // Booleans as texts, as an old SQLite stores a column default.
        insertFull({.pilot = "O'Brien, Sean",
                    .site = wiese,
                    .start = "2026-05-02 16:00:00.000",
                    .ende = "2026-05-02 16:20:00.000",
                    .flugleiter = QStringLiteral("false"),
                    .schulung = QStringLiteral("true"),
                    .ortId = 3});
        // An invalid row inside the period. Whatever the export does with it is fixed by the
        // golden files.
        insertFull({.pilot = "Berg, Anna",
                    .site = nord,
                    .start = "2026-05-03 23:59:59.999",
                    .ende = "2026-05-03 23:59:59.999",
                    .gueltig = 0});
        insertFull({.pilot = "Danach, Dirk",
                    .site = nord,
                    .start = "2026-05-04 00:00:00.000",
                    .ende = "2026-05-04 01:00:00.000"});
    }

    // The export's file, compared with (or written as) the golden file.
    void expectGolden(const TExportResultRec& result, const char* golden) {
        // Each case asks for one format, so exactly one file is expected. On failure the export's
        // answer is printed.
        ASSERT_EQ(result.CreatedFiles.size(), 1) << result.resultStr.toStdString();
        const QByteArray bytes = readFile(result.CreatedFiles.first());
        // In write mode the file is stored and the test returns without comparing, so such a run
        // always passes. Opening, a complete write and the flush are all asserted.
        if (qEnvironmentVariableIntValue("VANTRELO_WRITE_GOLDEN") == 1) {
            QFile out(goldenPath(golden));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush());
            return;
        }
        EXPECT_EQ(bytes, readFile(goldenPath(golden))) << golden;
    }
};

TEST_F(ExportGoldenTest, FilesOfAFixedLogbookStayByteForByteTheSame) {
    fillLogbook();
    struct Case {
        const char* golden;
        bool csv;
        bool orderByFlugleiter;
        bool backup;
        const char* ort;
        int ortId;
        bool ftp;
        const char* pilot;
    } cases[] = {
        {"period.csv", true, false, false, "", -1, false, ""},
        {"period-flightdirector-first.csv", true, true, false, "", -1, false, ""},
        {"period.vtd", false, false, false, "", -1, false, ""},
        {"period-backup.vtd", false, true, true, "", -1, false, ""},
        // Flugplatz Nord-Ost is another site: its lines stay out.
        {"site-and-pilot.csv", true, false, false, "Flugplatz Nord", -1, false, "berg, anna"},
        {"upload-site-id.vtd", false, false, false, "Hangwiese Süd", 3, true, ""},
    };
    // All cases share one database and folder. A repeated period gets a suffixed name beside the
    // earlier file, which does not matter: only the bytes of the first created file are compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        TExportEinstRec e = einst(at(5, 1, 18), at(5, 3));
        e.ExCSV = c.csv;
        e.ExXML = !c.csv;
        e.OrderByFlugleiter = c.orderByFlugleiter;
        // Backup is set only together with flight-director ordering, in the VTD backup case.
        e.isBackUp = c.backup;
        e.FilterOrt = QString::fromUtf8(c.ort);
        // The id matters only in the upload case. There ExFTP makes the export pick the site by
        // id, as PeriodAndFiltersSelectRows checks, so the id-9 row of the same site stays out.
        e.FilterOrtId = c.ortId;
        e.ExFTP = c.ftp;
        e.FilterPilot = QString::fromUtf8(c.pilot);
        expectGolden(run(e), c.golden);
    }
}
