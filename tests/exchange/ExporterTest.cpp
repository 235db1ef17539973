/*
 * Tests the exporter from settings to files, answers and hand-offs: date texts, file names, which
 * rows the period and filters pick, ZIP packing, mail, error reporting and uploads. Most tests use
 * the ExportTest fixture the same way: insert rows, build settings with einst, call run, then
 * check CreatedFiles, resultStr and Notices against the export and PDF folders and the fake mail's
 * record. resultStr carries the overall answer, while Notices collect the failures the caller
 * shows. Upload tests put a RecordingServer behind a scoped factory and compare its ordered call
 * log. The disk tests mount a small filesystem, or skip when they cannot.
 */
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <thread>

#include "core/FileWriting.h"
#include "tests/common/SmallFilesystem.h"
#include "tests/exchange/ExportFixture.h"

namespace {

// Member names of a ZIP archive, in archive order.
QStringList zipMembers(const QString& file) {
    // Opens read-only. On failure it returns one placeholder name, so a broken archive never looks
    // like an empty one. zip_discard closes the archive without writing anything back.
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return {QStringLiteral("<unreadable>")};
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
    zip_discard(archive);
    return names;
}

// Reads the CSV as Latin-1, splits on CRLF with empty pieces dropped, and removes the header line.
// A header-only or empty file therefore gives an empty list.
QStringList dataLines(const QString& csvFile) {
    QStringList lines = QString::fromLatin1(readFile(csvFile)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        lines.removeFirst();
    return lines;
}

}  // namespace

TEST(ExportDateTexts, DayAndFolderForms) {
    // 23:59 still formats as day 1. The short form packs day, month and two year digits with no
    // separators.
    EXPECT_EQ(DateToDDMMYYYY(at(5, 1, 23, 59)), QStringLiteral("01.05.2026"));
    EXPECT_EQ(DateToDDMMYY(at(12, 31, 0, 1)), QStringLiteral("311226"));
    // TDateTime zero formats as a real day, not as an empty text.
    EXPECT_EQ(DateToDDMMYYYY(0), QStringLiteral("30.12.1899"));
}

TEST_F(ExportTest, FileNamesCarryPeriodAndInstallationId) {
    // Two rows, one on the first day and one on the 31st, so every period below has data and
    // creates a file.
    insert({});
    insert({.start = at(5, 31, 9), .ende = at(5, 31, 10)});
    struct Case {
        TDateTime von, bis;
        QString expected;
    } cases[] = {
        {at(5, 1, 8), 0, QStringLiteral("Vantrelo_010526_%1.CSV")},               // no to-date
        {at(5, 1, 8), at(5, 1, 20), QStringLiteral("Vantrelo_010526_%1_1.CSV")},  // same day, other time
        {at(5, 1), at(5, 31), QStringLiteral("Vantrelo_010526_310526_%1.CSV")},
        {at(5, 1), at(5, 31), QStringLiteral("Vantrelo_010526_310526_%1_1.CSV")},  // second export beside the first
    };
    // The cases run in order in the same export folder, and that order decides each suffix. Case 1
    // has no to-date, so only the start day appears. Case 2 starts on the same day, its name is
    // taken, so it gets _1. Case 3 spans two days and carries both. Case 4 repeats case 3 and gets
    // _1.
    for (const Case& c : cases) {
        TExportEinstRec e = einst(c.von, c.bis);
        e.ExCSV = true;
        const TExportResultRec r = run(e);
        ASSERT_EQ(r.CreatedFiles.size(), 1);
        EXPECT_EQ(QFileInfo(r.CreatedFiles[0]).fileName(), c.expected.arg(kId));
        EXPECT_EQ(r.resultStr, QStringLiteral("Daten wurden exportiert."));
    }
    TExportEinstRec e = einst(at(5, 1), at(5, 31));
    // The PDF goes to the PDF folder. It shares no name with the CSV files, so it carries no
    // suffix.
    e.ExPDF = true;
    const TExportResultRec r = run(e);
    ASSERT_EQ(r.CreatedFiles.size(), 1);
    EXPECT_EQ(r.CreatedFiles[0], QDir(pdfDir()).filePath(QStringLiteral("Vantrelo_010526_310526_%1.PDF").arg(kId)));
}

TEST_F(ExportTest, NothingInPeriodWritesNothing) {
    // The only row lies on day 2 and the period has no to-date. Every output is set, yet nothing
    // is written, not even an empty ZIP, and no mail goes out.
    insert({.start = at(5, 2, 10)});
    TExportEinstRec e = einst(at(5, 1));
    e.ExPDF = e.ExCSV = e.ExXML = e.ExZip = e.ExEmail = true;
    const TExportResultRec r = run(e);
    EXPECT_EQ(r.resultStr, QStringLiteral("Keine Daten zum exportieren vorhanden!"));
    EXPECT_TRUE(r.CreatedFiles.isEmpty());
    EXPECT_TRUE(filesIn(exportDir()).isEmpty());
    EXPECT_TRUE(filesIn(pdfDir()).isEmpty());
    EXPECT_TRUE(mail->mails.empty());
}

// With master data asked for, the export goes on although no row matches. The master-data file
// comes first in CreatedFiles, then a CSV holding just its header.
TEST_F(ExportTest, MasterDataGoesOnWithoutRows) {
    TExportEinstRec e = einst(at(5, 1));
    e.ExStamm = TStammArten{sa_Pilot};
    e.ExCSV = true;
    const TExportResultRec r = run(e);
    EXPECT_EQ(r.resultStr, QStringLiteral("Daten wurden exportiert."));
    ASSERT_EQ(r.CreatedFiles.size(), 2);
    EXPECT_EQ(r.CreatedFiles[0], QDir(exportDir()).filePath(QStringLiteral("Vantrelo_Piloten.vts")));
    EXPECT_TRUE(QFileInfo(r.CreatedFiles[1]).fileName().endsWith(QStringLiteral(".CSV")));
    const QByteArray csv = readFile(r.CreatedFiles[1]);
    EXPECT_TRUE(csv.startsWith("PilotenName;Datum;Beginn;Ende;"));
    EXPECT_EQ(csv.count("\r\n"), 1) << "the header line only";
}

TEST_F(ExportTest, PeriodAndFiltersSelectRows) {
    // Rows on both sides of each edge. The expected lists show the whole start day counts although
    // the period starts at 12:00: a row at 00:00 of day 1 is in, one late on the day before is
    // out. A row at 23:59 of the to-day is in, one at 00:00 of the next day is out.
    insert({.pilot = QStringLiteral("Before"), .start = at(4, 30, 23, 59)});
    insert({.pilot = QStringLiteral("First"), .start = at(5, 1, 0, 0)});
    insert({.pilot = QStringLiteral("Last"),
            .site = QStringLiteral("flugplatz nord, Am Deich 1"),
            .start = at(5, 3, 23, 59)});
    // Another site, whose name begins with the first's.
    insert(
        {.pilot = QStringLiteral("Sued"), .site = QStringLiteral("Flugplatz Nord Süd, Weg 2"), .start = at(5, 2, 12)});
    insert({.pilot = QStringLiteral("After"), .start = at(5, 4, 0, 0)});
    insert({.pilot = QStringLiteral("Other"), .site = QStringLiteral("Wiese"), .start = at(5, 2, 9), .ortId = 7});
    insert({.pilot = QStringLiteral("O'Brien"), .site = QStringLiteral("100% Wiese's"), .start = at(5, 2, 10)});
    insert({.pilot = QStringLiteral("Bert"), .site = QStringLiteral("100x Wiese's"), .start = at(5, 2, 11)});

    struct Case {
        const char* what;
        QString ort;
        int ortId;
        bool ftp;
        QString pilot;
        QStringList expected;  // pilots in export order
    } cases[] = {
        {"period only", {}, -1, false, {}, {"O'Brien", "Bert", "First", "Sued", "Other", "Last"}},
        {"the site's name alone or before its address, any case",
         QStringLiteral("FLUGPLATZ NORD"),
         -1,
         false,
         {},
         {"First", "Last"}},
        {"a name that begins another's names another site",
         QStringLiteral("Flugplatz Nord Süd"),
         -1,
         false,
         {},
         {"Sued"}},
        {"a part of a name is no site", QStringLiteral("FLUGPLATZ"), -1, false, {}, {}},
        {"wildcards and quotes in a site match literally", QStringLiteral("100% Wiese's"), -1, false, {}, {"O'Brien"}},
        {"upload by site id", QStringLiteral("Flugplatz Nord"), 7, true, {}, {"Other"}},
        {"site id only counts for uploads", QStringLiteral("Flugplatz Nord"), 7, false, {}, {"First", "Last"}},
        // A blank name would match every site without one: a site given by its id is exported by its id.
        {"upload of a site whose name is blank", QString(), 7, true, {}, {"Other"}},
        {"a site whose name is blanks", QStringLiteral("  "), 7, false, {}, {"Other"}},
        {"pilot: the whole name, any case", {}, -1, false, QStringLiteral("o'brien"), {"O'Brien"}},
        {"pilot name is no prefix", {}, -1, false, QStringLiteral("Firs"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TExportEinstRec e = einst(at(5, 1, 12), at(5, 3));
        e.ExCSV = true;
        e.ExStamm = TStammArten{sa_Ort};  // so that an empty selection still writes the CSV
        e.FilterOrt = c.ort;
        e.FilterOrtId = c.ortId;
        e.ExFTP = c.ftp;
        e.FilterPilot = c.pilot;
        const TExportResultRec r = run(e);
        // The master-data file comes first, so the logbook CSV is the second created file.
        ASSERT_EQ(r.CreatedFiles.size(), 2);
        QStringList pilots;
        for (const QString& line : dataLines(r.CreatedFiles[1]))
            pilots << line.section(QLatin1Char(';'), 0, 0).remove(QLatin1Char('"'));
        EXPECT_EQ(pilots, c.expected);
        // Removes this case's CSV so the next case writes under the same name rather than a
        // suffixed one.
        QFile::remove(r.CreatedFiles[1]);
    }
}

TEST_F(ExportTest, ZipReplacesPackedFilesAndIsMailed) {
    // Members come out in the order master data, PDF, CSV, VTD. Only the archive stays listed and
    // on disk. The packed files are deleted from both folders, the PDF folder included.
    insert({.signature = signaturePng()});
    TExportEinstRec e = einst(at(5, 1));
    e.ExPDF = e.ExCSV = e.ExXML = e.ExZip = e.ExEmail = true;
    e.ExStamm = TStammArten{sa_Ort};
    e.ExEmailAn = QStringLiteral("club@example.org");
    e.ExEmailCC = QStringLiteral("vorstand@example.org");
    const TExportResultRec r = run(e);

    const QString zip = QDir(exportDir()).filePath(QStringLiteral("Vantrelo_010526_%1.ZIP").arg(kId));
    EXPECT_EQ(r.CreatedFiles, QStringList{zip});
    EXPECT_EQ(zipMembers(zip),
              (QStringList{QStringLiteral("Vantrelo_Orte.vts"), QStringLiteral("Vantrelo_010526_%1.PDF").arg(kId),
                           QStringLiteral("Vantrelo_010526_%1.CSV").arg(kId),
                           QStringLiteral("Vantrelo_010526_%1.VTD").arg(kId)}));
    EXPECT_EQ(filesIn(exportDir()), QStringList{QFileInfo(zip).fileName()}) << "packed files are gone";
    EXPECT_TRUE(filesIn(pdfDir()).isEmpty());

    ASSERT_EQ(mail->mails.size(), 1u);
    const auto& m = mail->mails[0];
    // The address texts reach the mail as one-element lists, and the only attachment is the
    // archive.
    EXPECT_EQ(m.to, QStringList{QStringLiteral("club@example.org")});
    EXPECT_EQ(m.cc, QStringList{QStringLiteral("vorstand@example.org")});
    EXPECT_EQ(m.attachments, QStringList{zip});
    EXPECT_EQ(m.subject, QStringLiteral("Export Vantrelo"));
    EXPECT_EQ(m.body, QStringLiteral("Exportierte Daten befinden sich im Anhang.\r\n"));
    EXPECT_EQ(r.resultStr, QStringLiteral("Daten wurden exportiert."));
}

TEST_F(ExportTest, ZipWithoutFilesIsAnEmptyArchive) {
    // No format is asked for, but ZIP and mail are. Packing nothing still writes and mails an
    // archive, 22 bytes long: the end-of-central-directory record alone, which the ZIP format puts
    // in an empty archive. An explicit ExZipFilename replaces the generated name.
    insert({});
    TExportEinstRec e = einst(at(5, 1));
    e.ExZip = e.ExEmail = true;
    e.ExZipFilename = path(QStringLiteral("Export/Stammdaten_010526.zip"));
    const TExportResultRec r = run(e);
    ASSERT_EQ(r.CreatedFiles, QStringList{e.ExZipFilename});
    EXPECT_EQ(readFile(e.ExZipFilename).size(), 22);
    EXPECT_TRUE(zipMembers(e.ExZipFilename).isEmpty());
    ASSERT_EQ(mail->mails.size(), 1u);
    EXPECT_EQ(mail->mails[0].attachments, r.CreatedFiles);
}

// Where the Pdf folder should be there is a file: the report cannot be written.
TEST_F(ExportTest, FailedPdfIsNeitherListedZippedNorMailed) {
    insert({});
    // Replaces the PDF folder with a plain file, so writing the report fails with ENOTDIR.
    QDir(pdfDir()).removeRecursively();
    writeFile(pdfDir(), "not a folder");
    TExportEinstRec e = einst(at(5, 1));
    e.ExPDF = e.ExCSV = e.ExZip = e.ExEmail = true;
    const TExportResultRec r = run(e);

    ASSERT_EQ(r.CreatedFiles.size(), 1);
    EXPECT_EQ(zipMembers(r.CreatedFiles[0]), QStringList{QStringLiteral("Vantrelo_010526_%1.CSV").arg(kId)});
    ASSERT_EQ(mail->mails.size(), 1u);
    EXPECT_EQ(mail->mails[0].attachments, r.CreatedFiles);
    EXPECT_FALSE(r.Notices.isEmpty()) << "the failure is told";
    // The exporter reports the failure only in Notices and prompts no one.
    EXPECT_TRUE(prompter().messages().isEmpty()) << "by the caller";
    // The failed writer left the file in the way untouched.
    EXPECT_EQ(readFile(pdfDir()), QByteArray("not a folder"));
}

// An export that left no file answers with the reason its writer gave,
// upload or not: neither the rights nor the server account are at fault.
// The old advice stays for an export that had nothing to write.
TEST_F(ExportTest, FailedPdfAloneCreatesNothingAndSaysWhy) {
    insert({});
    QDir(pdfDir()).removeRecursively();
    writeFile(pdfDir(), "not a folder");
    TExportEinstRec e = einst(at(5, 1));
    e.ExPDF = e.ExEmail = true;
    const QString pdf = QDir(pdfDir()).filePath(QStringLiteral("Vantrelo_010526_%1.PDF").arg(kId));
    // The answer is the same with and without upload. It is the writer's reason: prefix, PDF path,
    // ": " and the system text for ENOTDIR.
    for (const bool upload : {true, false}) {
        e.ExFTP = upload;
        const TExportResultRec r = run(e);
        EXPECT_TRUE(r.CreatedFiles.isEmpty());
        EXPECT_EQ(r.resultStr.toStdString(),
                  (QStringLiteral("Fehler beim Export: ") + pdf + QStringLiteral(": ") + SystemErrorText(ENOTDIR))
                      .toStdString());
    }
    EXPECT_TRUE(mail->mails.empty());

    // With nothing left to write, the older advice comes back. Its wording depends on ExFTP alone:
    // rights without upload, server account with it.
    e.ExPDF = false;
    EXPECT_EQ(run(e).resultStr, QStringLiteral("Kein Export durchgeführt, prüfen Sie die Berechtigungen!"));
    e.ExFTP = true;
    EXPECT_EQ(run(e).resultStr, QStringLiteral("Kein Export durchgeführt, prüfen Sie die FTP-Zugangsdaten!"));
}

class ExportErrorTest : public ExportTest {
protected:
    // Static helper: a failed ASSERT returns from the helper only, and the test is still marked
    // failed.
    static void expectOneExportError(const TExportResultRec& r) {
        ASSERT_EQ(r.Notices.size(), 1);
        EXPECT_TRUE(r.Notices[0].startsWith(QStringLiteral("Fehler beim Export: ")));
    }
};

TEST_F(ExportErrorTest, FailedZipIsNotListed) {
    insert({});
    TExportEinstRec e = einst(at(5, 1));
    e.ExCSV = e.ExZip = true;
    // The folder does not exist, so packing fails. The CSV stays listed and on disk as if ZIP had
    // not been asked for.
    e.ExZipFilename = path(QStringLiteral("missing/folder/archive.zip"));
    const TExportResultRec r = run(e);
    ASSERT_EQ(r.CreatedFiles.size(), 1);
    EXPECT_TRUE(r.CreatedFiles[0].endsWith(QStringLiteral(".CSV")));
    EXPECT_TRUE(QFileInfo::exists(r.CreatedFiles[0])) << "the unpacked file stays";
    EXPECT_FALSE(QFileInfo::exists(e.ExZipFilename));
    expectOneExportError(r);
}

TEST_F(ExportTest, RefusedOrFailingMailIsNoticedOnly) {
    insert({});
    TExportEinstRec e = einst(at(5, 1));
    e.ExCSV = e.ExEmail = true;
    // A refused hand-off, a thrown reason, and no mail service at all each add one notice.
    // resultStr keeps the success text in all three.
    mail->fAccept = false;
    TExportResultRec r = run(e);
    EXPECT_EQ(r.resultStr, QStringLiteral("Daten wurden exportiert."));
    EXPECT_EQ(r.Notices, QStringList{QStringLiteral("Mailweitergabe nicht möglich.")});

    mail->fThrow = QStringLiteral("kein Profil");
    r = run(e);
    EXPECT_EQ(r.resultStr, QStringLiteral("Daten wurden exportiert."));
    EXPECT_EQ(r.Notices, QStringList{QStringLiteral("Fehler beim Emailversand: kein Profil")});

    // Unsets the mail service until the end of the test, so the third run finds no service.
    const TScopedService<SetMailHandOff> noMail(nullptr);
    r = run(e);
    EXPECT_EQ(r.resultStr, QStringLiteral("Daten wurden exportiert."));
    EXPECT_EQ(r.Notices, QStringList{QStringLiteral("Mailweitergabe nicht möglich.")});
    EXPECT_TRUE(prompter().messages().isEmpty()) << "the caller tells the user";
}

TEST_F(ExportErrorTest, StatementFailureIsShownAndKeepsWhatWasWritten) {
    // Dropping the logbook table makes the row statement fail after the master-data file is
    // written. With a file created, resultStr stays empty, the file stays listed and the error
    // goes to Notices.
    ASSERT_TRUE(db->Connection().exec(QStringLiteral("DROP TABLE tbVantrelo")));
    TExportEinstRec e = einst(at(5, 1));
    e.ExStamm = TStammArten{sa_Pilot};
    e.ExCSV = true;
    const TExportResultRec r = run(e);
    EXPECT_TRUE(r.resultStr.isEmpty());
    EXPECT_EQ(r.CreatedFiles, QStringList{QDir(exportDir()).filePath(QStringLiteral("Vantrelo_Piloten.vts"))});
    expectOneExportError(r);
}

TEST_F(ExportTest, PdfIsShownWhenAsked) {
    insert({});
    TExportEinstRec e = einst(at(5, 1));
    e.ExPDF = e.PDFAnzeigen = true;
    const TExportResultRec r = run(e);
    ASSERT_EQ(r.CreatedFiles.size(), 1);
    // The PDF is opened by its local-file URL in fully encoded form.
    EXPECT_EQ(prompter().openedUrls(),
              QStringList{QUrl::fromLocalFile(r.CreatedFiles[0]).toString(QUrl::FullyEncoded)});
}

// On the export worker, showing the PDF and the mail hand-off run on the
// main thread while the worker waits for them.
TEST_F(ExportTest, WorkerHandsPdfAndMailToTheMainThread) {
    insert({});
    TExportEinstRec e = einst(at(5, 1));
    e.ExPDF = e.PDFAnzeigen = e.ExEmail = true;
    TExportResultRec r;
    std::atomic<bool> done = false;
    // The worker runs the export while this thread handles events every 10 ms until done is set.
    // Without this loop, the hand-offs the worker waits for would never run. r is read only after
    // join, which orders it after the worker's write.
    std::thread worker([&] {
        r = run(e);
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    ASSERT_EQ(r.CreatedFiles.size(), 1);
    EXPECT_EQ(prompter().openedUrls().size(), 1);
    ASSERT_EQ(mail->mails.size(), 1u);
    EXPECT_TRUE(mail->onMainThread);
}

TEST_F(ExportTest, VtdLeavesImportedRowsToBackups) {
    // One own row and one imported row. The ordinary VTD leaves the imported one out, and the
    // backup VTD keeps it.
    insert({.pilot = QStringLiteral("Eigen")});
    insert({.pilot = QStringLiteral("Fremd"), .importiert = true});
    TExportEinstRec e = einst(at(5, 1));
    e.ExXML = true;
    const QString ordinary = QString::fromUtf8(readFile(run(e).CreatedFiles.value(0)));
    EXPECT_TRUE(ordinary.contains(QStringLiteral("Eigen")));
    EXPECT_FALSE(ordinary.contains(QStringLiteral("Fremd")));
    e.isBackUp = true;
    EXPECT_TRUE(QString::fromUtf8(readFile(run(e).CreatedFiles.value(0))).contains(QStringLiteral("Fremd")));
}

// ---- upload ----

namespace {

// A server that records the calls and fails where a test asks it to.
class RecordingServer : public IExportServerClient {
public:
    struct Script {
        bool connectOk = true;
        QString connectError{};
        QStringList existingDirs{};
        QString createDirError{};
        QString openDirError{};
        QStringList failingFiles{};  // file names whose upload fails
        QStringList dayFolder{};     // the files listed in the day folder
    };
    // Keeps a reference to the test's call list, so that list must outlive the server.
    // UploadTest's member does.
    RecordingServer(const Script& script, QStringList& calls) : fScript(script), fCalls(calls) {}

    bool Connect(bool readRootDir, QString* error) override {
        // The bool is formatted as a number, so true logs as "Connect 1".
        fCalls << QStringLiteral("Connect %1").arg(readRootDir);
        return answer(fScript.connectOk, fScript.connectError, error);
    }
    void Disconnect() override { fCalls << QStringLiteral("Disconnect"); }
    bool DirExists(const QString& dirName) const override { return fScript.existingDirs.contains(dirName); }
    bool CreateDir(const QString& dirName, QString* error) override {
        fCalls << QStringLiteral("CreateDir ") + dirName;
        return answer(fScript.createDirError.isEmpty(), fScript.createDirError, error);
    }
    bool OpenDir(const QString& dirName, QString* error) override {
        fCalls << QStringLiteral("OpenDir ") + dirName;
        return answer(fScript.openDirError.isEmpty(), fScript.openDirError, error);
    }
    QStringList FileNames() const override { return fScript.dayFolder; }
    // Failure is looked up by the local path, not by the remote name.
    bool UploadFileStream(const QString& aFile, const QString& remoteName, QString* error) override {
        fCalls << QStringLiteral("Upload ") + aFile + QStringLiteral(" as ") + remoteName;
        const bool fails = fScript.failingFiles.contains(aFile);
        return answer(!fails, fails ? aFile + QStringLiteral(" abgelehnt") : QString(), error);
    }

private:
    // Writes the reason only on failure and only when error is non-null. connectOk false with no
    // connectError thus fails with an empty reason.
    static bool answer(bool ok, const QString& reason, QString* error) {
        if (!ok && error)
            *error = reason;
        return ok;
    }

    Script fScript;
    QStringList& fCalls;
};

class UploadTest : public TempDirTest {
protected:
    QString upload(const RecordingServer::Script& script, const QStringList& files) {
        // The scoped factory builds this test's RecordingServer for the one call and records the
        // account it is given. script and calls are captured by reference and outlive the call.
        const TScopedService<SetExportServerClientFactory> server([&](const TFTPRec& rec) {
            account = rec;
            return std::make_unique<RecordingServer>(script, calls);
        });
        TFTPRec rec;
        rec.HostName = QStringLiteral("ftp.example.org");
        rec.UserName = QStringLiteral("club");
        QString answer;
        // The exporter is built with empty folders, and the files are passed exactly as the test
        // lists them.
        uploaded = TVantreloExporter(QString(), QString()).DoUploadFtp(rec, files, &answer);
        return answer;
    }
    QStringList calls;
    // Whether the last upload said that every file arrived.
    bool uploaded = false;
    TFTPRec account;
    // The day folder's name is today's DDMMYYYY text, taken when the fixture is built. A run
    // crossing midnight would expect a different name.
    const QString day = DateToDDMMYYYY(Now());
};

}  // namespace

TEST_F(UploadTest, FilesGoIntoANewDayFolder) {
    // Expected sequence: connect reading the root directory, create and open the day folder,
    // upload each file in the given order under its bare file name, disconnect. A relative and an
    // absolute path are both covered.
    EXPECT_EQ(upload({}, {QStringLiteral("a.VTD"), QStringLiteral("/export/b.ZIP")}),
              QStringLiteral("Upload erfolgreich"));
    EXPECT_TRUE(uploaded);
    EXPECT_EQ(account.HostName, QStringLiteral("ftp.example.org"));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("Connect 1"), QStringLiteral("CreateDir ") + day,
                                  QStringLiteral("OpenDir ") + day, QStringLiteral("Upload a.VTD as a.VTD"),
                                  QStringLiteral("Upload /export/b.ZIP as b.ZIP"), QStringLiteral("Disconnect")}));
}

TEST_F(UploadTest, ExistingDayFolderIsNotCreated) {
    EXPECT_EQ(upload({.existingDirs = {day}}, {QStringLiteral("a.VTD")}), QStringLiteral("Upload erfolgreich"));
    EXPECT_FALSE(calls.join('|').contains(QStringLiteral("CreateDir")));
}

TEST_F(UploadTest, FailuresEndInHostAndReason) {
    // Each failure gives "host: reason", or an empty answer when no reason is known. A failed
    // folder step stops before any upload.
    EXPECT_EQ(upload({.connectOk = false}, {QStringLiteral("a.VTD")}), QString()) << "no reason known";
    EXPECT_FALSE(uploaded);
    EXPECT_EQ(upload({.connectOk = false, .connectError = QStringLiteral("Zeitüberschreitung")}, {}),
              QStringLiteral("ftp.example.org: Zeitüberschreitung"));
    EXPECT_FALSE(uploaded);
    // Clears the log so only the CreateDir run is checked for uploads.
    calls.clear();
    EXPECT_EQ(upload({.createDirError = QStringLiteral("kein Recht")}, {QStringLiteral("a.VTD")}),
              QStringLiteral("ftp.example.org: kein Recht"));
    EXPECT_FALSE(uploaded);
    EXPECT_FALSE(calls.join('|').contains(QStringLiteral("Upload"))) << "nothing uploaded after the stop";
    EXPECT_EQ(upload({.openDirError = QStringLiteral("weg")}, {}), QStringLiteral("ftp.example.org: weg"));
    EXPECT_FALSE(uploaded);
}

TEST_F(UploadTest, AnyFailedFileMakesTheUploadAFailure) {
    // The first file fails but every file is still tried. The answer names the failing file and
    // the whole upload counts as failed.
    const QString answer = upload({.failingFiles = {QStringLiteral("a.VTD")}},
                                  {QStringLiteral("a.VTD"), QStringLiteral("b.VTD"), QStringLiteral("c.VTD")});
    EXPECT_EQ(answer, QStringLiteral("ftp.example.org: a.VTD abgelehnt"));
    EXPECT_FALSE(uploaded);
    EXPECT_TRUE(calls.contains(QStringLiteral("Upload c.VTD as c.VTD"))) << "every file is still tried";
}

// The local names start afresh once the Export folder is emptied; a file of
// the day folder is never replaced, or the other installations, which know
// its name, would never fetch the new content.
TEST_F(UploadTest, EachFileTakesANameTheDayFolderDoesNotHold) {
    // Worked example. V.VTD clashes with v.vtd regardless of case, and V_1.VTD is taken, so it
    // becomes V_2.VTD. V_1.VTD itself is taken and becomes V_1_1.VTD. other.PDF differs from
    // other.CSV by its extension and keeps its name.
    const RecordingServer::Script script{
        .existingDirs = {day},
        .dayFolder = {QStringLiteral("V_1.VTD"), QStringLiteral("v.vtd"), QStringLiteral("other.CSV")}};
    EXPECT_EQ(upload(script, {QStringLiteral("/export/V.VTD"), QStringLiteral("/export/V_1.VTD"),
                              QStringLiteral("/pdf/other.PDF")}),
              QStringLiteral("Upload erfolgreich"));
    EXPECT_EQ(calls.filter(QStringLiteral("Upload")),
              (QStringList{QStringLiteral("Upload /export/V.VTD as V_2.VTD"),
                           QStringLiteral("Upload /export/V_1.VTD as V_1_1.VTD"),
                           QStringLiteral("Upload /pdf/other.PDF as other.PDF")}));
}

// On a full disk every writer says so and nothing half-written is left:
// no export file, no leftover of one, and an older master-data file of the
// same name stays as it was.
TEST_F(ExportTest, AFullDiskLeavesNothingHalfWrittenAndKeepsOlderFiles) {
    TSmallFilesystem fs;
    // 256 KiB, with 40 rows carrying signatures, so the outputs need more room than the disk has.
    // The test skips when no such filesystem can be mounted.
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 256 * 1024);
    const QByteArray png = signaturePng();
    for (int i = 0; i < 40; ++i)
        insert({.start = at(5, 1, 8, i), .notizen = QStringLiteral("Notiz %1").arg(i), .signature = png});
    insert({.pilot = QStringLiteral("Pilot"), .site = QStringLiteral("Wiese")});
    // A site row gives the sites master-data file some content. The statement's result is not
    // checked.
    TSqlQuery(db->Connection(), QStringLiteral("INSERT INTO tbOrte (Bezeichnung) VALUES ('Wiese')")).exec();
    const QString exportFolder = fs.FilePath(QStringLiteral("Export"));
    const QString pdfFolder = fs.FilePath(QStringLiteral("Pdf"));
    QDir().mkpath(exportFolder);
    QDir().mkpath(pdfFolder);
    // An older sites file whose content must survive the failed export.
    writeFile(QDir(exportFolder).filePath(QStringLiteral("Vantrelo_Orte.vts")), "alt");
    fs.FillUp();

    TExportEinstRec e = einst(at(5, 1));
    e.ExPDF = e.ExCSV = e.ExXML = e.ExZip = true;
    e.ExStamm = TStammArten{sa_Ort};
    TVantreloExporter exporter(pdfFolder, exportFolder);
    // Built on the small filesystem's folders instead of going through run.
    const TExportResultRec r = exporter.DoExport(e, db->Connection(), kAppGuid);

    // The master-data file is written first, so its refusal becomes resultStr rather than advice
    // about rights.
    EXPECT_TRUE(r.CreatedFiles.isEmpty()) << r.CreatedFiles.join(' ').toStdString();
    // The first refusal is the answer, not advice about rights that are fine.
    const QString noSpace = SystemErrorText(ENOSPC);
    EXPECT_EQ(r.resultStr.toStdString(),
              (QStringLiteral("Fehler beim Export: ") +
               QDir(exportFolder).filePath(QStringLiteral("Vantrelo_Orte.vts")) + QStringLiteral(": ") + noSpace)
                  .toStdString());
    EXPECT_EQ(filesIn(exportFolder), QStringList{QStringLiteral("Vantrelo_Orte.vts")});
    EXPECT_EQ(readFile(QDir(exportFolder).filePath(QStringLiteral("Vantrelo_Orte.vts"))), QByteArray("alt"));
    EXPECT_EQ(filesIn(pdfFolder), QStringList{});
    const QStringList messages = r.Notices;
    // Each writer reports its own ENOSPC. Two CSV messages are expected, one for the logbook and
    // one for the sites file.
    for (const char* shown : {"Fehler beim Schreiben einer CSV: ", "Fehler beim Schreiben einer XML: ",
                              "Fehler beim Schreiben der PDF: ", "Fehler beim Export: "}) {
        const QStringList these = messages.filter(QString::fromUtf8(shown));
        EXPECT_FALSE(these.isEmpty()) << shown << "\n" << messages.join('\n').toStdString();
        for (const QString& message : these) EXPECT_TRUE(message.endsWith(noSpace)) << message.toStdString();
    }
    EXPECT_EQ(messages.filter(QStringLiteral("CSV: ")).size(), 2) << "the logbook and the sites";
}

// A disk with a little room left cuts a large file short on its way; the
// system's reason and the file still reach the user, from each writer.
TEST_F(ExportTest, AWriteCutShortByTheDiskNamesTheReasonAndTheFile) {
    TSmallFilesystem fs;
    // 1 MiB, then filled up to 16 KiB of free room, so each file starts but is cut short
    // mid-write. The notes are repeated 20 times to make each file large enough. The ASSERT stops
    // the test if the fill helper failed fatally.
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 1024 * 1024);
    const QByteArray png = signaturePng();
    for (int i = 0; i < 60; ++i)
        insert({.start = at(5, 1, 8, i), .notizen = QStringLiteral("Notiz %1 ").arg(i).repeated(20), .signature = png});
    const QString exportFolder = fs.FilePath(QStringLiteral("Export"));
    const QString pdfFolder = fs.FilePath(QStringLiteral("Pdf"));
    QDir().mkpath(exportFolder);
    QDir().mkpath(pdfFolder);
    fs.FillUpLeaving(16 * 1024);
    ASSERT_FALSE(HasFatalFailure());

    const QString noSpace = SystemErrorText(ENOSPC);
    struct Case {
        const char* what;
        // A member pointer selects which single format flag a case turns on.
        bool TExportEinstRec::*format;
        QString file;
    } cases[] = {
        {"CSV", &TExportEinstRec::ExCSV, QDir(exportFolder).filePath(QStringLiteral("Vantrelo_010526_%1.CSV"))},
        {"XML", &TExportEinstRec::ExXML, QDir(exportFolder).filePath(QStringLiteral("Vantrelo_010526_%1.VTD"))},
        {"PDF", &TExportEinstRec::ExPDF, QDir(pdfFolder).filePath(QStringLiteral("Vantrelo_010526_%1.PDF"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears earlier prompts so each case starts with none.
        prompter().clear();
        TExportEinstRec e = einst(at(5, 1));
        e.*c.format = true;
        TVantreloExporter exporter(pdfFolder, exportFolder);
        const TExportResultRec r = exporter.DoExport(e, db->Connection(), kAppGuid);
        EXPECT_TRUE(r.CreatedFiles.isEmpty());
        EXPECT_EQ(
            r.resultStr.toStdString(),
            (QStringLiteral("Fehler beim Export: ") + c.file.arg(kId) + QStringLiteral(": ") + noSpace).toStdString());
        // Exactly one notice per format, and both folders are left empty: no cut-short file
        // remains.
        ASSERT_EQ(r.Notices.size(), 1) << r.Notices.join('\n').toStdString();
        EXPECT_TRUE(r.Notices[0].endsWith(noSpace)) << r.Notices[0].toStdString();
        EXPECT_EQ(filesIn(exportFolder), QStringList{});
        EXPECT_EQ(filesIn(pdfFolder), QStringList{});
    }
}

// The report gets the mode of every other export file, not that of a
// temporary file readable by its owner only.
TEST_F(ExportTest, ThePdfHasTheModeOfTheOtherExports) {
    insert({});
    TExportEinstRec e = einst(at(5, 1));
    e.ExPDF = e.ExCSV = e.ExXML = true;
    const TExportResultRec r = run(e);
    // The order is PDF, CSV, VTD, so the CSV serves as the reference mode. It must be readable by
    // others, and every file, the PDF included, must match it.
    ASSERT_EQ(r.CreatedFiles.size(), 3);
    const auto mode = QFileInfo(r.CreatedFiles[1]).permissions();
    EXPECT_TRUE(mode & QFileDevice::ReadOther);
    for (const QString& file : r.CreatedFiles) EXPECT_EQ(QFileInfo(file).permissions(), mode) << file.toStdString();
}

// A damaged installation id (a control character, a NUL, a "/") can
// neither cut an export name short nor send it elsewhere.
TEST_F(ExportTest, NamesTakeOnlyTheHexDigitsOfTheId) {
    insert({});
    // Only hex digits of the id are kept. 931A8AC9-44EC gives 931A8AC944EC, the "/", NUL, \x01 and
    // "x" are dropped, and -4C3B adds 4C3B, giving 931A8AC944EC4C3B.
    const QString damaged = QStringLiteral("931A8AC9-44EC/") + QChar(0) + QStringLiteral("\x01x-4C3B");
    TExportEinstRec e = einst(at(5, 1));
    e.ExCSV = e.ExXML = true;
    TVantreloExporter exporter(pdfDir(), exportDir());
    const TExportResultRec r = exporter.DoExport(e, db->Connection(), damaged);
    ASSERT_EQ(r.CreatedFiles.size(), 2);
    EXPECT_EQ(filesIn(exportDir()), (QStringList{QStringLiteral("Vantrelo_010526_931A8AC944EC4C3B.CSV"),
                                                 QStringLiteral("Vantrelo_010526_931A8AC944EC4C3B.VTD")}));
}
