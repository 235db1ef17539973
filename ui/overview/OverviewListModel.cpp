#include "ui/overview/OverviewListModel.h"

#include <QHash>
#include <limits>

#include "core/LogbookFilter.h"
#include "core/Prompter.h"
#include "core/SqliteDb.h"
#include "core/VantreloEintrag.h"
#include "lang/Translate.h"
#include "ui/overview/OverviewIdReader.h"
#include "ui/overview/OverviewLineText.h"

namespace {

// The shown texts of a start or end as SQLite's strftime gives them.
struct TShownTimes {
    QString zeit;  // "HH:MM"
    QString tag;   // "dd.mm.yyyy"
};

bool digitsAt(const QString& text, int from, int count, int& value) {
    value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        if (!c.isDigit() || c.unicode() > '9')
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    return true;
}

// The stored form "yyyy-MM-dd HH:mm[:ss[.zzz]]" of a real day and time,
// which strftime shows unchanged. Anything else (another form, a zone, a
// day SQLite would carry into the next month) is left to SQLite itself.
bool shownFromStoredForm(const QVariant& value, TShownTimes& shown) {
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    const int n = int(text.size());
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    if (n < 16 || !digitsAt(text, 0, 4, y) || text.at(4) != QLatin1Char('-') || !digitsAt(text, 5, 2, mo) ||
        text.at(7) != QLatin1Char('-') || !digitsAt(text, 8, 2, d) ||
        (text.at(10) != QLatin1Char(' ') && text.at(10) != QLatin1Char('T')) || !digitsAt(text, 11, 2, h) ||
        text.at(13) != QLatin1Char(':') || !digitsAt(text, 14, 2, mi))
        return false;
    if (n != 16 && !(n >= 19 && text.at(16) == QLatin1Char(':') && digitsAt(text, 17, 2, sec) &&
                     (n == 19 || (n == 23 && text.at(19) == QLatin1Char('.') && digitsAt(text, 20, 3, ms)))))
        return false;
    if (!QDate(y, mo, d).isValid() || h > 23 || mi > 59 || sec > 59)
        return false;
    shown.zeit = text.mid(11, 5);
    shown.tag = text.mid(8, 2) + QLatin1Char('.') + text.mid(5, 2) + QLatin1Char('.') + text.mid(0, 4);
    return true;
}

TShownTimes shownTimes(TSqlDatabase& db, const QVariant& value) {
    TShownTimes shown;
    if (value.isNull() || shownFromStoredForm(value, shown))
        return shown;
    TSqlQuery query(db, QStringLiteral("select strftime('%H:%M', ?1), strftime('%d.%m.%Y', ?1)"));
    query.bind(1, value);
    if (query.next()) {
        shown.zeit = query.value(0).toString();
        shown.tag = query.value(1).toString();
    }
    return shown;
}

}  // namespace

// The period as whole days: from von to bis when von lies before bis, else von's day alone.
TOverviewStatement BuildOverviewStatement(const TOverviewListFilter& filter) {
    TLogbookFilter f;
    f.vonTag = DateOf(filter.von);
    const QDate bis = DateOf(filter.bis);
    f.bisTag = filter.bis > 0 && f.vonTag < bis ? bis : f.vonTag;
    if (filter.hasOrt && filter.ortsName.trimmed().isEmpty() && filter.ortId != -1)
        f.ortId = filter.ortId;
    else if (filter.hasOrt)
        f.ortsName = filter.ortsName;
    if (filter.hasPilot)
        f.pilotName = filter.pilotName;
    f.nurOffene = filter.nurOffene;
    const TSqlCondition where = LogbookWhere(f);
    TOverviewStatement st;
    st.sql = QStringLiteral("select ID from tbVantrelo ") + where.text +
             QStringLiteral(" order by Aufstiegsort, Start desc, PilotenName");
    st.values = where.values;
    return st;
}

QString OverviewColumnsStatement(int count) {
    QString marks = QStringLiteral("?");
    for (int i = 1; i < count; ++i) marks += QStringLiteral(",?");
    return QStringLiteral(
               "select ID, Start, Ende, PilotenName, Modellbezeichnung, Aufstiegsort, SteuererID, istFlugleiter "
               "from tbVantrelo where ID in (") +
           marks + QLatin1Char(')');
}

TOverviewListModel::TOverviewListModel(QObject* parent) : QAbstractListModel(parent) {}

TOverviewListModel::~TOverviewListModel() = default;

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
    // A list still being read has more than one line.
    if (IsReading() || RecordCount() != 1)
        return Refresh();
    TSqlDatabase* db = fDb;
    const TOverviewStatement statement = fStatement;
    Close();
    return Open(*db, statement);
}

int TOverviewListModel::RecordCount() {
    WaitUntilRead();
    return int(fIds.size());
}

int TOverviewListModel::EintragId(int index) const {
    if (index < 0 || index >= fRows.size() || fRows.at(index).isHeader)
        return -1;
    return fRows.at(index).id;
}

int TOverviewListModel::RowOfEintrag(int id) {
    for (int i = 0; i < fRows.size(); ++i)
        if (!fRows.at(i).isHeader && fRows.at(i).id == id)
            return i;
    WaitUntilRead();
    const qsizetype line = fIds.indexOf(qint64(id));
    if (line < fFetched)
        return -1;
    while (fFetched <= line && canFetchMore(QModelIndex())) fetchMore(QModelIndex());
    for (int i = 0; i < fRows.size(); ++i)
        if (!fRows.at(i).isHeader && fRows.at(i).id == id)
            return i;
    return -1;
}

void TOverviewListModel::FetchAll() {
    WaitUntilRead();
    while (canFetchMore(QModelIndex())) fetchMore(QModelIndex());
}

void TOverviewListModel::RetireReader() {
    if (fReader) {
        fReader->Stop();
        fRetired.push_back(std::move(fReader));
    }
    std::erase_if(fRetired, [](const std::unique_ptr<TOverviewIdReader>& r) { return r->Finished(); });
}

void TOverviewListModel::Close() {
    ++fGeneration;
    // Nothing reads the logbook for a closed list any more.
    RetireReader();
    fRetired.clear();
    beginResetModel();
    fDb = nullptr;
    fIds.clear();
    fFetched = 0;
    fRows.clear();
    fLastTag.clear();
    endResetModel();
}

bool TOverviewListModel::Load() {
    // A list read on for an earlier statement is of no use any more.
    const quint64 generation = ++fGeneration;
    RetireReader();
    QList<qint64> ids;
    bool ok = true;
    bool tooLong = false;
    {
        TSqlQuery query(*fDb, fStatement.sql);
        for (int i = 0; i < fStatement.values.size(); ++i) query.bind(i + 1, fStatement.values.at(i));
        query.setStepLimit(fWindowThreadSteps);
        while (query.next()) ids << query.value(0).toLongLong();
        tooLong = query.stepLimitReached();
        ok = query.isValid() && query.ok();
        fLastError = ok || tooLong ? QString() : query.errorText();
    }
    if (tooLong) {
        // Each result goes to the window's thread, and only while this list is the one shown.
        const auto post = [this, generation](void (TOverviewListModel::*handler)(quint64)) {
            return [this, generation, handler] {
                QMetaObject::invokeMethod(
                    this, [this, generation, handler] { (this->*handler)(generation); }, Qt::QueuedConnection);
            };
        };
        fReader = std::make_unique<TOverviewIdReader>(fDb->fileName(), fStatement, kFetchLines,
                                                      post(&TOverviewListModel::FirstRead),
                                                      post(&TOverviewListModel::WholeRead));
        // The list stays empty until its first screenful is read.
        return Show({});
    }
    return Show(ok ? ids : QList<qint64>()) && ok;
}

bool TOverviewListModel::Show(const QList<qint64>& ids) {
    beginResetModel();
    fIds = ids;
    fFetched = 0;
    fRows.clear();
    fLastTag.clear();
    QList<TOverviewRow> rows;
    const bool ok = FetchLines(kFetchLines, rows);
    if (ok)
        fRows = rows;
    else
        fIds.clear();
    endResetModel();
    return ok;
}

void TOverviewListModel::FirstRead(quint64 generation) {
    if (generation != fGeneration || !fReader || fFetched > 0)
        return;
    const TOverviewIdReader::TIds first = fReader->First();
    if (first.Ok && !Show(first.Ids))
        ShowMessageToast(fLastError);
}

void TOverviewListModel::WholeRead(quint64 generation) {
    if (generation != fGeneration || !fReader)
        return;
    const TOverviewIdReader::TIds whole = fReader->Whole();
    fReader.reset();
    if (!whole.Ok) {
        // Read here after all: a connection of its own may be refused
        // where the window's still reads (a folder without the right to
        // take a lock, say).
        fWindowThreadSteps = std::numeric_limits<int>::max();
        const bool ok = Load();
        fWindowThreadSteps = kWindowThreadSteps;
        if (!ok)
            ShowMessageToast(fLastError);
    } else if (whole.Ids.mid(0, fFetched) == fIds.mid(0, fFetched) && fFetched > 0) {
        // The lines shown are the first of the whole list: they stay.
        fIds = whole.Ids;
        if (canFetchMore(QModelIndex()))
            fetchMore(QModelIndex());
    } else if (!Show(whole.Ids)) {
        ShowMessageToast(fLastError);
    }
    emit ReadFinished();
}

void TOverviewListModel::WaitUntilRead() {
    if (!fReader)
        return;
    fReader->Wait();
    WholeRead(fGeneration);
}

bool TOverviewListModel::FetchLines(int count, QList<TOverviewRow>& rows) {
    const int lines = std::min(count, int(fIds.size()) - fFetched);
    if (lines <= 0)
        return true;
    QHash<qint64, TOverviewRow> read;
    {
        TSqlQuery query(*fDb, OverviewColumnsStatement(lines));
        for (int i = 0; i < lines; ++i) query.bind(i + 1, fIds.at(fFetched + i));
        while (query.next()) {
            TOverviewRow row;
            row.id = query.value(0).toInt();
            const TShownTimes start = shownTimes(*fDb, query.value(1));
            row.startZeit = start.zeit;
            row.endZeit = shownTimes(*fDb, query.value(2)).zeit;
            row.pilotenName = query.value(3).toString();
            row.modellbezeichnung = query.value(4).toString();
            row.aufstiegsort = query.value(5).toString();
            row.tag = start.tag + QLatin1Char(' ') + row.aufstiegsort;
            row.steuererId = query.value(6).toInt();
            row.istFlugleiter = VariantToBool(query.value(7));
            row.istOffen = IstOffenesEnde(VariantToDateTime(query.value(1)), VariantToDateTime(query.value(2)));
            read.insert(row.id, row);
        }
        if (!query.isValid() || !query.ok()) {
            fLastError = query.errorText();
            return false;
        }
    }
    QString lastTag = fLastTag;
    bool first = fFetched == 0;
    for (int i = 0; i < lines; ++i) {
        // A line deleted since the ids were read is left out.
        const auto found = read.constFind(fIds.at(fFetched + i));
        if (found == read.cend())
            continue;
        if (first || found->tag != lastTag) {
            TOverviewRow header;
            header.isHeader = true;
            header.tag = found->tag;
            rows << header;
            lastTag = found->tag;
            first = false;
        }
        rows << *found;
    }
    fFetched += lines;
    fLastTag = lastTag;
    return true;
}

int TOverviewListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fRows.size());
}

bool TOverviewListModel::canFetchMore(const QModelIndex& parent) const {
    // The first screenful of a list still being read is all there is yet.
    return !parent.isValid() && fDb && !fReader && fFetched < fIds.size();
}

void TOverviewListModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    QList<TOverviewRow> rows;
    if (!FetchLines(kFetchLines, rows)) {
        // The list ends where its lines could no longer be read.
        fIds.resize(fFetched);
        return;
    }
    if (rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(fRows.size()), int(fRows.size() + rows.size()) - 1);
    fRows << rows;
    endInsertRows();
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
