// The real program killed (SIGKILL) in the middle of an import or an
// export, at several points, then started again. Whatever the point: the
// logbook opens and is sound, the next import stores every line of the
// file exactly once, no export stands cut off under its final name, and no
// temporary file is left behind. Each point is a file event of the program
// itself (the n-th write into a folder, a rename onto a name), at which the
// preloaded stopper library halts it for the kill, so no point depends on
// how fast the machine is.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QXmlStreamReader>

#include "core/FtpAccounts.h"
#include "core/MasterData.h"
#include "core/Settings.h"
#include "core/SqliteDb.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "core/VantreloRecords.h"
#include "exchange/ZipArchive.h"
#include "tests/common/ChildEnvironment.h"
#include "tests/common/ProcessState.h"
#include "tests/common/SafetyCopyData.h"
#include "tests/common/TestLockFolder.h"
#include "tests/common/TestSupport.h"

namespace {

[[maybe_unused]] const bool kOwnLockFolder = UseOwnTestLockFolder();

// Under the sanitizers the program runs several times slower; smaller
// files keep the runs short, and every kill point still lies inside them.
#ifdef __SANITIZE_ADDRESS__
constexpr int kSize = 3;
#else
constexpr int kSize = 10;
#endif

QString programPath() {
    const QString configured = qEnvironmentVariable("VANTRELO_BINARY");
    if (!configured.isEmpty())
        return configured;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../vantrelo"));
}

// Where a run stops itself to be killed (stopper/Stopper.cpp): once the
// n-th event of a kind ("write" into a file, "rename" onto a name) on a
// path below one of the folders is done. The paths count from the run's
// working folder.
struct TStop {
    QString kind;
    qint64 n = 0;
    QStringList paths;
};

struct TRun {
    bool killed = false;
    int exitCode = -1;
    // "<kind> <path>" of each event on a watched path, in order, the paths
    // counted from the working folder.
    QStringList events;
};

// An empty path is the working folder itself, with its own events (a sync
// of the folder) and those of everything in it.
QString absolutePaths(const QString& dir, const QStringList& relative) {
    QStringList paths;
    for (const QString& p : relative) paths << (p.isEmpty() ? dir : dir + u'/' + p);
    return paths.join(u':');
}

// Runs the program in dir to its end or, with a stop, until it stops
// itself there; then it is killed (SIGKILL). The events on the watched
// paths are recorded.
TRun run(const QString& dir, const QStringList& arguments, const TStop& stop = {}, const QStringList& watch = {}) {
    QProcess process;
    process.setWorkingDirectory(dir);
    QProcessEnvironment env = TestChildEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VANTRELO_STOPPER_LIBRARY));
    // A sanitized program wants its runtime first among the libraries; the
    // stopper only passes each call on.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("verify_asan_link_order=0"));
    const QString log = dir + QStringLiteral(".events");
    QFile::remove(log);
    if (!watch.isEmpty()) {
        env.insert(QStringLiteral("VANTRELO_STOPPER_WATCH"), absolutePaths(dir, watch));
        env.insert(QStringLiteral("VANTRELO_STOPPER_LOG"), log);
    }
    if (stop.n > 0)
        env.insert(QStringLiteral("VANTRELO_STOPPER_STOP"),
                   QStringLiteral("%1 %2 %3").arg(stop.kind).arg(stop.n).arg(absolutePaths(dir, stop.paths)));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(programPath(), arguments);
    TRun result;
    QElapsedTimer clock;
    clock.start();
    // Once stopped the process stays so: how often it is looked at decides nothing.
    while (!process.waitForFinished(5)) {
        if (process.state() == QProcess::NotRunning)
            break;
        const bool hangs = clock.elapsed() > 120000;
        if (ProcessState(process.processId()) == 'T' || hangs) {
            EXPECT_FALSE(hangs) << "the program neither ended nor stopped";
            process.kill();  // SIGKILL
            process.waitForFinished();
            result.killed = !hangs;
            break;
        }
    }
    result.exitCode = process.exitCode();
    QFile events(log);
    if (events.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(events.readAll()).split(u'\n', Qt::SkipEmptyParts))
            result.events << line.section(u' ', 0, 0) + u' ' + QDir(dir).relativeFilePath(line.section(u' ', 1, -1));
    return result;
}

// How many of the events are of kind on a path below one of the paths.
qint64 countOf(const QStringList& events, const QString& kind, const QStringList& paths) {
    qint64 count = 0;
    for (const QString& e : events)
        for (const QString& p : paths)
            if (e.startsWith(kind + u' ' + p)) {
                ++count;
                break;
            }
    return count;
}

QString integrity(const QString& dir) {
    TSqlDatabase db;
    if (!db.open(QDir(dir).filePath(QStringLiteral("Vantrelo.db")), {}, false))
        return db.errorText();
    TSqlQuery q(db, QStringLiteral("PRAGMA integrity_check"));
    return q.next() ? q.value(0).toString() : q.errorText();
}

// Every file below dir, relative, except those the test made itself.
QStringList filesBelow(const QString& dir) {
    QStringList result;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) result << QDir(dir).relativeFilePath(it.next());
    result.sort();
    return result;
}

// What may lie in a working folder once the program has ended by itself:
// its databases and settings, backup copies, finished exports and safety
// copies.
bool allowed(const QString& relative) {
    static const QRegularExpression pattern(QStringLiteral(
        "^(Vantrelo\\.db|Vantrelo_Einstellungen\\.db|Vantrelo\\.ini|VantreloTexte\\.txt|Language_Custom\\.txt|"
        "known_hosts|Import/Backup/[^/]+|Export/Vantrelo_[0-9A-Za-z_]+\\.(CSV|VTD)|Pdf/Vantrelo_[0-9A-Za-z_]+\\.PDF|"
        "Sicherung/Vantrelo_Sicherung_[0-9_]+(_vor_Wiederherstellung)?\\.zip)$"));
    return pattern.match(relative).hasMatch();
}

}  // namespace

class KillTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        if (!QFileInfo(programPath()).isExecutable())
            GTEST_SKIP() << "program not built: " << programPath().toStdString();
    }

    // A fresh working folder with the site selected last, whose server
    // account points at a port where no server listens: "-ftpimport" then
    // fails to fetch and imports what waits in the import folder.
    QString installation(const QString& name) {
        const QString folder = path(name);
        QDir().mkpath(folder);
        TVantrelo v(folder);
        EXPECT_TRUE(v.HasDBConnection());
        auto* site = new TOrt;
        site->setOrtsName(QStringLiteral("Platz"));
        EXPECT_TRUE(v.MasterData().SaveOrt(std::unique_ptr<TOrt>(site)));
        v.Settings().setValue(TIniKey::LastOrt, site->ID());
        TFTPRec account;
        account.HostName = QStringLiteral("127.0.0.1");
        account.Port = QStringLiteral("1");
        account.UserName = QStringLiteral("niemand");
        account.Password = QStringLiteral("nichts");
        account.OrtId = site->ID();
        EXPECT_TRUE(v.FtpAccounts().SaveFtpDaten(account));
        return folder;
    }

    static TDateTime at(int day, int minute) {
        return EncodeDateTime(QDate(2026, 5, 1 + day % 28), QTime(8 + minute / 60 % 10, minute % 60));
    }

    // A VTD of the lines first to first + n - 1 as another installation writes it.
    static QByteArray vtd(int n, int first = 0) {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Vantrelo>\n";
        for (int i = first; i < first + n; ++i)
            text += QStringLiteral(
                        "<Eintrag><PilotenName>Pilot %1</PilotenName><Start>%2</Start><Ende>%3</Ende>"
                        "<Modellbezeichnung>Rex</Modellbezeichnung><Kanal>5</Kanal>"
                        "<Notizen><![CDATA[Notiz %1]]></Notizen></Eintrag>\n")
                        .arg(i)
                        .arg(FormatDateTime(at(i, i)), FormatDateTime(at(i, i) + 0.01))
                        .toUtf8();
        return text + "</Vantrelo>\n";
    }

    // n logbook lines in May 2026, each signed.
    static void logbook(const QString& folder, int n) {
        TVantrelo v(folder);
        TSqlDatabase& db = v.DatabaseManager().Connection();
        const QByteArray signature = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAECAAAAACYhSmoAAAAEklEQVR4nGP4z8DAwMDAwAAADfABAc1KW/0AAAAASUVORK5CYII=");
        ASSERT_TRUE(db.exec(QStringLiteral("BEGIN")));
        for (int i = 0; i < n; ++i) {
            TSqlQuery q(db, QStringLiteral("INSERT INTO tbVantrelo (PilotenName, Start, Ende, Modellbezeichnung, "
                                           "Aufstiegsort, Kanal, Notizen, Unterschrift) VALUES (:p, :s, :e, 'Rex', "
                                           "'Platz', '5', :n, :u)"));
            q.bind(":p", QStringLiteral("Pilot %1").arg(i));
            q.bindDateTime(":s", at(i, i));
            q.bindDateTime(":e", at(i, i) + 0.01);
            q.bind(":n", QStringLiteral("Notiz %1").arg(i));
            q.bind(":u", signature);
            ASSERT_TRUE(q.exec()) << q.errorText().toStdString();
        }
        ASSERT_TRUE(db.exec(QStringLiteral("COMMIT")));
    }

    static std::pair<int, int> lines(const QString& folder) {
        TSqlDatabase db;
        if (!db.open(QDir(folder).filePath(QStringLiteral("Vantrelo.db")), {}, false))
            return {-1, -1};
        TSqlQuery q(db, QStringLiteral("SELECT count(*), count(DISTINCT PilotenName) FROM tbVantrelo"));
        return q.next() ? std::make_pair(q.value(0).toInt(), q.value(1).toInt()) : std::make_pair(-1, -1);
    }

    static void nothingLeft(const QString& folder) {
        for (const QString& file : filesBelow(folder))
            EXPECT_TRUE(allowed(file)) << "left behind: " << file.toStdString();
    }

    enum class TSource { Loose, Archive, ManyMembers };
    void killedImport(TSource source);
    void killedExport(const char* kind);

    // Each export file is whole: n lines, its closing part at the end.
    static void exportsWhole(const QString& folder, int n) {
        for (const QString& file : filesBelow(folder)) {
            const QByteArray content = readFile(QDir(folder).filePath(file));
            if (file.endsWith(QLatin1String(".CSV"))) {
                EXPECT_EQ(content.count("\r\n"), n + 1) << file.toStdString();
                EXPECT_TRUE(content.endsWith("\r\n")) << file.toStdString();
            } else if (file.endsWith(QLatin1String(".VTD"))) {
                QXmlStreamReader xml(content);
                int entries = 0;
                while (!xml.atEnd())
                    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Eintrag"))
                        ++entries;
                EXPECT_FALSE(xml.hasError()) << file.toStdString() << ": " << xml.errorString().toStdString();
                EXPECT_EQ(entries, n) << file.toStdString();
            } else if (file.endsWith(QLatin1String(".PDF"))) {
                EXPECT_TRUE(content.startsWith("%PDF")) << file.toStdString();
                EXPECT_TRUE(content.trimmed().endsWith("%%EOF")) << file.toStdString();
            }
        }
    }
};

// A large exchange file, loose or in an archive, or an archive of many
// small members, killed once its journal is in place, right after its
// move, and half-way through writing its lines into the logbook; the next
// run stores every line once.
void KillTest::killedImport(TSource source) {
    const int n = 500 * kSize;
    writeFile(path(QStringLiteral("src/big.vtd")), vtd(n));
    QStringList members{path(QStringLiteral("src/big.vtd"))};
    if (source == TSource::ManyMembers) {
        // More members than the import stores in one transaction.
        const int linesPerMember = n / 300;
        members.clear();
        for (int first = 0; first < n; first += linesPerMember) {
            members << path(QStringLiteral("src/members/m%1.vtd").arg(first));
            writeFile(members.last(), vtd(std::min(linesPerMember, n - first), first));
        }
    }
    QString archive = path(QStringLiteral("src/big.zip"));
    ASSERT_TRUE(ZipFiles(archive, members, false));
    const QString name = source == TSource::Loose ? QStringLiteral("big.vtd") : QStringLiteral("big.zip");
    const auto prepared = [&](const QString& folderName) {
        const QString folder = installation(folderName);
        EXPECT_TRUE(QFile::copy(path(QStringLiteral("src/") + name), folder + QStringLiteral("/Import/") + name));
        return folder;
    };
    const QString journal = QStringLiteral("Vantrelo_Import.journal");
    const QString backup = QStringLiteral("Import/Backup/");
    // The logbook and its rollback journal.
    const QString logbookFiles = QStringLiteral("Vantrelo.db");
    // Where a whole run writes the logbook, from the move of the file on.
    const QString whole = prepared(QStringLiteral("whole"));
    const TRun full = run(whole, {QStringLiteral("-ftpimport")}, {}, {journal, backup, logbookFiles});
    ASSERT_FALSE(full.killed);
    EXPECT_EQ(full.exitCode, 0);
    ASSERT_EQ(lines(whole), std::make_pair(n, n));
    const qsizetype moved = full.events.indexOf(QStringLiteral("rename ") + backup + name);
    ASSERT_GE(moved, 0) << full.events.join(u'\n').toStdString();
    // The lines are written at the end, the rollback journal first: the
    // kill half-way comes in the middle of the writes into the logbook file
    // itself, counted among all of the logbook's writes as the stop counts.
    QList<qint64> intoLogbook;
    qint64 logbookWrites = 0;
    for (qsizetype i = 0; i < full.events.size(); ++i) {
        if (!full.events[i].startsWith(QStringLiteral("write ") + logbookFiles))
            continue;
        ++logbookWrites;
        if (i > moved && full.events[i] == QStringLiteral("write ") + logbookFiles)
            intoLogbook << logbookWrites;
    }
    ASSERT_FALSE(intoLogbook.isEmpty()) << full.events.join(u'\n').toStdString();

    struct TPoint {
        const char* when;
        TStop stop;
        bool moved = true;  // the file is in the backup folder
    };
    const TPoint halfWay{"half-way", {QStringLiteral("write"), intoLogbook[intoLogbook.size() / 2], {logbookFiles}}};
    // Members are stored in batches: the last write comes once the batches
    // before are kept.
    const std::vector<TPoint> points =
        source == TSource::ManyMembers
            ? std::vector<TPoint>{halfWay,
                                  {"last batch", {QStringLiteral("write"), intoLogbook.last(), {logbookFiles}}}}
            : std::vector<TPoint>{{"journal written", {QStringLiteral("rename"), 1, {journal}}, false},
                                  {"file moved", {QStringLiteral("rename"), 1, {backup}}},
                                  halfWay};
    int number = 0;
    for (const auto& point : points) {
        SCOPED_TRACE(point.when);
        const QString folder = prepared(QStringLiteral("case%1").arg(++number));
        const TRun killed = run(folder, {QStringLiteral("-ftpimport")}, point.stop);
        EXPECT_TRUE(killed.killed);
        // Once the file is moved its lines are not all stored before the
        // logbook's writes have ended.
        if (point.moved) {
            EXPECT_LT(lines(folder).first, n);
        }
        EXPECT_EQ(integrity(folder), QStringLiteral("ok"));
        const TRun again = run(folder, {QStringLiteral("-ftpimport")});
        EXPECT_FALSE(again.killed);
        EXPECT_EQ(lines(folder), std::make_pair(n, n));
        EXPECT_EQ(integrity(folder), QStringLiteral("ok"));
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Import/Backup/") + name));
        nothingLeft(folder);
    }
}

// An export killed after its first write, half-way through its writes and
// after its last one, before the file has its name: no file under its
// final name is cut off, nothing temporary stays, and the next run writes
// it whole.
void KillTest::killedExport(const char* kind) {
    const int n = 300 * kSize;
    const QString original = installation(QStringLiteral("original"));
    logbook(original, n);
    const auto copy = [&](const QString& name) {
        const QString folder = path(name);
        QDir().mkpath(folder);
        // No settings database: it is made when an account is first needed.
        for (const char* file : {"Vantrelo.db", "Vantrelo.ini"})
            EXPECT_TRUE(QFile::copy(QDir(original).filePath(QString::fromLatin1(file)),
                                    QDir(folder).filePath(QString::fromLatin1(file))));
        return folder;
    };
    const QStringList arguments = {QString::fromLatin1(kind), QStringLiteral("01.05.2026"),
                                   QStringLiteral("31.05.2026")};
    const QStringList exportFolders = {QStringLiteral("Export/"), QStringLiteral("Pdf/")};
    const QString whole = copy(QStringLiteral("whole"));
    const TRun full = run(whole, arguments, {}, exportFolders);
    ASSERT_FALSE(full.killed);
    EXPECT_EQ(full.exitCode, 0);
    exportsWhole(whole, n);
    const qint64 writes = countOf(full.events, QStringLiteral("write"), exportFolders);
    ASSERT_GT(writes, 0) << full.events.join(u'\n').toStdString();
    QList<qint64> points;
    for (const qint64 point : {qint64(1), (writes + 1) / 2, writes})
        if (!points.contains(point))  // a file written in one go has one point only
            points << point;
    for (const qint64 point : points) {
        SCOPED_TRACE(point);
        const QString folder = copy(QStringLiteral("case%1").arg(point));
        const TRun killed = run(folder, arguments, {QStringLiteral("write"), point, exportFolders});
        EXPECT_TRUE(killed.killed);
        EXPECT_EQ(integrity(folder), QStringLiteral("ok"));
        exportsWhole(folder, n);
        const TRun again = run(folder, arguments);
        EXPECT_FALSE(again.killed);
        EXPECT_EQ(again.exitCode, 0);
        exportsWhole(folder, n);
        nothingLeft(folder);
    }
}

TEST_F(KillTest, KilledImportOfAnExchangeFileIsFinishedByTheNextImport) {
    killedImport(TSource::Loose);
}

TEST_F(KillTest, KilledImportOfAnArchiveIsFinishedByTheNextImport) {
    killedImport(TSource::Archive);
}

TEST_F(KillTest, KilledImportOfAnArchiveOfManyMembersIsFinishedByTheNextImport) {
    killedImport(TSource::ManyMembers);
}

TEST_F(KillTest, KilledCsvExportLeavesNoCutOffFile) {
    killedExport("-csv");
}

TEST_F(KillTest, KilledVtdExportLeavesNoCutOffFile) {
    killedExport("-vtd");
}

TEST_F(KillTest, KilledPdfExportLeavesNoCutOffFile) {
    killedExport("-pdf");
}

// A restore killed at every step it takes on the disk: each rename (a
// file put in place, the copy aside or the journal taking its name), each
// sync of a folder, and the first write into each folder it writes (the
// copy unpacked, the copy of the data aside, the journal). The start after
// the kill shows the old data whole or the new whole, and leaves nothing
// of the restore behind.
TEST_F(KillTest, KilledRestoreLeavesTheOldDataOrTheNewWhole) {
    // A raw key spares each opening of a settings database the key's
    // derivation, a tenth of a second of every run here; the file is keyed
    // all the same.
    const QByteArray keyBefore = qgetenv("VANTRELO_SETTINGS_KEY");
    qputenv("VANTRELO_SETTINGS_KEY", "x'" + QByteArray(64, 'a') + "'");
    const auto putBack = qScopeGuard([&keyBefore] {
        if (keyBefore.isNull())
            qunsetenv("VANTRELO_SETTINGS_KEY");
        else
            qputenv("VANTRELO_SETTINGS_KEY", keyBefore);
    });
    const int n = 20 * kSize;
    const QString source = path(QStringLiteral("neu"));
    MakeMarkedInstallation(source, QStringLiteral("neu"), n, false);
    const QString copies = path(QStringLiteral("kopien"));
    const TRun made = run(source, {QStringLiteral("-sicherung"), copies});
    ASSERT_EQ(made.exitCode, 0);
    const QStringList made1 = QDir(copies).entryList({QStringLiteral("*.zip")}, QDir::Files);
    ASSERT_EQ(made1.size(), 1);
    const QString copy = QDir(copies).filePath(made1.first());
    const TDataState newState = DataStateOf(source);
    const QStringList arguments = {QStringLiteral("-wiederherstellen"), copy};
    const auto prepared = [&](const QString& name) {
        const QString folder = path(name);
        MakeMarkedInstallation(folder, QStringLiteral("alt"), n / 2, true);
        return folder;
    };

    const QString whole = prepared(QStringLiteral("whole"));
    const TDataState wholeBefore = DataStateOf(whole);
    ASSERT_NE(wholeBefore, newState);
    const TRun full = run(whole, arguments, {}, {QString()});
    ASSERT_FALSE(full.killed);
    EXPECT_EQ(full.exitCode, 0);
    EXPECT_EQ(DataStateOf(whole), newState);
    nothingLeft(whole);

    // The folders the restore syncs: the working folder, the copies' and
    // the unpacked copy's.
    const QStringList folders = {QStringLiteral("."), QStringLiteral("Sicherung"),
                                 QStringLiteral("Vantrelo_Wiederherstellung")};
    QList<TStop> points;
    QHash<QString, qint64> seen;
    QSet<QString> writtenInto;
    for (const QString& event : std::as_const(full.events)) {
        const QString kind = event.section(u' ', 0, 0);
        const qint64 number = ++seen[kind];
        const QString file = event.section(u' ', 1, -1);
        const QString folder = file.section(u'/', 0, -2);
        bool point = kind == QLatin1String("rename") || (kind == QLatin1String("sync") && folders.contains(file));
        if (kind == QLatin1String("write") && !writtenInto.contains(folder)) {
            writtenInto.insert(folder);
            point = true;
        }
        if (point)
            points.append({kind, number, {QString()}});
    }
    ASSERT_GT(points.size(), 10) << full.events.join(u'\n').toStdString();
    int number = 0;
    for (const TStop& point : std::as_const(points)) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(point.kind).arg(point.n).toStdString());
        const QString folder = prepared(QStringLiteral("case%1").arg(++number));
        const TDataState before = DataStateOf(folder);
        const TRun killed = run(folder, arguments, point);
        EXPECT_TRUE(killed.killed);
        const TRun start = run(folder, {QStringLiteral("-csv"), QStringLiteral("01.01.2000")});
        EXPECT_FALSE(start.killed);
        EXPECT_EQ(start.exitCode, 1);
        const TDataState after = DataStateOf(folder);
        EXPECT_TRUE(after == before || after == newState) << testing::PrintToString(after);
        EXPECT_EQ(integrity(folder), QStringLiteral("ok"));
        nothingLeft(folder);
    }
}
