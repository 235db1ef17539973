// The file import against links, interruptions, failing saves and a full
// disk: nothing is read through a link, nothing is lost, and what an import
// could not finish the next import brings.

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "core/FileWriting.h"
#include "core/ImportJournal.h"
#include "core/LogbookImport.h"
#include "core/MasterData.h"
#include "exchange/ZipArchive.h"
#include "tests/common/ScopedService.h"
#include "tests/common/SmallFilesystem.h"
#include "tests/exchange/FileImportFixture.h"

namespace {

// An archive of two one-line exchange files, m1.vtd and m2.vtd, made in
// folder/src; its path.
QString twoMemberArchive(const QString& folder) {
    const QString m1 = folder + QStringLiteral("/src/m1.vtd");
    const QString m2 = folder + QStringLiteral("/src/m2.vtd");
    writeFile(m1, Vtd({{QStringLiteral("M1"), At(2, 9), At(2, 10), {}}}));
    writeFile(m2, Vtd({{QStringLiteral("M2"), At(2, 9), At(2, 10), {}}}));
    QString archiv = folder + QStringLiteral("/src/x.zip");
    EXPECT_TRUE(ZipFiles(archiv, {m1, m2}, false));
    return archiv;
}

}  // namespace

// A link in the import folder could bring any file of the machine into
// the logbook; it is named in the protocol and left alone.
TEST_F(FileImportTest, LinksInTheImportFolderAreRefused) {
    const QByteArray geheim = Vtd({{QStringLiteral("Geheim"), At(1, 9), At(1, 10), {}}});
    writeFile(path(QStringLiteral("aussen/geheim.vtd")), geheim);
    QString zip = path(QStringLiteral("aussen/geheim.zip"));
    ASSERT_TRUE(ZipFiles(zip, {path(QStringLiteral("aussen/geheim.vtd"))}, false));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("aussen/geheim.vtd")), import(QStringLiteral("a.vtd"))));
    ASSERT_TRUE(QFile::link(zip, import(QStringLiteral("b.zip"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("nirgends.vtd")), import(QStringLiteral("c.vtd"))));
    EXPECT_FALSE(v->Import().HasNewImportFiles());
    writeFile(import(QStringLiteral("d.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));

    const TImportRec r = run();
    EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
    for (const char* name : {"a.vtd", "b.zip", "c.vtd"}) {
        EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("\r\n%1 ist keine gewöhnliche Datei (Verknüpfung) und wurde "
                                                        "nicht importiert.")
                                             .arg(QString::fromLatin1(name))))
            << name << r.Protokoll.toStdString();
        EXPECT_TRUE(QFileInfo(import(QString::fromLatin1(name))).isSymLink()) << name;
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(rows(QStringLiteral("PilotenName = 'Geheim'")), 0);
    EXPECT_EQ(readFile(path(QStringLiteral("aussen/geheim.vtd"))), geheim);
    EXPECT_TRUE(emptyFolder(v->ZipPath()));
}

// A backup folder or "tmpZip" that is a link could carry files out of the
// working folder or unpack anywhere: the pass ends with a protocol line,
// before anything is moved or unpacked, and nothing throws.
TEST_F(FileImportTest, LinkedBackupOrTmpZipEndsThePassCleanly) {
    writeFile(path(QStringLiteral("src/a.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));
    QString zip = import(QStringLiteral("x.zip"));
    ASSERT_TRUE(ZipFiles(zip, {path(QStringLiteral("src/a.vtd"))}, false));
    QDir().mkpath(path(QStringLiteral("woanders")));

    // The folder getters make missing folders: the names are taken once.
    const QString tmpZip = v->ZipPath();
    const QString backupFolder = v->BackupPath();
    ASSERT_TRUE(QDir(tmpZip).removeRecursively());
    ASSERT_TRUE(QFile::link(path(QStringLiteral("woanders")), tmpZip));
    writeFile(import(QStringLiteral("b.vtd")), Vtd({{QStringLiteral("Udo"), At(1, 9), At(1, 10), {}}}));
    TImportRec r = run();
    EXPECT_FALSE(r.Fertig);
    EXPECT_EQ(lastLine(r.Protokoll), QStringLiteral("Fehler beim Import: %1 ist eine Verknüpfung.").arg(tmpZip));
    EXPECT_EQ(rows(), 1);  // the exchange file before the archive came in
    EXPECT_TRUE(QFile::exists(zip));
    EXPECT_TRUE(emptyFolder(path(QStringLiteral("woanders"))));
    EXPECT_FALSE(QFile::exists(v->Import().ImportJournalFileName()));

    ASSERT_TRUE(QFile::remove(tmpZip));
    ASSERT_TRUE(QDir(backupFolder).removeRecursively());
    ASSERT_TRUE(QFile::link(path(QStringLiteral("woanders")), backupFolder));
    writeFile(import(QStringLiteral("c.vtd")), Vtd({{QStringLiteral("Max"), At(1, 9), At(1, 10), {}}}));
    r = run();
    EXPECT_FALSE(r.Fertig);
    EXPECT_EQ(lastLine(r.Protokoll), QStringLiteral("Fehler beim Import: %1 ist eine Verknüpfung.").arg(backupFolder));
    EXPECT_TRUE(QFile::exists(import(QStringLiteral("c.vtd"))));
    EXPECT_TRUE(QFile::exists(zip));
    EXPECT_TRUE(emptyFolder(path(QStringLiteral("woanders"))));
    EXPECT_EQ(rows(), 1);
}

// What a killed or crashed import leaves: the journal naming the file and
// its backup copy. The next import reads that copy again, also when an
// older version counted two runs cut short on it.
TEST_F(FileImportTest, InterruptedFileIsFinishedByTheNextImport) {
    using A = TImportJournal::TKind;
    const QByteArray drei = Vtd({{QStringLiteral("A"), At(1, 9), At(1, 10), {}},
                                 {QStringLiteral("B"), At(1, 9), At(1, 10), {}},
                                 {QStringLiteral("C"), At(1, 9), At(1, 10), {}}});
    const QString archiv = twoMemberArchive(dir());
    const struct {
        const char* was;
        TImportJournal::TEntry journal;
        const char* raw;     // the journal's text, when not the entry's
        QByteArray copy;     // the backup copy the journal names
        QByteArray waiting;  // the same file still waiting in the import folder
        const char* line;
        const char* ohne;  // a line the protocol must not hold
        int lines;
        int piloten;
    } cases[] = {
        {"exchange file",
         {A::Exchange, QStringLiteral("a.vtd"), sa_None},
         nullptr,
         drei,
         {},
         "\r\nUnterbrochenen Import fortsetzen: a.vtd",
         "",
         3,
         0},
        {"cut short twice, counted by an older version",
         {A::Exchange, QStringLiteral("a.vtd"), sa_None},
         "Art=vtd\nDatei=a.vtd\nStammart=0\nVersuche=2\n",
         drei,
         {},
         "\r\nUnterbrochenen Import fortsetzen: a.vtd",
         "ungelesen",
         3,
         0},
        {"archive",
         {A::Archive, QStringLiteral("x.zip"), sa_None},
         nullptr,
         readFile(archiv),
         {},
         "\r\nUnterbrochenen Import fortsetzen: x.zip",
         "",
         2,
         0},
        {"master data",
         {A::MasterData, QStringLiteral("Vantrelo_Piloten.vts._"), sa_Pilot},
         nullptr,
         "Name;VorName;hatSchulungsnachweis;\r\n\"A\";\"B\";1;\r\n",
         {},
         "\r\nUnterbrochenen Import fortsetzen: Vantrelo_Piloten.vts._",
         "",
         0,
         1},
        {"cut short before the move",
         {A::Exchange, QStringLiteral("a.vtd"), sa_None},
         nullptr,
         {},
         drei,
         "",
         "fortsetzen",
         3,
         0},
    };
    int fall = 0;
    for (const auto& f : cases) {
        SCOPED_TRACE(f.was);
        // A fresh installation for each case.
        const QString folder = path(QStringLiteral("fall%1").arg(++fall));
        QDir().mkpath(folder);
        v = std::make_unique<TVantrelo>(folder);
        if (!f.copy.isNull())
            writeFile(backup(f.journal.File), f.copy);
        if (!f.waiting.isNull())
            writeFile(import(f.journal.File), f.waiting);
        writeFile(v->ZipPath() + QStringLiteral("/alt.vtd"), Vtd({{QStringLiteral("Alt"), At(1, 5), At(1, 6), {}}}));
        TImportJournal journal(v->Import().ImportJournalFileName());
        if (f.raw) {
            writeFile(v->Import().ImportJournalFileName(), f.raw);
        } else {
            ASSERT_TRUE(journal.Write(f.journal, nullptr));
        }

        const TImportRec r = run();
        EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
        EXPECT_TRUE(r.Protokoll.contains(QString::fromUtf8(f.line))) << r.Protokoll.toStdString();
        if (*f.ohne) {
            EXPECT_FALSE(r.Protokoll.contains(QString::fromUtf8(f.ohne))) << r.Protokoll.toStdString();
        }
        EXPECT_EQ(rows(), f.lines);
        EXPECT_EQ(v->MasterData().ListPiloten().Count(), f.piloten);
        EXPECT_FALSE(QFile::exists(v->Import().ImportJournalFileName()));
        EXPECT_TRUE(QFile::exists(backup(f.journal.File)));
        // The archive's leftovers are never read and go with it.
        if (f.journal.Kind == A::Archive) {
            EXPECT_TRUE(emptyFolder(v->ZipPath()));
        }
    }
}

namespace {
// The real readers, but an archive of the name given cannot be unpacked on
// this device: its member finds no room.
class TNoRoomForArchive : public IImportServices {
public:
    TNoRoomForArchive(std::shared_ptr<IImportServices> real, QString stuck) : fReal(real), fStuck(stuck) {}
    bool ReadVtdEntries(const QString& aFile, const std::function<bool(TVantreloEintragPtr)>& take,
                        QStringList& protocol, QString* error) override {
        return fReal->ReadVtdEntries(aFile, take, protocol, error);
    }
    bool ReadVtsFile(TStammArt Art, const QString& aFile, TImportStammdaten& result, QStringList& protocol,
                     QString* error) override {
        return fReal->ReadVtsFile(Art, aFile, result, protocol, error);
    }
    bool UnpackZip(const QString& zipFile, const QString& targetDir, QStringList& protocol, QString* error,
                   bool* writeFailed) override {
        if (QFileInfo(zipFile).fileName() != fStuck)
            return fReal->UnpackZip(zipFile, targetDir, protocol, error, writeFailed);
        *error = fStuck + QStringLiteral(": gross.vtd: ") + SystemErrorText(ENOSPC);
        *writeFailed = true;
        return false;
    }

private:
    std::shared_ptr<IImportServices> fReal;
    QString fStuck;
};
}  // namespace

// An archive that cannot be unpacked here (a member larger than the free
// space) is put off with its reason and blocks no file after it: each run
// imports what else waits and tries the archive again, the new-files hint
// shows it waits, and once there is room it comes in.
TEST_F(FileImportTest, AnArchiveWithoutRoomBlocksNoOtherFile) {
    writeFile(path(QStringLiteral("src/g.vtd")), Vtd({{QStringLiteral("Gross"), At(2, 9), At(2, 10), {}}}));
    QString archiv = import(QStringLiteral("gross.zip"));
    ASSERT_TRUE(ZipFiles(archiv, {path(QStringLiteral("src/g.vtd"))}, false));
    auto stuck = std::make_shared<TNoRoomForArchive>(ImportServices(), QStringLiteral("gross.zip"));
    std::optional<TScopedService<SetImportServices>> noRoom(std::in_place, stuck);
    const QString reason = QStringLiteral("gross.zip: gross.vtd: ") + SystemErrorText(ENOSPC);

    for (int lauf = 1; lauf <= 3; ++lauf) {
        SCOPED_TRACE(lauf);
        std::vector<Zeile> lines;
        for (int i = 0; i < 20; ++i)
            lines.push_back({QStringLiteral("L%1P%2").arg(lauf).arg(i), At(1, 9), At(1, 10), {}});
        writeFile(import(QStringLiteral("neu%1.vtd").arg(lauf)), Vtd(lines));
        const TImportRec r = run();
        EXPECT_FALSE(r.Fertig);
        EXPECT_EQ(lastLine(r.Protokoll), QStringLiteral("Fehler beim Import: ") + reason);
        EXPECT_TRUE(
            r.Protokoll.contains(reason + QStringLiteral(" - Das Archiv gross.zip bleibt für einen späteren Import.")))
            << r.Protokoll.toStdString();
        EXPECT_EQ(rows(), 20 * lauf);
        EXPECT_TRUE(QFile::exists(backup(QStringLiteral("gross.zip"))));
        EXPECT_TRUE(v->Import().HasNewImportFiles());
    }
    noRoom.reset();
    const TImportRec r = run();
    EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
    EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("\r\nUnterbrochenen Import fortsetzen: gross.zip")));
    EXPECT_EQ(rows(QStringLiteral("PilotenName = 'Gross'")), 1);
    EXPECT_FALSE(QFile::exists(v->Import().ImportJournalFileName()));
    EXPECT_FALSE(v->Import().HasNewImportFiles());
}

// The new-files hint also shows an import that a kill left unfinished:
// the journal names a file whose copy waits in the backup folder.
TEST_F(FileImportTest, TheHintShowsAnUnfinishedImport) {
    EXPECT_FALSE(v->Import().HasNewImportFiles());
    ASSERT_TRUE(TImportJournal(v->Import().ImportJournalFileName())
                    .Write({TImportJournal::TKind::Exchange, QStringLiteral("a.vtd"), sa_None}, nullptr));
    // Cut short before the move: nothing waits in the backup folder.
    EXPECT_FALSE(v->Import().HasNewImportFiles());
    writeFile(backup(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}}}));
    EXPECT_TRUE(v->Import().HasNewImportFiles());
    EXPECT_TRUE(run().Fertig);
    EXPECT_FALSE(v->Import().HasNewImportFiles());
}

// A journal that makes no sense (here: one leading out of the backup
// folder) is reported and removed; nothing is read through it.
TEST_F(FileImportTest, NonsenseJournalIsReportedAndRemoved) {
    writeFile(path(QStringLiteral("geheim.vtd")), Vtd({{QStringLiteral("Geheim"), At(1, 9), At(1, 10), {}}}));
    writeFile(v->Import().ImportJournalFileName(), "Art=vtd\nDatei=../../geheim.vtd\nVersuche=1\n");
    const TImportRec r = run();
    EXPECT_TRUE(r.Fertig);
    EXPECT_TRUE(r.Protokoll.contains(v->Import().ImportJournalFileName() + QStringLiteral(": unlesbar")))
        << r.Protokoll.toStdString();
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(QFile::exists(v->Import().ImportJournalFileName()));
}

// A line or master object that cannot be written is no duplicate and no
// import: the import ends with the reason, nothing of it is counted, and
// the journal keeps the file for the next import.
TEST_F(FileImportTest, FailedSavesAreNotCountedAndTheFileComesAgain) {
    TSqlDatabase& db = v->DatabaseManager().Connection();
    refuseSavesOf(QStringLiteral("Kaputt"));
    writeFile(import(QStringLiteral("Vantrelo_Piloten.vts")),
              "Name;VorName;hatSchulungsnachweis;\r\n\"A\";\"B\";1;\r\n\"Kaputt\";\"X\";0;\r\n\"C\";\"D\";0;\r\n");
    TImportRec r = run();
    EXPECT_FALSE(r.Fertig);
    EXPECT_EQ(lastLine(r.Protokoll), QStringLiteral("Fehler beim Import: Vantrelo_Piloten.vts: Pilot abgelehnt"));
    EXPECT_EQ(r.AnzahlPiloten, 0);
    EXPECT_EQ(v->MasterData().ListPiloten().Count(), 0);  // what was stored before is taken back
    TSqlQuery q(db, QStringLiteral("select count(*) from tbSteuerer"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);

    ASSERT_TRUE(db.exec(QStringLiteral("DROP TRIGGER nein")));
    r = run();
    EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
    EXPECT_EQ(lastLine(r.Protokoll), QStringLiteral("3 Piloten wurden importiert!"));
    EXPECT_EQ(v->MasterData().ListPiloten().Count(), 3);

    writeFile(import(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("A"), At(1, 9), At(1, 10), {}},
                                                    {QStringLiteral("Kaputt"), At(1, 9), At(1, 10), {}},
                                                    {QStringLiteral("C"), At(1, 9), At(1, 10), {}}}));
    r = run();
    EXPECT_FALSE(r.Fertig);
    EXPECT_EQ(lastLine(r.Protokoll), QStringLiteral("Fehler beim Import: a.vtd: Zeile abgelehnt"));
    EXPECT_EQ(r.AnzahlDuplikate, 0);
    EXPECT_EQ(rows(), 1);
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TRIGGER auch")));
    r = run();
    EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
    EXPECT_EQ(r.AnzahlDuplikate, 1);
    EXPECT_EQ(rows(), 3);
}

// A commit the database refuses (the overview's reader holds its read lock
// past the busy timeout) keeps none of the file's lines and leaves no
// transaction open: the connection is back in autocommit, so a line saved
// afterwards is kept for good and not lost with a transaction nobody ends;
// the next import brings the file's lines.
TEST_F(FileImportTest, ARefusedCommitLeavesNoTransactionOpen) {
    const QString archiv = twoMemberArchive(dir());
    const struct {
        const char* name;
        QByteArray bytes;
        int lines;
    } cases[] = {
        {"a.vtd", Vtd({{QStringLiteral("A"), At(1, 9), At(1, 10), {}}, {QStringLiteral("B"), At(1, 9), At(1, 10), {}}}),
         2},
        {"x.zip", readFile(archiv), 2},
    };
    for (const auto& f : cases) {
        SCOPED_TRACE(f.name);
        const QString folder = path(QString::fromLatin1(f.name) + QStringLiteral(".inst"));
        QDir().mkpath(folder);
        v = std::make_unique<TVantrelo>(folder);
        writeFile(import(QString::fromLatin1(f.name)), f.bytes);
        TSqlDatabase& db = v->DatabaseManager().Connection();
        db.setBusyTimeout(1);
        TSqlDatabase reader;
        ASSERT_TRUE(reader.openForReading(db.fileName()));
        ASSERT_TRUE(reader.exec(QStringLiteral("BEGIN; SELECT count(*) FROM tbVantrelo;")));

        TImportRec r = run();
        EXPECT_FALSE(r.Fertig) << r.Protokoll.toStdString();
        EXPECT_TRUE(lastLine(r.Protokoll).startsWith(QStringLiteral("Fehler beim Import: ")))
            << r.Protokoll.toStdString();
        EXPECT_NE(sqlite3_get_autocommit(db.handle()), 0) << "a transaction is left open";
        ASSERT_TRUE(reader.exec(QStringLiteral("COMMIT")));
        reader.close();
        storeLocal(QStringLiteral("Danach"), At(3, 9), At(3, 10));

        v.reset();
        v = std::make_unique<TVantrelo>(folder);
        EXPECT_EQ(rows(QStringLiteral("PilotenName = 'Danach'")), 1);
        r = run();
        EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
        EXPECT_EQ(rows(), f.lines + 1);
    }
}

// A master object or a line the database refuses is told in the words of
// its save, once, to the caller (who shows it): the import itself shows
// nothing and ends with its protocol line. A line left out as a duplicate
// is no failure and tells nothing.
TEST_F(FileImportTest, ARefusedSaveIsToldToTheCallerInItsOwnWords) {
    TSqlDatabase& db = v->DatabaseManager().Connection();
    refuseSavesOf(QStringLiteral("Kaputt"));
    writeFile(import(QStringLiteral("Vantrelo_Piloten.vts")),
              "Name;VorName;hatSchulungsnachweis;\r\n\"Kaputt\";\"X\";0;\r\n\"C\";\"D\";0;\r\n");
    EXPECT_FALSE(run().Fertig);
    EXPECT_EQ(notices, QStringList{QStringLiteral("Fehler beim Pilot speichern: Pilot abgelehnt")});

    ASSERT_TRUE(db.exec(QStringLiteral("DROP TRIGGER nein")));
    ASSERT_TRUE(run().Fertig);
    EXPECT_TRUE(notices.isEmpty());

    const auto vtd =
        Vtd({{QStringLiteral("A"), At(1, 9), At(1, 10), {}}, {QStringLiteral("Kaputt"), At(1, 9), At(1, 10), {}}});
    writeFile(import(QStringLiteral("a.vtd")), vtd);
    EXPECT_FALSE(run().Fertig);
    EXPECT_EQ(notices, QStringList{QStringLiteral("Fehler beim Speichern: Zeile abgelehnt")});

    ASSERT_TRUE(db.exec(QStringLiteral("DROP TRIGGER auch")));
    ASSERT_TRUE(run().Fertig);
    writeFile(import(QStringLiteral("b.vtd")), vtd);
    const TImportRec again = run();
    EXPECT_TRUE(again.Fertig) << again.Protokoll.toStdString();
    EXPECT_EQ(again.AnzahlDuplikate, 2);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(prompter().messages().isEmpty());
}

// An object that comes twice in one file (case and blanks aside) is stored
// once: the index learns every object stored.
TEST_F(FileImportTest, RepeatedMasterObjectsOfOneFileAreStoredOnce) {
    writeFile(import(QStringLiteral("Vantrelo_Piloten.vts")),
              "Name;VorName;hatSchulungsnachweis;\r\n\"Müller\";\"Eva\";1;\r\n\"Udo\";\"X\";0;\r\n"
              "\" MÜLLER\";\"eva \";1;\r\n");
    const TImportRec r = run();
    EXPECT_EQ(r.AnzahlPiloten, 2);
    ASSERT_EQ(v->MasterData().ListPiloten().Count(), 2);
    // The last of the file is stored first.
    EXPECT_EQ(v->MasterData().ListPiloten()[0]->Name, QStringLiteral(" MÜLLER"));
}

// Skipped lines and refused files reach the import's protocol, named by file.
TEST_F(FileImportTest, ReaderLinesReachTheImportProtocol) {
    writeFile(import(QStringLiteral("a.vtd")), Vtd({{QStringLiteral("Eva"), At(1, 9), At(1, 10), {}},
                                                    {QStringLiteral("Ohne Start"), 0, At(1, 10), {}}}));
    writeFile(import(QStringLiteral("Vantrelo_Orte.vts")), "Name;X;\r\n\"Wiese\";\"Weg 1\";\"12345\";\"Dorf\";\r\n");
    const TImportRec r = run();
    EXPECT_TRUE(r.Fertig);
    EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("\r\na.vtd: Eintrag ohne lesbaren Beginn übersprungen: 2")))
        << r.Protokoll.toStdString();
    EXPECT_TRUE(r.Protokoll.contains(
        QStringLiteral("\r\nVantrelo_Orte.vts: Kopfzeile nennt andere Spalten als: Bezeichnung, Strasse, Plz, Ort; die "
                       "Datei wurde nicht importiert.")))
        << r.Protokoll.toStdString();
    EXPECT_EQ(lastLine(r.Protokoll), QStringLiteral("Import beendet."));
    EXPECT_EQ(v->MasterData().ListOrte().Count(), 0);
    EXPECT_TRUE(QFile::exists(backup(QStringLiteral("Vantrelo_Orte.vts"))));
    EXPECT_EQ(rows(), 1);
}

// On a full disk the import ends with the reason and keeps every file: the
// journal that cannot be written keeps the file waiting, a transaction that
// cannot be written leaves the file to the journal; once there is room the
// next import brings every line, once.
TEST(ImportFullDiskTest, FullDiskEndsTheImportAndLosesNothing) {
    TSmallFilesystem fs;
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 4 * 1024 * 1024);
    InstallImportServices();
    auto v = std::make_unique<TVantrelo>(fs.Path());
    ASSERT_TRUE(v->HasDBConnection());
    std::vector<Zeile> lines;
    for (int i = 0; i < 2000; ++i)
        lines.push_back({QStringLiteral("Pilot %1").arg(i), At(1 + i % 28, 8 + i % 10, i % 60), At(1 + i % 28, 19),
                         QStringLiteral("Notiz %1").arg(i)});
    const QByteArray file = Vtd(lines);
    const QString waiting = QDir(v->ImportPath()).filePath(QStringLiteral("a.vtd"));
    writeFile(waiting, file);
    TSqlDatabase& db = v->DatabaseManager().Connection();
    const auto count = [&db] { return LinesAndPilots(db); };
    const auto run = [&v] { return ImportOnce(*v); };
    const auto lastLine = [](const QString& protokoll) { return protokoll.split(kCrLf).last(); };

    fs.FillUp();
    TImportRec r = run();
    EXPECT_FALSE(r.Fertig);
    EXPECT_TRUE(
        lastLine(r.Protokoll).startsWith(QStringLiteral("Fehler beim Import: ") + v->Import().ImportJournalFileName()))
        << r.Protokoll.toStdString();
    EXPECT_EQ(readFile(waiting), file);
    EXPECT_EQ(count(), std::make_pair(0, 0));
    EXPECT_EQ(integrity(db), QStringLiteral("ok"));

    // Room for the journal, none for the lines.
    ASSERT_TRUE(QFile::remove(fs.FilePath(QStringLiteral("filler"))));
    writeFile(fs.FilePath(QStringLiteral("reserve")), QByteArray(16 * 1024, 'r'));
    fs.FillUp();
    ASSERT_TRUE(QFile::remove(fs.FilePath(QStringLiteral("reserve"))));
    r = run();
    EXPECT_FALSE(r.Fertig);
    EXPECT_TRUE(lastLine(r.Protokoll).startsWith(QStringLiteral("Fehler beim Import: a.vtd: ")))
        << r.Protokoll.toStdString();
    EXPECT_TRUE(QFile::exists(v->Import().ImportJournalFileName()));
    EXPECT_EQ(readFile(QDir(v->BackupPath()).filePath(QStringLiteral("a.vtd"))), file);
    EXPECT_EQ(integrity(db), QStringLiteral("ok"));
    const int schon = count().first;

    ASSERT_TRUE(QFile::remove(fs.FilePath(QStringLiteral("filler"))));
    r = run();
    EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
    EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("Unterbrochenen Import fortsetzen: a.vtd")));
    EXPECT_EQ(r.AnzahlDuplikate, schon);
    EXPECT_EQ(count(), std::make_pair(2000, 2000));
    EXPECT_EQ(integrity(db), QStringLiteral("ok"));
    EXPECT_FALSE(QFile::exists(v->Import().ImportJournalFileName()));
    v.reset();
}
