#pragma once
// The overview's list: the logbook lines of one day or a period, each run
// of lines of the same day and site under a header row. The rows are read
// once per (re)load from the list query; drawing a row needs nothing else.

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

// The list query's text and its values in binding order.
struct TOverviewStatement {
    QString sql;
    QVariantList values;
};
TOverviewStatement BuildOverviewStatement(const TOverviewListFilter& filter);

struct TOverviewRow {
    bool isHeader = false;
    QString tag;  // header text: "dd.MM.yyyy site"
    QString startZeit;
    QString endZeit;
    QString pilotenName;
    QString modellbezeichnung;
    int id = -1;
    int steuererId = -1;
    bool istFlugleiter = false;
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

    // Runs the statement and shows its rows; false (and an empty list) when
    // the query failed.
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
    // Logbook lines listed (header rows not counted).
    int RecordCount() const { return fRecordCount; }
    QString LastError() const { return fLastError; }

    const TOverviewRow& Row(int index) const { return fRows.at(index); }
    // The entry id of the row; -1 for a header or an index outside the list.
    int EintragId(int index) const;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool Load();

    TSqlDatabase* fDb = nullptr;
    TOverviewStatement fStatement;
    QList<TOverviewRow> fRows;
    int fRecordCount = 0;
    QString fLastError;
};
