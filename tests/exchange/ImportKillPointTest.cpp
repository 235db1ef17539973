// The file import killed at a point of its work (as SIGKILL would leave
// the working folder) and run on a full disk: the next run brings every
// line once, and a file is never lost.

#include <gtest/gtest.h>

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

// Every file below from, copied to the same place below to.
void copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(file, target)) << file.toStdString();
    }
}

// The real readers, and a kill at one point of the import: as line n of
// an exchange file is handed over (its earlier lines stored, nothing of
// the file kept yet) or as a master-data file is begun, every file of the
// working folder is copied as it stands on the disk. That copy is what
// SIGKILL at that instant leaves behind: a kill loses what the process
// holds, never what it wrote. So the run after a kill is the next import
// on the copy, with no race against a real process. (Reading the database
// file for the copy drops SQLite's locks on it in this process; no other
// connection uses that file.)
class TKillingServices : public IImportServices {
public:
    explicit TKillingServices(std::shared_ptr<IImportServices> real) : fReal(std::move(real)) {}

    // The next kill point copies folder to image; an empty image: no kill.
    void KillAt(int line, const QString& folder, const QString& image) {
        fLine = line;
        fFile = 0;
        fFolder = folder;
        fImage = image;
    }
    // The kill comes as the file-th exchange file from now on is begun.
    void KillAtFile(int file, const QString& folder, const QString& image) {
        KillAt(0, folder, image);
        fFile = file;
        fFiles = 0;
    }

    bool ReadVtdEntries(const QString& aFile, const std::function<bool(TVantreloEintragPtr)>& take,
                        QStringList& protocol, QString* error) override {
        if (++fFiles == fFile)
            Kill();
        int n = 0;
        return fReal->ReadVtdEntries(
            aFile,
            [&](TVantreloEintragPtr eintrag) {
                if (++n == fLine)
                    Kill();
                return take(std::move(eintrag));
            },
            protocol, error);
    }
    bool ReadVtsFile(TStammArt Art, const QString& aFile, TImportStammdaten& result, QStringList& protocol,
                     QString* error) override {
        Kill();
        return fReal->ReadVtsFile(Art, aFile, result, protocol, error);
    }
    bool UnpackZip(const QString& zipFile, const QString& targetDir, QStringList& protocol, QString* error,
                   bool* writeFailed) override {
        return fReal->UnpackZip(zipFile, targetDir, protocol, error, writeFailed);
    }

private:
    void Kill() {
        if (fImage.isEmpty())
            return;
        copyFolder(fFolder, fImage);
        fImage.clear();
    }

    std::shared_ptr<IImportServices> fReal;
    int fLine = 0;
    int fFile = 0;
    int fFiles = 0;
    QString fFolder;
    QString fImage;
};

}  // namespace

// However often an import is killed on a file (a flat battery, a
// force-quit), the next run finishes it: a kill cannot tell whether the
// file had a part in it. Two kills, then a normal run: every line once.
TEST_F(FileImportTest, FileKilledTwiceIsFinishedByTheNextRun) {
    const int n = 300;
    std::vector<Zeile> lines;
    QByteArray piloten = "Name;VorName;hatSchulungsnachweis;\r\n";
    for (int i = 0; i < n; ++i) {
        lines.push_back(
            {QStringLiteral("Pilot %1").arg(i), At(1 + i % 28, 8 + i % 10, i % 60), At(1 + i % 28, 19), {}});
        piloten += QStringLiteral("\"Pilot %1\";\"X\";0;\r\n").arg(i).toUtf8();
    }
    writeFile(path(QStringLiteral("src/a.vtd")), Vtd(lines));
    QString archiv = path(QStringLiteral("src/x.zip"));
    ASSERT_TRUE(ZipFiles(archiv, {path(QStringLiteral("src/a.vtd"))}, false));
    const auto services = std::make_shared<TKillingServices>(ImportServices());
    const TScopedService<SetImportServices> killing(services);
    const struct {
        const char* name;
        QByteArray bytes;
        bool stammdaten;
    } cases[] = {
        {"a.vtd", Vtd(lines), false}, {"x.zip", readFile(archiv), false}, {"Vantrelo_Piloten.vts", piloten, true}};
    for (const auto& f : cases) {
        SCOPED_TRACE(f.name);
        const QString name = QString::fromLatin1(f.name);
        const QString folder = path(QStringLiteral("kill/") + name + QStringLiteral("/"));
        QDir().mkpath(folder + QStringLiteral("0"));
        v = std::make_unique<TVantrelo>(folder + QStringLiteral("0"));
        writeFile(import(name), f.bytes);
        for (int lauf = 0; lauf < 2; ++lauf) {
            services->KillAt(n / 2, folder + QString::number(lauf), folder + QString::number(lauf + 1));
            run();
            v = std::make_unique<TVantrelo>(folder + QString::number(lauf + 1));
            ASSERT_TRUE(QFile::exists(v->Import().ImportJournalFileName())) << "no kill in run " << lauf;
            EXPECT_EQ(rows(), 0);
            EXPECT_EQ(v->MasterData().ListPiloten().Count(), 0);
        }
        services->KillAt(0, {}, {});
        const TImportRec r = run();
        EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
        EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("\r\nUnterbrochenen Import fortsetzen: ") + name))
            << r.Protokoll.toStdString();
        TSqlQuery q(v->DatabaseManager().Connection(),
                    QStringLiteral("select count(*), count(distinct PilotenName) from tbVantrelo"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), f.stammdaten ? 0 : n);
        EXPECT_EQ(q.value(1).toInt(), f.stammdaten ? 0 : n);
        EXPECT_EQ(v->MasterData().ListPiloten().Count(), f.stammdaten ? n : 0);
        EXPECT_FALSE(QFile::exists(v->Import().ImportJournalFileName()));
        EXPECT_TRUE(emptyFolder(v->ZipPath()));
    }
}

// An archive of 300 one-line members killed in its second batch of 256,
// and the run after it killed again: each run reads the archive again from
// its first member, and finds the copies of the members moved before. It
// keeps one copy of each (before, every run cut short left a second copy of
// each member it had moved, "m0001_1.vtd", and on a nearly full disk those
// ate the room the next run needed); every line comes once.
TEST_F(FileImportTest, AResumedArchiveKeepsOneCopyPerMember) {
    const int n = 300;
    QStringList members;
    for (int i = 0; i < n; ++i) {
        members << path(QStringLiteral("src/m%1.vtd").arg(i, 4, 10, QLatin1Char('0')));
        writeFile(
            members.last(),
            Vtd({{QStringLiteral("Pilot %1").arg(i), At(1 + i % 28, 8 + i % 10, i % 60), At(1 + i % 28, 19), {}}}));
    }
    QString archiv = path(QStringLiteral("src/x.zip"));
    ASSERT_TRUE(ZipFiles(archiv, members, false));
    const auto services = std::make_shared<TKillingServices>(ImportServices());
    const TScopedService<SetImportServices> killing(services);
    const QString folder = path(QStringLiteral("kill/"));
    QDir().mkpath(folder + QStringLiteral("0"));
    v = std::make_unique<TVantrelo>(folder + QStringLiteral("0"));
    writeFile(import(QStringLiteral("x.zip")), readFile(archiv));
    const auto copies = [this] {
        return QDir(v->BackupPath()).entryList({QStringLiteral("*.vtd")}, QDir::Files | QDir::Hidden, QDir::Name);
    };

    for (const int killAt : {280, 290}) {
        const int lauf = killAt == 280 ? 0 : 1;
        services->KillAtFile(killAt, folder + QString::number(lauf), folder + QString::number(lauf + 1));
        run();
        v = std::make_unique<TVantrelo>(folder + QString::number(lauf + 1));
        ASSERT_TRUE(QFile::exists(v->Import().ImportJournalFileName())) << "no kill in run " << lauf;
        const QStringList kept = copies();
        EXPECT_EQ(kept.size(), killAt);
        EXPECT_FALSE(kept.join(u' ').contains(QStringLiteral("_1"))) << kept.join(u' ').toStdString();
    }
    services->KillAt(0, {}, {});
    const TImportRec r = run();
    EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
    EXPECT_EQ(copies().size(), n);
    EXPECT_FALSE(copies().join(u' ').contains(QStringLiteral("_1")));
    TSqlQuery q(v->DatabaseManager().Connection(),
                QStringLiteral("select count(*), count(distinct PilotenName) from tbVantrelo"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), n);
    EXPECT_EQ(q.value(1).toInt(), n);
}

// Runs that end on a full disk, however many, leave the file for the next
// run and each says why; once there is room every line arrives once. An
// archive that cannot be unpacked for want of room is no damaged archive.
TEST(ImportFullDiskTest, EveryRunOnAFullDiskLeavesTheFileForTheNext) {
    InstallImportServices();
    std::vector<Zeile> lines;
    for (int i = 0; i < 2000; ++i)
        lines.push_back({QStringLiteral("Pilot %1").arg(i), At(1 + i % 28, 8 + i % 10, i % 60), At(1 + i % 28, 19),
                         QStringLiteral("Notiz %1").arg(i)});
    QTemporaryDir source;
    writeFile(source.filePath(QStringLiteral("a.vtd")), Vtd(lines));
    QString archiv = source.filePath(QStringLiteral("x.zip"));
    ASSERT_TRUE(ZipFiles(archiv, {source.filePath(QStringLiteral("a.vtd"))}, false));
    for (const char* name : {"a.vtd", "x.zip"}) {
        SCOPED_TRACE(name);
        TSmallFilesystem fs;
        MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 4 * 1024 * 1024);
        auto v = std::make_unique<TVantrelo>(fs.Path());
        ASSERT_TRUE(v->HasDBConnection());
        const QString file = QString::fromLatin1(name);
        ASSERT_TRUE(QFile::copy(source.filePath(file), QDir(v->ImportPath()).filePath(file)));
        TSqlDatabase& db = v->DatabaseManager().Connection();
        const auto count = [&db] { return LinesAndPilots(db); };
        const auto run = [&v] { return ImportOnce(*v); };

        // Room for the journal, none for the lines.
        writeFile(fs.FilePath(QStringLiteral("reserve")), QByteArray(16 * 1024, 'r'));
        fs.FillUp();
        ASSERT_TRUE(QFile::remove(fs.FilePath(QStringLiteral("reserve"))));
        for (int lauf = 1; lauf <= 3; ++lauf) {
            SCOPED_TRACE(lauf);
            const TImportRec r = run();
            EXPECT_FALSE(r.Fertig);
            EXPECT_TRUE(r.Protokoll.split(kCrLf).last().startsWith(QStringLiteral("Fehler beim Import: ") + file +
                                                                   QStringLiteral(": ")))
                << r.Protokoll.toStdString();
            // The system's reason, as the writers give it, not SQLite's English.
            EXPECT_TRUE(r.Protokoll.split(kCrLf).last().endsWith(SystemErrorText(ENOSPC))) << r.Protokoll.toStdString();
            EXPECT_TRUE(QFile::exists(v->Import().ImportJournalFileName()));
            EXPECT_TRUE(QFile::exists(QDir(v->BackupPath()).filePath(file)));
            EXPECT_TRUE(emptyFolder(v->ZipPath()));
            EXPECT_EQ(integrity(db), QStringLiteral("ok"));
        }
        const int schon = count().first;

        ASSERT_TRUE(QFile::remove(fs.FilePath(QStringLiteral("filler"))));
        const TImportRec r = run();
        EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
        EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("\r\nUnterbrochenen Import fortsetzen: ") + file))
            << r.Protokoll.toStdString();
        EXPECT_EQ(r.AnzahlDuplikate, schon);
        EXPECT_EQ(count(), std::make_pair(2000, 2000));
        EXPECT_FALSE(QFile::exists(v->Import().ImportJournalFileName()));
        EXPECT_EQ(integrity(db), QStringLiteral("ok"));
        v.reset();
    }
}

// The backup folder on a volume of its own that fills up: an archive's
// member that finds no room there is not skipped, the archive is read
// again by the next run.
TEST(ImportFullDiskTest, ArchiveMemberFindingNoRoomInTheBackupIsReadAgain) {
    InstallImportServices();
    QTemporaryDir arbeit;
    auto v = std::make_unique<TVantrelo>(arbeit.path());
    ASSERT_TRUE(v->HasDBConnection());
    TSmallFilesystem fs;
    MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, 2 * 1024 * 1024);
    QString why;
    ASSERT_TRUE(fs.ShowAt(v->BackupPath(), &why)) << why.toStdString();
    std::vector<Zeile> lines;
    for (int i = 0; i < 2000; ++i)
        lines.push_back({QStringLiteral("Pilot %1").arg(i), At(1 + i % 28, 8 + i % 10, i % 60), At(1 + i % 28, 19),
                         QStringLiteral("Notiz %1").arg(i)});
    const QString vtd = arbeit.filePath(QStringLiteral("src/a.vtd"));
    writeFile(vtd, Vtd(lines));
    QString archiv = QDir(v->ImportPath()).filePath(QStringLiteral("x.zip"));
    ASSERT_TRUE(ZipFiles(archiv, {vtd}, false));
    // Room for the archive, none for its member.
    ASSERT_LT(QFileInfo(archiv).size(), 64 * 1024);
    ASSERT_GT(QFileInfo(vtd).size(), 256 * 1024);
    writeFile(fs.FilePath(QStringLiteral("reserve")), QByteArray(128 * 1024, 'r'));
    fs.FillUp();
    ASSERT_TRUE(QFile::remove(fs.FilePath(QStringLiteral("reserve"))));
    const auto run = [&v] {
        TImportRec last;
        v->Import().DoImport([&last](const TImportRec& r) { last = r; }, QString());
        return last;
    };
    const auto rows = [&v] {
        TSqlQuery q(v->DatabaseManager().Connection(), QStringLiteral("select count(*) from tbVantrelo"));
        return q.next() ? q.value(0).toInt() : -1;
    };

    TImportRec r = run();
    EXPECT_FALSE(r.Fertig);
    EXPECT_TRUE(r.Protokoll.split(kCrLf).last().startsWith(QStringLiteral("Fehler beim Import: a.vtd: ")))
        << r.Protokoll.toStdString();
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(QFile::exists(v->Import().ImportJournalFileName()));
    EXPECT_TRUE(QFile::exists(QDir(v->BackupPath()).filePath(QStringLiteral("x.zip"))));
    EXPECT_TRUE(emptyFolder(v->ZipPath()));

    ASSERT_TRUE(QFile::remove(fs.FilePath(QStringLiteral("filler"))));
    r = run();
    EXPECT_TRUE(r.Fertig) << r.Protokoll.toStdString();
    EXPECT_TRUE(r.Protokoll.contains(QStringLiteral("\r\nUnterbrochenen Import fortsetzen: x.zip")))
        << r.Protokoll.toStdString();
    EXPECT_EQ(rows(), 2000);
    EXPECT_FALSE(QFile::exists(v->Import().ImportJournalFileName()));
    v.reset();
}
