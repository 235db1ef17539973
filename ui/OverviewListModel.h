#pragma once
// The overview's list: the logbook lines of one day or a period, each run
// of lines of the same day and site under a header row. A (re)load reads
// only the ids of the period's lines, in the list's order; the shown
// columns of the lines come in pieces as the view reaches them
// (canFetchMore/fetchMore), so a period of a hundred thousand lines never
// holds the window up. Drawing a row needs nothing else.

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>

#include "core/DateTimeLib.h"

class TSqlDatabase;

// What the overview lists: the period (whole days; bis 0 or before von
// means von's day only) and the filters whose value is set.
struct TOverviewListFilter {
    TDateTime von = 0;
    TDateTime bis = 0;
    // Entries whose site text begins with this site name (when set); those
    // of the site's id when its name is blank, which would begin every text.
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
    bool istOffen = false;  // end without time of day, or equal to the start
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

    // Runs the statement and shows its first rows; false (and an empty list)
    // when the query failed.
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
    // Logbook lines listed, also those not fetched yet (header rows not counted).
    int RecordCount() const { return int(fIds.size()); }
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

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool Load();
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
};
