#pragma once
// The overview's list: the logbook lines of one day or a period, each run
// of lines of the same day and site under a header row. The model holds a
// window of the list, never the whole of it: the first screenful when
// opened, more as the view scrolls down (canFetchMore/fetchMore) or up
// (CanFetchBefore/FetchBefore), the last lines on End; lines far from
// where the view is are let go (at most MaxLines). Each piece is read from
// its neighbour line on (TOverviewLineReader), so a period of five million
// lines opens, scrolls and reaches its end as quickly as a day's list, and
// holds as little memory. The headers come from the lines read.

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>

#include "core/DateTimeLib.h"
#include "core/LogbookFilter.h"

class TSqlDatabase;

// What the overview lists: the period (whole days; bis 0 or before von
// means von's day only) and the filters whose value is set.
struct TOverviewListFilter {
    TDateTime von = 0;
    TDateTime bis = 0;
    // Entries of the site of this name (when set; the name alone or followed
    // by ", " and the address); those of the site's id when its name is blank.
    bool hasOrt = false;
    QString ortsName;
    int ortId = -1;
    // Entries of this pilot display name (when set).
    bool hasPilot = false;
    QString pilotName;
    // Only open entries: an end without time of day.
    bool nurOffene = false;
};

// The list's lines: the starts from von up to before bis (stored texts),
// and the further conditions (each " and (...)") with their values in
// binding order.
struct TOverviewStatement {
    QString von;
    QString bis;
    QString conditions;
    QVariantList values;
};
TOverviewStatement BuildOverviewStatement(const TOverviewListFilter& filter);
// "where ..." of the list's lines and its values.
TSqlCondition OverviewWhere(const TOverviewStatement& statement);
// The ids of the whole list in its order (site, latest start first, pilot,
// id) as one statement, and its values: for checks of the pieces read.
TSqlCondition OverviewIdsStatement(const TOverviewStatement& statement);

struct TOverviewRow {
    bool isHeader = false;
    QString tag;  // header text: "dd.MM.yyyy site"
    QString startZeit;
    QString endZeit;
    QString pilotenName;
    QString modellbezeichnung;
    QString aufstiegsort;
    int id = -1;
    int steuererId = -1;
    bool istFlugleiter = false;
    bool istOffen = false;  // no end, or one equal to the start (IstOffenesEnde)
    // The line's place in the list's order, as stored.
    QVariant siteKey;
    QVariant startKey;
    QVariant pilotKey;
};

class TOverviewListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles {
        IsHeaderRole = Qt::UserRole + 1,
        TagRole,
        ZeitVonRole,
        ZeitBisRole,
        PilotRole,
        ModellRole,  // "Flugleiter" (translated) for a flight-director line
        IdRole,
        IstFlugleiterRole,
    };

    explicit TOverviewListModel(QObject* parent = nullptr);
    ~TOverviewListModel() override;

    // Runs the statement and shows its first rows; false (and an empty list)
    // when the query failed.
    bool Open(TSqlDatabase& db, const TOverviewStatement& statement);
    // Reads the lines shown again (and those after them up to a screenful);
    // false when none was opened or the read failed.
    bool Refresh();
    // The list read again after a save: a list of exactly one line is
    // closed and opened again, any other refreshed in place. Nothing
    // without an open list.
    bool RefreshDataset();
    void Close();
    bool IsOpen() const { return fDb != nullptr; }
    const TOverviewStatement& Statement() const { return fStatement; }
    // Logbook lines of the whole list, also those not held (header rows
    // not counted); counted by SQLite when asked.
    int RecordCount();
    QString LastError() const { return fLastError; }

    // Of the rows held (rowCount()).
    const TOverviewRow& Row(int index) const { return fRows.at(index); }
    // The entry id of the row; -1 for a header or an index outside the list.
    int EintragId(int index) const;
    // The row of the line with that entry id; a line of the list not held
    // is read with the lines around it, in place of those held. -1 when the
    // list does not hold the line.
    int RowOfEintrag(int id);
    // The ids of the list's lines of this pilot, flight-director duties or
    // model lines, also of those not held.
    QList<int> LineIdsOfPilot(int steuererId, bool istFlugleiter);
    // The list's first (last) lines held, in place of those held unless
    // they are among them; false when they could not be read.
    bool GoToFirst();
    bool GoToLast();
    // Lines before the first one held: the list does not begin with it.
    bool CanFetchBefore() const { return fDb && !fAtStart; }
    // Reads the piece before the first line held; the rows inserted above.
    int FetchBefore();
    // Lines read by one fetch.
    static constexpr int kFetchLines = 200;
    // The most lines held; those farthest from where the list was read last
    // go beyond it. A test lowers it.
    static constexpr int kMaxLines = 20 * kFetchLines;
    void SetMaxLines(int lines) { fMaxLines = lines; }
    int LinesHeld() const { return fLineCount; }

public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool ReadFirst();
    // Shows these lines in place of those held; false (and an empty list)
    // when ok is false.
    bool ShowLines(const QList<TOverviewRow>& lines, bool atStart, bool atEnd, bool ok);
    // The lines as rows, each run of one day and site under its header;
    // a run that goes on from the line before (tagBefore) has none.
    static QList<TOverviewRow> WithHeaders(const QList<TOverviewRow>& lines, const QString* tagBefore);
    // Lets go of the first (last) lines held beyond MaxLines.
    void DropAbove();
    void DropBelow();
    const TOverviewRow* FirstLine() const;
    const TOverviewRow* LastLine() const;

    TSqlDatabase* fDb = nullptr;
    TOverviewStatement fStatement;
    QList<TOverviewRow> fRows;
    int fLineCount = 0;
    // The first (last) line held is the list's first (last).
    bool fAtStart = true;
    bool fAtEnd = true;
    int fMaxLines = kMaxLines;
    QString fLastError;
};
