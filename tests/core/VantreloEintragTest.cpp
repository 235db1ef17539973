/*
 * Exercises TVantreloEintrag. It saves entries into tbVantrelo and loads them back through Assign,
 * and it covers the end-time rule, the designation shown for a flight director, and the recovery
 * JSON written by AsJson and read by FromJson. It also covers the reset of TModellRec and how
 * times print across a clock change. The database tests use TempDirTest and a new TVantrelo, and
 * in each of them the first saved entry gets ID 1. RowValue reads columns by plain SQL, bypassing
 * the entry's own loading, to check the stored form.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "core/DbTable.h"
#include "core/EntryStore.h"
#include "core/ModellRec.h"
#include "core/SaveErrorText.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloEintrag.h"
#include "core/VantreloObjects.h"
#include "tests/common/ScopedTimeZone.h"
#include "tests/common/TestSupport.h"

namespace {

// Every test time falls in May 2026; only the day and the time of day vary.
TDateTime At(int day, int h, int m, int s = 0, int ms = 0) {
    return EncodeDateTime(QDate(2026, 5, day), QTime(h, m, s, ms));
}

// Fills every value field, with umlauts, a comma, a quote, a backslash, a slash, a tab and a lone
// LF in the notes, so that both storage and JSON escaping are exercised. The ID stays unset (-1)
// and the entry is not a flight director.
TVantreloEintrag FullEntry() {
    TVantreloEintrag e;
    e.SteuererID = 7;
    e.ModellID = 12;
    e.OrtID = 3;
    e.Pilot = QStringLiteral("Müller, Jörg");
    e.Start = At(1, 10, 15, 30);
    e.setModellbezeichnung(QStringLiteral("Rex 3 / F / E"));
    e.ModellTypCodes = {fmt_Segler, fmt_Motorflugzeug};
    e.MotorTypCodes = {mt_Elektrisch};
    e.GewichtsCodes = {kg_bis_12kg};
    e.FrequenzCodes = {f_2400MHz, f_Sonstige};
    e.Kanal = QStringLiteral("7");
    e.Aufstiegsort = QStringLiteral("Flugplatz Süd, Weg 1");
    e.Notizen = QStringLiteral("Ä\n\"zitat\" C:\\pfad/x\ttab");
    e.hatSchulungsnachweis = true;
    return e;
}

// The column name is pasted into the SQL inside quotes and only the id is bound. A missing row
// gives a null QVariant.
QVariant RowValue(TVantrelo& v, int id, const char* column) {
    TSqlQuery q(v.DatabaseManager().Connection(),
                QStringLiteral("select \"%1\" from tbVantrelo where ID = ?").arg(QLatin1String(column)));
    q.bind(1, id);
    return q.next() ? q.value(0) : QVariant();
}

class VantreloEintragTest : public TempDirTest {};

}  // namespace

TEST_F(VantreloEintragTest, SaveAndAssignRoundTrip) {
    TVantrelo v;
    ASSERT_TRUE(v.HasDBConnection());
    TVantreloEintrag e = FullEntry();
    // The signature has a NUL byte inside its ten bytes, so the round trip below shows that every
    // byte survives.
    e.Unterschrift = QByteArray("\x89PNG\0bytes", 10);
    ASSERT_TRUE(e.Save(*v.tbVantrelo()));
    EXPECT_EQ(e.ID(), 1);
    // Ende was never set, so it is 0 and is stored as the text of the zero date. EndeAsString
    // returns an empty string for it, and IstOffen counts the entry as open.
    EXPECT_EQ(RowValue(v, 1, "Ende").toString(), QStringLiteral("1899-12-30 00:00:00.000"));
    // Code sets are stored as ordinal lists: Segler and Motorflugzeug give "0, 1", and 2.4 GHz
    // with Sonstige gives "0, 7".
    EXPECT_EQ(RowValue(v, 1, "ModellTypCodes").toString(), QStringLiteral("0, 1"));
    EXPECT_EQ(RowValue(v, 1, "FrequenzCodes").toString(), QStringLiteral("0, 7"));
    EXPECT_EQ(RowValue(v, 1, "istGueltig").toInt(), 1);
    // Notes typed with LF alone are kept with CR LF.
    EXPECT_EQ(RowValue(v, 1, "Notizen").toString(), QStringLiteral("Ä\r\n\"zitat\" C:\\pfad/x\ttab"));
    EXPECT_EQ(e.EndeAsString(true), QString());
    EXPECT_EQ(e.StartAsString(false), QStringLiteral("01.05.2026 10:15"));
    EXPECT_EQ(e.StartAsString(true), QStringLiteral("01.05.2026 10:15:30"));
    EXPECT_TRUE(e.IstOffen());

    ASSERT_TRUE(v.tbVantrelo()->locate("ID", 1));
    // The entry is built as imported, yet after Assign wurdeImportiert is false, so a row loaded
    // from the table never reads as imported.
    TVantreloEintrag back(true);
    back.Assign(*v.tbVantrelo());
    EXPECT_EQ(back.ID(), 1);
    EXPECT_FALSE(back.wurdeImportiert());
    EXPECT_EQ(back.Pilot, e.Pilot);
    EXPECT_EQ(back.Start, e.Start);
    EXPECT_EQ(back.Ende, 0.0);
    EXPECT_EQ(back.Modellbezeichnung(), e.Modellbezeichnung());
    EXPECT_EQ(back.ModellTypCodes, e.ModellTypCodes);
    EXPECT_EQ(back.MotorTypCodes, e.MotorTypCodes);
    EXPECT_EQ(back.GewichtsCodes, e.GewichtsCodes);
    EXPECT_EQ(back.FrequenzCodes, e.FrequenzCodes);
    EXPECT_EQ(back.Unterschrift, e.Unterschrift);
    EXPECT_TRUE(back.hatSchulungsnachweis);
    EXPECT_FALSE(back.istFlugleiter);
    // The frequency text joins the GHz display form and the channel with " / ". Types come in
    // ordinal order, both as names and as letters.
    EXPECT_EQ(back.FrequenzBezeichnung(), QStringLiteral("2.4GHz, Sonstige / 7"));
    EXPECT_EQ(back.TypBezeichnung(), QStringLiteral("Motorflugzeug, Segler"));
    EXPECT_EQ(back.ShortTypBezeichnung(), QStringLiteral("F, S"));
    EXPECT_EQ(back.ShortMotorBezeichnung(), QStringLiteral("E"));
    EXPECT_EQ(back.GewichtsBezeichnung(), QStringLiteral("bis 12kg"));

    // Without signature the column is NULL again.
    back.Unterschrift.reset();
    // Saving over an existing row with no signature must write NULL and not keep the old bytes.
    ASSERT_TRUE(back.Save(*v.tbVantrelo()));
    EXPECT_TRUE(RowValue(v, 1, "Unterschrift").isNull());
    // No message may go to the prompter on a successful save.
    EXPECT_TRUE(prompter().messages().isEmpty());
}

TEST_F(VantreloEintragTest, SaveOfAVanishedRowAppendsAndAFailingSaveStoresNothing) {
    TVantrelo v;
    TVantreloEintrag e = FullEntry();
    ASSERT_TRUE(e.Save(*v.tbVantrelo()));
    ASSERT_TRUE(v.Entries().DeleteEintrag(e.ID()));
    // Once the row is gone, saving with the old ID does not fail but appends, and the entry takes
    // the new ID 2.
    ASSERT_TRUE(e.Save(*v.tbVantrelo()));
    EXPECT_EQ(e.ID(), 2);

    // The trigger makes every insert abort with a known text, so the next append fails inside the
    // database.
    ASSERT_TRUE(v.DatabaseManager().Connection().exec(
        "CREATE TRIGGER voll BEFORE INSERT ON tbVantrelo BEGIN SELECT RAISE(ABORT, 'Platte voll'); END"));
    TVantreloEintrag neu = FullEntry();
    QString error;
    EXPECT_FALSE(neu.Save(*v.tbVantrelo(), &error));
    // A failed append leaves the ID at -1 and the table at one row. The error reaches the caller
    // only through the out parameter, and SaveErrorText adds a German prefix for showing it.
    EXPECT_EQ(neu.ID(), -1);
    EXPECT_EQ(v.tbVantrelo()->recordCount(), 1);
    EXPECT_TRUE(SaveErrorText(error).startsWith(QStringLiteral("Fehler beim Speichern: ")));
    EXPECT_TRUE(error.contains(QStringLiteral("Platte voll")));
    EXPECT_TRUE(prompter().messages().isEmpty()) << "the caller shows it";
    // The cursor is usable afterwards: an update still works.
    e.Kanal = QStringLiteral("9");
    // The trigger fires only on INSERT, so updating row 2 still succeeds.
    EXPECT_TRUE(e.Save(*v.tbVantrelo()));
    EXPECT_EQ(RowValue(v, 2, "Kanal").toString(), QStringLiteral("9"));
}

// An append binds its values straight into its statement, an update sets
// them through the cursor: the same entry comes out as the same row, every
// column of the same storage class and value (empty texts are '' and not
// NULL, flags 0/1, times in the stored text form, no signature NULL).
TEST_F(VantreloEintragTest, AppendAndUpdateStoreTheSameRow) {
    TVantrelo v;
    TDbTable& table = *v.tbVantrelo();
    TVantreloEintrag signiert = FullEntry();
    signiert.Unterschrift = QByteArray("\x89PNG\0bytes", 10);
    signiert.Ende = At(1, 11, 0, 0, 7);
    // An imported, invalid flight-director entry whose designation is set the same way on both
    // paths, so what is actually stored for it is compared.
    TVantreloEintrag leiter(true);
    leiter.istFlugleiter = true;
    leiter.setModellbezeichnung(QStringLiteral("wird nicht gespeichert"));
    leiter.Start = At(2, 9, 0);
    leiter.setIstGueltig(false);
    // Every column but the id as its storage class and SQL literal.
    QStringList columns;
    // typeof and quote together expose differences that toString would hide, such as '' against
    // NULL, 0 against '0', or a time stored as text against a number.
    for (const QString& c : table.fieldNames())
        if (c != QLatin1String("ID"))
            columns << QStringLiteral("typeof(\"%1\") || ' ' || quote(\"%1\")").arg(c);
    const auto row = [&](int id) {
        TSqlQuery q(v.DatabaseManager().Connection(),
                    QStringLiteral("select %1 from tbVantrelo where ID = ?").arg(columns.join(u',')));
        q.bind(1, id);
        QStringList values;
        if (q.next())
            for (int c = 0; c < q.columnCount(); ++c) values << q.value(c).toString();
        return values;
    };
    // The four entries are full data, a signature with an end time, a flight director, and a
    // default entry. For each, one copy is saved by plain append. Another row with different
    // values is appended, loaded, overwritten with the same fields and saved again, so the same
    // values go through the update path.
    for (const TVantreloEintrag& e : {FullEntry(), signiert, leiter, TVantreloEintrag()}) {
        TVantreloEintrag appended = e;
        ASSERT_TRUE(appended.Save(table));
        // The same values written over a row of other values.
        TVantreloEintrag other(e.wurdeImportiert());
        other.Pilot = QStringLiteral("anders");
        other.Unterschrift = QByteArray("x");
        ASSERT_TRUE(other.Save(table));
        // locate moves the table cursor onto the other row; Assign reads it and Save then updates
        // it in place.
        ASSERT_TRUE(table.locate("ID", other.ID()));
        TVantreloEintrag updated;
        updated.Assign(table);
        updated.SteuererID = e.SteuererID;
        updated.ModellID = e.ModellID;
        updated.OrtID = e.OrtID;
        updated.Pilot = e.Pilot;
        updated.Start = e.Start;
        updated.Ende = e.Ende;
        updated.setModellbezeichnung(e.istFlugleiter ? QStringLiteral("wird nicht gespeichert")
                                                     : e.Modellbezeichnung());
        updated.ModellTypCodes = e.ModellTypCodes;
        updated.MotorTypCodes = e.MotorTypCodes;
        updated.GewichtsCodes = e.GewichtsCodes;
        updated.FrequenzCodes = e.FrequenzCodes;
        updated.Kanal = e.Kanal;
        updated.Aufstiegsort = e.Aufstiegsort;
        updated.Notizen = e.Notizen;
        updated.Unterschrift = e.Unterschrift;
        updated.istFlugleiter = e.istFlugleiter;
        updated.hatSchulungsnachweis = e.hatSchulungsnachweis;
        updated.setIstGueltig(e.istGueltig());
        ASSERT_TRUE(updated.Save(table));
        // An unchanged ID shows the save was an update and not a second append.
        ASSERT_EQ(updated.ID(), other.ID());
        EXPECT_EQ(row(appended.ID()), row(updated.ID())) << e.Pilot.toStdString();
    }
}

// The inserted row holds NULLs in number, text, time and flag columns, plus junk code lists. "9,
// 1, x" keeps only Segler, "5" is past the last motor type, and "-1,7" keeps only Sonstige.
TEST_F(VantreloEintragTest, RowsWithNullsAndOutOfRangeCodesLoad) {
    TVantrelo v;
    ASSERT_TRUE(v.DatabaseManager().Connection().exec(
        "INSERT INTO tbVantrelo (SteuererID, PilotenName, Start, Ende, ModellTypCodes, MotorTypCodes, "
        "Gewichtsklassen, FrequenzCodes, istFlugleiter, istGueltig, Unterschrift) "
        "VALUES (NULL, NULL, NULL, NULL, '9, 1, x', '5', NULL, '-1,7', NULL, NULL, NULL)"));
    ASSERT_TRUE(v.tbVantrelo()->locate("ID", 1));
    TVantreloEintrag e;
    e.Assign(*v.tbVantrelo());
    // NULL reads as 0, an empty text, time 0 or false. A NULL istGueltig gives false, although a
    // new entry is saved as valid.
    EXPECT_EQ(e.SteuererID, 0);
    EXPECT_EQ(e.Pilot, QString());
    EXPECT_EQ(e.Start, 0.0);
    EXPECT_EQ(e.ModellTypCodes, TFlugModellTypes({fmt_Segler}));
    EXPECT_TRUE(e.MotorTypCodes.empty());
    EXPECT_TRUE(e.GewichtsCodes.empty());
    EXPECT_EQ(e.FrequenzCodes, TFrequenzCodes({f_Sonstige}));
    EXPECT_FALSE(e.istFlugleiter);
    EXPECT_FALSE(e.istGueltig());
    EXPECT_FALSE(e.Unterschrift.has_value());
    // A start of 0 prints as an empty string, like an unset end.
    EXPECT_EQ(e.StartAsString(true), QString());
}

// SetEnde places the time of day of now on the start day and drops the milliseconds. If that falls
// before the start, the end becomes 23:59:00 on the start day. Examples: a start at 10:00 with now
// at 11:00:30 the next day gives 11:00:30, and 00:15 after a 21:30 start gives 23:59. An end equal
// to the start keeps the entry open.
TEST(VantreloEintrag, EndRule) {
    struct Case {
        TDateTime start, now, ende;
        bool open;
    } cases[] = {
        {At(1, 21, 30), At(2, 0, 15), At(1, 23, 59), false},
        {At(1, 10, 0), At(1, 10, 0, 0, 700), At(1, 10, 0), true},
        {At(1, 10, 0), At(2, 11, 0, 30), At(1, 11, 0, 30), false},
        {At(1, 10, 0), At(1, 9, 59, 59), At(1, 23, 59), false},
    };
    for (const auto& c : cases) {
        TVantreloEintrag e;
        e.Start = c.start;
        e.SetEnde(c.now);
        EXPECT_EQ(DateTimeToDbText(e.Ende), DateTimeToDbText(c.ende)) << DateTimeToDbText(c.now).toStdString();
        EXPECT_EQ(e.IstOffen(), c.open) << DateTimeToDbText(c.now).toStdString();
    }
    TVantreloEintrag e;
    // SetStart also drops the milliseconds: 08:07:06.543 is stored as 08:07:06.000.
    e.SetStart(At(3, 8, 7, 6, 543));
    EXPECT_EQ(DateTimeToDbText(e.Start), QStringLiteral("2026-05-03 08:07:06.000"));
}

TEST(VantreloEintrag, FlightDirectorAndPlainDesignation) {
    // For a flight director, Modellbezeichnung returns the fixed word Flugleiter whatever was set,
    // and AsJson writes that word.
    TVantreloEintrag e;
    e.setModellbezeichnung(QStringLiteral("Rex"));
    e.istFlugleiter = true;
    EXPECT_EQ(e.Modellbezeichnung(), QStringLiteral("Flugleiter"));
    EXPECT_TRUE(e.AsJson().contains(QStringLiteral("\"Modellbezeichnung\":\"Flugleiter\"")));

    struct Case {
        const char* stored;
        const char* plain;
    } cases[] = {{"  Rex 3 / F, S / E ", "Rex 3"}, {"/ F", ""}, {"", ""}, {" Rex ", "Rex"}};
    for (const auto& c : cases) {
        TVantreloEintrag m;
        m.setModellbezeichnung(QString::fromUtf8(c.stored));
        EXPECT_EQ(m.GetModellBezOnly(), QString::fromUtf8(c.plain)) << c.stored;
    }
}

TEST(VantreloEintrag, RecoveryJsonByteForByte) {
    TVantreloEintrag e = FullEntry();
    e.Notizen = QStringLiteral("Ä\n\"q\" a\\b/c\x01\x7f") + QString::fromUtf8("\U0001F600");
    e.Ende = At(1, 11, 0);
    e.Unterschrift = QByteArray("png");
    EXPECT_EQ(e.AsJson().toLatin1(),
              QByteArray("{\"EintragsId\":-1,\"SteurerId\":7,\"ModellId\":12,\"OrtId\":3,"
                         "\"Pilot\":\"M\\u00FCller, J\\u00F6rg\",\"istFlugleiter\":false,"
                         "\"hatSchulungsnachweis\":true,\"Start\":\"01.05.2026 10:15:30\","
                         "\"Modellbezeichnung\":\"Rex 3 / F / E\",\"ModellTypCodes\":\"0, 1\","
                         "\"MotorTypCodes\":\"1\",\"Gewichtsklassen\":\"2\",\"FrequenzCodes\":\"0, 7\","
                         "\"Kanal\":\"7\",\"Aufstiegsort\":\"Flugplatz S\\u00FCd, Weg 1\","
                         "\"Notizen\":\"\\u00C4\\n\\\"q\\\" a\\\\b/c\\u0001\x7f\\uD83D\\uDE00\"}"));
    // Midnight: the time part is left out.
    TVantreloEintrag m;
    m.Start = At(2, 0, 0);
    EXPECT_TRUE(m.AsJson().contains(QStringLiteral("\"Start\":\"02.05.2026\",")));
    // An empty set is written as an empty string, not left out.
    EXPECT_TRUE(m.AsJson().contains(QStringLiteral("\"ModellTypCodes\":\"\",")));
}

TEST(VantreloEintrag, RecoveryJsonReadsBack) {
    TVantreloEintrag e = FullEntry();
    e.istFlugleiter = true;
    TVantreloEintrag back;
    // The JSON of a flight director carries Flugleiter as its designation, so after reading it
    // back GetModellBezOnly also gives that word.
    ASSERT_TRUE(back.FromJson(e.AsJson()));
    EXPECT_EQ(back.SteuererID, 7);
    EXPECT_EQ(back.Pilot, e.Pilot);
    EXPECT_EQ(back.Start, e.Start);
    EXPECT_EQ(back.Notizen, e.Notizen);
    EXPECT_EQ(back.Modellbezeichnung(), QStringLiteral("Flugleiter"));
    EXPECT_EQ(back.GetModellBezOnly(), QStringLiteral("Flugleiter"));
    EXPECT_EQ(back.ModellTypCodes, e.ModellTypCodes);
    EXPECT_EQ(back.FrequenzCodes, e.FrequenzCodes);
    EXPECT_TRUE(back.istFlugleiter);
    EXPECT_TRUE(back.hatSchulungsnachweis);

    // Missing members: ids and flags stay, texts and sets are emptied.
    TVantreloEintrag keep = FullEntry();
    // SteurerId 9.7 becomes 9. OrtId given as the string "5" is not taken, so 3 stays. Start
    // without a time reads as midnight.
    ASSERT_TRUE(keep.FromJson(QStringLiteral("{\"SteurerId\":9.7,\"OrtId\":\"5\",\"Start\":\"02.05.2026\"}")));
    EXPECT_EQ(keep.ID(), -1);
    EXPECT_EQ(keep.SteuererID, 9);
    EXPECT_EQ(keep.OrtID, 3);
    EXPECT_TRUE(keep.hatSchulungsnachweis);
    EXPECT_EQ(keep.Pilot, QString());
    EXPECT_TRUE(keep.ModellTypCodes.empty());
    EXPECT_EQ(DateTimeToDbText(keep.Start), QStringLiteral("2026-05-02 00:00:00.000"));

    // Refused inputs are an empty text, a non-object, an unreadable Start, cut-off input and null.
    // An object with only EintragsId also fails, while the earlier object that carried a Start
    // passed.
    for (const char* bad : {"", "[1,2]", "{\"Start\":\"x\"}", "{\"EintragsId\":4}", "{\"Start\":", "null"}) {
        TVantreloEintrag x;
        EXPECT_FALSE(x.FromJson(QString::fromUtf8(bad))) << bad;
    }
}

// SetModellbezeichnung rebuilds the designation from the model types in ordinal order and replaces
// what was there. Init sets SteuererID to -1, sets isOk, and uses the same defaults that
// FirstGewichtsKlasse and FirstFrequenz give for an empty set.
TEST(ModellRec, InitAndDesignationFromTypes) {
    TModellRec r;
    r.ModellBezeichnung = QStringLiteral("x");
    r.SteuererID = 5;
    r.isOk = false;
    r.ModellTypCodes = {fmt_Segler, fmt_Motorflugzeug};
    r.SetModellbezeichnung();
    EXPECT_EQ(r.ModellBezeichnung, QStringLiteral("Motorflugzeug, Segler"));
    r.Init();
    EXPECT_EQ(r.SteuererID, -1);
    EXPECT_TRUE(r.isOk);
    EXPECT_EQ(r.GewichtsKlasse, kg_bis_12kg);
    EXPECT_EQ(r.Frequenz, f_2400MHz);
    EXPECT_TRUE(r.ModellTypCodes.empty());
    EXPECT_TRUE(r.ModellBezeichnung.isEmpty());
}

TEST(VantreloEintragTimes, StartAndEndInsideTheDaylightSavingGapStillPrint) {
    // With the zone set to Europe/Berlin, the clock skips from 02:00 to 03:00 on the day used
    // here, so these times have no local instant. They must still print as entered and not shift
    // by an hour.
    TScopedTimeZone berlin("Europe/Berlin");
    TVantreloEintrag e;
    e.Start = EncodeDateTime(QDate(2026, 3, 29), QTime(2, 30, 5));
    e.Ende = EncodeDateTime(QDate(2026, 3, 29), QTime(2, 59));
    EXPECT_EQ(e.StartAsString(true), QStringLiteral("29.03.2026 02:30:05"));
    EXPECT_EQ(e.EndeAsString(false), QStringLiteral("29.03.2026 02:59"));
}
