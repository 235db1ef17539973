// The built program run as a batch exporter or importer: it must end by
// itself with its exit status and never show a window or wait for a person.
// It runs without a widget application, so a widget made on the way would
// abort it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>

#include "core/EntryStore.h"
#include "core/FileWriting.h"
#include "core/FtpAccounts.h"
#include "core/LogbookExport.h"
#include "core/MasterData.h"
#include "core/MutexLib.h"
#include "core/SafetyCopyRestore.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "exchange/InstallExportServices.h"
#include "exchange/VantreloExporter.h"
#include "tests/app/BatchRunFixture.h"
#include "tests/common/ClubBuilder.h"
#include "tests/common/DamagedLogbook.h"
#include "tests/common/ScopedTimeZone.h"
#include "tests/common/SmallFilesystem.h"
#include "tests/common/StatisticsLogbook.h"
#include "tests/common/TestSupport.h"
#include "tests/exchange/ExportFixture.h"
#include "tests/servers/TestServers.h"
#include "ui/window/VantreloMain.h"

TEST_F(BatchRunTest, CsvExportOfAPeriodWritesTheFileAndEndsWithZero) {
    addMayEntries();
    const TRun r = run({"-csv", "01.05.2026", "31.05.2026"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QString guid = TVantrelo().AppGuid().remove(QLatin1Char('-'));
    const QString name = QStringLiteral("Vantrelo_010526_310526_%1.CSV").arg(guid);
    ASSERT_EQ(exported(), QStringList{name});
    EXPECT_EQ(readFile(QDir(path(QStringLiteral("Export"))).filePath(name)).count("Huber"), 2);
}

// A batch run changes nothing but its export: no other file in the working
// or the lock folder is written, put in place anew or synced (the settings
// file, a probe of the folder, the single-instance lock), so a run costs
// the disk its one file. The events are those of the program's own calls,
// recorded by the stopper library.
TEST_F(BatchRunTest, ACsvRunWritesAndSyncsNothingButItsExport) {
    addMayEntries();
    const QString ini = path(QStringLiteral("Vantrelo.ini"));
    const auto inode = [&ini] {
        struct stat st {};
        return ::stat(QFile::encodeName(ini).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    const QByteArray settings = readFile(ini);
    const QString log = path(QStringLiteral("events.log"));
    QProcessEnvironment watch;
    watch.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VANTRELO_STOPPER_LIBRARY));
    // A sanitized program wants its runtime first among the libraries; the
    // stopper only passes each call on.
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    watch.insert(QStringLiteral("ASAN_OPTIONS"),
                 (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("verify_asan_link_order=0"));
    watch.insert(QStringLiteral("VANTRELO_STOPPER_WATCH"), dir() + u'/');
    watch.insert(QStringLiteral("VANTRELO_STOPPER_LOG"), log);

    const TRun r = runIn(dir(), {"-csv", "01.05.2026", "31.05.2026"}, 30000, watch);
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    ASSERT_EQ(exported().size(), 1);
    const QString exportFolder = path(QStringLiteral("Export")) + u'/';
    QStringList written;
    QStringList elsewhere;
    for (const QString& event : QString::fromUtf8(readFile(log)).split(u'\n', Qt::SkipEmptyParts)) {
        const QString kind = event.section(u' ', 0, 0);
        if (kind == QStringLiteral("read"))
            continue;
        (event.section(u' ', 1).startsWith(exportFolder) ? written : elsewhere) << event;
    }
    EXPECT_TRUE(elsewhere.isEmpty()) << elsewhere.join(u'\n').toStdString();
    EXPECT_TRUE(written.join(u'\n').contains(QStringLiteral("sync "))) << "the export reaches the disk";
    EXPECT_EQ(inode(), before) << "the settings file was put in place anew";
    EXPECT_EQ(readFile(ini), settings);
}

// The statistics of the period: the report into Pdf/, the tables into
// Export/, under the export's names, or the one table a switch names; a
// period without a line writes nothing and ends with 1.
TEST_F(BatchRunTest, StatisticsWriteTheReportAndThePilotTableOfThePeriod) {
    TScopedTimeZone zone(kStatisticsZone);
    StoreStatisticsLines();
    const TRun r = run({"-Statistik", "31.12.2026", "01.01.2026"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QString id = TVantrelo().AppGuid().remove('-');
    const QString name = QStringLiteral("Vantrelo_Statistik_010126_311226_") + id;
    const auto table = [&id](const char* part) {
        return QStringLiteral("Vantrelo_Statistik_%1_010126_311226_%2.CSV").arg(QLatin1String(part), id);
    };
    ASSERT_EQ(exported(), QStringList({name + ".CSV", table("Fluggelaende"), table("Modelle"), table("Monate")}));
    // One row per pilot, most flight time first; Anna's two flights of 90
    // seconds make 3 of her 228 minutes. UTF-8 behind its mark, always.
    EXPECT_EQ(readFile(path("Export/" + name + ".CSV")),
              QByteArray("\xEF\xBB\xBFPilot;Fl\xC3\xBCge;Minuten;Flugleiterdienste;Flugleiterminuten\r\n"
                         "\"Berg, Anna\";4;228;0;0\r\n"
                         "\"Dorn, \"\"Charly\"\"; Carl\";2;180;1;600\r\n"
                         "\"Ott, Bernd\";2;130;1;240\r\n"));
    const QString report = pdfText(path("Pdf/" + name + ".PDF"));
    if (report.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = report.simplified();
    for (const char* figures : {"Flüge: 8, Flugzeit: 8:58", "Flugleiterdienste: 2, Flugleiterzeit: 14:00",
                                "Berg, Anna 4 3:48 0 0:00", "Dorn, \"Charly\"; Carl 2 3:00 1 10:00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(figures))) << figures << "\n" << report.toStdString();

    const TRun empty = run({"-statistik", "01.01.2020"});
    ASSERT_TRUE(empty.finished);
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.errors.contains(QStringLiteral("Keine Daten zum exportieren vorhanden!")))
        << empty.errors.toStdString();
    EXPECT_EQ(exported().size(), 4);

    // The one table named, after the period or before it; no report.
    const QStringList reports = QDir(path("Pdf")).entryList(QDir::Files);
    for (const QStringList& arguments : {QStringList{"-statistik", "01.01.2026", "31.12.2026", "-Modelle"},
                                         QStringList{"-statistik", "-modelle", "01.01.2026", "31.12.2026"}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const QStringList before = exported();
        const TRun one = run(arguments);
        ASSERT_TRUE(one.finished);
        EXPECT_EQ(one.exitCode, 0) << one.errors.toStdString();
        QStringList written = exported();
        for (const QString& old : before) written.removeOne(old);
        ASSERT_EQ(written.size(), 1);
        EXPECT_TRUE(written.first().startsWith("Vantrelo_Statistik_Modelle_010126_311226_"))
            << written.first().toStdString();
        EXPECT_TRUE(
            readFile(path("Export/" + written.first())).startsWith("\xEF\xBB\xBFModell;Pilot;Registriernummer;"));
    }
    EXPECT_EQ(QDir(path("Pdf")).entryList(QDir::Files), reports);
}

TEST_F(BatchRunTest, SwappedDatesGiveTheSamePeriod) {
    addMayEntries();
    const TRun r = run({"-CSV", "31.05.26", "01.05.2026"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    ASSERT_EQ(exported().size(), 1);
    EXPECT_TRUE(exported().at(0).startsWith(QStringLiteral("Vantrelo_010526_310526_")));
}

TEST_F(BatchRunTest, RunsThatDoNothingEndWithOne) {
    addMayEntries();
    // An unreadable date means today, which has no entries; so has April.
    for (const QStringList& arguments :
         {QStringList{"-pdf", "99.99.2026"}, QStringList{"-vtd", "01.04.2026", "30.04.2026"},
          QStringList{"-ftpimport", "-monat"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const TRun r = run(arguments);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1) << r.errors.toStdString();
        // Without a server account the import says why nothing ran.
        if (arguments.first() == QLatin1String("-ftpimport")) {
            EXPECT_EQ(r.errors.trimmed(), QStringLiteral("Keine FTP-Zugangsdaten hinterlegt!"));
        }
    }
    EXPECT_TRUE(exported().isEmpty());
}

TEST_F(BatchRunTest, RefusedRunsEndWithTwoAndSayWhy) {
    addMayEntries();
    {
        TMutexClass other(path(QStringLiteral("locks")));
        ASSERT_TRUE(other.InitMutex(QString::fromLatin1(kVantreloMutexGuid)));
        const TRun r = run({"-csv", "-monat"});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.errors.contains(QStringLiteral("Das Programm ist bereits gestartet."))) << r.errors.toStdString();
    }
    QFile::remove(path(QStringLiteral("Vantrelo.db")));
    writeFile(path(QStringLiteral("Vantrelo.db")), QByteArray(4096, 'x'));
    const TRun r = run({"-pdf"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Beenden Sie bitte nun die App!"))) << r.errors.toStdString();

    // A site table damaged behind its first rows: no export from a half-read logbook.
    QFile::remove(path(QStringLiteral("Vantrelo.db")));
    QString why;
    ASSERT_TRUE(MakeLogbookWithDamagedTable(dir(), QStringLiteral("tbOrte"), &why)) << why.toStdString();
    const TRun damaged = run({"-csv", "-monat"});
    ASSERT_TRUE(damaged.finished);
    EXPECT_EQ(damaged.exitCode, 2) << damaged.errors.toStdString();
    EXPECT_TRUE(exported().isEmpty());
}

// A run that opens the settings database derives its key several times:
// slow under the sanitizers on a busy machine.
constexpr int kKeyedRunMs = 120000;

// A safety copy goes into "Sicherung", or the folder named (relative to
// the working folder, or absolute), also while the window runs: it is made
// while the program may be saving. A folder it cannot make ends with 1.
TEST_F(BatchRunTest, ASafetyCopyGoesIntoItsFolderAlsoWhileTheWindowRuns) {
    addMayEntries();
    const auto copiesIn = [](const QString& folder) {
        return QDir(folder).entryList({QStringLiteral("Vantrelo_Sicherung_*.zip")}, QDir::Files);
    };
    TRun r = run({"-sicherung"}, kKeyedRunMs);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Sicherung gespeichert:"))) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("2 Einträge"))) << r.errors.toStdString();
    ASSERT_EQ(copiesIn(path(QStringLiteral("Sicherung"))).size(), 1);
    EXPECT_EQ(notPrivate(path(QStringLiteral("Sicherung"))), QStringList());
    {
        TMutexClass window(path(QStringLiteral("locks")));
        ASSERT_TRUE(window.InitMutex(QString::fromLatin1(kVantreloMutexGuid)));
        r = run({"-Sicherung", "kopien"}, kKeyedRunMs);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
        EXPECT_EQ(copiesIn(path(QStringLiteral("kopien"))).size(), 1);
    }
    const QString elsewhere = path(QStringLiteral("stick/verein"));
    r = run({"-sicherung", elsewhere}, kKeyedRunMs);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(copiesIn(elsewhere).size(), 1);

    writeFile(path(QStringLiteral("datei")), "kein Ordner");
    r = run({"-sicherung", "datei/kopien"}, kKeyedRunMs);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Fehler bei der Datensicherung:"))) << r.errors.toStdString();
}

// A restore named on the command line asks nothing; it is refused while
// the window runs, and a file that is no copy changes nothing.
TEST_F(BatchRunTest, ARestoreEndsWithZeroAndIsRefusedWithoutAChange) {
    addMayEntries();
    ASSERT_EQ(run({"-sicherung", "kopien"}, kKeyedRunMs).exitCode, 0);
    const QString copy =
        path(QStringLiteral("kopien/") + QDir(path(QStringLiteral("kopien"))).entryList(QDir::Files).value(0));
    const auto lines = [] {
        TSqlDatabase db;
        if (!db.openForReading(QStringLiteral("Vantrelo.db")))
            return -1;
        TSqlQuery q(db, QStringLiteral("SELECT count(*) FROM tbVantrelo"));
        return q.next() ? q.value(0).toInt() : -1;
    };
    addMayEntries();
    ASSERT_EQ(lines(), 4);
    {
        TMutexClass window(path(QStringLiteral("locks")));
        ASSERT_TRUE(window.InitMutex(QString::fromLatin1(kVantreloMutexGuid)));
        const TRun r = run({"-wiederherstellen", copy}, kKeyedRunMs);
        EXPECT_EQ(r.exitCode, 2) << r.errors.toStdString();
    }
    writeFile(path(QStringLiteral("brief.zip")), "Lieber Verein");
    for (const QStringList& arguments :
         {QStringList{"-wiederherstellen"}, QStringList{"-wiederherstellen", "brief.zip"}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const TRun r = run(arguments, kKeyedRunMs);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.errors.contains(QStringLiteral("Es wurde nichts geändert."))) << r.errors.toStdString();
    }
    EXPECT_EQ(lines(), 4);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Sicherung"))));

    const TRun r = run({"-WIEDERHERSTELLEN", copy}, kKeyedRunMs);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("ist wiederhergestellt"))) << r.errors.toStdString();
    EXPECT_EQ(lines(), 2);
}

// A restore decided that a start cannot put in place (here its journal
// cannot be read) keeps the data closed: a line stored now would be
// replaced by the next start's restore. The run ends with 2, says why and
// writes nothing.
TEST_F(BatchRunTest, AnUnfinishedRestoreKeepsEveryRunFromTheData) {
    addMayEntries();
    writeFile(path(QString::fromLatin1(kRestoreJournalName)), "kein Journal");
    const TRun r = run({"-csv", "01.05.2026", "31.05.2026"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 2) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Die Wiederherstellung konnte nicht abgeschlossen werden:")))
        << r.errors.toStdString();
    EXPECT_TRUE(exported().isEmpty());
}

// The field's board of every site, or of the one named, as text: 0 while
// someone is in the air, 1 when nobody is, 2 for a site no one knows; also
// while the window runs.
TEST_F(BatchRunTest, TheBoardOfTheFieldPrintsWhoIsInTheAirAndEndsWithOneWhenNobodyIs) {
    const QDate today = QDate::currentDate();
    {
        TClubBuilder club;
        const int berg = club.Site({.name = QStringLiteral("Berg")});
        club.Site({.name = QStringLiteral("Tal")});
        club.Line({.pilot = QStringLiteral("Meier, Anna"),
                   .site = QStringLiteral("Berg"),
                   .start = EncodeDateTime(today, QTime(8, 5)),
                   .siteId = berg,
                   .frequency = {f_35MHz},
                   .channel = QStringLiteral("7")});
        club.Line({.pilot = QStringLiteral("Kurz, Karl"),
                   .site = QStringLiteral("Berg"),
                   .start = EncodeDateTime(today, QTime(8, 0)),
                   .flightDirector = true,
                   .siteId = berg});
    }
    const QString tal = QStringLiteral(
        "Jetzt am Platz: Tal\nkein Flugleiter angemeldet\nIn der Luft:\n  niemand\nBelegte Kanäle:\n  keine\n");
    const TRun all = run({"-amplatz"});
    TRun one;
    {
        // It only reads: a display beside the open window may ask.
        TMutexClass window(path(QStringLiteral("locks")));
        ASSERT_TRUE(window.InitMutex(QString::fromLatin1(kVantreloMutexGuid)));
        one = run({"-AMPLATZ", "tal"});
    }
    const TRun none = run({"-amplatz", "Nirgendwo"});
    // The lines are today's: a run after midnight sees another day.
    if (QDate::currentDate() != today)
        GTEST_SKIP() << "the day changed during the test";
    ASSERT_TRUE(all.finished);
    EXPECT_EQ(all.exitCode, 0) << all.errors.toStdString();
    EXPECT_EQ(all.output, QStringLiteral("Jetzt am Platz: Berg\n"
                                         "Flugleiter: Kurz, Karl seit 08:00\n"
                                         "In der Luft:\n"
                                         "  Meier, Anna, Ka 8, 35MHz / 7, seit 08:05\n"
                                         "Belegte Kanäle:\n"
                                         "  35MHz: 7\n"
                                         "\n") +
                              tal);
    ASSERT_TRUE(one.finished);
    EXPECT_EQ(one.exitCode, 1) << one.errors.toStdString();
    EXPECT_EQ(one.output, tal);
    ASSERT_TRUE(none.finished);
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.output.isEmpty());
    EXPECT_TRUE(none.errors.contains(QString::fromUtf8("Kein Fluggelände heißt „Nirgendwo“.")))
        << none.errors.toStdString();
}
