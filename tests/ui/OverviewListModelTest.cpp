#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <condition_variable>
#include <mutex>

#include "core/EntryStore.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloEintrag.h"
#include "tests/common/QueryPlanRecorder.h"
#include "tests/ui/OverviewFixture.h"
#include "ui/overview/OverviewIdReader.h"
#include "ui/overview/OverviewListModel.h"

class OverviewListModelTest : public OverviewQueryFixture {
protected:
    QStringList List(const TOverviewListFilter& filter) {
        EXPECT_TRUE(model.Open(v->DatabaseManager().Connection(), BuildOverviewStatement(filter)))
            << model.LastError().toStdString();
        return OverviewRows(model);
    }
    static TOverviewListFilter Period(int von, int bis) {
        TOverviewListFilter f;
        f.von = JuneAt(von, 0);
        f.bis = bis > 0 ? JuneAt(bis, 0) : 0;
        return f;
    }
};

TEST_F(OverviewListModelTest, PeriodListsWholeDaysLatestFirstUnderDayAndSiteHeaders) {
    AddEntry(*v, {QStringLiteral("Vorher"), QStringLiteral("Berg"), JuneAt(1, 0) - 1.0 / 1440});
    AddEntry(*v, {QStringLiteral("Frueh"), QStringLiteral("Berg"), JuneAt(1, 10)});
    AddEntry(*v, {QStringLiteral("Mittag"), QStringLiteral("Berg"), JuneAt(1, 12)});
    AddEntry(*v, {QStringLiteral("Zwei"), QStringLiteral("Berg"), JuneAt(2, 9)});
    AddEntry(*v, {QStringLiteral("Spaet"), QStringLiteral("Adlerhorst"), JuneAt(3, 23, 30)});
    AddEntry(*v, {QStringLiteral("Nachher"), QStringLiteral("Berg"), JuneAt(4, 0)});

    EXPECT_EQ(List(Period(1, 3)), QStringList({"H:03.06.2025 Adlerhorst", "Spaet", "H:02.06.2025 Berg", "Zwei",
                                               "H:01.06.2025 Berg", "Mittag", "Frueh"}));
    EXPECT_EQ(model.RecordCount(), 4);

    // A from-date after the to-date, and no to-date, list the from-date's day.
    EXPECT_EQ(List(Period(3, 1)), QStringList({"H:03.06.2025 Adlerhorst", "Spaet"}));
    EXPECT_EQ(List(Period(2, 0)), QStringList({"H:02.06.2025 Berg", "Zwei"}));
    EXPECT_EQ(List(Period(5, 0)), QStringList());
    EXPECT_EQ(model.RecordCount(), 0);
}

TEST_F(OverviewListModelTest, RowsCarryTimesIdsAndTheFlightDirectorText) {
    const int id = AddEntry(*v, {QStringLiteral("Anna"), QStringLiteral("Berg"), JuneAt(1, 9, 5), JuneAt(1, 11, 45)});
    AddEntry(*v, {QStringLiteral("Bernd"), QStringLiteral("Berg"), JuneAt(1, 8), 0, true, QStringLiteral("egal")});
    List(Period(1, 0));
    ASSERT_EQ(model.rowCount(), 3);
    const QModelIndex anna = model.index(1);
    EXPECT_EQ(anna.data(TOverviewListModel::ZeitVonRole).toString(), QStringLiteral("09:05"));
    EXPECT_EQ(anna.data(TOverviewListModel::ZeitBisRole).toString(), QStringLiteral("11:45"));
    EXPECT_EQ(anna.data(TOverviewListModel::ModellRole).toString(), QStringLiteral("Ka 8"));
    EXPECT_EQ(anna.data(TOverviewListModel::IdRole).toInt(), id);
    EXPECT_TRUE(model.flags(anna) & Qt::ItemIsSelectable);
    EXPECT_FALSE(model.flags(model.index(0)) & Qt::ItemIsSelectable);
    EXPECT_FALSE(model.index(0).data(TOverviewListModel::IdRole).isValid());
    const QModelIndex bernd = model.index(2);
    EXPECT_TRUE(bernd.data(TOverviewListModel::IstFlugleiterRole).toBool());
    EXPECT_EQ(bernd.data(TOverviewListModel::ModellRole).toString(), QStringLiteral("Flugleiter"));
    EXPECT_EQ(bernd.data(TOverviewListModel::ZeitBisRole).toString(), QStringLiteral("00:00"));
}

// Names are matched as text: an apostrophe, "%" and "_" are plain letters,
// and the site name matches the beginning of the entry's site text.
TEST_F(OverviewListModelTest, SiteAndPilotFiltersMatchNamesLiterally) {
    struct Case {
        const char* name;
        bool ort;
        QString value;
        QStringList expected;
    };
    AddEntry(*v, {QStringLiteral("A"), QStringLiteral("Berg, Hauptstr. 1"), JuneAt(1, 10)});
    AddEntry(*v, {QStringLiteral("B"), QStringLiteral("Bergheim"), JuneAt(1, 11)});
    AddEntry(*v, {QStringLiteral("C"), QStringLiteral("Am Berg"), JuneAt(1, 12)});
    AddEntry(*v, {QStringLiteral("D'Angelo, Anna"), QStringLiteral("O'Brien's Feld"), JuneAt(1, 13)});
    AddEntry(*v, {QStringLiteral("D'Angelo, Annabell"), QStringLiteral("100%_Feld"), JuneAt(1, 14)});
    AddEntry(*v, {QStringLiteral("E"), QStringLiteral("100XYFeld"), JuneAt(1, 15)});
    const std::vector<Case> cases = {
        {"prefix", true, QStringLiteral("Berg"), {"A", "B"}},
        {"case", true, QStringLiteral("berg"), {"A", "B"}},
        {"apostrophe", true, QStringLiteral("O'Brien's"), {"D'Angelo, Anna"}},
        {"pattern signs", true, QStringLiteral("100%_"), {"D'Angelo, Annabell"}},
        {"pilot exact", false, QStringLiteral("D'Angelo, Anna"), {"D'Angelo, Anna"}},
        {"pilot case", false, QStringLiteral("d'angelo, anna"), {"D'Angelo, Anna"}},
        {"pilot percent", false, QStringLiteral("%"), {}},
    };
    for (const Case& c : cases) {
        TOverviewListFilter f = Period(1, 0);
        (c.ort ? f.hasOrt : f.hasPilot) = true;
        (c.ort ? f.ortsName : f.pilotName) = c.value;
        List(f);
        QStringList lines;
        for (int i = 0; i < model.rowCount(); ++i)
            if (!model.Row(i).isHeader)
                lines << model.Row(i).pilotenName;
        lines.sort();
        EXPECT_EQ(lines, c.expected) << c.name;
    }
}

TEST_F(OverviewListModelTest, OpenEntriesFilterKeepsEndsWithoutTimeOfDay) {
    AddEntry(*v, {QStringLiteral("offen"), QStringLiteral("Berg"), JuneAt(1, 10), 0});
    AddEntry(*v, {QStringLiteral("mitternacht"), QStringLiteral("Berg"), JuneAt(1, 11), JuneAt(2, 0)});
    AddEntry(*v, {QStringLiteral("beendet"), QStringLiteral("Berg"), JuneAt(1, 12), JuneAt(1, 14)});
    TOverviewListFilter f = Period(1, 0);
    f.nurOffene = true;
    EXPECT_EQ(List(f), QStringList({"H:01.06.2025 Berg", "mitternacht", "offen"}));
}

TEST_F(OverviewListModelTest, RefreshReadsNewRowsAndCloseEmptiesTheList) {
    AddEntry(*v, {QStringLiteral("eins"), QStringLiteral("Berg"), JuneAt(1, 10)});
    List(Period(1, 0));
    EXPECT_EQ(model.RecordCount(), 1);
    AddEntry(*v, {QStringLiteral("zwei"), QStringLiteral("Berg"), JuneAt(1, 11)});
    EXPECT_TRUE(model.Refresh());
    EXPECT_EQ(OverviewRows(model), QStringList({"H:01.06.2025 Berg", "zwei", "eins"}));
    model.Close();
    EXPECT_FALSE(model.IsOpen());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.Refresh());
}

// A long period arrives in pieces, but piece by piece it is the list a
// single full read gives: the same lines in the same order under the same
// headers, a header not repeated where a piece ends inside its group, and
// the times as SQLite's strftime shows them also for start and end texts
// in other forms. Nothing of it reads a signature.
class OverviewLazyListTest : public OverviewListModelTest {
protected:
    // Lines on three days at two sites, in runs of uneven length so that
    // pieces end inside groups; every line signed.
    void AddSignedLines(int count) {
        TSqlDatabase& db = v->DatabaseManager().Connection();
        ASSERT_TRUE(db.exec(QStringLiteral("BEGIN")));
        {
            TSqlQuery insert(db, QStringLiteral("insert into tbVantrelo (PilotenName, Aufstiegsort, Start, Ende, "
                                                "Modellbezeichnung, SteuererID, istFlugleiter, Unterschrift) "
                                                "values (?, ?, ?, ?, ?, ?, ?, ?)"));
            for (int i = 0; i < count; ++i) {
                const TDateTime start = JuneAt(1 + i % 3, 7) + (i % 97) / 1440.0;
                insert.bind(1, QStringLiteral("Pilot %1").arg(i % 13));
                insert.bind(2, i % 7 < 3 ? QStringLiteral("Berg") : QStringLiteral("Adlerhorst"));
                insert.bind(3, DateTimeToDbText(start));
                insert.bind(4, DateTimeToDbText(start + 0.01));
                insert.bind(5, QStringLiteral("Modell %1").arg(i % 5));
                insert.bind(6, i % 13);
                insert.bind(7, int(i % 11 == 0));
                insert.bind(8, QByteArray(64, char('a' + i % 26)));
                ASSERT_TRUE(insert.exec()) << insert.errorText().toStdString();
                insert.reset();
            }
        }
        ASSERT_TRUE(db.exec(QStringLiteral("COMMIT")));
    }
    // The list as one read of every column would give it, dates formatted by SQLite.
    QStringList FullRead(const TOverviewListFilter& filter) {
        const TOverviewStatement ids = BuildOverviewStatement(filter);
        QString sql = ids.sql;
        sql.replace(QStringLiteral("select ID from"),
                    QStringLiteral("select *, strftime('%H:%M', Start) as StartZeit, strftime('%H:%M', Ende) as "
                                   "EndZeit, printf('%s %s', strftime('%d.%m.%Y', Start), Aufstiegsort) as Tag from"));
        TSqlQuery q(v->DatabaseManager().Connection(), sql);
        for (int i = 0; i < ids.values.size(); ++i) q.bind(i + 1, ids.values.at(i));
        QStringList rows;
        QString lastTag;
        while (q.next()) {
            const QString tag = q.value(QStringLiteral("Tag")).toString();
            if (rows.isEmpty() || tag != lastTag)
                rows << QStringLiteral("H:") + tag;
            lastTag = tag;
            rows << QStringLiteral("%1 %2-%3 %4")
                        .arg(q.value(QStringLiteral("PilotenName")).toString(),
                             q.value(QStringLiteral("StartZeit")).toString(),
                             q.value(QStringLiteral("EndZeit")).toString(), q.value(QStringLiteral("ID")).toString());
        }
        EXPECT_TRUE(q.ok()) << q.errorText().toStdString();
        return rows;
    }
    QStringList Shown() const {
        QStringList rows;
        for (int i = 0; i < model.rowCount(); ++i) {
            const TOverviewRow& row = model.Row(i);
            rows << (row.isHeader
                         ? QStringLiteral("H:") + row.tag
                         : QStringLiteral("%1 %2-%3 %4").arg(row.pilotenName, row.startZeit, row.endZeit).arg(row.id));
        }
        return rows;
    }
};

TEST_F(OverviewLazyListTest, PiecesMakeTheListOfAFullRead) {
    const int lines = 2 * TOverviewListModel::kFetchLines + 57;
    AddSignedLines(lines);
    TSqlDatabase& db = v->DatabaseManager().Connection();
    // Start and end texts SQLite reads differently or not at all.
    ASSERT_TRUE(db.exec(QStringLiteral("update tbVantrelo set Start = '2025-06-02 09:30' where ID = 5")));
    ASSERT_TRUE(db.exec(QStringLiteral("update tbVantrelo set Ende = '2025-06-02 10:00:00+02:00' where ID = 6")));
    ASSERT_TRUE(db.exec(QStringLiteral("update tbVantrelo set Ende = null where ID = 7")));
    ASSERT_TRUE(db.exec(QStringLiteral("update tbVantrelo set Ende = 'bald' where ID = 8")));
    ASSERT_TRUE(db.exec(
        QStringLiteral("update tbVantrelo set Start = '2025-06-02T08:15:00.000', Aufstiegsort = null where ID = 9")));

    const TOverviewListFilter period = Period(1, 3);
    const QStringList full = FullRead(period);
    TQueryPlanRecorder recorder(db);
    ASSERT_TRUE(model.Open(db, BuildOverviewStatement(period))) << model.LastError().toStdString();
    EXPECT_EQ(model.RecordCount(), lines);
    EXPECT_LT(model.rowCount(), lines);
    ASSERT_TRUE(model.canFetchMore(QModelIndex()));
    // The last line comes when it is asked for.
    const int lastRow = model.RowOfEintrag(full.constLast().section(' ', -1).toInt());
    EXPECT_EQ(lastRow, model.rowCount() - 1);
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
    EXPECT_EQ(Shown(), full);

    // Reopened, the view's own fetching gives the same.
    ASSERT_TRUE(model.Open(db, BuildOverviewStatement(period)));
    while (model.canFetchMore(QModelIndex())) model.fetchMore(QModelIndex());
    EXPECT_EQ(Shown(), full);

    const QStringList statements = recorder.Statements();
    ASSERT_FALSE(statements.isEmpty());
    for (const QString& statement : statements) {
        TSqlQuery q(db, statement);
        ASSERT_TRUE(q.isValid()) << statement.toStdString();
        for (int c = 0; c < q.columnCount(); ++c)
            EXPECT_NE(q.columnName(c).compare(QStringLiteral("Unterschrift"), Qt::CaseInsensitive), 0)
                << statement.toStdString();
    }
}

// A list too long to read on the window's thread (here every list: the
// window's share of SQLite's work is one step) is read on a thread of its
// own. A hold of that thread stands for SQLite sorting the lines of a long
// period; the test goes on when the thread stands there, never after a time.
class OverviewReadTest : public OverviewLazyListTest {
protected:
    using TPoint = TOverviewIdReader::TPoint;
    void SetUp() override {
        OverviewLazyListTest::SetUp();
        model.SetWindowThreadSteps(1);
        TOverviewIdReader::SetHook([this](TPoint point) {
            std::unique_lock lock(fMutex);
            if (point != fHoldAt)
                return;
            fHeld = true;
            fChanged.notify_all();
            fChanged.wait(lock, [this] { return fReleased; });
        });
    }
    void TearDown() override {
        Release();
        model.Close();
        TOverviewIdReader::SetHook({});
        TSqlDatabase::SetBusyWaitObserver({});
        OverviewLazyListTest::TearDown();
    }
    void HoldAt(TPoint point) { fHoldAt = point; }
    void WaitUntilHeld() {
        std::unique_lock lock(fMutex);
        fChanged.wait(lock, [this] { return fHeld; });
    }
    void Release() {
        std::lock_guard lock(fMutex);
        fReleased = true;
        fChanged.notify_all();
    }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    TPoint fHoldAt = TPoint::FirstRead;
    bool fHeld = false;
    bool fReleased = false;
};

// The first screenful of a long period shows while the rest is still being
// read, and is the beginning of the whole list; the whole list then is the
// one a single full read gives.
TEST_F(OverviewReadTest, FirstLinesOfALongPeriodShowBeforeItsWholeReadEnds) {
    AddSignedLines(2 * TOverviewListModel::kFetchLines + 57);
    TSqlDatabase& db = v->DatabaseManager().Connection();
    const TOverviewListFilter period = Period(1, 3);
    const QStringList full = FullRead(period);
    HoldAt(TPoint::FirstRead);
    QSignalSpy finished(&model, &TOverviewListModel::ReadFinished);
    ASSERT_TRUE(model.Open(db, BuildOverviewStatement(period))) << model.LastError().toStdString();
    EXPECT_TRUE(model.IsReading());
    WaitUntilHeld();
    ASSERT_TRUE(QTest::qWaitFor([this] { return model.rowCount() > 0; }));
    EXPECT_TRUE(model.IsReading());
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
    EXPECT_GT(model.rowCount(), TOverviewListModel::kFetchLines);
    EXPECT_LT(model.rowCount(), full.size());
    EXPECT_EQ(Shown(), full.mid(0, model.rowCount()));
    EXPECT_TRUE(finished.isEmpty());

    Release();
    ASSERT_TRUE(finished.wait());
    EXPECT_FALSE(model.IsReading());
    EXPECT_EQ(model.RecordCount(), 2 * TOverviewListModel::kFetchLines + 57);
    model.FetchAll();
    EXPECT_EQ(Shown(), full);
}

// A save while the list's ids are read on their own connection meets that
// read's lock: it waits for the read instead of failing, and the list read
// again afterwards shows the new line.
TEST_F(OverviewReadTest, ASaveDuringALongReadSucceeds) {
    AddSignedLines(2 * TOverviewListModel::kFetchLines + 57);
    TSqlDatabase& db = v->DatabaseManager().Connection();
    HoldAt(TPoint::InWholeRead);
    bool waited = false;
    // The read goes on once the save waits for its lock.
    TSqlDatabase::SetBusyWaitObserver([&] {
        waited = true;
        Release();
    });
    QSignalSpy finished(&model, &TOverviewListModel::ReadFinished);
    ASSERT_TRUE(model.Open(db, BuildOverviewStatement(Period(1, 3))));
    WaitUntilHeld();

    TVantreloEintrag neu;
    neu.Pilot = QStringLiteral("Neu");
    neu.Aufstiegsort = QStringLiteral("Berg");
    neu.Start = JuneAt(2, 23, 59);
    QString error;
    EXPECT_TRUE(v->Entries().SaveEintrag(neu, false, &error)) << error.toStdString();
    EXPECT_TRUE(waited);
    ASSERT_TRUE(finished.wait());
    model.SetWindowThreadSteps(TOverviewListModel::kWindowThreadSteps);
    ASSERT_TRUE(model.Refresh());
    EXPECT_EQ(model.RecordCount(), 2 * TOverviewListModel::kFetchLines + 58);
    EXPECT_GE(model.RowOfEintrag(neu.ID()), 0);
}

// A save while the rest of a long period is read, of a line that belongs
// among the first screenful already shown: that screenful is stale, and the
// list then shows what a full read gives, the new line once and no line
// missing or twice (keeping the screenful left the new line out and showed
// the line it pushed down twice).
TEST_F(OverviewReadTest, AFirstScreenfulASaveMadeStaleIsNotKept) {
    AddSignedLines(2 * TOverviewListModel::kFetchLines + 57);
    TSqlDatabase& db = v->DatabaseManager().Connection();
    const TOverviewListFilter period = Period(1, 3);
    HoldAt(TPoint::FirstRead);
    QSignalSpy finished(&model, &TOverviewListModel::ReadFinished);
    ASSERT_TRUE(model.Open(db, BuildOverviewStatement(period)));
    WaitUntilHeld();
    ASSERT_TRUE(QTest::qWaitFor([this] { return model.rowCount() > 0; }));

    TVantreloEintrag neu;
    neu.Pilot = QStringLiteral("Neu");
    neu.Aufstiegsort = QStringLiteral("Adlerhorst");
    neu.Start = JuneAt(3, 23, 59);
    QString error;
    ASSERT_TRUE(v->Entries().SaveEintrag(neu, false, &error)) << error.toStdString();
    Release();
    ASSERT_TRUE(finished.wait());
    model.FetchAll();
    const QStringList full = FullRead(period);
    const qsizetype at = full.indexOf(QStringLiteral("Neu 23:59-00:00 %1").arg(neu.ID()));
    ASSERT_GE(at, 0);
    ASSERT_LT(at, TOverviewListModel::kFetchLines);
    EXPECT_EQ(Shown(), full);
}
