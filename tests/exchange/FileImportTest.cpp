#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <QRegularExpression>
#include <thread>

#include "core/EntryStore.h"
#include "core/LogbookImport.h"
#include "core/MasterData.h"
#include "core/VantreloDB_Lib.h"
#include "exchange/ZipArchive.h"
#include "tests/exchange/FileImportFixture.h"

TEST_F(FileImportTest, EmptyImportFolderGivesStartAndEndLineAndTwoReports) {
    EXPECT_FALSE(v->Import().HasNewImportFiles());
    const TImportRec r = run();
    EXPECT_EQ(r.Protokoll, QStringLiteral("Datei Import startet...\r\nImport beendet."));
    EXPECT_TRUE(r.Fertig);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports.front().Fertig);
    EXPECT_EQ(r.AnzahlDateien, 0);

    // Without a callback the import runs all the same.
    writeFile(import(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));
    v->Import().DoImport(nullptr, QString());
    EXPECT_EQ(rows(), 1);
}

TEST_F(FileImportTest, VtdFileWithOneStoredLineCountsTheDuplicateAndComesInOnce) {
    storeLocal(QStringLiteral("Max"), At(2, 10), At(2, 11));
    const QByteArray file = Vtd({{QStringLiteral("Max"), At(2, 10), At(2, 11), {}},
                                 {QStringLiteral("Eva"), At(1, 9), At(1, 10), {}},
                                 {QStringLiteral("Udo"), At(3, 8), At(4, 12), {}}});
    writeFile(import(QStringLiteral("Flug.vtd")), file);
    EXPECT_TRUE(v->Import().HasNewImportFiles());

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
    ASSERT_TRUE(v->MasterData().SavePilot(std::unique_ptr<TPilot>(bekannt)));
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
    EXPECT_EQ(v->MasterData().ListPiloten().Count(), 2);
    // A ".vts" file of no master-data kind waits on and still counts as new.
    EXPECT_TRUE(QFile::exists(import(QStringLiteral("Notizen.vts"))));
    EXPECT_TRUE(v->Import().HasNewImportFiles());

    const QByteArray second = "Name;VorName;hatSchulungsnachweis;\r\n\"Schulz\";\"Eva\";True;\r\n";
    writeFile(import(QStringLiteral("Vantrelo_Piloten.vts")), second);
    r = run();
    EXPECT_EQ(r.AnzahlPiloten, 0);
    EXPECT_EQ(lastLine(r.Protokoll), QStringLiteral("Import beendet."));
    EXPECT_EQ(readFile(backup(QStringLiteral("Vantrelo_Piloten.vts"))), second);
    EXPECT_EQ(QDir(v->BackupPath()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(v->MasterData().ListPiloten().Count(), 2);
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
    // Its master data is left out, and the user is told which.
    EXPECT_TRUE(r.Protokoll.contains(QStringLiteral(
        "\r\nExport.zip: Stammdaten in einem ZIP-Archiv werden nicht importiert: Vantrelo_Piloten.vts\r\n")))
        << r.Protokoll.toStdString();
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

// An archive that names a member twice (a packer may write one so) is no
// damaged archive: the first member of the name comes in and the protocol
// names the other; an archive inside the archive is not unpacked, and the
// protocol says so rather than passing it over without a word.
TEST_F(FileImportTest, AMemberNamedTwiceAndANestedArchiveAreNamed) {
    WriteZip(path(QStringLiteral("innen.zip")),
             {{"tief.vtd", Vtd({{QStringLiteral("Tief"), At(1, 7), At(1, 8), {}}})}});
    const QByteArray innen = readFile(path(QStringLiteral("innen.zip")));
    WriteZip(import(QStringLiteral("Post.zip")), {{"zwei.vtd", Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}})},
                                                  {"zwex.vtd", Vtd({{QStringLiteral("Udo"), At(1, 9), At(1, 10), {}}})},
                                                  {"gut.vtd", Vtd({{QStringLiteral("Ada"), At(1, 11), At(1, 12), {}}})},
                                                  {"innen.zip", innen},
                                                  {"ordner/auch.zip", innen}});
    // libzip writes no name twice: the second name is made the first's.
    QByteArray bytes = readFile(import(QStringLiteral("Post.zip")));
    bytes.replace("zwex.vtd", "zwei.vtd");
    writeFile(import(QStringLiteral("Post.zip")), bytes);

    const TImportRec r = run();
    EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(rows(QStringLiteral("PilotenName in ('Eva', 'Ada')")), 2);
    EXPECT_TRUE(r.Protokoll.contains(QStringLiteral(
        "\r\nPost.zip: zwei.vtd steht mehrmals im Archiv; nur der erste Eintrag dieses Namens wurde entpackt.\r\n")))
        << r.Protokoll.toStdString();
    EXPECT_TRUE(r.Protokoll.contains(QStringLiteral(
        "\r\nPost.zip: Archive in einem ZIP-Archiv werden nicht entpackt: innen.zip, ordner/auch.zip\r\n")))
        << r.Protokoll.toStdString();
    EXPECT_TRUE(QDir(v->ZipPath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// A damaged archive, one that unpacks too far, or one whose own names
// cannot be unpacked, goes into the backup folder with a protocol line,
// and the pass goes on: the archive after it and the master data waiting
// beside it come in. It is not read again: such a failure is the
// archive's, not the machine's.
TEST_F(FileImportTest, DamagedOrBombArchiveIsKeptAsideAndThePassGoesOn) {
    QString good = path(QStringLiteral("good.zip"));
    writeFile(path(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));
    ASSERT_TRUE(ZipFiles(good, {path(QStringLiteral("a.vtd"))}, false));
    const QByteArray bytes = readFile(good);
    QByteArray badCrc = bytes;
    badCrc[40] = char(badCrc[40] ^ 0x55);  // inside the packed data of the only entry
    QString bomb = path(QStringLiteral("bomb.zip"));
    writeFile(path(QStringLiteral("nullen.vtd")), QByteArray(8 * 1024 * 1024, '\0'));
    ASSERT_TRUE(ZipFiles(bomb, {path(QStringLiteral("nullen.vtd"))}, false));
    const QByteArray eva = Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}});
    const QString fileBeforeFolder = path(QStringLiteral("dateiVorOrdner.zip"));
    const QString folderBeforeFile = path(QStringLiteral("ordnerVorDatei.zip"));
    const QString langerName = path(QStringLiteral("langerName.zip"));
    WriteZip(fileBeforeFolder, {{"x", "Datei"}, {"x/a.vtd", eva}});
    WriteZip(folderBeforeFile, {{"y/", ""}, {"y", "Datei"}});
    WriteZip(langerName, {{QByteArray(300, 'n') + ".vtd", eva}});
    const struct {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } cases[] = {{"no archive", "kein ZIP", ""},
                 {"cut off", bytes.left(bytes.size() - 10), ""},
                 {"damaged data", badCrc, ""},
                 {"bomb", readFile(bomb), "Eintrag nullen.vtd ist stärker als 1000:1 gepackt"},
                 {"a file where a folder goes", readFile(fileBeforeFolder), ""},
                 {"a folder where a file goes", readFile(folderBeforeFile), ""},
                 {"a name too long", readFile(langerName), ""}};
    int piloten = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(import(QStringLiteral("kaputt.zip")), c.bytes);
        QFile::copy(good, import(QStringLiteral("later.zip")));
        writeFile(import(QStringLiteral("Vantrelo_Piloten.vts")),
                  QStringLiteral("Name;VorName;hatSchulungsnachweis;\r\n\"A%1\";\"B\";1;\r\n").arg(piloten).toUtf8());
        const TImportRec r = run();
        EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
        // Named as its copy in the backup folder.
        EXPECT_TRUE(r.Protokoll.contains(
            QRegularExpression(QStringLiteral("\r\nkaputt(_\\d)?\\.zip: ") + QString::fromUtf8(c.reason))))
            << r.Protokoll.toStdString();
        EXPECT_FALSE(QFile::exists(import(QStringLiteral("kaputt.zip"))));
        EXPECT_FALSE(QFile::exists(import(QStringLiteral("later.zip"))));
        EXPECT_EQ(rows(), 1);  // the later archive's line, stored once over all cases
        EXPECT_EQ(r.AnzahlPiloten, 1);
        ++piloten;
        EXPECT_TRUE(QDir(v->ZipPath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
    // Every damaged copy is kept under a free name.
    EXPECT_EQ(QDir(v->BackupPath()).entryList({QStringLiteral("kaputt*.zip")}, QDir::Files).size(), std::size(cases));
    EXPECT_FALSE(QFile::exists(v->Import().ImportJournalFileName()));
}

// A damaged or cut-off exchange file keeps its complete lines before the
// damage, counts them and names the damage's place; the next file comes in.
TEST_F(FileImportTest, DamagedVtdKeepsItsCompleteLinesAndThePassGoesOn) {
    std::vector<Zeile> viele;
    for (int i = 0; i < 500; ++i)
        viele.push_back({QStringLiteral("P%1").arg(i), At(1 + i % 28, 8 + i % 10, i % 60), At(1 + i % 28, 19), {}});
    const QByteArray ganz = Vtd(viele);
    // Cut inside the last line but one: 498 lines are complete.
    const qsizetype schnitt = ganz.lastIndexOf("<Eintrag>", ganz.lastIndexOf("<Eintrag>") - 1) + 30;
    writeFile(import(QStringLiteral("a.vtd")), ganz.left(schnitt));
    writeFile(import(QStringLiteral("b.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));
    writeFile(import(QStringLiteral("c.vtd")),
              Vtd({{QStringLiteral("Udo"), At(1, 9), At(1, 10), {}}}).replace("<Eintrag>", "<Eintrag><"));
    const TImportRec r = run();
    EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
    EXPECT_EQ(r.AnzahlEintraege, 499);
    EXPECT_EQ(rows(), 499);
    EXPECT_EQ(rows(QStringLiteral("PilotenName = 'P497'")), 1);
    EXPECT_EQ(rows(QStringLiteral("PilotenName = 'P498'")), 0);
    // The cut-off file says so, and how much of it came in.
    EXPECT_TRUE(r.Protokoll.contains(
        QStringLiteral("\r\na.vtd ist abgeschnitten: Die Datei endet vor ihrem Schluss (Zeile 501, Spalte ")))
        << r.Protokoll.toStdString();
    EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("); 498 Einträge davor wurden gespeichert.\r\n")))
        << r.Protokoll.toStdString();
    EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("\r\nc.vtd ist keine lesbare Vantrelodatei (Zeile 3, Spalte ")))
        << r.Protokoll.toStdString();
    EXPECT_NE(sqlite3_get_autocommit(v->DatabaseManager().Connection().handle()), 0);
    for (const char* name : {"a.vtd", "b.vtd", "c.vtd"}) EXPECT_TRUE(QFile::exists(backup(QString::fromLatin1(name))));
    // The whole file arriving later brings only the lines that were missing.
    writeFile(import(QStringLiteral("a.vtd")), ganz);
    EXPECT_EQ(run().AnzahlDuplikate, 498);
    EXPECT_EQ(rows(), 501);
}

TEST_F(FileImportTest, FileVanishingBeforeItsMoveIsSkippedWithAProtocolLine) {
    writeFile(import(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));
    writeFile(import(QStringLiteral("b.vtd")), Vtd({{QStringLiteral("Udo"), At(1, 9), At(1, 10), {}}}));
    v->Import().DoImport(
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
    bool ReadVtdEntries(const QString& aFile, const std::function<bool(TVantreloEintragPtr)>& take,
                        QStringList& protocol, QString* error) override {
        int n = 0;
        return fReal->ReadVtdEntries(
            aFile,
            [&](TVantreloEintragPtr eintrag) {
                if (++n == 3 && fRename) {
                    EXPECT_TRUE(fDb.exec(QStringLiteral("ALTER TABLE tbVantrelo RENAME TO tbAlt")))
                        << fDb.errorText().toStdString();
                }
                return take(std::move(eintrag));
            },
            protocol, error);
    }
    bool ReadVtsFile(TStammArt Art, const QString& aFile, TImportStammdaten& result, QStringList& protocol,
                     QString* error) override {
        return fReal->ReadVtsFile(Art, aFile, result, protocol, error);
    }
    bool UnpackZip(const QString& zipFile, const QString& targetDir, QStringList& protocol, QString* error,
                   bool* writeFailed) override {
        return fReal->UnpackZip(zipFile, targetDir, protocol, error, writeFailed);
    }
    bool fRename = true;

private:
    std::shared_ptr<IImportServices> fReal;
    TSqlDatabase& fDb;
};

// A database error in the middle of a file ends the import and keeps the
// lines stored before it, each reported; no transaction is left open. The
// journal names the file, so the next import brings the rest.
TEST_F(FileImportTest, DatabaseErrorMidFileKeepsTheLinesStoredBeforeAndTheNextImportTheRest) {
    writeFile(import(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("A"), At(1, 9), At(1, 10), {}},
                                                    {QStringLiteral("B"), At(1, 9), At(1, 10), {}},
                                                    {QStringLiteral("C"), At(1, 9), At(1, 10), {}}}));
    TSqlDatabase& db = v->DatabaseManager().Connection();
    auto services = std::make_shared<TTableVanishingServices>(ImportServices(), db);
    const TScopedService<SetImportServices> vanishing(services);
    TImportRec r = run();
    EXPECT_FALSE(r.Fertig);
    EXPECT_TRUE(lastLine(r.Protokoll).startsWith(QStringLiteral("Fehler beim Import: "))) << r.Protokoll.toStdString();
    EXPECT_EQ(r.AnzahlEintraege, 3);
    // start, file begun, file read, two stored lines, the error
    EXPECT_EQ(reports.size(), 6u);
    EXPECT_NE(sqlite3_get_autocommit(db.handle()), 0);
    TSqlQuery q(db, QStringLiteral("select group_concat(PilotenName) from tbAlt"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("A,B"));
    EXPECT_TRUE(QFile::exists(v->Import().ImportJournalFileName()));

    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE tbAlt RENAME TO tbVantrelo")));
    services->fRename = false;
    r = run();
    EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
    EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("Unterbrochenen Import fortsetzen: a.vtd")));
    EXPECT_EQ(r.AnzahlDuplikate, 2);
    EXPECT_EQ(rows(), 3);
    EXPECT_FALSE(QFile::exists(v->Import().ImportJournalFileName()));
}

TEST_F(FileImportTest, EntryCacheIsEmptiedButHoldersKeepTheirEntries) {
    storeLocal(QStringLiteral("Max"), At(2, 10), At(2, 11));
    TVantreloEintragPtr held = v->Entries().GetEintrag(1);
    ASSERT_TRUE(held);
    run();
    EXPECT_EQ(v->Entries().Eintraege().Count(), 0);
    EXPECT_EQ(held->Pilot, QStringLiteral("Max"));
}

// The worker of the import page: every report comes on the import's own thread.
TEST_F(FileImportTest, ReportsComeOnTheImportThread) {
    writeFile(import(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));
    std::vector<std::thread::id> threads;
    std::thread::id worker;
    std::thread t([&] {
        worker = std::this_thread::get_id();
        v->Import().DoImport([&](const TImportRec&) { threads.push_back(std::this_thread::get_id()); }, QString());
    });
    t.join();
    EXPECT_EQ(threads, std::vector<std::thread::id>(5, worker));
    EXPECT_EQ(rows(), 1);
}

// An archive's members are stored a batch at a time, not each in a
// transaction of its own (each costs the disk a few syncs): 300 members
// take two commits. Every member is still reported as if alone, in
// order, and a damaged one among them keeps its protocol line.
TEST_F(FileImportTest, AnArchiveOfManyMembersIsStoredInBatches) {
    constexpr int kMembers = 300;
    constexpr int kDamaged = 150;
    std::vector<ZipEntry> entries;
    for (int i = 0; i < kMembers; ++i) {
        const QByteArray vtd =
            Vtd({{QStringLiteral("P%1").arg(i), At(1 + i % 28, 8 + i % 10, i % 60), At(1 + i % 28, 19), {}}});
        entries.push_back({QStringLiteral("m%1.vtd").arg(i, 3, 10, QLatin1Char('0')).toUtf8(),
                           i == kDamaged ? vtd.left(vtd.indexOf("<Start>")) : vtd});
    }
    WriteZip(import(QStringLiteral("viele.zip")), entries);
    int commits = 0;
    sqlite3_commit_hook(
        v->DatabaseManager().Connection().handle(),
        [](void* count) {
            ++*static_cast<int*>(count);
            return 0;
        },
        &commits);

    const TImportRec r = run();
    sqlite3_commit_hook(v->DatabaseManager().Connection().handle(), nullptr, nullptr);
    EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
    EXPECT_EQ(rows(), kMembers - 1);
    EXPECT_EQ(r.AnzahlDateien, kMembers);
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(r.Protokoll.count(QStringLiteral("m150.vtd")), 1) << r.Protokoll.toStdString();
    // Start and end, and per member: begun, read, and each stored line.
    EXPECT_EQ(reports.size(), 2u + kMembers * 2 + (kMembers - 1));
    int file = 0;
    for (const TImportRec& report : reports) {
        EXPECT_GE(report.AnzahlDateien, file);
        file = report.AnzahlDateien;
    }
}

// A database error in the middle of an archive keeps what its batch stored
// before, ends the import and leaves the archive in the journal: the next
// import reads it again and stores the rest, each line once.
TEST_F(FileImportTest, DatabaseErrorMidArchiveKeepsTheLinesBeforeAndTheNextImportTheRest) {
    WriteZip(import(QStringLiteral("post.zip")), {{"m1.vtd", Vtd({{QStringLiteral("X"), At(1, 8), At(1, 9), {}}})},
                                                  {"m2.vtd", Vtd({{QStringLiteral("A"), At(1, 9), At(1, 10), {}},
                                                                  {QStringLiteral("B"), At(1, 9), At(1, 10), {}},
                                                                  {QStringLiteral("C"), At(1, 9), At(1, 10), {}}})},
                                                  {"m3.vtd", Vtd({{QStringLiteral("Y"), At(2, 9), At(2, 10), {}}})}});
    TSqlDatabase& db = v->DatabaseManager().Connection();
    auto services = std::make_shared<TTableVanishingServices>(ImportServices(), db);
    const TScopedService<SetImportServices> vanishing(services);
    TImportRec r = run();
    EXPECT_FALSE(r.Fertig);
    EXPECT_TRUE(lastLine(r.Protokoll).startsWith(QStringLiteral("Fehler beim Import: m2.vtd: ")))
        << r.Protokoll.toStdString();
    EXPECT_EQ(r.AnzahlDateien, 2);
    EXPECT_EQ(r.AnzahlEintraege, 4);
    EXPECT_NE(sqlite3_get_autocommit(db.handle()), 0);
    TSqlQuery q(db, QStringLiteral("select group_concat(PilotenName) from tbAlt"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("X,A,B"));
    EXPECT_TRUE(QFile::exists(v->Import().ImportJournalFileName()));

    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE tbAlt RENAME TO tbVantrelo")));
    services->fRename = false;
    r = run();
    EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
    EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("Unterbrochenen Import fortsetzen: post.zip")));
    EXPECT_EQ(r.AnzahlDuplikate, 3);
    EXPECT_EQ(rows(), 5);
    EXPECT_FALSE(QFile::exists(v->Import().ImportJournalFileName()));
}
