/*
 * Reads one table row by row for the exporters: ensureOpen reads the column list and the ordered
 * row ids under one lock, currentRow fetches a single row by rowid only when the row cursor has
 * moved, and the As… and Field… readers turn its values into export text or typed variants. The
 * row cursor and the column cursor move on their own. A failure goes through fail, which marks the
 * cursor open but empty so that later calls do not retry. SetWhere and SetOrder call rebuild, so
 * the next read queries again.
 */
#include "core/FieldManager.h"

#include <cmath>

namespace {

// Doubles each embedded quote inside the identifier, so a"b becomes "a""b", and the table name can
// never end the identifier early.
QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The kind follows the column's declaration in the schema; "boolean" is
// checked before the integer rule, which it would otherwise match.
TFieldKind kindOfDeclaration(const QString& declared) {
    // The order of the tests decides the kind: "blob" comes before the date test, and "timestamp"
    // meets the date/time test before "int" is checked, while "bigint" falls through to Integer; a
    // declaration that matches nothing, such as "varchar", is Text.
    const QString d = declared.trimmed().toLower();
    if (d.startsWith(QLatin1String("bool")))
        return TFieldKind::Boolean;
    if (d.contains(QLatin1String("blob")))
        return TFieldKind::Blob;
    if (d.contains(QLatin1String("date")) || d.contains(QLatin1String("time")))
        return TFieldKind::DateTime;
    if (d.contains(QLatin1String("int")))
        return TFieldKind::Integer;
    if (d.contains(QLatin1String("float")) || d.contains(QLatin1String("real")) || d.contains(QLatin1String("doub")) ||
        d.contains(QLatin1String("numeric")))
        return TFieldKind::Float;
    return TFieldKind::Text;
}

// Numbers as a German installation writes them: decimal comma, no grouping,
// up to 15 significant digits so 0.1 + 0.2 still reads 0,3.
QString germanNumber(double value) {
    // 'g' with 15 digits gives 1234.5 as "1234,5"; the dot is the only character that is replaced.
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

// The class name for each kind; Text breaks out of the switch so that it shares the final return.
QString TField::TypeName() const {
    switch (Kind) {
        case TFieldKind::Integer:
            return QStringLiteral("TLargeintField");
        case TFieldKind::Float:
            return QStringLiteral("TFloatField");
        case TFieldKind::DateTime:
            return QStringLiteral("TSQLTimeStampField");
        case TFieldKind::Boolean:
            return QStringLiteral("TBooleanField");
        case TFieldKind::Blob:
            return QStringLiteral("TBlobField");
        case TFieldKind::Text:
            break;
    }
    return QStringLiteral("TWideMemoField");
}

TFieldManager::TFieldManager(TSqlDatabase& aConnection, const QString& aTableName)
    : fConnection(aConnection), fTableName(aTableName) {
    // Only StatementText reads this text; the cursor itself selects row ids with its own
    // statement.
    fSelectStr = QStringLiteral("select * from ") + aTableName;
    rebuild();
}

void TFieldManager::SetWhere(const QString& aWhere, const QVariantList& aParams) {
    fWhereStr = aWhere;
    fWhereParams = aParams;
    rebuild();
}

void TFieldManager::SetOrder(const QString& aOrder) {
    fOrderStr = aOrder;
    rebuild();
}

QString TFieldManager::StatementText() const {
    QStringList lines{fSelectStr};
    if (!fWhereStr.isEmpty())
        lines << fWhereStr;
    if (!fOrderStr.isEmpty())
        lines << fOrderStr;
    return lines.join(QLatin1Char('\n'));
}

QString TFieldManager::LikeEscape(const QString& text) {
    return SqlLikeEscape(text);
}

void TFieldManager::rebuild() {
    // Clears everything read before and LastError too, so the next read in ensureOpen queries
    // again with the new clauses.
    fOpen = false;
    fFields.clear();
    fRowIds.clear();
    fRowPos = 0;
    fLoadedPos = -1;
    fRow.clear();
    fFieldPos = 0;
    fLastError.clear();
}

void TFieldManager::fail(const QString& message) {
    // Only the first message is kept, because later calls fail as a result of it.
    if (fLastError.isEmpty())
        fLastError = message.isEmpty() ? QStringLiteral("unknown error") : message;
    // Marking the cursor open with no row ids makes ensureOpen return at once, so every walk ends
    // right away.
    fOpen = true;
    fRowIds.clear();
    fRowPos = 0;
    fLoadedPos = -1;
    fRow.clear();
}

void TFieldManager::ensureOpen() {
    if (fOpen)
        return;
    // Columns and row order are read under one lock, so they belong together.
    std::lock_guard lock(fConnection.mutex());
    QVector<TField> fields;
    {
        // For a missing table, table_info returns no rows without an error, so an empty column
        // list with an ok query is reported as "no such table".
        TSqlQuery q(fConnection, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(fTableName)));
        while (q.next()) {
            TField f;
            f.Name = q.value(QStringLiteral("name")).toString();
            f.Kind = kindOfDeclaration(q.value(QStringLiteral("type")).toString());
            f.Index = int(fields.size());
            fields.append(f);
        }
        if (!q.ok() || fields.isEmpty()) {
            fail(q.ok() ? QStringLiteral("no such table: %1").arg(fTableName) : q.errorText());
            return;
        }
    }
    // The statement of the cursor, selecting the row ids in its order; the
    // rows themselves are read one at a time.
    QStringList lines{QStringLiteral("select rowid from ") + quoted(fTableName)};
    if (!fWhereStr.isEmpty())
        lines << fWhereStr;
    if (!fOrderStr.isEmpty())
        lines << fOrderStr;
    QVector<qint64> ids;
    {
        TSqlQuery q(fConnection, lines.join(QLatin1Char('\n')));
        // The placeholders are numbered from 1 in the order of fWhereParams.
        for (int i = 0; i < fWhereParams.size(); ++i) q.bind(i + 1, fWhereParams.at(i));
        while (q.next()) ids.append(q.value(0).toLongLong());
        if (!q.ok()) {
            fail(q.errorText());
            return;
        }
    }
    // Nothing is assigned until both statements have succeeded, so a failure leaves the members as
    // rebuild or fail set them.
    fFields = fields;
    fRowIds = ids;
    fRowPos = 0;
    fLoadedPos = -1;
    fOpen = true;
}

const QVariantList& TFieldManager::currentRow() {
    ensureOpen();
    // Covers an empty result and the position after the last row, where DatasetNext stops.
    if (fRowPos < 0 || fRowPos >= fRowIds.size()) {
        fRow.clear();
        return fRow;
    }
    // Keeps the row read before while the position has not changed, so reading several columns of
    // one row costs a single query.
    if (fLoadedPos != fRowPos) {
        fRow.clear();
        TSqlQuery q(fConnection, QStringLiteral("select * from %1 where rowid = ?").arg(quoted(fTableName)));
        q.bind(1, fRowIds.at(fRowPos));
        if (q.next()) {
            for (int i = 0; i < q.columnCount(); ++i) fRow.append(q.value(i));
        } else if (!q.ok()) {
            // fail clears fRow, so the caller gets an empty row and the cursor has ended.
            fail(q.errorText());
            return fRow;
        }
        // A row deleted since the cursor opened reads as all NULL.
        fLoadedPos = fRowPos;
    }
    return fRow;
}

void TFieldManager::DatasetFirst() {
    ensureOpen();
    fRowPos = 0;
}

void TFieldManager::DatasetNext() {
    ensureOpen();
    // Never goes past size(), so once at the end the cursor stays there and isDatasetEOF stays
    // true.
    if (fRowPos < fRowIds.size())
        ++fRowPos;
}

void TFieldManager::DatasetLast() {
    ensureOpen();
    // An empty result gives 0, which equals size(), so isDatasetEOF is already true.
    fRowPos = fRowIds.isEmpty() ? 0 : int(fRowIds.size()) - 1;
}

bool TFieldManager::isDatasetEOF() {
    ensureOpen();
    return fRowPos >= fRowIds.size();
}

int TFieldManager::RecordCount() {
    ensureOpen();
    return int(fRowIds.size());
}

void TFieldManager::FieldLast() {
    ensureOpen();
    // With no columns this is -1, and Field then returns nullptr.
    fFieldPos = int(fFields.size()) - 1;
}

bool TFieldManager::isEndOfFields() {
    ensureOpen();
    return fFieldPos >= fFields.size();
}

const TField& TFieldManager::fieldByName(const QString& fieldName) {
    ensureOpen();
    // Returns the first match when names differ only in case.
    for (const TField& f : fFields)
        if (f.Name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return f;
    fail(QStringLiteral("Feld '%1' nicht gefunden").arg(fieldName));
    // No column: its values read as NULL.
    static const TField none{QString(), TFieldKind::Text, -1};
    return none;
}

QVariant TFieldManager::rawValue(const TField& field) {
    return currentRow().value(field.Index);
}

qint64 TFieldManager::AsInteger(const QString& fieldName) {
    return rawValue(fieldByName(fieldName)).toLongLong();
}

QString TFieldManager::AsString(const QString& fieldName) {
    return textOf(fieldByName(fieldName));
}

TDateTime TFieldManager::AsDateTime(const QString& fieldName) {
    return VariantToDateTime(rawValue(fieldByName(fieldName)));
}

bool TFieldManager::AsBoolean(const QString& fieldName) {
    return VariantToBool(rawValue(fieldByName(fieldName)));
}

const TField& TFieldManager::AsField(const QString& fieldName) {
    return fieldByName(fieldName);
}

std::unique_ptr<QBuffer> TFieldManager::AsStream(const QString& fieldName) {
    const TField& f = fieldByName(fieldName);
    const QVariant v = rawValue(f);
    // Returns nullptr both for a non-blob column and for a NULL blob.
    if (f.Kind != TFieldKind::Blob || v.isNull())
        return nullptr;
    auto stream = std::make_unique<QBuffer>();
    stream->setData(v.toByteArray());
    stream->open(QIODevice::ReadOnly);
    return stream;
}

const TField* TFieldManager::Field() {
    ensureOpen();
    if (fFieldPos < 0 || fFieldPos >= fFields.size())
        return nullptr;
    return &fFields.at(fFieldPos);
}

QString TFieldManager::FieldName() {
    const TField* f = Field();
    return f ? f->Name : QString();
}

bool TFieldManager::isBlob() {
    const TField* f = Field();
    return f && f->Kind == TFieldKind::Blob;
}

bool TFieldManager::isBoolean() {
    const TField* f = Field();
    return f && f->Kind == TFieldKind::Boolean;
}

QString TFieldManager::BlobToBase64(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray result;
    // Plans for the encoded text plus about 2 bytes of CR LF per 76 characters (size/38), with a
    // little spare room.
    result.reserve(encoded.size() + encoded.size() / 38 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        result += encoded.mid(i, 76);
        // A line break follows every full line, including a full last one: 152 characters give two
        // lines with a break after each, while 100 characters give a break only after the first
        // 76.
        if (i + 76 <= encoded.size())
            result += "\r\n";
    }
    return QString::fromLatin1(result);
}

QString TFieldManager::textOf(const TField& field) {
    const QVariant v = rawValue(field);
    if (field.Kind == TFieldKind::Blob)
        return v.isNull() ? QString() : BlobToBase64(v.toByteArray());
    if (v.isNull())
        return QString();
    switch (field.Kind) {
        case TFieldKind::Boolean:
            return VariantToBool(v) ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
        case TFieldKind::Float:
            // Only stored numbers are rewritten; text kept in a float column falls through
            // unchanged.
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
                return germanNumber(v.toDouble());
            break;
        case TFieldKind::DateTime: {
            TDateTime value = 0;
            // Text that DbTextToDateTime cannot parse is returned as stored; otherwise the value
            // is read again through VariantToDateTime.
            if (v.typeId() == QMetaType::QString && !DbTextToDateTime(v.toString(), value))
                return v.toString();  // not a timestamp: shown as stored
            value = VariantToDateTime(v);
            return HasNoTimeOfDay(value) ? FormatDate(value) : FormatDateTime(value);
        }
        default:
            break;
    }
    return v.toString();
}

QString TFieldManager::FieldValueAsString() {
    const TField* f = Field();
    return f ? textOf(*f) : QString();
}

QVariant TFieldManager::FieldValueAsVariant() {
    const TField* f = Field();
    if (!f)
        return QString();
    const QVariant v = rawValue(*f);
    // Blob and Boolean are decided before the NULL test, so for these kinds a NULL value still
    // gives text and never a NULL variant.
    switch (f->Kind) {
        case TFieldKind::Blob:
            return v.isNull() ? QString() : BlobToBase64(v.toByteArray());
        case TFieldKind::Boolean:
            return VariantToBool(v) ? QStringLiteral("True") : QStringLiteral("False");
        default:
            break;
    }
    if (v.isNull())
        return QVariant();
    switch (f->Kind) {
        case TFieldKind::Float:
            // An integer stored in a float column is returned as double, so the exported kind
            // matches the column's kind.
            return v.typeId() == QMetaType::LongLong ? QVariant(v.toDouble()) : v;
        case TFieldKind::DateTime: {
            TDateTime value = 0;
            if (v.typeId() == QMetaType::QString && !DbTextToDateTime(v.toString(), value))
                return v;
            return DateTimeToQt(VariantToDateTime(v));
        }
        default:
            // Integer and Text columns both come back as text, so an integer comes back as its
            // decimal form.
            return v.toString();
    }
}
