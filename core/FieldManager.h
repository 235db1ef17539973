#pragma once
// TFieldManager: a read cursor over one table for the exporters. It walks
// the rows of "select * from <table>", narrowed by a where clause and
// ordered by an order clause, and the columns of a row one after the
// other, and renders every value in the text forms the export files use
// (German numbers and dates, "Wahr"/"Falsch", Base64 for images).
//
// A failure (a statement that cannot run, a row that cannot be read, a
// column that is not there) ends the cursor: from then on it has no rows
// and its values are empty, so a writer walking it comes to its end, and
// LastError says why. A writer asks LastError before it keeps what it
// wrote. A new where or order clause starts afresh.
//
// The where clause carries "?" placeholders; its values are bound, never
// pasted into the text, so a site or pilot name cannot change a statement.
// Only the row ids of the result are kept; each row is read when it is
// reached, so a long logbook with signatures is never held whole, and the
// connection is locked per statement only, never across an export.

#include <QBuffer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

#include "core/DateTimeLib.h"
#include "core/LogbookFilter.h"
#include "core/SqliteDb.h"

enum class TFieldKind { Integer, Text, Float, DateTime, Boolean, Blob };

// One column of the cursor's table.
struct TField {
    QString Name;  // as the table declares it
    TFieldKind Kind = TFieldKind::Text;
    int Index = 0;
    // The name of the column's value class, as the exchange file records it.
    QString TypeName() const;
};

class TFieldManager {
public:
    TFieldManager(TSqlDatabase& aConnection, const QString& aTableName);

    // The whole clause including "where" (or empty), with "?" for each of
    // aParams in order. Dates are bound as DateToDbText texts.
    void SetWhere(const QString& aWhere, const QVariantList& aParams = {});
    // The clause of the logbook filter (LogbookWhere), with its values.
    void SetWhere(const TSqlCondition& aWhere) { SetWhere(aWhere.text, aWhere.values); }
    // The whole clause including "order by", or empty; written by the program only.
    void SetOrder(const QString& aOrder);
    // The select line, then the where and order lines when given, joined by line breaks.
    QString StatementText() const;

    // A text to match literally inside a LIKE pattern: "%", "_" and the
    // backslash get a backslash before them, so the clause must end the
    // pattern with kLikeEscape: "(Aufstiegsort like ? escape '\')".
    static QString LikeEscape(const QString& text);
    static constexpr const char* kLikeEscape = " escape '\\'";

    void DatasetFirst();
    void DatasetNext();
    void DatasetLast();
    bool isDatasetEOF();
    int RecordCount();

    void FieldFirst() { fFieldPos = 0; }
    void FieldNext() { ++fFieldPos; }
    void FieldLast();
    bool isEndOfFields();

    // Values of the current row by column name (without regard to case);
    // NULL reads as 0, the empty text or false.
    qint64 AsInteger(const QString& fieldName);
    QString AsString(const QString& fieldName);  // the text form, as FieldValueAsString
    TDateTime AsDateTime(const QString& fieldName);
    bool AsBoolean(const QString& fieldName);
    const TField& AsField(const QString& fieldName);
    // The bytes of a blob column, or none for NULL and for any other column.
    std::unique_ptr<QBuffer> AsStream(const QString& fieldName);

    // The column under the column cursor; nullptr / empty / false when there is none.
    const TField* Field();
    QString FieldName();
    bool isBlob();
    bool isBoolean();
    // The text form: decimal integers, texts unchanged, "Wahr"/"Falsch",
    // numbers with a decimal comma, "dd.MM.yyyy HH:mm:ss" (the date alone
    // at midnight), Base64 for blobs; NULL gives the empty text.
    QString FieldValueAsString();
    // The typed value: qlonglong, double, QString or QDateTime; "True" or
    // "False" for Booleans; the Base64 text for blobs; NULL for NULL.
    QVariant FieldValueAsVariant();

    // Standard Base64 with a CR LF after every 76th character (MIME lines).
    static QString BlobToBase64(const QByteArray& bytes);

    // The failure that ended the cursor; empty while there is none.
    QString LastError() const { return fLastError; }

private:
    void rebuild();
    void ensureOpen();
    const QVariantList& currentRow();
    const TField& fieldByName(const QString& fieldName);
    QVariant rawValue(const TField& field);
    QString textOf(const TField& field);
    // Ends the cursor with the first failure's message.
    void fail(const QString& message);

    TSqlDatabase& fConnection;
    QString fTableName;
    int fFieldPos = 0;
    QString fSelectStr;
    QString fWhereStr;
    QVariantList fWhereParams;
    QString fOrderStr;

    bool fOpen = false;
    QVector<TField> fFields;
    QVector<qint64> fRowIds;
    int fRowPos = 0;
    int fLoadedPos = -1;
    QVariantList fRow;
    QString fLastError;
};
