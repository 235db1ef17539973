/*
 * Turns an overview filter into a logbook query and keeps its result as a flat list model.
 * BuildOverviewStatement builds the SQL text and its bound values. Open stores the database and
 * statement, then loads. Refresh and RefreshDataset load again from that stored pair, and Close
 * forgets both. Load reads every result row in one pass and puts a header row before each run of
 * the same day-and-site text. It then swaps the new list in with a single model reset, and data
 * and flags serve the views from that list.
 */
#include "ui/OverviewListModel.h"

#include "core/LogbookFilter.h"
#include "core/SqliteDb.h"
#include "lang/SprachenLib.h"

// The period as whole days: from von to bis when von lies before bis, else von's day alone.
TOverviewStatement BuildOverviewStatement(const TOverviewListFilter& filter) {
    TLogbookFilter f;
    f.vonTag = DateOf(filter.von);
    const QDate bis = DateOf(filter.bis);
    // Example: von on day 3 and bis on day 5 gives days 3 to 5. A bis of 0, or one on day 2, gives
    // day 3 alone.
    f.bisTag = filter.bis > 0 && f.vonTag < bis ? bis : f.vonTag;
    // A blank site name would match the start of every site text, so the site id is used instead.
    // This happens only when an id is set.
    if (filter.hasOrt && filter.ortsName.trimmed().isEmpty() && filter.ortId != -1)
        f.ortId = filter.ortId;
    else if (filter.hasOrt)
        f.ortsTextAnfang = filter.ortsName;
    if (filter.hasPilot)
        f.pilotName = filter.pilotName;
    f.nurOffene = filter.nurOffene;
    const TSqlCondition where = LogbookWhere(f);
    TOverviewStatement st;
    // The Tag column joins the start's date and the site. Because the rows are sorted by site and
    // then by latest start, lines sharing a Tag come out next to each other.
    st.sql = QStringLiteral(
                 "select *, strftime('%H:%M', Start) as StartZeit, strftime('%H:%M', Ende) as EndZeit, "
                 "printf('%s %s', strftime('%d.%m.%Y', Start), Aufstiegsort) as Tag from tbVantrelo ") +
             where.text + QStringLiteral(" order by Aufstiegsort, Start desc, PilotenName");
    st.values = where.values;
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

bool TOverviewListModel::RefreshDataset() {
    if (!fDb)
        return false;
    // Only a list of exactly one line goes through Close and Open. Any other count is loaded again
    // in place.
    if (fRecordCount != 1)
        return Refresh();
    // The database pointer and the statement are copied first, because Close clears the pointer.
    TSqlDatabase* db = fDb;
    const TOverviewStatement statement = fStatement;
    Close();
    return Open(*db, statement);
}

int TOverviewListModel::EintragId(int index) const {
    if (index < 0 || index >= fRows.size() || fRows.at(index).isHeader)
        return -1;
    return fRows.at(index).id;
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
        // The bound values are numbered from 1, in the order the condition listed them.
        for (int i = 0; i < fStatement.values.size(); ++i) query.bind(i + 1, fStatement.values.at(i));
        QString lastTag;
        while (query.next()) {
            TOverviewRow row;
            row.tag = query.value(QStringLiteral("Tag")).toString();
            // Example: three lines with tags X, X and Y become header X, line, line, header Y,
            // line. That is five rows and a record count of 3.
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
        // When either check fails, the error text is kept, the rows read so far are dropped and
        // the list ends up empty.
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
            // A flight-director line shows the translated word in place of its model name.
            return row.istFlugleiter ? TranslateText(QStringLiteral("Flugleiter")) : row.modellbezeichnung;
        case IdRole:
            return row.isHeader ? QVariant() : QVariant(row.id);
        case IstFlugleiterRole:
            return row.istFlugleiter;
        default:
            return {};
    }
}
