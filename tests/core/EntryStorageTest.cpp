#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/DbTable.h"
#include "core/EntryStore.h"
#include "core/SameOpenLine.h"
#include "core/SaveErrorText.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloEintrag.h"
#include "core/VantreloObjects.h"
#include "tests/common/QueryPlanRecorder.h"
#include "tests/common/TestSupport.h"

namespace {

TDateTime At(int day, int h, int m) {
    return EncodeDateTime(QDate(2026, 5, day), QTime(h, m));
}

TDateTime StartTime() {
    return At(1, 10, 0);
}

// The logbook line both devices wrote at check-in.
std::shared_ptr<TVantreloEintrag> Line(TDateTime ende, bool imported = false) {
    auto e = std::make_shared<TVantreloEintrag>(imported);
    e->SteuererID = 4;
    e->Pilot = QStringLiteral("Max Flieger");
    e->Start = StartTime();
    e->Ende = ende;
    e->setModellbezeichnung(QStringLiteral("Rex"));
    e->GewichtsCodes = {gk_bis_2kg};
    e->FrequenzCodes = {f_2400MHz};
    e->Kanal = QStringLiteral("3");
    e->Aufstiegsort = QStringLiteral("Platz Nord");
    e->Notizen = QStringLiteral("lokal");
    return e;
}

class EntryStorageTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        v = std::make_unique<TVantrelo>();
        ASSERT_TRUE(v->HasDBConnection());
    }
    void TearDown() override {
        v.reset();
        TempDirTest::TearDown();
    }
    // A fresh logbook in the same folder.
    void restart() {
        v.reset();
        ASSERT_TRUE(QFile::remove(path("Vantrelo.db")));
        v = std::make_unique<TVantrelo>();
        ASSERT_TRUE(v->HasDBConnection());
        prompter().clear();
    }
    QVariant rowValue(int id, const char* column) {
        TSqlQuery q(v->DatabaseManager().Connection(),
                    QStringLiteral("select \"%1\" from tbVantrelo where ID = ?").arg(QLatin1String(column)));
        q.bind(1, id);
        return q.next() ? q.value(0) : QVariant();
    }
    qint64 rows() { return v->tbVantrelo()->recordCount(); }

    std::unique_ptr<TVantrelo> v;
};

}  // namespace

// Every outcome of the duplicate and completion walk: local rows first
// (stored without check, in this order), then one imported line.
TEST_F(EntryStorageTest, DuplicateAndCompletionWalk) {
    const TDateTime kOpenEqual = StartTime();
    struct Case {
        const char* what;
        std::vector<TDateTime> localEnds;
        TDateTime importedEnd;
        bool result;
        int completedRow;  // index into localEnds, -1 none
        int addedRows;
        void (*tweak)(TVantreloEintrag&) = nullptr;
    } cases[] = {
        {"no matching row", {}, At(1, 12, 0), true, -1, 1},
        {"closed, same end", {At(1, 12, 0)}, At(1, 12, 0), false, -1, 0},
        {"closed, other end", {At(1, 11, 0)}, At(1, 12, 0), true, -1, 1},
        {"closed, imported not finished", {At(1, 11, 0)}, 0, false, -1, 0},
        {"open, finished the same day", {0}, At(1, 14, 30), true, 0, 0},
        {"open (end = start), finished the same day", {kOpenEqual}, At(1, 14, 30), true, 0, 0},
        {"open, finished on another day", {0}, At(2, 14, 30), false, -1, 0},
        {"open (end = start), finished on another day", {kOpenEqual}, At(2, 14, 30), true, -1, 1},
        {"open, imported not finished", {0}, 0, false, -1, 0},
        // The midnight after the start's day is an end, of that day's flight.
        {"open, imported ends at the midnight after its day", {0}, At(2, 0, 0), true, 0, 0},
        {"open, imported ends at the midnight a day later", {0}, At(3, 0, 0), false, -1, 0},
        {"ended at midnight, imported ends at 23:00", {At(2, 0, 0)}, At(1, 23, 0), true, -1, 1},
        {"ended at midnight, the same end imported", {At(2, 0, 0)}, At(2, 0, 0), false, -1, 0},
        {"closed 11:00 skipped, closed 12:00 duplicate", {At(1, 11, 0), At(1, 12, 0)}, At(1, 12, 0), false, -1, 0},
        {"closed 11:00 skipped, open completed", {At(1, 11, 0), 0}, At(1, 12, 0), true, 1, 0},
        {"two open rows: the lower id is completed", {0, 0}, At(1, 12, 0), true, 0, 0},
        {"pilot name compared with case",
         {At(1, 12, 0)},
         At(1, 12, 0),
         true,
         -1,
         1,
         [](TVantreloEintrag& e) { e.Pilot = QStringLiteral("max flieger"); }},
        {"other frequency set",
         {At(1, 12, 0)},
         At(1, 12, 0),
         true,
         -1,
         1,
         [](TVantreloEintrag& e) {
             e.FrequenzCodes = {f_2400MHz, f_35MHz};
         }},
        {"other designation",
         {At(1, 12, 0)},
         At(1, 12, 0),
         true,
         -1,
         1,
         [](TVantreloEintrag& e) { e.setModellbezeichnung(QStringLiteral("Rex 2")); }},
        {"other start millisecond",
         {At(1, 12, 0)},
         At(1, 12, 0),
         true,
         -1,
         1,
         [](TVantreloEintrag& e) { e.Start += 1.0 / 86400000.0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        std::vector<int> ids;
        for (TDateTime ende : c.localEnds) {
            auto local = Line(ende);
            ASSERT_TRUE(v->Entries().SaveEintrag(*local, false));
            ids.push_back(local->ID());
        }
        auto imported = Line(c.importedEnd, true);
        imported->Notizen = QStringLiteral("X\nY");
        if (c.tweak)
            c.tweak(*imported);
        EXPECT_EQ(v->Entries().SaveEintrag(*imported, true), c.result);
        EXPECT_EQ(rows(), qint64(c.localEnds.size() + c.addedRows));
        const int completedId = c.completedRow < 0 ? -1 : ids[std::size_t(c.completedRow)];
        EXPECT_EQ(v->Entries().ImportEditId(), completedId);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const bool completed = ids[i] == completedId;
            EXPECT_EQ(DateTimeToDbText(VariantToDateTime(rowValue(ids[i], "Ende"))),
                      DateTimeToDbText(completed ? c.importedEnd : c.localEnds[i]));
            EXPECT_EQ(rowValue(ids[i], "Notizen").toString(),
                      completed ? QStringLiteral("X\r\nY") : QStringLiteral("lokal"));
            EXPECT_EQ(rowValue(ids[i], "wurdeImportiert").toInt(), 0);
        }
        // A completion leaves the incoming entry as it was.
        EXPECT_EQ(imported->ID() == -1, c.addedRows == 0);
        EXPECT_TRUE(prompter().messages().isEmpty());
    }
}

TEST_F(EntryStorageTest, SameImportTwiceAndFlightDirectorWhateverDesignation) {
    auto first = Line(At(1, 12, 0), true);
    EXPECT_TRUE(v->Entries().SaveEintrag(*first, true));
    auto again = Line(At(1, 12, 0), true);
    EXPECT_FALSE(v->Entries().SaveEintrag(*again, true));
    EXPECT_EQ(v->Entries().ImportEditId(), -1);
    EXPECT_EQ(rows(), 1);

    // A flight-director row written by an older device with its model's name.
    ASSERT_TRUE(v->DatabaseManager().Connection().exec(
        "INSERT INTO tbVantrelo (PilotenName, Start, Ende, Modellbezeichnung, Gewichtsklassen, Aufstiegsort, "
        "FrequenzCodes, Kanal, istFlugleiter, hatSchulungsnachweis) VALUES ('Max Flieger', "
        "'2026-05-01 10:00:00.000', '2026-05-01 12:00:00.000', 'Alt', '1', 'Platz Nord', '0', '3', 1, 0)"));
    auto fl = Line(At(1, 12, 0), true);
    fl->istFlugleiter = true;
    EXPECT_FALSE(v->Entries().SaveEintrag(*fl, true));
    EXPECT_EQ(rows(), 2);
}

TEST_F(EntryStorageTest, RowsWithNullsNeverMatchAndAreLeftAlone) {
    ASSERT_TRUE(v->DatabaseManager().Connection().exec(
        "INSERT INTO tbVantrelo (PilotenName, Start, Ende, Modellbezeichnung, Gewichtsklassen, Aufstiegsort, "
        "FrequenzCodes, Kanal, istFlugleiter, hatSchulungsnachweis) VALUES ('Max Flieger', "
        "'2026-05-01 10:00:00.000', NULL, 'Rex', '1', 'Platz Nord', '0', NULL, 0, 0)"));
    auto e = Line(At(1, 12, 0), true);
    e->Kanal.clear();
    EXPECT_TRUE(v->Entries().SaveEintrag(*e, true));
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(rowValue(1, "Ende").isNull());

    // A NULL end reads as open and is completed like one.
    ASSERT_TRUE(v->DatabaseManager().Connection().exec("UPDATE tbVantrelo SET Kanal = '' WHERE ID = 1"));
    ASSERT_TRUE(v->DatabaseManager().Connection().exec("DELETE FROM tbVantrelo WHERE ID = 2"));
    auto again = Line(At(1, 12, 0), true);
    again->Kanal.clear();
    EXPECT_TRUE(v->Entries().SaveEintrag(*again, true));
    EXPECT_EQ(v->Entries().ImportEditId(), 1);
    EXPECT_EQ(rowValue(1, "Ende").toString(), QStringLiteral("2026-05-01 12:00:00.000"));
}

TEST_F(EntryStorageTest, StoredEntryIsUpdatedEvenWithCheckAndAFailingSearchIsReported) {
    auto e = Line(At(1, 12, 0));
    ASSERT_TRUE(v->Entries().SaveEintrag(*e, false));
    e->Notizen = QStringLiteral("neu");
    EXPECT_TRUE(v->Entries().SaveEintrag(*e, true));
    EXPECT_EQ(v->Entries().ImportEditId(), -1);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(rowValue(e->ID(), "Notizen").toString(), QStringLiteral("neu"));

    ASSERT_TRUE(v->DatabaseManager().Connection().exec(
        "ALTER TABLE tbVantrelo RENAME TO tbAlt; CREATE TABLE tbVantrelo (ID INTEGER PRIMARY KEY, Start Timestamp)"))
        << v->DatabaseManager().Connection().errorText().toStdString();
    auto imported = Line(At(1, 13, 0), true);
    QString error;
    EXPECT_FALSE(v->Entries().SaveEintrag(*imported, true, &error));
    EXPECT_FALSE(error.isEmpty()) << "a failed search is no duplicate";
    EXPECT_EQ(v->Entries().ImportEditId(), -1);
    EXPECT_EQ(rows(), 0);
}

// A completion the database refuses is no completion: the line stays open
// as it was, the caller hears of the failure (not of a duplicate) and the
// reason is shown. The import counts on this to keep the file for later.
TEST_F(EntryStorageTest, ACompletionTheDatabaseRefusesIsReportedAsAFailure) {
    auto local = Line(0);
    ASSERT_TRUE(v->Entries().SaveEintrag(*local, false));
    ASSERT_TRUE(
        v->DatabaseManager().Connection().exec("CREATE TRIGGER refuse_end BEFORE UPDATE OF Ende ON tbVantrelo "
                                               "BEGIN SELECT RAISE(ABORT, 'Ende gesperrt'); END"))
        << v->DatabaseManager().Connection().errorText().toStdString();
    prompter().clear();

    auto imported = Line(At(1, 14, 30), true);
    imported->Notizen = QStringLiteral("X");
    QString error;
    EXPECT_FALSE(v->Entries().SaveEintrag(*imported, true, &error));
    EXPECT_FALSE(error.isEmpty()) << "a failure, not a duplicate";
    EXPECT_EQ(rows(), 1);
    EXPECT_DOUBLE_EQ(VariantToDateTime(rowValue(local->ID(), "Ende")), 0.0);
    EXPECT_EQ(rowValue(local->ID(), "Notizen").toString(), QStringLiteral("lokal"));
    EXPECT_EQ(imported->ID(), -1);
    EXPECT_TRUE(SaveErrorText(error).startsWith(QStringLiteral("Fehler beim Speichern: ")));
    EXPECT_TRUE(error.contains(QStringLiteral("Ende gesperrt")));
    EXPECT_TRUE(prompter().messages().isEmpty()) << "the caller tells the user";

    // Once the database takes it, the same line completes the open one.
    ASSERT_TRUE(v->DatabaseManager().Connection().exec("DROP TRIGGER refuse_end"));
    error.clear();
    EXPECT_TRUE(v->Entries().SaveEintrag(*imported, true, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(v->Entries().ImportEditId(), local->ID());
    EXPECT_EQ(rowValue(local->ID(), "Notizen").toString(), QStringLiteral("X"));
}

TEST_F(EntryStorageTest, CacheSharesEntriesWithTheirHolders) {
    auto held = Line(0);
    v->Entries().AddEintrag(held);
    ASSERT_TRUE(v->Entries().SaveEintrag(*held, false));
    EXPECT_EQ(v->Entries().GetEintrag(held->ID()), held);

    auto other = Line(At(1, 11, 0));
    ASSERT_TRUE(v->Entries().SaveEintrag(*other, false));
    auto loaded = v->Entries().GetEintrag(other->ID());
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded, other);
    EXPECT_EQ(loaded->Ende, other->Ende);
    EXPECT_EQ(v->Entries().Eintraege().Count(), 2);
    EXPECT_EQ(v->Entries().GetEintrag(other->ID()), loaded);
    EXPECT_EQ(v->Entries().GetEintrag(999), nullptr);

    // Deleting the entry the window holds: row and cache entry go, the object stays.
    EXPECT_TRUE(v->Entries().DeleteEintrag(loaded->ID()));
    EXPECT_EQ(v->Entries().Eintraege().Count(), 1);
    EXPECT_EQ(loaded->Pilot, QStringLiteral("Max Flieger"));
    EXPECT_FALSE(v->Entries().DeleteEintrag(loaded->ID()));
    EXPECT_FALSE(v->Entries().DeleteEintrag(-1));
    EXPECT_EQ(v->Entries().Eintraege().Count(), 1);

    // Emptying the cache after an import: the running timed entry still saves
    // into its own row.
    v->Entries().Eintraege().Clear();
    held->SetEnde(At(1, 12, 0));
    EXPECT_TRUE(v->Entries().SaveEintrag(*held, false));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(rowValue(held->ID(), "Ende").toString(), QStringLiteral("2026-05-01 12:00:00.000"));
}

// A worker's save holds the connection from its duplicate check to the id
// it reads back. The worker stops inside its duplicate check; the main
// thread's save then has to wait for the connection, and only then does the
// worker go on. Every statement of the main thread's save is watched: it
// must run inside the save's own hold of the connection, not only under
// the statement's (a save without it lets another thread's statements in
// between its own; its prepared insert never shows in the table's state,
// so only the statements tell).
TEST_F(EntryStorageTest, WorkerAndMainThreadSaveWithoutMixingUpIds) {
    TSqlDatabase& db = v->DatabaseManager().Connection();
    struct TPause {
        std::thread::id mainThread = std::this_thread::get_id();
        TSqlDatabase* db = nullptr;
        std::mutex mutex;
        std::condition_variable changed;
        bool paused = false;
        bool resumed = false;
        QStringList withoutConnection;
    } pause;
    pause.db = &db;
    const auto stopWorkerInItsCheck = [](unsigned, void* context, void*, void* sql) {
        auto& p = *static_cast<TPause*>(context);
        if (std::this_thread::get_id() == p.mainThread) {
            // The statement's own hold given up for a moment: another thread
            // gets the connection only when the save holds it no more. The
            // worker has done its work by now and asks for nothing.
            p.db->mutex().unlock();
            bool free = false;
            std::thread([&] {
                free = p.db->mutex().try_lock();
                if (free)
                    p.db->mutex().unlock();
            }).join();
            p.db->mutex().lock();
            if (free) {
                std::lock_guard lock(p.mutex);
                p.withoutConnection << QString::fromUtf8(static_cast<const char*>(sql)).left(40);
            }
            return 0;
        }
        if (!QByteArray(static_cast<const char*>(sql)).startsWith("Select id, Start, Ende from tbVantrelo"))
            return 0;
        std::unique_lock lock(p.mutex);
        if (p.paused)
            return 0;
        p.paused = true;
        p.changed.notify_all();
        p.changed.wait(lock, [&p] { return p.resumed; });
        return 0;
    };
    const auto resumeWorker = [&pause] {
        std::lock_guard lock(pause.mutex);
        pause.resumed = true;
        pause.changed.notify_all();
    };
    const std::function<void()> onWait = resumeWorker;
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, stopWorkerInItsCheck, &pause);
    db.mutex().SetWaitObserver(&onWait);

    auto worker = Line(At(1, 12, 0), true);
    worker->Pilot = QStringLiteral("Worker");
    auto main = Line(At(1, 12, 1));
    main->Pilot = QStringLiteral("Main");
    bool workerSaved = false;
    std::thread t([&] { workerSaved = v->Entries().SaveEintrag(*worker, true); });
    {
        std::unique_lock lock(pause.mutex);
        pause.changed.wait(lock, [&pause] { return pause.paused; });
    }
    const bool mainSaved = v->Entries().SaveEintrag(*main, false);
    resumeWorker();  // when the main thread never had to wait
    t.join();
    db.mutex().SetWaitObserver(nullptr);
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);

    EXPECT_TRUE(pause.withoutConnection.isEmpty())
        << "the main thread's save ran statements without holding the connection: "
        << pause.withoutConnection.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(workerSaved);
    EXPECT_TRUE(mainSaved);
    EXPECT_EQ(rows(), 2);
    EXPECT_NE(worker->ID(), main->ID());
    for (const auto& e : {worker, main}) EXPECT_EQ(rowValue(e->ID(), "PilotenName").toString(), e->Pilot);
}

// The duplicate check found its rows through the date index and walked
// every row of the same start: 20,000 imported lines sharing one start
// took 45 s, 40,000 took 221 s. Its work now stays the same however many
// rows of other pilots, or of the same pilot with other models, share the
// start, for a new line, a duplicate and a flight director's line alike.
TEST_F(EntryStorageTest, DuplicateLookupReadsOnlyRowsOfTheSameKind) {
    const auto stepsWith = [this](int andere) {
        restart();
        for (int i = 0; i < andere; ++i) {
            auto fremd = Line(At(1, 11, 0));
            fremd->Pilot = QStringLiteral("Pilot %1").arg(i);
            EXPECT_TRUE(v->Entries().SaveEintrag(*fremd, false));
            auto anderesModell = Line(At(1, 11, 0));
            anderesModell->setModellbezeichnung(QStringLiteral("Modell %1").arg(i));
            EXPECT_TRUE(v->Entries().SaveEintrag(*anderesModell, false));
        }
        TQueryPlanRecorder recorder(v->DatabaseManager().Connection());
        auto flugleiter = Line(At(1, 11, 0), true);
        flugleiter->istFlugleiter = true;
        flugleiter->setModellbezeichnung(QStringLiteral("Flugleiter"));
        EXPECT_TRUE(v->Entries().SaveEintrag(*Line(At(1, 11, 0), true), true));
        EXPECT_FALSE(v->Entries().SaveEintrag(*Line(At(1, 11, 0), true), true));
        EXPECT_TRUE(v->Entries().SaveEintrag(*flugleiter, true));
        return recorder.StepsOf(QStringLiteral("Select id, Start, Ende from tbVantrelo"));
    };
    const QList<int> wenige = stepsWith(2);
    ASSERT_EQ(wenige.size(), 3);
    EXPECT_EQ(stepsWith(300), wenige);
}

// Booleans another program wrote as texts after the file's one-time
// clean-up still match, so a repeated import stores no second line.
TEST_F(EntryStorageTest, BooleanTextsOfAnotherProgramStillMatchInTheDuplicateCheck) {
    for (const bool flugleiter : {false, true}) {
        SCOPED_TRACE(flugleiter);
        auto local = Line(At(1, 11, 0));
        local->istFlugleiter = flugleiter;
        local->hatSchulungsnachweis = true;
        ASSERT_TRUE(v->Entries().SaveEintrag(*local, false));
        {
            TSqlQuery texts(v->DatabaseManager().Connection(),
                            QStringLiteral("update tbVantrelo set istFlugleiter = ?, hatSchulungsnachweis = 'true'"));
            texts.bind(1, flugleiter ? QStringLiteral("true") : QStringLiteral("false"));
            ASSERT_TRUE(texts.exec());
        }

        auto imported = Line(At(1, 11, 0), true);
        imported->istFlugleiter = flugleiter;
        imported->hatSchulungsnachweis = true;
        EXPECT_FALSE(v->Entries().SaveEintrag(*imported, true));
        EXPECT_EQ(rows(), 1);
        restart();
    }
}

TEST_F(EntryStorageTest, CleanDataKeepsTheRetentionPeriod) {
    const TDateTime begin = GetAufbewahrungsBeginn();
    const TDateTime cutDay = begin - 10;
    struct Row {
        TDateTime start;
        bool survives;
    } rowsIn[] = {
        {cutDay - 100, false},
        {cutDay + 23.0 / 24, false},
        {cutDay + 1 + 1.0 / 86400, true},
        {begin + 0.5, true},
    };
    for (const auto& r : rowsIn) {
        auto e = Line(0);
        e->Start = r.start;
        ASSERT_TRUE(v->Entries().SaveEintrag(*e, false));
    }
    // A start another program stored in a form SQLite's date() cannot read is no old line.
    ASSERT_TRUE(v->DatabaseManager().Connection().exec(
        QStringLiteral("insert into tbVantrelo (ID, Start) values (5, '01.05.1999 10:00')")));
    EXPECT_TRUE(v->Entries().CleanData(false, 0));
    EXPECT_EQ(rows(), 5);
    EXPECT_TRUE(v->Entries().CleanData(false, begin + 1));
    EXPECT_EQ(rows(), 5);
    QString error;
    EXPECT_TRUE(v->Entries().CleanData(false, cutDay + 0.75, &error)) << error.toStdString();
    EXPECT_EQ(rows(), 3);
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(!rowValue(id, "ID").isNull(), rowsIn[id - 1].survives) << id;
    EXPECT_FALSE(rowValue(5, "ID").isNull());

    ASSERT_TRUE(v->DatabaseManager().Connection().exec(QStringLiteral("drop table tbVantrelo")));
    EXPECT_FALSE(v->Entries().CleanData(false, cutDay, &error));
    EXPECT_TRUE(error.contains(QLatin1String("tbVantrelo"))) << error.toStdString();
}

TEST_F(EntryStorageTest, CleanDataEmptiesTheWorkFoldersOnly) {
    writeFile(path("Export/a.pdf"), "x");
    writeFile(path("Import/Backup/b.vtd"), "x");
    writeFile(path("Import/tmpZip/deep/c.vtd"), "x");
    writeFile(path("Import/d.vts"), "x");
    writeFile(path("Pdf/.hidden"), "x");
    writeFile(path("outside/keep.txt"), "x");
    writeFile(path("Vantrelo_keep.txt"), "x");
    ASSERT_TRUE(QFile::link(path("outside"), path("Export/link")));
    auto e = Line(0);
    ASSERT_TRUE(v->Entries().SaveEintrag(*e, false));

    v->Entries().CleanData(true, 0);
    for (const char* folder : {"Export", "Import", "Pdf"}) {
        EXPECT_TRUE(QFileInfo(path(folder)).isDir()) << folder;
        EXPECT_TRUE(QDir(path(folder)).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            << folder;
    }
    EXPECT_TRUE(QFile::exists(path("outside/keep.txt")));
    EXPECT_TRUE(QFile::exists(path("Vantrelo_keep.txt")));
    EXPECT_EQ(rows(), 1);
    // The import folder's own subfolders come back on the next read.
    EXPECT_TRUE(QFileInfo(v->BackupPath()).isDir());
}

// The same open line as a check-in: the same pilot (by name for one
// without an id), site, duty or model, open and of the same day. A line
// ended, of another day, site, model or pilot, or a duty beside a flight,
// is none.
TEST_F(EntryStorageTest, TheSameOpenLineIsFoundAndNoOther) {
    const auto checkIn = [] {
        auto e = Line(0);
        e->OrtID = 2;
        e->ModellID = 7;
        return e;
    };
    const struct {
        const char* name;
        std::function<void(TVantreloEintrag&)> stored;
        bool same;
    } cases[] = {
        {"the same", [](TVantreloEintrag&) {}, true},
        {"its end stored as its start", [](TVantreloEintrag& e) { e.Ende = e.Start; }, true},
        {"later the same day", [](TVantreloEintrag& e) { e.Start = At(1, 17, 0); }, true},
        {"ended", [](TVantreloEintrag& e) { e.Ende = At(1, 11, 0); }, false},
        {"the day before", [](TVantreloEintrag& e) { e.Start = At(1, 10, 0) - 1; }, false},
        {"another site", [](TVantreloEintrag& e) { e.OrtID = 3; }, false},
        {"another model", [](TVantreloEintrag& e) { e.ModellID = 8; }, false},
        {"another designation", [](TVantreloEintrag& e) { e.setModellbezeichnung(QStringLiteral("Ka 8")); }, false},
        {"another pilot", [](TVantreloEintrag& e) { e.SteuererID = 5; }, false},
        {"a duty", [](TVantreloEintrag& e) { e.istFlugleiter = true; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        auto stored = checkIn();
        c.stored(*stored);
        ASSERT_TRUE(v->Entries().SaveEintrag(*stored, false));
        int id = -2;
        ASSERT_TRUE(FindSameOpenLine(*v, *checkIn(), id));
        EXPECT_EQ(id, c.same ? stored->ID() : -1);
    }

    // A pilot without an id is told apart by name; a duty by pilot and site.
    restart();
    auto guest = checkIn();
    guest->SteuererID = -1;
    guest->istFlugleiter = true;
    ASSERT_TRUE(v->Entries().SaveEintrag(*guest, false));
    auto other = checkIn();
    other->SteuererID = -1;
    other->istFlugleiter = true;
    other->setModellbezeichnung(QStringLiteral("egal"));
    int id = -2;
    ASSERT_TRUE(FindSameOpenLine(*v, *other, id));
    EXPECT_EQ(id, guest->ID());
    other->Pilot = QStringLiteral("Gast Zwei");
    ASSERT_TRUE(FindSameOpenLine(*v, *other, id));
    EXPECT_EQ(id, -1);
}
