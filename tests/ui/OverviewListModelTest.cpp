#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "core/EntryStore.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloEintrag.h"
#include "tests/common/QueryPlanRecorder.h"
#include "tests/ui/OverviewFixture.h"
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

// Names are matched as text: an apostrophe, "%" and "_" are plain letters.
// A site is its name, alone or followed by ", " and the address, so a site
// whose name begins with another's ("Bergheim", "Berg Süd") is another site.
TEST_F(OverviewListModelTest, SiteAndPilotFiltersMatchNamesLiterally) {
    struct Case {
        const char* name;
        bool ort;
        QString value;
        QStringList expected;
    };
    AddEntry(*v, {QStringLiteral("A"), QStringLiteral("Berg, Hauptstr. 1"), JuneAt(1, 10)});
    AddEntry(*v, {QStringLiteral("B"), QStringLiteral("Bergheim, Dorfstr. 2"), JuneAt(1, 11)});
    AddEntry(*v, {QStringLiteral("C"), QStringLiteral("Am Berg"), JuneAt(1, 12)});
    AddEntry(*v, {QStringLiteral("F"), QStringLiteral("Berg"), JuneAt(1, 9)});
    AddEntry(*v, {QStringLiteral("G"), QStringLiteral("Berg Süd, Hauptstr. 1"), JuneAt(1, 8)});
    AddEntry(*v, {QStringLiteral("D'Angelo, Anna"), QStringLiteral("O'Brien's, Feld"), JuneAt(1, 13)});
    AddEntry(*v, {QStringLiteral("D'Angelo, Annabell"), QStringLiteral("100%_, Feld"), JuneAt(1, 14)});
    AddEntry(*v, {QStringLiteral("E"), QStringLiteral("100XY, Feld"), JuneAt(1, 15)});
    const std::vector<Case> cases = {
        {"the name alone or before its address", true, QStringLiteral("Berg"), {"A", "F"}},
        {"case", true, QStringLiteral("berg"), {"A", "F"}},
        {"a name that begins another's", true, QStringLiteral("Berg Süd"), {"G"}},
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

// An end without time of day is none, but for the midnight after the
// start's day: that line ended at midnight.
TEST_F(OverviewListModelTest, OpenEntriesFilterKeepsLinesWithoutAnEnd) {
    AddEntry(*v, {QStringLiteral("offen"), QStringLiteral("Berg"), JuneAt(1, 10), 0});
    AddEntry(*v, {QStringLiteral("mitternacht"), QStringLiteral("Berg"), JuneAt(1, 11), JuneAt(2, 0)});
    AddEntry(*v, {QStringLiteral("beendet"), QStringLiteral("Berg"), JuneAt(1, 12), JuneAt(1, 14)});
    AddEntry(*v, {QStringLiteral("null Uhr am Tag"), QStringLiteral("Berg"), JuneAt(1, 13), JuneAt(1, 0)});
    TOverviewListFilter f = Period(1, 0);
    f.nurOffene = true;
    EXPECT_EQ(List(f), QStringList({"H:01.06.2025 Berg", "null Uhr am Tag", "offen"}));
    // The list reads the line ended at midnight as ended, too.
    List(Period(1, 0));
    for (int i = 0; i < model.rowCount(); ++i)
        if (!model.Row(i).isHeader)
            EXPECT_EQ(model.Row(i).istOffen, model.Row(i).pilotenName == QStringLiteral("offen") ||
                                                 model.Row(i).pilotenName == QStringLiteral("null Uhr am Tag"))
                << model.Row(i).pilotenName.toStdString();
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
        const TSqlCondition ids = OverviewIdsStatement(BuildOverviewStatement(filter));
        QString sql = ids.text;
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
    // The rows a window of the full list from the line first to the line
    // last shows: the header of first's group above it, the rest as in full.
    static QStringList Slice(const QStringList& full, const QString& first, const QString& last) {
        const qsizetype from = full.indexOf(first);
        const qsizetype to = full.indexOf(last);
        if (from < 1 || to < from)
            return {QStringLiteral("no window from %1 to %2").arg(first, last)};
        QStringList rows = full.mid(from, to - from + 1);
        if (!full.at(from - 1).startsWith(QLatin1String("H:")))
            for (qsizetype i = from - 1; i >= 0; --i)
                if (full.at(i).startsWith(QLatin1String("H:"))) {
                    rows.prepend(full.at(i));
                    break;
                }
        if (full.at(from - 1).startsWith(QLatin1String("H:")))
            rows.prepend(full.at(from - 1));
        return rows;
    }
    // The rows held are a window of full.
    void ExpectWindowOf(const QStringList& full) {
        const QStringList shown = Shown();
        ASSERT_GE(shown.size(), 2);
        EXPECT_EQ(shown, Slice(full, shown.at(1), shown.constLast()));
    }
};

// Read down from the top or up from the end, piece by piece, the list is
// the one a single full read gives: the same lines in the same order under
// the same headers, a header not repeated where a piece ends inside its
// group, and the times as SQLite's strftime shows them also for start and
// end texts in other forms. Nothing of it reads a signature, and no piece
// is sorted: each is read through the list's index.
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
    // Lines alike but for their id and pilot, one without a pilot.
    ASSERT_TRUE(
        db.exec(QStringLiteral("update tbVantrelo set Start = (select Start from tbVantrelo where ID = 20), "
                               "Aufstiegsort = 'Berg' where ID between 20 and 30")));
    ASSERT_TRUE(db.exec(QStringLiteral("update tbVantrelo set PilotenName = null where ID = 25")));

    const TOverviewListFilter period = Period(1, 3);
    const QStringList full = FullRead(period);
    TQueryPlanRecorder recorder(db);
    ASSERT_TRUE(model.Open(db, BuildOverviewStatement(period))) << model.LastError().toStdString();
    EXPECT_EQ(model.RecordCount(), lines);
    EXPECT_LT(model.rowCount(), lines);
    while (model.canFetchMore(QModelIndex())) model.fetchMore(QModelIndex());
    EXPECT_FALSE(model.CanFetchBefore());
    EXPECT_EQ(Shown(), full);

    // Up from the end, each piece goes on above the one before.
    ASSERT_TRUE(model.Open(db, BuildOverviewStatement(period)));
    ASSERT_TRUE(model.GoToLast());
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
    EXPECT_LT(model.rowCount(), lines);
    while (model.CanFetchBefore()) model.FetchBefore();
    EXPECT_EQ(Shown(), full);

    const QStringList statements = recorder.Statements();
    ASSERT_FALSE(statements.isEmpty());
    for (const QString& statement : statements) {
        TSqlQuery q(db, statement);
        ASSERT_TRUE(q.isValid()) << statement.toStdString();
        for (int c = 0; c < q.columnCount(); ++c)
            EXPECT_NE(q.columnName(c).compare(QStringLiteral("Unterschrift"), Qt::CaseInsensitive), 0)
                << statement.toStdString();
        if (!statement.startsWith(QLatin1String("select ID, Start")) &&
            !statement.startsWith(QLatin1String("select ifnull")))
            continue;
        const QString plan = recorder.PlanOf(statement);
        EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << statement.toStdString() << "\n"
                                                                  << plan.toStdString();
        EXPECT_TRUE(plan.contains(QLatin1String("tbVantrelo_Liste_idx")) || plan.contains(QLatin1String("PRIMARY KEY")))
            << statement.toStdString() << "\n"
            << plan.toStdString();
    }
}

// However far it is scrolled, the list holds at most MaxLines lines, a
// window of the whole list with its group's header on top; a line not
// held is read with its neighbours, and End and Home read the list's last
// and first lines in place of those held.
TEST_F(OverviewLazyListTest, TheLinesHeldAreABoundedWindowOfTheList) {
    AddSignedLines(5 * TOverviewListModel::kFetchLines + 31);
    const TOverviewListFilter period = Period(1, 3);
    const QStringList full = FullRead(period);
    TSqlDatabase& db = v->DatabaseManager().Connection();
    model.SetMaxLines(2 * TOverviewListModel::kFetchLines);
    ASSERT_TRUE(model.Open(db, BuildOverviewStatement(period)));
    QStringList seen = Shown();
    while (model.canFetchMore(QModelIndex())) {
        model.fetchMore(QModelIndex());
        EXPECT_LE(model.LinesHeld(), 2 * TOverviewListModel::kFetchLines);
        ExpectWindowOf(full);
        for (const QString& row : Shown())
            if (!row.startsWith(QLatin1String("H:")) && !seen.contains(row))
                seen << row;
    }
    EXPECT_EQ(Shown().constLast(), full.constLast());
    EXPECT_TRUE(model.CanFetchBefore());
    // Every line came by on the way down.
    for (const QString& row : full)
        EXPECT_TRUE(row.startsWith(QLatin1String("H:")) || seen.contains(row)) << row.toStdString();
    while (model.CanFetchBefore()) {
        model.FetchBefore();
        EXPECT_LE(model.LinesHeld(), 2 * TOverviewListModel::kFetchLines);
        ExpectWindowOf(full);
    }
    EXPECT_EQ(Shown().mid(0, 2), full.mid(0, 2));

    // A line from the middle, then the last and the first.
    const QString middle = full.at(full.size() / 2).startsWith(QLatin1String("H:")) ? full.at(full.size() / 2 + 1)
                                                                                    : full.at(full.size() / 2);
    const int row = model.RowOfEintrag(middle.section(' ', -1).toInt());
    ASSERT_GE(row, 0);
    EXPECT_EQ(Shown().at(row), middle);
    ExpectWindowOf(full);
    EXPECT_TRUE(model.CanFetchBefore());
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    ASSERT_TRUE(model.GoToLast());
    EXPECT_EQ(Shown().constLast(), full.constLast());
    ExpectWindowOf(full);
    ASSERT_TRUE(model.GoToFirst());
    EXPECT_EQ(Shown().mid(0, 2), full.mid(0, 2));
    // A line the list does not hold is no row.
    EXPECT_EQ(model.RowOfEintrag(999999), -1);
}

// A piece costs SQLite the same at the end of a long list as at its
// beginning: it is read from its neighbour on, not by counting past the
// lines before it.
TEST_F(OverviewLazyListTest, TheLastPieceCostsWhatTheFirstCosts) {
    AddSignedLines(20 * TOverviewListModel::kFetchLines);
    TSqlDatabase& db = v->DatabaseManager().Connection();
    const TOverviewStatement statement = BuildOverviewStatement(Period(1, 3));
    const auto stepsOf = [&](const std::function<void()>& read) {
        TQueryPlanRecorder recorder(db);
        read();
        int steps = 0;
        for (const int s : recorder.StepsOf(QStringLiteral("select ID, Start"))) steps += s;
        return steps;
    };
    const int first = stepsOf([&] { ASSERT_TRUE(model.Open(db, statement)); });
    const int last = stepsOf([&] { ASSERT_TRUE(model.GoToLast()); });
    const int fetched = stepsOf([&] { model.FetchBefore(); });
    ASSERT_GT(first, 0);
    EXPECT_LT(last, 2 * first);
    EXPECT_LT(fetched, 2 * first);
}
