#include "OverviewListModel.h"

#include "SprachenLib.h"
#include "SqliteDb.h"

// Dates are compared as the "yyyy-mm-dd" texts of SQLite's date(); the to
// day is included by comparing below the day after it.
TOverviewStatement BuildOverviewStatement(const TOverviewListFilter& filter) {
    TOverviewStatement st;
    st.sql = QStringLiteral(
        "select *, strftime('%H:%M', Start) as StartZeit, strftime('%H:%M', Ende) as EndZeit, "
        "printf('%s %s', strftime('%d.%m.%Y', Start), Aufstiegsort) as Tag from tbVantrelo ");
    const QDate von = DateOf(filter.von);
    const QDate bis = DateOf(filter.bis);
    if (filter.bis > 0 && von < bis) {
        st.sql += QStringLiteral("where (date(start) >= ?) and (date(start) < ?) ");
        st.values << DateToDbText(von) << DateToDbText(bis.addDays(1));
    } else {
        st.sql += QStringLiteral("where date(start) = ? ");
        st.values << DateToDbText(von);
    }
    if (filter.hasOrt) {
        st.sql += QStringLiteral("and (Aufstiegsort like ? escape '\\') ");
        st.values << SqlLikeEscape(filter.ortsName) + QStringLiteral("%");
    }
    if (filter.hasPilot) {
        st.sql += QStringLiteral("and (PilotenName like ? escape '\\') ");
        st.values << SqlLikeEscape(filter.pilotName);
    }
    if (filter.nurOffene)
        st.sql += QStringLiteral("and time(ende) = '00:00:00' ");
    st.sql += QStringLiteral("order by Aufstiegsort, Start desc, PilotenName");
    return st;
}

TOverviewListModel::TOverviewListModel(QObject* parent) : QAbstractListModel(parent) {}

bool TOverviewListModel::Open(TSqlDatabase& db, const TOverviewStatement& statement) {
    fDb = &db;
    fStatement = statement;
    return Load();
}

bool TOverviewListModel::Refresh() {
    return fDb ? Load() : false;
}

void TOverviewListModel::Close() {
    beginResetModel();
    fDb = nullptr;
    fRows.clear();
    fRecordCount = 0;
    endResetModel();
}

bool TOverviewListModel::Load() {
    QList<TOverviewRow> rows;
    int records = 0;
    bool ok = true;
    {
        TSqlQuery query(*fDb, fStatement.sql);
        for (int i = 0; i < fStatement.values.size(); ++i) query.bind(i + 1, fStatement.values.at(i));
        QString lastTag;
        while (query.next()) {
            TOverviewRow row;
            row.tag = query.value(QStringLiteral("Tag")).toString();
            if (records == 0 || row.tag != lastTag) {
                TOverviewRow header;
                header.isHeader = true;
                header.tag = row.tag;
                rows << header;
                lastTag = row.tag;
            }
            row.startZeit = query.value(QStringLiteral("StartZeit")).toString();
            row.endZeit = query.value(QStringLiteral("EndZeit")).toString();
            row.pilotenName = query.value(QStringLiteral("PilotenName")).toString();
            row.modellbezeichnung = query.value(QStringLiteral("Modellbezeichnung")).toString();
            row.id = query.value(QStringLiteral("ID")).toInt();
            row.steuererId = query.value(QStringLiteral("SteuererID")).toInt();
            row.istFlugleiter = VariantToBool(query.value(QStringLiteral("istFlugleiter")));
            rows << row;
            ++records;
        }
        ok = query.isValid() && query.ok();
        fLastError = ok ? QString() : query.errorText();
    }
    beginResetModel();
    fRows = ok ? rows : QList<TOverviewRow>();
    fRecordCount = ok ? records : 0;
    endResetModel();
    return ok;
}

int TOverviewListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fRows.size());
}

Qt::ItemFlags TOverviewListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Headers group the lines; only lines can be picked.
    return fRows.at(index.row()).isHeader ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant TOverviewListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= fRows.size())
        return {};
    const TOverviewRow& row = fRows.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return row.isHeader ? row.tag : row.pilotenName;
        case IsHeaderRole:
            return row.isHeader;
        case TagRole:
            return row.tag;
        case ZeitVonRole:
            return row.startZeit;
        case ZeitBisRole:
            return row.endZeit;
        case PilotRole:
            return row.pilotenName;
        case ModellRole:
            return row.istFlugleiter ? TranslateText(QStringLiteral("Flugleiter")) : row.modellbezeichnung;
        case IdRole:
            return row.isHeader ? QVariant() : QVariant(row.id);
        case IstFlugleiterRole:
            return row.istFlugleiter;
        default:
            return {};
    }
}
