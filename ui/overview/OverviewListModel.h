#pragma once
// The overview's list: the logbook lines of one day or a period, each run
// of lines of the same day and site under a header row. A (re)load reads
// only the ids of the period's lines, in the list's order; the shown
// columns of the lines come in pieces as the view reaches them
// (canFetchMore/fetchMore), so a period of a hundred thousand lines never
// holds the window up. Drawing a row needs nothing else.
//
// The ids are read on the window's thread while that is quick (a day, a
// month: the list is complete when Open returns). A list whose ids take
// SQLite longer is read on a thread and connection of its own
// (TOverviewIdReader): the list shows its first screenful as soon as that
// is read and is complete when ReadFinished is signalled; whatever needs
// every line of it (FetchAll, RowOfEintrag, RecordCount) waits for that.

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "core/DateTimeLib.h"

class TSqlDatabase;
class TOverviewIdReader;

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

// The list query's text and its values in binding order. It gives the ids
// of the lines in the list's order (site, latest start first, pilot).
struct TOverviewStatement {
    QString sql;
    QVariantList values;
};
TOverviewStatement BuildOverviewStatement(const TOverviewListFilter& filter);
// The shown columns of the lines whose ids are bound, count placeholders;
// never the signature.
QString OverviewColumnsStatement(int count);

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
    // when the query failed. A long list may still be read on (IsReading).
    bool Open(TSqlDatabase& db, const TOverviewStatement& statement);
    // Runs the last statement again; false when none was opened.
    bool Refresh();
    // The list read again after a save: a list of exactly one line is
    // closed and opened again, any other refreshed in place. Nothing
    // without an open list.
    bool RefreshDataset();
    void Close();
    bool IsOpen() const { return fDb != nullptr; }
    const TOverviewStatement& Statement() const { return fStatement; }
    // Logbook lines listed, also those not fetched yet (header rows not
    // counted); waits for a list still being read.
    int RecordCount();
    // The ids of a long list are still being read on their own thread.
    bool IsReading() const { return fReader != nullptr; }
    // Waits until a list still being read is read whole.
    void WaitUntilRead();
    QString LastError() const { return fLastError; }

    // Of the rows fetched so far (rowCount()).
    const TOverviewRow& Row(int index) const { return fRows.at(index); }
    // The entry id of the row; -1 for a header or an index outside the list.
    int EintragId(int index) const;
    // The row of the line with that entry id, fetched up to it when the list
    // holds it further down; -1 when the list does not hold it.
    int RowOfEintrag(int id);
    // Every line fetched, for work on all lines of the list.
    void FetchAll();
    // Lines fetched by one fetchMore(); Open fetches the first piece.
    static constexpr int kFetchLines = 200;
    // How much of SQLite's work the ids may take on the window's thread
    // (virtual-machine steps, about ten milliseconds) before the list is
    // read on a thread of its own; a test makes a short list a long one.
    static constexpr int kWindowThreadSteps = 300000;
    void SetWindowThreadSteps(int steps) { fWindowThreadSteps = steps; }

signals:
    // A list read on its own thread is read whole (also when that failed).
    void ReadFinished();

public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool Load();
    // Shows these ids, the first piece of their lines fetched; false when
    // their columns could not be read.
    bool Show(const QList<qint64>& ids);
    // Stops the reading thread of the list shown, which goes on to its
    // end without anyone waiting for it: SQLite may be sorting.
    void RetireReader();
    // The first screenful and the whole list of the reading thread.
    void FirstRead(quint64 generation);
    void WholeRead(quint64 generation);
    // The next lines up to count of them, with the headers they need, into
    // rows; false when their columns could not be read.
    bool FetchLines(int count, QList<TOverviewRow>& rows);

    TSqlDatabase* fDb = nullptr;
    TOverviewStatement fStatement;
    // Every line of the list in its order; fRows holds the first fFetched of them.
    QList<qint64> fIds;
    int fFetched = 0;
    QList<TOverviewRow> fRows;
    QString fLastTag;
    QString fLastError;
    int fWindowThreadSteps = kWindowThreadSteps;
    // Counts the lists opened, so that a result of an earlier one is left.
    quint64 fGeneration = 0;
    std::unique_ptr<TOverviewIdReader> fReader;
    // Readers stopped but maybe not ended yet; the model's end waits for them.
    std::vector<std::unique_ptr<TOverviewIdReader>> fRetired;
};
