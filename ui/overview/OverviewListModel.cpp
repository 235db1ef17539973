/*
 * Holds a piece of the overview's list in memory: lines read by TOverviewLineReader, with a header
 * row put before each group of lines sharing a tag. Open, Refresh, RowOfEintrag, GoToFirst and
 * GoToLast replace the whole piece through ShowLines, a model reset. fetchMore appends below and
 * FetchBefore inserts above, each then trimming the other end back to fMaxLines lines. fAtStart
 * and fAtEnd tell whether the piece reaches the list's top and bottom, and fLineCount counts lines
 * without headers. Open must set fDb before any read; Close clears it, after which every read
 * returns false, 0 or nothing.
 */
#include "ui/overview/OverviewListModel.h"

#include "core/LogbookFilter.h"
#include "core/Prompter.h"
#include "core/SqliteDb.h"
#include "lang/Translate.h"
#include "ui/overview/OverviewLineReader.h"
#include "ui/overview/OverviewLineText.h"

// The period as whole days: from von to bis when von lies before bis, else von's day alone.
TOverviewStatement BuildOverviewStatement(const TOverviewListFilter& filter) {
    TLogbookFilter f;
    f.vonTag = DateOf(filter.von);
    const QDate bis = DateOf(filter.bis);
    // bis counts only when it is set and its day lies after von's: with von on the 3rd and bis on
    // the 1st, both days are the 3rd.
    f.bisTag = filter.bis > 0 && f.vonTag < bis ? bis : f.vonTag;
    // The site is filtered by its id only when its name is blank and the id is set; otherwise by
    // its name.
    if (filter.hasOrt && filter.ortsName.trimmed().isEmpty() && filter.ortId != -1)
        f.ortId = filter.ortId;
    else if (filter.hasOrt)
        f.ortsName = filter.ortsName;
    if (filter.hasPilot)
        f.pilotName = filter.pilotName;
    f.nurOffene = filter.nurOffene;
    // The statement takes the where's first two bound values as the period's bounds, so
    // LogbookWhere must bind them first and in that order.
    const TSqlCondition where = LogbookWhere(f);
    const TSqlCondition conditions = LogbookConditions(f);
    // The period's bounds as the common filter binds them.
    return {where.values.at(0).toString(), where.values.at(1).toString(), conditions.text, conditions.values};
}

// The period's two values come first so that they meet the two placeholders before the list's
// conditions, whose values follow in their own order.
TSqlCondition OverviewWhere(const TOverviewStatement& statement) {
    return {QStringLiteral("where (Start >= ?) and (Start < ?)") + statement.conditions,
            QVariantList({statement.von, statement.bis}) + statement.values};
}

TSqlCondition OverviewIdsStatement(const TOverviewStatement& statement) {
    const TSqlCondition where = OverviewWhere(statement);
    // The same order as the reader's (site, latest start first, pilot, id); ifnull sorts a missing
    // site or pilot as an empty text.
    return {QStringLiteral("select ID from tbVantrelo ") + where.text +
                QStringLiteral(" order by ifnull(Aufstiegsort,''), Start desc, ifnull(PilotenName,''), ID"),
            where.values};
}

TOverviewListModel::TOverviewListModel(QObject* parent) : QAbstractListModel(parent) {}

TOverviewListModel::~TOverviewListModel() = default;

// The model keeps a pointer to db, so the database must outlive it until Close or the next Open.
bool TOverviewListModel::Open(TSqlDatabase& db, const TOverviewStatement& statement) {
    fDb = &db;
    fStatement = statement;
    return ReadFirst();
}

bool TOverviewListModel::Refresh() {
    if (!fDb)
        return false;
    // From the first line held on, as many lines as were held: what the
    // view shows stays where it is. The first line may be gone meanwhile;
    // its place in the order is still where the list goes on.
    const TOverviewRow* first = fAtStart ? nullptr : FirstLine();
    const TOverviewRow anchor = first ? *first : TOverviewRow();
    // At least a full piece is read, even when fewer lines were held. Fewer lines than asked means
    // the list ends within them.
    const int count = std::max(fLineCount, kFetchLines);
    QList<TOverviewRow> lines;
    TOverviewLineReader reader(*fDb, fStatement);
    const bool ok = reader.ReadDown(first ? &anchor : nullptr, true, count, lines);
    fLastError = reader.LastError();
    return ShowLines(lines, first == nullptr, lines.size() < count, ok);
}

bool TOverviewListModel::RefreshDataset() {
    if (!fDb)
        return false;
    // Only a piece that holds exactly one line and reaches both ends is closed and opened again;
    // any other is read again in place by Refresh.
    if (!fAtStart || !fAtEnd || fLineCount != 1)
        return Refresh();
    TSqlDatabase* db = fDb;
    const TOverviewStatement statement = fStatement;
    Close();
    return Open(*db, statement);
}

// Counts the period's entries under the list's conditions; 0 without a database or without a
// result row.
int TOverviewListModel::RecordCount() {
    if (!fDb)
        return 0;
    const TSqlCondition where = OverviewWhere(fStatement);
    TSqlQuery query(*fDb, QStringLiteral("select count(*) from tbVantrelo ") + where.text);
    for (int i = 0; i < where.values.size(); ++i) query.bind(i + 1, where.values.at(i));
    return query.next() ? query.value(0).toInt() : 0;
}

// The period's entries of this SteuererID whose istFlugleiter equals the one asked for. The query
// has no order by, so the ids come in no set order. The pilot's id is bound last, after the
// where's values, matching its placeholder.
QList<int> TOverviewListModel::LineIdsOfPilot(int steuererId, bool istFlugleiter) {
    QList<int> ids;
    if (!fDb)
        return ids;
    const TSqlCondition where = OverviewWhere(fStatement);
    TSqlQuery query(*fDb, QStringLiteral("select ID, istFlugleiter from tbVantrelo ") + where.text +
                              QStringLiteral(" and SteuererID = ?"));
    int i = 1;
    for (const QVariant& value : where.values) query.bind(i++, value);
    query.bind(i, steuererId);
    while (query.next())
        if (VariantToBool(query.value(1)) == istFlugleiter)
            ids << query.value(0).toInt();
    return ids;
}

int TOverviewListModel::EintragId(int index) const {
    if (index < 0 || index >= fRows.size() || fRows.at(index).isHeader)
        return -1;
    return fRows.at(index).id;
}

// A line not held is read from the database together with the lines around it, and that reading
// replaces the whole piece through a model reset.
int TOverviewListModel::RowOfEintrag(int id) {
    const auto rowOf = [this, id] {
        for (int i = 0; i < fRows.size(); ++i)
            if (!fRows.at(i).isHeader && fRows.at(i).id == id)
                return i;
        return -1;
    };
    if (const int row = rowOf(); row >= 0 || !fDb)
        return row;
    TOverviewLineReader reader(*fDb, fStatement);
    TOverviewRow line;
    bool found = false;
    if (!reader.ReadLine(id, line, found) || !found)
        return -1;
    // Half a piece on either side of it.
    QList<TOverviewRow> before;
    QList<TOverviewRow> from;
    const int half = kFetchLines / 2;
    // For a kFetchLines of 20: ten lines before it, and eleven from it on, the line included.
    if (!reader.ReadUp(&line, half, before) || !reader.ReadDown(&line, true, half + 1, from))
        return -1;
    // The piece reaches the top when fewer than half came before, and the end when fewer than half
    // + 1 came from the line on.
    ShowLines(before + from, before.size() < half, from.size() < half + 1, true);
    return rowOf();
}

bool TOverviewListModel::GoToFirst() {
    if (!fDb)
        return false;
    // A piece that already starts at the list's top and holds lines is left as it is.
    return fAtStart && fLineCount > 0 ? true : ReadFirst();
}

bool TOverviewListModel::ReadFirst() {
    QList<TOverviewRow> lines;
    TOverviewLineReader reader(*fDb, fStatement);
    const bool ok = reader.ReadDown(nullptr, false, kFetchLines, lines);
    fLastError = reader.LastError();
    return ShowLines(lines, true, lines.size() < kFetchLines, ok);
}

bool TOverviewListModel::GoToLast() {
    if (!fDb)
        return false;
    if (fAtEnd)
        return true;
    QList<TOverviewRow> lines;
    TOverviewLineReader reader(*fDb, fStatement);
    // The last piece is read upward; it reaches the bottom by definition, and the top too when
    // fewer than kFetchLines came back.
    const bool ok = reader.ReadUp(nullptr, kFetchLines, lines);
    fLastError = reader.LastError();
    return ShowLines(lines, lines.size() < kFetchLines, true, ok);
}

void TOverviewListModel::Close() {
    beginResetModel();
    fDb = nullptr;
    fRows.clear();
    fLineCount = 0;
    fAtStart = true;
    fAtEnd = true;
    endResetModel();
}

// A failed read leaves no rows and marks both ends as reached, so neither fetchMore nor
// FetchBefore reads on from a broken piece.
bool TOverviewListModel::ShowLines(const QList<TOverviewRow>& lines, bool atStart, bool atEnd, bool ok) {
    beginResetModel();
    fRows = ok ? WithHeaders(lines, nullptr) : QList<TOverviewRow>();
    fLineCount = ok ? int(lines.size()) : 0;
    fAtStart = atStart || !ok;
    fAtEnd = atEnd || !ok;
    endResetModel();
    return ok;
}

// Tags are compared only with the line before, so lines of one tag must come together. With
// tagBefore A and tags A, A, B the rows are A line, A line, header B, B line.
QList<TOverviewRow> TOverviewListModel::WithHeaders(const QList<TOverviewRow>& lines, const QString* tagBefore) {
    QList<TOverviewRow> rows;
    // At most one header per line, hence twice the lines.
    rows.reserve(lines.size() * 2);
    const QString* last = tagBefore;
    for (const TOverviewRow& line : lines) {
        if (!last || line.tag != *last) {
            TOverviewRow header;
            header.isHeader = true;
            header.tag = line.tag;
            rows << header;
        }
        rows << line;
        last = &line.tag;
    }
    return rows;
}

const TOverviewRow* TOverviewListModel::FirstLine() const {
    for (const TOverviewRow& row : fRows)
        if (!row.isHeader)
            return &row;
    return nullptr;
}

const TOverviewRow* TOverviewListModel::LastLine() const {
    for (auto it = fRows.crbegin(); it != fRows.crend(); ++it)
        if (!it->isHeader)
            return &*it;
    return nullptr;
}

int TOverviewListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fRows.size());
}

// The view asks this when scrolled to the bottom and calls fetchMore while it holds.
bool TOverviewListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && fDb && !fAtEnd;
}

void TOverviewListModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    // Null when no line is held; ReadDown then reads from the list's top.
    const TOverviewRow* last = LastLine();
    QList<TOverviewRow> lines;
    TOverviewLineReader reader(*fDb, fStatement);
    if (!reader.ReadDown(last, false, kFetchLines, lines)) {
        // The list ends where its lines could no longer be read.
        fAtEnd = true;
        ShowMessageToast(reader.LastError());
        return;
    }
    fAtEnd = lines.size() < kFetchLines;
    if (lines.isEmpty())
        return;
    // The last held line's tag goes on, so a group that continues below gets no second header.
    const QList<TOverviewRow> rows = WithHeaders(lines, last ? &last->tag : nullptr);
    beginInsertRows(QModelIndex(), int(fRows.size()), int(fRows.size() + rows.size()) - 1);
    fRows << rows;
    fLineCount += int(lines.size());
    endInsertRows();
    // The piece keeps at most fMaxLines lines; the rows cut above are reported by remove signals.
    DropAbove();
}

int TOverviewListModel::FetchBefore() {
    if (!CanFetchBefore())
        return 0;
    const TOverviewRow* first = FirstLine();
    QList<TOverviewRow> lines;
    TOverviewLineReader reader(*fDb, fStatement);
    if (!reader.ReadUp(first, kFetchLines, lines)) {
        fAtStart = true;
        ShowMessageToast(reader.LastError());
        return 0;
    }
    fAtStart = lines.size() < kFetchLines;
    if (lines.isEmpty())
        return 0;
    int inserted = 0;
    // The first line's group goes on above it: its header moves up.
    if (first && lines.constLast().tag == first->tag && !fRows.isEmpty() && fRows.constFirst().isHeader) {
        beginRemoveRows(QModelIndex(), 0, 0);
        fRows.removeFirst();
        endRemoveRows();
        --inserted;
    }
    const QList<TOverviewRow> rows = WithHeaders(lines, nullptr);
    beginInsertRows(QModelIndex(), 0, int(rows.size()) - 1);
    fRows = rows + fRows;
    fLineCount += int(lines.size());
    endInsertRows();
    inserted += int(rows.size());
    DropBelow();
    return inserted;
}

// drop-- == 0 compares before it decrements, so the loop stops at the drop-th line counted from
// zero. With 5 lines, fMaxLines 3 and rows H, L1, L2, H2, L3, L4, L5: drop is 2, keep is 4 (L3),
// rows 0 to 2 go, and H2 stays first.
void TOverviewListModel::DropAbove() {
    if (fLineCount <= fMaxLines)
        return;
    // The row of the first line kept.
    int drop = fLineCount - fMaxLines;
    int keep = 0;
    for (; keep < fRows.size(); ++keep)
        if (!fRows.at(keep).isHeader && drop-- == 0)
            break;
    // Up to the row above it, which becomes its group's header unless it is one.
    if (keep > 1) {
        beginRemoveRows(QModelIndex(), 0, keep - 2);
        fRows.remove(0, keep - 1);
        endRemoveRows();
    }
    fLineCount = fMaxLines;
    fAtStart = false;
    // When the row above the first line kept was a line (rows H, L1, L2, L3, drop 2: L2 stays),
    // that row is turned into a header with the next line's tag. The row count stays the same, so
    // only dataChanged is sent.
    if (!fRows.constFirst().isHeader) {
        TOverviewRow header;
        header.isHeader = true;
        header.tag = fRows.at(1).tag;
        fRows[0] = header;
        emit dataChanged(index(0), index(0));
    }
}

// end is the row after the fMaxLines-th line. With fMaxLines 2 and rows H, L1, L2, H2, L3, end is
// 3, so H2 goes too instead of standing without its lines.
void TOverviewListModel::DropBelow() {
    if (fLineCount <= fMaxLines)
        return;
    // The row after the last line kept, and a header left without lines.
    int kept = 0;
    int end = 0;
    for (; end < fRows.size() && kept < fMaxLines; ++end)
        if (!fRows.at(end).isHeader)
            ++kept;
    beginRemoveRows(QModelIndex(), end, int(fRows.size()) - 1);
    fRows.resize(end);
    endRemoveRows();
    fLineCount = fMaxLines;
    fAtEnd = false;
}

Qt::ItemFlags TOverviewListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Headers group the lines; only lines can be picked.
    return fRows.at(index.row()).isHeader ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// For a flight-director line, ModellRole gives the translated duty in place of the model, as the
// spoken text does. IdRole has no value for a header.
QVariant TOverviewListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= fRows.size())
        return {};
    const TOverviewRow& row = fRows.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return row.isHeader ? row.tag : row.pilotenName;
        case Qt::AccessibleTextRole:
            return row.isHeader ? row.tag : OverviewLineSpokenText(row);
        case Qt::AccessibleDescriptionRole:
            return row.isHeader ? QString() : row.tag;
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
