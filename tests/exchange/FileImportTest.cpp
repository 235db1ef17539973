#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <thread>
#include <vector>

#include "ImportRec.h"
#include "ImportServices.h"
#include "InstallImportServices.h"
#include "SqliteDb.h"
#include "TestSupport.h"
#include "VantreloObjects.h"
#include "ZipArchive.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

TDateTime At(int day, int h, int m = 0) {
    return EncodeDateTime(QDate(2026, 5, day), QTime(h, m));
}

QString Text(TDateTime t) {
    return t == 0 ? QString() : FormatDateTime(t);
}

// One logbook line as another installation writes it.
struct Zeile {
    QString pilot;
    TDateTime start;
    TDateTime ende;
    QString notizen;
};

QByteArray Vtd(const std::vector<Zeile>& zeilen) {
    QString body;
    for (const Zeile& z : zeilen)
        body += QStringLiteral(
                    "<Eintrag><PilotenName>%1</PilotenName><Start>%2</Start><Ende>%3</Ende>"
                    "<Modellbezeichnung>Rex</Modellbezeichnung><Kanal>5</Kanal>"
                    "<Notizen><![CDATA[%4]]></Notizen></Eintrag>\n")
                    .arg(z.pilot, Text(z.start), Text(z.ende), z.notizen);
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Vantrelo>\n") + body +
            QStringLiteral("</Vantrelo>\n"))
        .toUtf8();
}

// A ZIP archive with raw entry names; mode set marks a Unix file mode.
struct ZipEntry {
    QByteArray name;
    QByteArray data;
    quint32 unixMode = 0;
};

void WriteZip(const QString& file, const std::vector<ZipEntry>& entries) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const ZipEntry& e : entries) {
        zip_source_t* src = zip_source_buffer(z, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t index = zip_file_add(z, e.name.constData(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << e.name.constData();
        if (e.unixMode)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, e.unixMode << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

class FileImportTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        InstallImportServices();
        v = std::make_unique<TVantrelo>();
        ASSERT_TRUE(v->HasDBConnection());
    }
    void TearDown() override {
        v.reset();
        TempDirTest::TearDown();
    }

    QString import(const QString& name) const { return QDir(v->ImportPath()).filePath(name); }
    QString backup(const QString& name) const { return QDir(v->BackupPath()).filePath(name); }

    // Runs an import and keeps every report.
    TImportRec run(const QString& avtdFile = QString()) {
        reports.clear();
        v->DoImport([this](const TImportRec& r) { reports.push_back(r); }, avtdFile);
        return reports.empty() ? TImportRec() : reports.back();
    }

    void storeLocal(const QString& pilot, TDateTime start, TDateTime ende) {
        TVantreloEintrag e;
        e.Pilot = pilot;
        e.Start = start;
        e.Ende = ende;
        e.setModellbezeichnung(QStringLiteral("Rex"));
        e.Kanal = QStringLiteral("5");
        ASSERT_TRUE(v->SaveEintrag(e, false));
    }

    int rows(const QString& where = QStringLiteral("1")) {
        TSqlQuery q(v->DatabaseManager().Connection(),
                    QStringLiteral("select count(*) from tbVantrelo where ") + where);
        return q.next() ? q.value(0).toInt() : -1;
    }

    static QString lastLine(const QString& protokoll) { return protokoll.split(kCrLf).last(); }

    std::unique_ptr<TVantrelo> v;
    std::vector<TImportRec> reports;
};

}  // namespace

TEST_F(FileImportTest, EmptyImportFolderGivesStartAndEndLineAndTwoReports) {
    EXPECT_FALSE(v->HasNewImportFiles());
    const TImportRec r = run();
    EXPECT_EQ(r.Protokoll, QStringLiteral("Datei Import startet...\r\nImport beendet."));
    EXPECT_TRUE(r.Fertig);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports.front().Fertig);
    EXPECT_EQ(r.AnzahlDateien, 0);

    // Without a callback the import runs all the same.
    writeFile(import(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));
    v->DoImport(nullptr, QString());
    EXPECT_EQ(rows(), 1);
}

TEST_F(FileImportTest, VtdFileWithOneStoredLineCountsTheDuplicateAndComesInOnce) {
    storeLocal(QStringLiteral("Max"), At(2, 10), At(2, 11));
    const QByteArray file = Vtd({{QStringLiteral("Max"), At(2, 10), At(2, 11), {}},
                                 {QStringLiteral("Eva"), At(1, 9), At(1, 10), {}},
                                 {QStringLiteral("Udo"), At(3, 8), At(4, 12), {}}});
    writeFile(import(QStringLiteral("Flug.vtd")), file);
    EXPECT_TRUE(v->HasNewImportFiles());

    TImportRec r = run();
    EXPECT_TRUE(r.Fertig);
    EXPECT_EQ(r.AnzahlDateien, 1);
    EXPECT_EQ(r.maxDateien, 0);  // the last list, the master-data files, was empty
    EXPECT_EQ(r.AnzahlEintraege, 3);
    EXPECT_EQ(r.AnzahlDuplikate, 1);
    EXPECT_EQ(r.Ergaenzungen, 0);
    EXPECT_EQ(r.vonDatum, At(1, 0));
    EXPECT_EQ(r.bisDatum, At(4, 0));
    EXPECT_EQ(r.Protokoll, QStringLiteral("Datei Import startet...\r\nImportiere VTD Dateien...\r\nImport beendet.\r\n"
                                          "1 Duplikat war vorhanden und wurde nicht importiert!"));
    // start, file begun, file read, two stored lines, end: the refused line gives none
    EXPECT_EQ(reports.size(), 6u);
    EXPECT_EQ(reports[2].AnzahlEintraege, 3);
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(rows(QStringLiteral("wurdeImportiert = 1")), 2);
    EXPECT_FALSE(QFile::exists(import(QStringLiteral("Flug.vtd"))));
    EXPECT_EQ(readFile(backup(QStringLiteral("Flug.vtd"))), file);

    // The same file arriving again: a second copy under a free name, nothing stored twice.
    writeFile(import(QStringLiteral("Flug.vtd")), file);
    r = run();
    EXPECT_EQ(r.AnzahlDuplikate, 3);
    EXPECT_EQ(lastLine(r.Protokoll), QStringLiteral("3 Duplikate waren vorhanden und wurden nicht importiert!"));
    EXPECT_EQ(r.vonDatum, 0);
    EXPECT_EQ(rows(), 3);
    EXPECT_TRUE(QFile::exists(backup(QStringLiteral("Flug.vtd"))));
    EXPECT_TRUE(QFile::exists(backup(QStringLiteral("Flug_1.vtd"))));
}

TEST_F(FileImportTest, FinishedLineCompletesTheLocalOpenLine) {
    storeLocal(QStringLiteral("Max"), At(2, 10), 0);
    writeFile(import(QStringLiteral("a.vtd")),
              Vtd({{QStringLiteral("Max"), At(2, 10), At(2, 14, 30), QStringLiteral("X")}}));
    const TImportRec r = run();
    EXPECT_EQ(r.Ergaenzungen, 1);
    EXPECT_EQ(r.AnzahlDuplikate, 0);
    EXPECT_EQ(lastLine(r.Protokoll), QStringLiteral("1 Eintrag war vorhanden und wurde um die Endzeit ergänzt!"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(rows(QStringLiteral("Notizen = 'X'")), 1);
}

TEST_F(FileImportTest, MasterDataFileArrivingTwiceReplacesItsBackupAndAddsOnlyNewPilots) {
    TPilot* bekannt = new TPilot;
    bekannt->Name = QStringLiteral("Meier");
    bekannt->VorName = QStringLiteral("Max");
    ASSERT_TRUE(v->SavePilot(bekannt));
    const QByteArray first =
        "Name;VorName;hatSchulungsnachweis;\r\n"
        "\"Meier\";\"Max\";False;\r\n\"Schulz\";\"Eva\";True;\r\n";
    writeFile(import(QStringLiteral("Vantrelo_Piloten.vts")), first);
    writeFile(import(QStringLiteral("Notizen.vts")), "x");

    TImportRec r = run();
    EXPECT_EQ(r.AnzahlPiloten, 1);
    EXPECT_EQ(r.maxDateien, 1);
    EXPECT_EQ(r.Protokoll, QStringLiteral("Datei Import startet...\r\nImportiere Stammdaten ...\r\nImport beendet.\r\n"
                                          "1 Pilot wurde importiert!"));
    EXPECT_EQ(v->ListPiloten().Count(), 2);
    // A ".vts" file of no master-data kind waits on and still counts as new.
    EXPECT_TRUE(QFile::exists(import(QStringLiteral("Notizen.vts"))));
    EXPECT_TRUE(v->HasNewImportFiles());

    const QByteArray second = "Name;VorName;hatSchulungsnachweis;\r\n\"Schulz\";\"Eva\";True;\r\n";
    writeFile(import(QStringLiteral("Vantrelo_Piloten.vts")), second);
    r = run();
    EXPECT_EQ(r.AnzahlPiloten, 0);
    EXPECT_EQ(lastLine(r.Protokoll), QStringLiteral("Import beendet."));
    EXPECT_EQ(readFile(backup(QStringLiteral("Vantrelo_Piloten.vts"))), second);
    EXPECT_EQ(QDir(v->BackupPath()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(v->ListPiloten().Count(), 2);
}

TEST_F(FileImportTest, ZipArchiveBringsItsTopLevelVtdFilesOnly) {
    writeFile(path(QStringLiteral("src/a.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));
    writeFile(path(QStringLiteral("src/b.vtd")), Vtd({{QStringLiteral("Udo"), At(1, 11), At(1, 12), {}}}));
    writeFile(path(QStringLiteral("src/Vantrelo_Piloten.vts")),
              "Name;VorName;hatSchulungsnachweis;\r\n\"Schulz\";\"Eva\";True;\r\n");
    QString zipName = import(QStringLiteral("Export.zip"));
    ASSERT_TRUE(ZipFiles(zipName,
                         {path(QStringLiteral("src/a.vtd")), path(QStringLiteral("src/b.vtd")),
                          path(QStringLiteral("src/Vantrelo_Piloten.vts"))},
                         false));
    writeFile(v->ZipPath() + QStringLiteral("/alt.vtd"), Vtd({{QStringLiteral("Alt"), At(1, 5), At(1, 6), {}}}));

    const TImportRec r = run();
    EXPECT_TRUE(r.Fertig);
    EXPECT_EQ(r.maxDateien, 0);
    EXPECT_EQ(r.AnzahlDateien, 2);  // the archive itself does not count
    EXPECT_EQ(r.AnzahlEintraege, 2);
    EXPECT_EQ(r.AnzahlPiloten, 0);
    EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("Importiere VTD Dateien aus ZIP-Archiv...")));
    EXPECT_EQ(rows(), 2);  // a leftover in tmpZip is never read
    for (const char* name : {"Export.zip", "a.vtd", "b.vtd"})
        EXPECT_TRUE(QFile::exists(backup(QString::fromLatin1(name)))) << name;
    EXPECT_FALSE(QFile::exists(import(QStringLiteral("Export.zip"))));
    EXPECT_TRUE(QDir(v->ZipPath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(FileImportTest, ZipEntriesLeavingTmpZipOrBeingLinksAreRefused) {
    const QByteArray good = Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}});
    const QByteArray evil = Vtd({{QStringLiteral("Böse"), At(1, 9), At(1, 10), {}}});
    WriteZip(import(QStringLiteral("Post.zip")), {{"gut.vtd", good},
                                                  {"../boese1.vtd", evil},
                                                  {"../../boese2.vtd", evil},
                                                  {"/tmp/boese3.vtd", evil},
                                                  {"sub\\..\\..\\boese4.vtd", evil},
                                                  {"C:/boese5.vtd", evil},
                                                  {"link.vtd", "../../Vantrelo.db", S_IFLNK | 0777},
                                                  {"ordner/tief.vtd", evil}});

    const TImportRec r = run();
    EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
    EXPECT_EQ(r.AnzahlDateien, 1);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(rows(QStringLiteral("PilotenName = 'Eva'")), 1);
    for (const char* name : {"../boese1.vtd", "../../boese2.vtd", "/tmp/boese3.vtd", "sub\\..\\..\\boese4.vtd",
                             "C:/boese5.vtd", "link.vtd"})
        EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("nicht entpackt: ") + QString::fromLatin1(name))) << name;
    for (const QString& outside : {import(QStringLiteral("boese1.vtd")), path(QStringLiteral("boese2.vtd")),
                                   QStringLiteral("/tmp/boese3.vtd"), path(QStringLiteral("boese4.vtd"))})
        EXPECT_FALSE(QFileInfo::exists(outside)) << outside.toStdString();
    EXPECT_FALSE(QFileInfo(backup(QStringLiteral("link.vtd"))).exists());
    EXPECT_TRUE(QDir(v->ZipPath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// A damaged archive ends the import; it and the master data waiting beside it stay.
TEST_F(FileImportTest, DamagedZipEndsTheImportAndStaysInTheImportFolder) {
    QString good = path(QStringLiteral("good.zip"));
    writeFile(path(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));
    ASSERT_TRUE(ZipFiles(good, {path(QStringLiteral("a.vtd"))}, false));
    const QByteArray bytes = readFile(good);
    QByteArray badCrc = bytes;
    badCrc[40] = char(badCrc[40] ^ 0x55);  // inside the packed data of the only entry
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"no archive", "kein ZIP"}, {"cut off", bytes.left(bytes.size() - 10)}, {"damaged data", badCrc}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(import(QStringLiteral("kaputt.zip")), c.bytes);
        writeFile(import(QStringLiteral("Vantrelo_Piloten.vts")),
                  "Name;VorName;hatSchulungsnachweis;\r\n\"A\";\"B\";1;\r\n");
        const TImportRec r = run();
        EXPECT_FALSE(r.Fertig);
        EXPECT_TRUE(lastLine(r.Protokoll).startsWith(QStringLiteral("Fehler beim Import: kaputt.zip: ")))
            << r.Protokoll.toStdString();
        EXPECT_TRUE(QFile::exists(import(QStringLiteral("kaputt.zip"))));
        EXPECT_TRUE(QFile::exists(import(QStringLiteral("Vantrelo_Piloten.vts"))));
        EXPECT_EQ(rows(), 0);
        EXPECT_EQ(r.AnzahlPiloten, 0);
        EXPECT_TRUE(QDir(v->ZipPath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}

TEST_F(FileImportTest, MalformedVtdEndsTheImportWithNothingStored) {
    writeFile(import(QStringLiteral("a.vtd")),
              Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}).replace("</Vantrelo>", ""));
    const TImportRec r = run();
    EXPECT_FALSE(r.Fertig);
    EXPECT_TRUE(lastLine(r.Protokoll).startsWith(QStringLiteral("Fehler beim Import: "))) << r.Protokoll.toStdString();
    EXPECT_EQ(rows(), 0);
    // Moved before it was read, as every exchange file: it is not read again.
    EXPECT_TRUE(QFile::exists(backup(QStringLiteral("a.vtd"))));
}

TEST_F(FileImportTest, FileVanishingBeforeItsMoveIsSkippedWithAProtocolLine) {
    writeFile(import(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));
    writeFile(import(QStringLiteral("b.vtd")), Vtd({{QStringLiteral("Udo"), At(1, 9), At(1, 10), {}}}));
    v->DoImport(
        [this](const TImportRec& r) {
            reports.push_back(r);
            if (r.AnzahlDateien == 1 && reports.size() == 2)
                QFile::remove(import(QStringLiteral("a.vtd")));
        },
        QString());
    const TImportRec& r = reports.back();
    EXPECT_TRUE(r.Fertig);
    EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("\r\nFehler beim Datei verschieben: a.vtd: ")))
        << r.Protokoll.toStdString();
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(QFile::exists(backup(QStringLiteral("b.vtd"))));
}

TEST_F(FileImportTest, NamedFileChoosesWhatIsImported) {
    writeFile(path(QStringLiteral("Mail/Flug.VTD")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));
    writeFile(import(QStringLiteral("wartet.vtd")), Vtd({{QStringLiteral("Udo"), At(1, 9), At(1, 10), {}}}));
    TImportRec r = run(path(QStringLiteral("Mail/Flug.VTD")));
    EXPECT_EQ(r.maxDateien, 0);
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(QFile::exists(backup(QStringLiteral("Flug.VTD"))));
    EXPECT_TRUE(QFile::exists(import(QStringLiteral("wartet.vtd"))));

    // Any other name is ignored: the waiting files come in instead.
    writeFile(path(QStringLiteral("Mail/x.zip")), "egal");
    r = run(path(QStringLiteral("Mail/x.zip")));
    EXPECT_TRUE(r.Fertig);
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Mail/x.zip"))));
}

// The real readers, with the logbook table renamed just before the third
// line of a file is handed over: the duplicate search for it cannot run.
class TTableVanishingServices : public IImportServices {
public:
    TTableVanishingServices(std::shared_ptr<IImportServices> real, TSqlDatabase& db)
        : fReal(std::move(real)), fDb(db) {}
    void ReadVtdEntries(const QString& aFile, const std::function<bool(TVantreloEintragPtr)>& take) override {
        int n = 0;
        fReal->ReadVtdEntries(aFile, [&](TVantreloEintragPtr eintrag) {
            if (++n == 3) {
                EXPECT_TRUE(fDb.exec(QStringLiteral("ALTER TABLE tbVantrelo RENAME TO tbAlt")))
                    << fDb.errorText().toStdString();
            }
            return take(std::move(eintrag));
        });
    }
    void ReadVtsFile(TStammArt Art, const QString& aFile, TImportStammdaten& result) override {
        fReal->ReadVtsFile(Art, aFile, result);
    }
    QStringList UnpackZip(const QString& zipFile, const QString& targetDir) override {
        return fReal->UnpackZip(zipFile, targetDir);
    }

private:
    std::shared_ptr<IImportServices> fReal;
    TSqlDatabase& fDb;
};

// A database error in the middle of a file ends the import and keeps the
// lines stored before it, each reported; no transaction is left open.
TEST_F(FileImportTest, DatabaseErrorMidFileKeepsTheLinesStoredBefore) {
    writeFile(import(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("A"), At(1, 9), At(1, 10), {}},
                                                    {QStringLiteral("B"), At(1, 9), At(1, 10), {}},
                                                    {QStringLiteral("C"), At(1, 9), At(1, 10), {}}}));
    TSqlDatabase& db = v->DatabaseManager().Connection();
    const TScopedService<SetImportServices> vanishing(std::make_shared<TTableVanishingServices>(ImportServices(), db));
    const TImportRec r = run();
    EXPECT_FALSE(r.Fertig);
    EXPECT_TRUE(lastLine(r.Protokoll).startsWith(QStringLiteral("Fehler beim Import: "))) << r.Protokoll.toStdString();
    EXPECT_EQ(r.AnzahlEintraege, 3);
    // start, file begun, file read, two stored lines, the error
    EXPECT_EQ(reports.size(), 6u);
    EXPECT_NE(sqlite3_get_autocommit(db.handle()), 0);
    TSqlQuery q(db, QStringLiteral("select group_concat(PilotenName) from tbAlt"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("A,B"));
}

// The lines are stored while the file is still being read; a file found
// cut off at its end takes them all back, also when many were stored, and
// reports none of them. The file before it keeps its lines.
TEST_F(FileImportTest, CutOffVtdTakesBackWhatWasStoredOfIt) {
    std::vector<Zeile> viele;
    for (int i = 0; i < 500; ++i)
        viele.push_back({QStringLiteral("P%1").arg(i), At(1 + i % 28, 8 + i % 10, i % 60), At(1 + i % 28, 19), {}});
    writeFile(import(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));
    const QByteArray ganz = Vtd(viele);
    writeFile(import(QStringLiteral("b.vtd")), ganz.left(ganz.size() - 40));
    const TImportRec r = run();
    EXPECT_FALSE(r.Fertig);
    EXPECT_TRUE(lastLine(r.Protokoll).startsWith(QStringLiteral("Fehler beim Import: "))) << r.Protokoll.toStdString();
    EXPECT_EQ(r.AnzahlEintraege, 1);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(rows(QStringLiteral("PilotenName = 'Eva'")), 1);
    EXPECT_NE(sqlite3_get_autocommit(v->DatabaseManager().Connection().handle()), 0);
    // start, a begun, a read, its line, b begun, the error
    EXPECT_EQ(reports.size(), 6u);

    // The whole file comes in.
    writeFile(import(QStringLiteral("b.vtd")), ganz);
    EXPECT_TRUE(run().Fertig);
    EXPECT_EQ(rows(), 501);
}

TEST_F(FileImportTest, EntryCacheIsEmptiedButHoldersKeepTheirEntries) {
    storeLocal(QStringLiteral("Max"), At(2, 10), At(2, 11));
    TVantreloEintragPtr gehalten = v->GetEintrag(1);
    ASSERT_TRUE(gehalten);
    run();
    EXPECT_EQ(v->Eintraege().Count(), 0);
    EXPECT_EQ(gehalten->Pilot, QStringLiteral("Max"));
}

// The worker of the import page: every report comes on the import's own thread.
TEST_F(FileImportTest, ReportsComeOnTheImportThread) {
    writeFile(import(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));
    std::vector<std::thread::id> threads;
    std::thread::id worker;
    std::thread t([&] {
        worker = std::this_thread::get_id();
        v->DoImport([&](const TImportRec&) { threads.push_back(std::this_thread::get_id()); }, QString());
    });
    t.join();
    EXPECT_EQ(threads, std::vector<std::thread::id>(5, worker));
    EXPECT_EQ(rows(), 1);
}
