/*
 * Tests TFieldManager, a cursor over one table's rows (DatasetFirst/Next/Last, isDatasetEOF) and
 * over the columns of the current row (FieldFirst/Next/Last, isEndOfFields), whose statement is
 * "select * from <table>" plus the clauses given to SetWhere and SetOrder. SetWhere takes the
 * where text with ? marks and a list of values bound to them in order, so names with quotes or
 * LIKE wildcards stay literal. Values come out two ways: as export text (Wahr/Falsch, dd.MM.yyyy
 * dates, decimal comma, base64 signatures in lines) and as variants, besides typed As* lookups by
 * column name that ignore case. Each test gets a fresh database through the fixture and fills
 * tbVantrelo with insert.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "core/FieldManager.h"
#include "core/VantreloDB_Lib.h"
#include "tests/common/TestSupport.h"

namespace {

// Day of May 2026 at the given time; at(1, 14, 5) is 1 May 2026 14:05, whose export text is
// "01.05.2026 14:05:00".
TDateTime at(int day, int hour, int minute = 0) {
    return EncodeDateTime(QDate(2026, 5, day), QTime(hour, minute));
}

// Byte i is i*7+3 cut to a char, so each size gives the same bytes again and a decoded signature
// can be compared byte for byte; n = 0 gives an empty array.
QByteArray bytes(int n) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) b[i] = char(i * 7 + 3);
    return b;
}

}  // namespace

class FieldManagerTest : public TempDirTest {
protected:
    // A fatal failure in SetUp skips the test body, so no test runs without a connection.
    void SetUp() override {
        TempDirTest::SetUp();
        db = std::make_unique<TVantreloDBManager>();
        ASSERT_TRUE(db->HasConnection());
    }

    // A logbook row; the signature stays NULL unless bytes are given.
    void insert(const QString& pilot, const QString& site, TDateTime start, const QVariant& signature = {},
                bool flugleiter = false) {
        // Parameters are bound by position from 1. Ende is written as TDateTime 0, which the text
        // form shows as 30.12.1899. An ASSERT in this void helper leaves only the helper, and the
        // calling test goes on.
        TSqlQuery q(db->Connection(),
                    QStringLiteral("INSERT INTO tbVantrelo (PilotenName, Aufstiegsort, Start, Ende, Unterschrift, "
                                   "istFlugleiter) VALUES (?, ?, ?, ?, ?, ?)"));
        q.bind(1, pilot);
        q.bind(2, site);
        q.bindDateTime(3, start);
        q.bindDateTime(4, 0);
        q.bind(5, signature);
        q.bind(6, flugleiter);
        ASSERT_TRUE(q.exec()) << q.errorText().toStdString();
    }

    // The text and variant of one column of the cursor's current row.
    static std::pair<QString, QVariant> valueOf(TFieldManager& fm, const QString& column) {
        // Always starts at the first column, so it moves the field cursor. Names compare exactly,
        // case included. For an unknown column it adds a non-fatal failure and returns an empty
        // text and an invalid variant.
        for (fm.FieldFirst(); !fm.isEndOfFields(); fm.FieldNext())
            if (fm.FieldName() == column)
                return {fm.FieldValueAsString(), fm.FieldValueAsVariant()};
        ADD_FAILURE() << "no column " << column.toStdString();
        return {};
    }

    // Starts at the first row and leaves the cursor at EOF. The lower-case name works because
    // AsString finds a column whatever its case.
    static QStringList pilots(TFieldManager& fm) {
        QStringList names;
        for (fm.DatasetFirst(); !fm.isDatasetEOF(); fm.DatasetNext())
            names << fm.AsString(QStringLiteral("pilotenname"));
        return names;
    }

    std::unique_ptr<TVantreloDBManager> db;
};

// With no row, the cursor is at EOF at once and the value accessors give empty text instead of
// failing.
TEST_F(FieldManagerTest, EmptyTableAndColumnWalk) {
    TFieldManager fm(db->Connection(), QStringLiteral("tbVantrelo"));
    EXPECT_TRUE(fm.isDatasetEOF());
    EXPECT_EQ(fm.RecordCount(), 0);
    EXPECT_EQ(fm.FieldValueAsString(), QString()) << "no row: empty text";

    const QStringList expected = db->tbVantrelo()->fieldNames();
    QStringList seen;
    for (fm.FieldFirst(); !fm.isEndOfFields(); fm.FieldNext()) seen << fm.FieldName();
    EXPECT_EQ(seen, expected);
    // After the walk the field cursor stands past the last column: Field() is null and the other
    // accessors give empty or false values.
    EXPECT_EQ(fm.Field(), nullptr);
    EXPECT_EQ(fm.FieldName(), QString());
    EXPECT_FALSE(fm.isBlob());
    EXPECT_FALSE(fm.isBoolean());
    EXPECT_EQ(fm.FieldValueAsVariant(), QVariant(QString()));

    // FieldLast puts the cursor on the last column in fieldNames order, the signature blob.
    // AsField looks up a field by name regardless of case and reports its TypeName and Kind.
    fm.FieldLast();
    EXPECT_EQ(fm.FieldName(), QStringLiteral("Unterschrift"));
    EXPECT_TRUE(fm.isBlob());
    EXPECT_EQ(fm.Field()->TypeName(), QStringLiteral("TBlobField"));
    EXPECT_EQ(fm.AsField(QStringLiteral("ISTFLUGLEITER")).TypeName(), QStringLiteral("TBooleanField"));
    EXPECT_EQ(fm.AsField(QStringLiteral("Start")).Kind, TFieldKind::DateTime);
    EXPECT_EQ(fm.AsField(QStringLiteral("ID")).Kind, TFieldKind::Integer);
    EXPECT_EQ(fm.AsField(QStringLiteral("Notizen")).Kind, TFieldKind::Text);
}

TEST_F(FieldManagerTest, SignatureIsBase64InMimeLines) {
    struct {
        int size;
        QString text;  // of the lines; "76" marks a full line
    } cases[] = {{100, "76\r\n60"}, {57, "76\r\n"}, {114, "76\r\n76\r\n"}, {1, "4"}, {0, ""}};
    // Base64 comes in lines of 76 characters, each full line ended by CRLF. 57 bytes are 19 groups
    // of 3, which is 76 characters: one full line with its CRLF. 100 bytes give 34 groups, which
    // is 136 characters: 76 + CRLF + 60, with no break after the short line. 1 byte gives a single
    // padded group of 4, and 0 bytes give empty text.
    for (const auto& c : cases) {
        // The rows of earlier cases stay in the table, so the size doubles as the pilot name and
        // the filter picks out this case's row.
        insert(QString::number(c.size), QStringLiteral("Platz"), at(1, 10), bytes(c.size));
        TFieldManager fm(db->Connection(), QStringLiteral("tbVantrelo"));
        fm.SetWhere(QStringLiteral("where PilotenName = ?"), {QString::number(c.size)});
        ASSERT_EQ(fm.RecordCount(), 1);
        const auto [text, variant] = valueOf(fm, QStringLiteral("Unterschrift"));
        QStringList lengths;
        // A trailing CRLF leaves an empty last piece. It maps to an empty string, so the join
        // reproduces shapes such as "76\r\n".
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            lengths << (line.isEmpty() ? QString() : QString::number(line.size()));
        EXPECT_EQ(lengths.join(QStringLiteral("\r\n")), c.text) << c.size;
        EXPECT_EQ(variant.toString(), text);
        // With the line breaks removed, the text decodes back to the stored bytes, so the text
        // form loses nothing.
        EXPECT_EQ(QByteArray::fromBase64(QString(text).remove(QStringLiteral("\r\n")).toLatin1()), bytes(c.size));
        // The tests expect a stream at position 0 with the whole blob for every size, the empty
        // one included.
        auto stream = fm.AsStream(QStringLiteral("Unterschrift"));
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->pos(), 0);
        EXPECT_EQ(stream->readAll(), bytes(c.size));
    }
}

TEST_F(FieldManagerTest, ValuesInTheirExportTextForms) {
    // The signature is left NULL and the row is marked as a flight director's, so both the true
    // boolean and the NULL blob forms can be checked.
    insert(QStringLiteral("Meier, Hans"), QStringLiteral("Nord"), at(1, 14, 5), QVariant(), true);
    TFieldManager fm(db->Connection(), QStringLiteral("tbVantrelo"));
    fm.DatasetFirst();
    struct {
        const char* column;
        QString text;
        QVariant variant;
    } cases[] = {
        {"istFlugleiter", "Wahr", QStringLiteral("True")},
        {"wurdeImportiert", "Falsch", QStringLiteral("False")},
        // Wall-clock values without a zone (UTC): they print as stored in every zone.
        {"Start", "01.05.2026 14:05:00", QDateTime(QDate(2026, 5, 1), QTime(14, 5), Qt::UTC)},
        {"Ende", "30.12.1899", QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)},
        {"PilotenName", "Meier, Hans", QStringLiteral("Meier, Hans")},
        {"Notizen", "", QVariant()},
        {"Unterschrift", "", QString()},
        {"SteuererID", "-1", qlonglong(-1)},
    };
    // Columns the insert leaves out read back as the values listed: wurdeImportiert false,
    // SteuererID -1, Notizen NULL. The null state is checked apart from equality, so the list also
    // pins which variants come back null.
    for (const auto& c : cases) {
        const auto [text, variant] = valueOf(fm, QString::fromLatin1(c.column));
        EXPECT_EQ(text, c.text) << c.column;
        EXPECT_EQ(variant, c.variant) << c.column;
        EXPECT_EQ(variant.isNull(), c.variant.isNull()) << c.column;
    }
    EXPECT_TRUE(fm.AsBoolean(QStringLiteral("istflugleiter")));
    EXPECT_EQ(fm.AsDateTime(QStringLiteral("Start")), at(1, 14, 5));
    // A NULL text column reads as 0 through AsInteger; OrtID was not inserted and reads -1.
    EXPECT_EQ(fm.AsInteger(QStringLiteral("OrtID")), -1);
    EXPECT_EQ(fm.AsInteger(QStringLiteral("Notizen")), 0);
    EXPECT_EQ(fm.AsStream(QStringLiteral("Unterschrift")), nullptr) << "NULL signature";
    EXPECT_EQ(fm.AsStream(QStringLiteral("PilotenName")), nullptr) << "not a blob column";
    // None of the lookups before this one set an error, not even the ones whose stream was null.
    EXPECT_TRUE(fm.LastError().isEmpty());
    // An unknown column gives empty text, leaves a German message in LastError and moves the row
    // cursor to EOF, so later reads see no row.
    EXPECT_EQ(fm.AsString(QStringLiteral("Fehlt")), QString());
    EXPECT_EQ(fm.LastError(), QStringLiteral("Feld 'Fehlt' nicht gefunden"));
    EXPECT_TRUE(fm.isDatasetEOF()) << "a failure ends the cursor";

    // Site coordinates: German decimal comma in the text, a number as variant.
    TSqlQuery q(db->Connection(),
                QStringLiteral("INSERT INTO tbOrte (Bezeichnung, Latitude, Longitude) VALUES (?, ?, ?)"));
    // Latitude is bound as a double and Longitude as an int. Both read back as doubles, and their
    // text uses a decimal comma with no fraction for whole numbers ("7").
    q.bind(1, QStringLiteral("Nord"));
    q.bind(2, 51.2345);
    q.bind(3, 7);
    ASSERT_TRUE(q.exec());
    // A new manager stands on the first row, so valueOf needs no DatasetFirst.
    TFieldManager orte(db->Connection(), QStringLiteral("tbOrte"));
    EXPECT_EQ(valueOf(orte, QStringLiteral("Latitude")), std::make_pair(QStringLiteral("51,2345"), QVariant(51.2345)));
    EXPECT_EQ(valueOf(orte, QStringLiteral("Longitude")), std::make_pair(QStringLiteral("7"), QVariant(7.0)));
    EXPECT_EQ(orte.AsField(QStringLiteral("Latitude")).Kind, TFieldKind::Float);
}

// The period covers 1 to 4 May, so it keeps every row and only the LIKE part decides.
TEST_F(FieldManagerTest, BoundFiltersMatchNamesLiterally) {
    insert(QStringLiteral("Anna"), QStringLiteral("L'Hospitalet, Camí 1"), at(1, 9));
    insert(QStringLiteral("Bert"), QStringLiteral("Platz_1 Nord"), at(2, 9));
    insert(QStringLiteral("Carl"), QStringLiteral("PlatzX1 Nord"), at(2, 10));
    insert(QStringLiteral("Dora"), QStringLiteral("100% Nord"), at(3, 9));
    insert(QStringLiteral("Emil"), QStringLiteral("1000 Nord"), at(4, 9));
    insert(QStringLiteral("Ab_c"), QStringLiteral("Süd"), at(4, 10));
    insert(QStringLiteral("Abxc"), QStringLiteral("Süd"), at(4, 11));

    const QString period = QStringLiteral("where (date(Start) >= ?) and (date(Start) < ?)");
    const QVariantList days{DateToDbText(QDate(2026, 5, 1)), DateToDbText(QDate(2026, 5, 5))};
    // kLikeEscape goes straight after the ?, inside the parenthesis, so the escape clause belongs
    // to this like. LikeEscape makes % and _ in a value match only themselves; a trailing % added
    // after it stays a wildcard.
    const QString siteLike = QStringLiteral(" and (Aufstiegsort like ?") + TFieldManager::kLikeEscape + ")";
    const QString pilotLike = QStringLiteral(" and (PilotenName like ?") + TFieldManager::kLikeEscape + ")";
    struct {
        QString extra;
        QVariant value;
        QStringList expected;
    } cases[] = {
        {siteLike, TFieldManager::LikeEscape(QStringLiteral("L'Hospitalet")) + "%", {"Anna"}},
        {siteLike, TFieldManager::LikeEscape(QStringLiteral("Platz_1")) + "%", {"Bert"}},
        {siteLike, TFieldManager::LikeEscape(QStringLiteral("100%")) + "%", {"Dora"}},
        {siteLike, TFieldManager::LikeEscape(QStringLiteral("platz")) + "%", {"Carl", "Bert"}},  // "X" sorts before "_"
        {pilotLike, TFieldManager::LikeEscape(QStringLiteral("ab_c")), {"Ab_c"}},
        {pilotLike, TFieldManager::LikeEscape(QStringLiteral("x' or '1'='1")), {}},
    };
    // With Platz_1 escaped, PlatzX1 does not match. 100% matches 100% Nord but not 1000 Nord.
    // Lower-case "platz" still finds both sites, so the match ignores case. Without a trailing %,
    // ab_c matches Ab_c only, not Abxc. The quoted text is bound as a value, so it matches no name
    // instead of changing the where.
    for (const auto& c : cases) {
        TFieldManager fm(db->Connection(), QStringLiteral("tbVantrelo"));
        // Three values for three ? marks: the two period days, then the like value.
        fm.SetWhere(period + c.extra, days + QVariantList{c.value});
        fm.SetOrder(QStringLiteral("order by Aufstiegsort, Start, PilotenName"));
        EXPECT_EQ(pilots(fm), c.expected) << c.value.toString().toStdString();
    }

    TFieldManager fm(db->Connection(), QStringLiteral("tbVantrelo"));
    // From 2 May up to but not including 3 May this keeps Bert at 9:00 and Carl at 10:00, and
    // descending Start puts Carl first.
    fm.SetWhere(period, {DateToDbText(QDate(2026, 5, 2)), DateToDbText(QDate(2026, 5, 3))});
    fm.SetOrder(QStringLiteral("order by Start desc"));
    // The statement is the select, the where and the order, each on its own line.
    EXPECT_EQ(fm.StatementText(),
              QStringLiteral("select * from tbVantrelo\n") + period + QStringLiteral("\norder by Start desc"));
    EXPECT_EQ(pilots(fm), (QStringList{"Carl", "Bert"}));
    // After DatasetLast, one DatasetNext reaches EOF.
    fm.DatasetLast();
    EXPECT_EQ(fm.AsString(QStringLiteral("PilotenName")), QStringLiteral("Bert"));
    fm.DatasetNext();
    EXPECT_TRUE(fm.isDatasetEOF());
}

TEST_F(FieldManagerTest, NewWhereRunsAnewWithTheColumnCursorAtTheStart) {
    insert(QStringLiteral("Anna"), QStringLiteral("Nord"), at(1, 9));
    insert(QStringLiteral("Bert"), QStringLiteral("Süd"), at(2, 9));
    TFieldManager fm(db->Connection(), QStringLiteral("tbVantrelo"));
    EXPECT_EQ(fm.RecordCount(), 2);
    // Both cursors are moved away from the start first, so the checks below show that SetWhere
    // resets them.
    fm.DatasetNext();
    fm.FieldLast();
    // SetWhere runs the statement again with the new where and puts the field cursor back on the
    // first column, ID.
    fm.SetWhere(QStringLiteral("where Aufstiegsort = ?"), {QStringLiteral("Süd")});
    EXPECT_EQ(fm.FieldName(), QStringLiteral("ID"));
    fm.DatasetFirst();
    EXPECT_EQ(fm.RecordCount(), 1);
    EXPECT_EQ(fm.AsString(QStringLiteral("PilotenName")), QStringLiteral("Bert"));
    EXPECT_EQ(fm.StatementText(), QStringLiteral("select * from tbVantrelo\nwhere Aufstiegsort = ?"));

    // The unknown column makes the statement fail: no rows, count 0, and LastError carries the
    // database's message, which names the column.
    fm.SetWhere(QStringLiteral("where KeineSpalte = ?"), {1});
    fm.DatasetFirst();
    EXPECT_TRUE(fm.isDatasetEOF());
    EXPECT_EQ(fm.RecordCount(), 0);
    EXPECT_TRUE(fm.LastError().contains(QStringLiteral("KeineSpalte"))) << fm.LastError().toStdString();
}
