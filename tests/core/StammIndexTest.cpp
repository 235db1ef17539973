// The file import decides by the index whether a master object is new; the
// index must decide exactly as StammValueExists does, also on rows that an
// older program or another tool left behind.

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "core/SqliteDb.h"
#include "core/StammIndex.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "tests/common/TestSupport.h"

namespace {

// Fixture: a fresh TVantrelo in the temporary folder, seeded by raw SQL with pilot, site and model
// rows, and one TStammIndex loaded from them for all three kinds.
class StammIndexTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        v = std::make_unique<TVantrelo>();
        ASSERT_TRUE(v->HasDBConnection());
        TSqlDatabase& db = v->DatabaseManager().Connection();
        // Raw SQL lets the rows hold the forms the cases probe: blanks, tab and line break around
        // names, NULL columns, a flag stored as 'true' or 2, type codes written with and without a
        // blank after the comma, and numbers stored as reals or as a fraction.
        for (const char* sql : {
                 "INSERT INTO tbSteuerer (Name, VorName, hatSchulungsnachweis) VALUES "
                 "('Müller', 'Eva', 1), (' Öztürk ', 'Ali', 0), ('Null', NULL, 0), ('Text', 'Flag', 'true'), "
                 "('Zwei', 'Flag', 2), ('Leer', '', 0), ('ÄRGER', 'ß', 1), (' ', 'Blank', 0), ('a', 'bc', 0), "
                 "(char(9) || 'Tab ' || char(10), 'x', 0), ('', '', 1)",
                 "INSERT INTO tbOrte (Bezeichnung, Strasse, Plz, Ort) VALUES "
                 "('Platz', 'Weg 1', '12345', 'Dorf'), ('Wiese', NULL, '', ''), ('STRAẞE', 'ß', 'x', 'y')",
                 "INSERT INTO tbFlugmodelle (Bezeichnung, ModellTypCodes, MotorTypCodes, GewichtsKlasse, Frequenz, "
                 "Kanal, Registriernummer) VALUES "
                 "('Rex', '0, 3', '1', 2, 0, '7', 'DE-1'), ('Alt', '0,3', '1', 2, 0, '', ''), "
                 "('Real', '1', '', 2.0, 1.0, '', ''), ('Halb', '1', '', 2.5, 1, '', ''), "
                 "('Ohne', NULL, '1', 2, 0, '', '')",
             })
            ASSERT_TRUE(db.exec(QString::fromUtf8(sql))) << db.errorText().toStdString();
        QString error;
        // Load runs after every insert, so the index sees all seeded rows; a failed Load ends the
        // test here through ASSERT_TRUE.
        for (TStammArt art : {sa_Ort, sa_Pilot, sa_Modell}) ASSERT_TRUE(index.Load(db, art, &error));
    }

    // Puts one object to both deciders: StammValueExists against the table, and Contains with the
    // object's Key against the index. Both must give expected; 'was' names the failing case, and
    // the id StammValueExists finds is not checked.
    template <typename T>
    void sameAsStammValueExists(TStammArt art, const T& obj, bool expected, const char* was) {
        int id = 0;
        EXPECT_EQ(v->MasterData().StammValueExists(obj, id), expected) << was;
        EXPECT_EQ(index.Contains(art, TStammIndex::Key(obj)), expected) << was;
    }

    std::unique_ptr<TVantrelo> v;
    TStammIndex index;
};

TPilot pilot(const QString& name, const QString& vorName, bool schulung) {
    TPilot p;
    p.Name = name;
    p.VorName = vorName;
    p.hatSchulungsnachweis = schulung;
    return p;
}

TOrt ort(const QString& name, const QString& strasse, const QString& plz, const QString& ortName) {
    TOrt o;
    o.setOrtsName(name);
    o.Strasse = strasse;
    o.Plz = plz;
    o.Ort = ortName;
    return o;
}

// Kanal and Registriernummer default to null strings, so most model cases leave them empty.
TFlugmodell modell(const QString& name, TFlugModellTypes typen, TModellMotorTypes motoren, TGewichtsKlasse klasse,
                   TFrequenz frequenz, const QString& kanal = {}, const QString& nummer = {}) {
    TFlugmodell m;
    m.setModellBezeichnung(name);
    m.ModellTypCodes = typen;
    m.MotorTypCodes = motoren;
    m.GewichtsKlasse = klasse;
    m.Frequenz = frequenz;
    m.Kanal = kanal;
    m.Registriernummer = nummer;
    return m;
}

}  // namespace

// Each row says whether the object should match a seeded row. Example: ' MÜLLER', 'eva' plus a
// tab, true matches the row 'Müller', 'Eva', 1 once blanks are trimmed and case is folded, while
// 'Müller', 'Eva', false does not, because the flag differs.
TEST_F(StammIndexTest, DecidesLikeStammValueExists) {
    const struct {
        const char* was;
        TPilot p;
        bool gleich;
    } piloten[] = {
        {"case and blanks, umlauts folded", pilot(QStringLiteral(" MÜLLER"), QStringLiteral("eva\t"), true), true},
        {"other training proof", pilot(QStringLiteral("Müller"), QStringLiteral("Eva"), false), false},
        {"stored blanks", pilot(QStringLiteral("öztürk"), QStringLiteral("ALI"), false), true},
        {"stored NULL", pilot(QStringLiteral("Null"), QString(), false), false},
        {"flag stored as text", pilot(QStringLiteral("Text"), QStringLiteral("Flag"), true), false},
        {"flag stored as 2", pilot(QStringLiteral("Zwei"), QStringLiteral("Flag"), true), false},
        {"empty first name", pilot(QStringLiteral("leer"), QString(), false), true},
        {"umlaut and sharp s folded", pilot(QStringLiteral("ärger"), QStringLiteral("ß"), true), true},
        {"sharp s is not ss", pilot(QStringLiteral("Ärger"), QStringLiteral("SS"), true), false},
        {"umlaut is not its base letter", pilot(QStringLiteral("Arger"), QStringLiteral("ß"), true), false},
        {"name only blanks", pilot(QString(), QStringLiteral("BLANK "), false), true},
        {"stored tab and line break trimmed", pilot(QStringLiteral("TAB"), QStringLiteral("X"), false), true},
        {"no-break space is no blank", pilot(QStringLiteral("\u00a0Tab"), QStringLiteral("x"), false), false},
        {"parts cut elsewhere", pilot(QStringLiteral("ab"), QStringLiteral("c"), false), false},
        {"everything empty", pilot(QStringLiteral("  "), QStringLiteral("\t"), true), true},
        {"everything empty, other flag", pilot(QString(), QString(), false), false},
    };
    // Folding is by case only: ß matches ß but not SS, Ä does not match A, and a no-break space is
    // not trimmed. A stored NULL never matches, even an empty name, while a stored '' matches a
    // null QString. Flags stored as 'true' or 2 do not match true.
    for (const auto& c : piloten) sameAsStammValueExists(sa_Pilot, c.p, c.gleich, c.was);

    const struct {
        const char* was;
        TOrt o;
        bool gleich;
    } orte[] = {
        {"same",
         ort(QStringLiteral("platz "), QStringLiteral("WEG 1"), QStringLiteral("12345"), QStringLiteral("dorf")), true},
        {"other postcode",
         ort(QStringLiteral("Platz"), QStringLiteral("Weg 1"), QStringLiteral("1234"), QStringLiteral("Dorf")), false},
        {"stored NULL", ort(QStringLiteral("Wiese"), QString(), QString(), QString()), false},
        {"sharp s in capitals",
         ort(QStringLiteral("straße"), QStringLiteral("ẞ"), QStringLiteral("X"), QStringLiteral("Y")), true},
    };
    // The stored 'STRAẞE' with a capital sharp s matches 'straße', and the stored 'ß' matches 'ẞ';
    // a NULL street never matches.
    for (const auto& c : orte) sameAsStammValueExists(sa_Ort, c.o, c.gleich, c.was);

    const struct {
        const char* was;
        TFlugmodell m;
        bool gleich;
    } modelle[] = {
        {"same, texts folded",
         modell(QStringLiteral("REX"), {fmt_Motorflugzeug, fmt_Multikopter}, {mt_Elektrisch}, kg_bis_12kg, f_2400MHz,
                QStringLiteral(" 7"), QStringLiteral("de-1")),
         true},
        {"codes stored in another form",
         modell(QStringLiteral("Alt"), {fmt_Motorflugzeug, fmt_Multikopter}, {mt_Elektrisch}, kg_bis_12kg, f_2400MHz),
         false},
        {"numbers stored as reals", modell(QStringLiteral("Real"), {fmt_Segler}, {}, kg_bis_12kg, f_35MHz), true},
        {"a fraction stored", modell(QStringLiteral("Halb"), {fmt_Segler}, {}, kg_bis_12kg, f_35MHz), false},
        {"codes NULL", modell(QStringLiteral("Ohne"), {}, {mt_Elektrisch}, kg_bis_12kg, f_2400MHz), false},
        {"other channel",
         modell(QStringLiteral("Rex"), {fmt_Motorflugzeug, fmt_Multikopter}, {mt_Elektrisch}, kg_bis_12kg, f_2400MHz,
                QStringLiteral("8"), QStringLiteral("DE-1")),
         false},
    };
    // Model codes are compared as stored text: '0, 3' matches the two-type set, while the same
    // codes written '0,3' do not. Weight class and frequency stored as 2.0 and 1.0 match, 2.5 does
    // not, and NULL type codes do not match an empty set.
    for (const auto& c : modelle) sameAsStammValueExists(sa_Modell, c.m, c.gleich, c.was);
}

// The import notes the key of each object it stores; a later import reads
// the same row back from the table and must arrive at the same key.
TEST_F(StammIndexTest, StoredObjectGivesTheKeyTheTableGivesBack) {
    // These values have outer blanks, a tab, umlauts, a capital sharp s, a blank-only street and a
    // null postcode, so the key must fold them the same way the table read does.
    auto* p = new TPilot(pilot(QStringLiteral(" Weiß "), QStringLiteral("ÖZGÜR\t"), true));
    auto* o = new TOrt(ort(QStringLiteral("Flugplatz Süd"), QStringLiteral(" "), QString(), QStringLiteral("GROẞ")));
    auto* m = new TFlugmodell(modell(QStringLiteral("Äskulap "), {fmt_Segler, fmt_Rakete}, {mt_Ohne, mt_Turbine},
                                     kg_bis_150kg, f_Sonstige, QStringLiteral("ch 3"), QString()));
    // Keys are taken from the objects as built, before saving; the saved rows must give the same
    // keys when read back.
    const QString pilotKey = TStammIndex::Key(*p);
    const QString ortKey = TStammIndex::Key(*o);
    const QString modellKey = TStammIndex::Key(*m);
    // Each Save takes the object over through unique_ptr; p, o and m are not touched again.
    ASSERT_TRUE(v->MasterData().SavePilot(std::unique_ptr<TPilot>(p)));
    ASSERT_TRUE(v->MasterData().SaveOrt(std::unique_ptr<TOrt>(o)));
    ASSERT_TRUE(v->MasterData().SaveModell(std::unique_ptr<TFlugmodell>(m)));

    // A new index loaded from the same connection stands for a later import reading the table.
    TStammIndex fresh;
    QString error;
    for (TStammArt art : {sa_Ort, sa_Pilot, sa_Modell})
        ASSERT_TRUE(fresh.Load(v->DatabaseManager().Connection(), art, &error)) << error.toStdString();
    EXPECT_TRUE(fresh.Contains(sa_Pilot, pilotKey));
    EXPECT_TRUE(fresh.Contains(sa_Ort, ortKey));
    EXPECT_TRUE(fresh.Contains(sa_Modell, modellKey));
}
