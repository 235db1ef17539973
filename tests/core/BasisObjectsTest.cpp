/*
 * Tests pilots, sites and models against a fresh database made in each test's temporary folder: a
 * first Save inserts and sets the id, later Saves update that row, and Assign reads the row that
 * locate moved to. Further tests cover display texts, which coordinates get stored, tolerance of
 * odd stored values, failed saves, and sorting and lookup in the master lists.
 */
#include <gtest/gtest.h>

#include "core/SaveErrorText.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloDB_Lib.h"
#include "tests/common/TestSupport.h"

namespace {

// The first column of the first row, or an invalid QVariant when the query gives no row.
QVariant scalar(TSqlDatabase& db, const QString& sql) {
    TSqlQuery q(db, sql);
    return q.next() ? q.value(0) : QVariant();
}

std::unique_ptr<TFlugmodell> model(const QString& name, TFlugModellTypes types = {fmt_Motorflugzeug},
                                   TModellMotorTypes motors = {mt_Ohne}) {
    auto m = std::make_unique<TFlugmodell>();
    m->setModellBezeichnung(name);
    m->ModellTypCodes = types;
    m->MotorTypCodes = motors;
    return m;
}

}  // namespace

class BasisObjectsTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Made after TempDirTest::SetUp has changed the folder, so each test's database files are
        // created in its own empty folder.
        db = std::make_unique<TVantreloDBManager>();
        ASSERT_TRUE(db->HasConnection());
    }
    TSqlDatabase& conn() { return db->Connection(); }
    std::unique_ptr<TVantreloDBManager> db;
};

TEST_F(BasisObjectsTest, PilotSavesOnceThenEditsTheSameRowAndReadsBack) {
    TPilot p;
    // A pilot that was never saved has id -1; the first Save gives it 1, and the second Save must
    // keep 1.
    EXPECT_EQ(p.SteuererID(), -1);
    p.Name = QStringLiteral("Meier");
    p.VorName = QStringLiteral("Max");
    p.hatSchulungsnachweis = true;
    // The length 9 is given because the bytes hold a NUL; reading them back whole shows the blob
    // is not cut at the zero.
    p.Unterschrift = QByteArray("\x89PNG\0data", 9);
    ASSERT_TRUE(p.Save(*db->tbSteuerer()));
    EXPECT_EQ(p.SteuererID(), 1);
    p.VorName = QStringLiteral("Moritz");
    ASSERT_TRUE(p.Save(*db->tbSteuerer()));
    EXPECT_EQ(p.SteuererID(), 1);
    // A single row proves the second Save updated rather than inserted.
    EXPECT_EQ(scalar(conn(), "SELECT count(*) FROM tbSteuerer").toInt(), 1);

    ASSERT_TRUE(db->tbSteuerer()->locate("SteuererID", 1));
    TPilot back;
    back.Assign(*db->tbSteuerer());
    EXPECT_EQ(back.SteuererID(), 1);
    EXPECT_EQ(back.GetBezeichnung(), QStringLiteral("Meier, Moritz"));
    EXPECT_TRUE(back.hatSchulungsnachweis);
    ASSERT_TRUE(back.Unterschrift.has_value());
    EXPECT_EQ(*back.Unterschrift, QByteArray("\x89PNG\0data", 9));

    // Without a signature the stored one is cleared.
    back.Unterschrift.reset();
    ASSERT_TRUE(back.Save(*db->tbSteuerer()));
    // A cleared signature is stored as SQL NULL, not as an empty blob.
    EXPECT_EQ(scalar(conn(), "SELECT typeof(Unterschrift) FROM tbSteuerer").toString(), "null");
    ASSERT_TRUE(db->tbSteuerer()->locate("SteuererID", 1));
    back.Assign(*db->tbSteuerer());
    EXPECT_FALSE(back.Unterschrift.has_value());
}

TEST_F(BasisObjectsTest, PilotDisplayName) {
    // The cases show the rule: name and first name are joined with ", ", a part of only blanks is
    // dropped, and a part that is kept is not trimmed (" Meier " stays as it is).
    struct Case {
        const char* name;
        const char* vorName;
        const char* shown;
    } cases[] = {
        {"Meier", "Max", "Meier, Max"}, {"Meier", "", "Meier"},        {"", "Max", "Max"},
        {" \t", "Max", "Max"},          {" Meier ", " \n", " Meier "}, {"", "", ""},
    };
    for (const Case& c : cases) {
        TPilot p;
        p.Name = QString::fromUtf8(c.name);
        p.VorName = QString::fromUtf8(c.vorName);
        EXPECT_EQ(p.GetBezeichnung(), QString::fromUtf8(c.shown)) << c.name << "|" << c.vorName;
    }
}

TEST_F(BasisObjectsTest, FailedSaveShowsTheReasonAndStoresNothing) {
    // The triggers make every pilot insert fail with 'disk full' and every site update fail with
    // 'locked', so a site's first save still works while its second fails.
    ASSERT_TRUE(
        conn().exec("CREATE TRIGGER refuse BEFORE INSERT ON tbSteuerer BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
                    "CREATE TRIGGER refuseOrt BEFORE UPDATE ON tbOrte BEGIN SELECT RAISE(ABORT, 'locked'); END;"));
    TPilot p;
    p.Name = QStringLiteral("Meier");
    QString pilotError;
    EXPECT_FALSE(p.Save(*db->tbSteuerer(), &pilotError));
    // A failed insert leaves the id at -1.
    EXPECT_EQ(p.SteuererID(), -1);
    EXPECT_EQ(scalar(conn(), "SELECT count(*) FROM tbSteuerer").toInt(), 0);

    TOrt o;
    o.setOrtsName(QStringLiteral("Platz"));
    ASSERT_TRUE(o.Save(*db->tbOrte()));
    o.setOrtsName(QStringLiteral("Neu"));
    QString ortError;
    EXPECT_FALSE(o.Save(*db->tbOrte(), &ortError));
    // A failed update keeps the id, leaves the old name in the row and leaves the table out of
    // editing.
    EXPECT_EQ(o.ID(), 1);
    EXPECT_EQ(scalar(conn(), "SELECT Bezeichnung FROM tbOrte").toString(), "Platz");
    EXPECT_FALSE(db->tbOrte()->isEditing());

    // What the caller shows, in the words of the kind it saved.
    const QStringList shown{SaveErrorText(sa_Pilot, pilotError), SaveErrorText(sa_Ort, ortError)};
    EXPECT_TRUE(shown[0].startsWith("Fehler beim Pilot speichern: ")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("disk full"));
    EXPECT_TRUE(shown[1].startsWith("Fehler beim Ort speichern: ")) << shown[1].toStdString();
    EXPECT_TRUE(ortError.contains("locked")) << ortError.toStdString();
    // Save reports only through the error string; nothing reaches the prompter.
    EXPECT_TRUE(prompter().messages().isEmpty()) << "the caller shows it";
}

TEST_F(BasisObjectsTest, SiteCoordinatesAreStoredOnlyWhenValid) {
    // In these cases a latitude of zero, a longitude of nearly zero (1e-13), a value just past ±90
    // or ±180, or NaN is refused, while ±90 and ±180 themselves are kept.
    struct Case {
        double lat, lon;
        bool kept;
    } cases[] = {
        {0, 8.5, false},      {90, -180, true},   {90.0001, 8, false},        {-45.5, 180.0001, false},
        {48.1, 1e-13, false}, {-48.1, 9.2, true}, {std::nan(""), 9.2, false},
    };
    for (const Case& c : cases) {
        TOrt o;
        o.setOrtsName(QStringLiteral("Platz"));
        o.Latitude = c.lat;
        o.Longitude = c.lon;
        EXPECT_EQ(o.HasValidCoord(), c.kept) << c.lat << "," << c.lon;
        ASSERT_TRUE(o.Save(*db->tbOrte()));
        ASSERT_TRUE(db->tbOrte()->locate("ID", o.ID()));
        // Refused coordinates are stored as NULL in both columns and read back as 0.
        EXPECT_EQ(db->tbOrte()->isNull("Latitude"), !c.kept);
        EXPECT_EQ(db->tbOrte()->isNull("Longitude"), !c.kept);
        TOrt back;
        back.Assign(*db->tbOrte());
        EXPECT_DOUBLE_EQ(back.Latitude, c.kept ? c.lat : 0);
        EXPECT_DOUBLE_EQ(back.Longitude, c.kept ? c.lon : 0);
    }
}

TEST_F(BasisObjectsTest, SiteAddress) {
    TOrt o;
    o.setOrtsName(QStringLiteral("Modellflugplatz"));
    o.Plz = QStringLiteral("74613");
    // Empty street and town are left out here.
    EXPECT_EQ(o.Adresse(), QStringLiteral("Modellflugplatz, 74613"));
    o.setOrtsName(QString());
    o.Strasse = QStringLiteral("Feldweg 1");
    o.Ort = QStringLiteral("Öhringen");
    // An empty name still takes the first place, which is why the text begins with ", ".
    EXPECT_EQ(o.Adresse(), QStringLiteral(", Feldweg 1, 74613, Öhringen"));
}

TEST_F(BasisObjectsTest, ModelDefaultsAndDisplayTexts) {
    TFlugmodell m;
    EXPECT_EQ(m.ID(), -1);
    EXPECT_EQ(m.ModellTypCodes, TFlugModellTypes{fmt_Motorflugzeug});
    EXPECT_EQ(m.MotorTypCodes, TModellMotorTypes{mt_Ohne});
    EXPECT_EQ(m.GewichtsKlasse, kg_bis_12kg);
    EXPECT_EQ(m.Frequenz, f_2400MHz);

    // The temporary model has the fixed tempModellId and neither types nor motors, and its weight
    // class and frequency are 0 rather than a new model's defaults.
    auto temp = TFlugmodell::CreateTempModell();
    EXPECT_TRUE(temp->isTempModell());
    EXPECT_EQ(temp->ID(), TFlugmodell::tempModellId);
    EXPECT_TRUE(temp->ModellTypCodes.empty());
    EXPECT_TRUE(temp->MotorTypCodes.empty());
    EXPECT_EQ(int(temp->GewichtsKlasse), 0);
    EXPECT_EQ(int(temp->Frequenz), 0);

    m.setDetailBezeichnung(QStringLiteral("Rex 3 / F, S / E"));
    // The name is the part before the first slash.
    EXPECT_EQ(m.ModellBezeichnung(), QStringLiteral("Rex 3"));
    m.ModellTypCodes = {fmt_Motorflugzeug, fmt_Segler};
    m.MotorTypCodes = {mt_Elektrisch};
    // The detail text is built again from the name and the codes set above, and matches the text
    // that was read in.
    EXPECT_EQ(m.DetailBezeichnung(), QStringLiteral("Rex 3 / F, S / E"));
    EXPECT_EQ(m.TypBezeichnung(), QStringLiteral("Motorflugzeug, Segler"));
    EXPECT_EQ(m.MotorBezeichnung(), QStringLiteral("Elektrisch"));
    EXPECT_EQ(m.GewichtsBezeichnung(), QStringLiteral("bis 12kg"));
    EXPECT_EQ(m.FrequenzBezeichnung(), QStringLiteral("2.4GHz"));
    m.Kanal = QStringLiteral("7");
    // A channel is added after " / ".
    EXPECT_EQ(m.FrequenzBezeichnung(), QStringLiteral("2.4GHz / 7"));

    // Nothing but blanks before the first slash gives an empty name.
    for (const char* text : {"", "/ F", " / x"}) {
        m.setModellBezeichnung(QString::fromUtf8(text));
        EXPECT_EQ(m.ModellBezeichnung(), QString()) << text;
    }
}

TEST_F(BasisObjectsTest, ModelSavesStoredFormsAndLoadsThemBack) {
    auto m = model(QStringLiteral("Rex 3"), {fmt_Motorflugzeug, fmt_Multikopter}, {mt_Elektrisch, mt_Turbine});
    m->GewichtsKlasse = kg_bis_25kg;
    m->Frequenz = f_Sonstige;
    m->Kanal = QStringLiteral(" 7 ");
    m->Registriernummer = QStringLiteral("  DE.123\t");
    ASSERT_TRUE(m->Save(*db->tbFlugmodelle()));
    EXPECT_EQ(m->ID(), 1);

    TSqlQuery q(conn(),
                "SELECT ModellTypCodes, MotorTypCodes, GewichtsKlasse, Frequenz, Kanal, Registriernummer "
                "FROM tbFlugmodelle");
    ASSERT_TRUE(q.next());
    // Code sets are stored as ", "-separated enum values, the weight class and frequency as
    // numbers; the channel keeps its blanks, while the registration number is trimmed.
    EXPECT_EQ(q.value(0).toString(), "0, 3");
    EXPECT_EQ(q.value(1).toString(), "1, 3");
    EXPECT_EQ(q.value(2).toInt(), 3);
    EXPECT_EQ(q.value(3).toInt(), 7);
    EXPECT_EQ(q.value(4).toString(), " 7 ");
    EXPECT_EQ(q.value(5).toString(), "DE.123");
}

TEST_F(BasisObjectsTest, ModelRowsWithNullsOrForeignValuesLoadWithoutHarm) {
    // Row 1 has only NULLs, row 2 holds unparsable and out-of-range codes, and row 3 holds text
    // where a number belongs.
    ASSERT_TRUE(conn().exec(
        "INSERT INTO tbFlugmodelle (ID) VALUES (1);"
        "INSERT INTO tbFlugmodelle (ID, Bezeichnung, ModellTypCodes, MotorTypCodes, GewichtsKlasse, Frequenz) "
        "VALUES (2, 'Alt / Neu', '1,x,9', '4', 9, -3);"
        "INSERT INTO tbFlugmodelle (ID, GewichtsKlasse, Frequenz) VALUES (3, 'schwer', 4);"));
    TDbTable& t = *db->tbFlugmodelle();

    ASSERT_TRUE(t.locate("ID", 1));
    TFlugmodell m;
    m.Assign(t);
    EXPECT_EQ(m.ModellBezeichnung(), QString());
    EXPECT_TRUE(m.ModellTypCodes.empty());
    EXPECT_EQ(int(m.GewichtsKlasse), 0);  // NULL reads as 0
    EXPECT_EQ(int(m.Frequenz), 0);

    ASSERT_TRUE(t.locate("ID", 2));
    m.Assign(t);
    EXPECT_EQ(m.ModellBezeichnung(), QStringLiteral("Alt / Neu"));  // stored text kept as it is
    // From '1,x,9' only 1 survives: the text and the out-of-range 9 are dropped.
    EXPECT_EQ(m.ModellTypCodes, TFlugModellTypes{fmt_Segler});
    EXPECT_EQ(m.MotorTypCodes, TModellMotorTypes{mt_Raketenantrieb});
    // A NULL reads as 0, but an out-of-range number falls back to a new model's default.
    EXPECT_EQ(m.GewichtsKlasse, kg_bis_12kg);  // out of range: a new model's value
    EXPECT_EQ(m.Frequenz, f_2400MHz);

    ASSERT_TRUE(t.locate("ID", 3));
    m.Assign(t);
    // The text 'schwer' gets the default as well, while the valid frequency 4 is kept.
    EXPECT_EQ(m.GewichtsKlasse, kg_bis_12kg);
    EXPECT_EQ(m.Frequenz, f_1900MHz);
}

TEST(MasterListsTest, SortOrder) {
    TListOfModell models;
    models.Add(model(QStringLiteral("zebra")));
    models.Add(TFlugmodell::CreateTempModell());
    models.Add(model(QStringLiteral("Adler")));
    models.Add(model(QStringLiteral("[Klammer]")));
    models.Add(model(QStringLiteral("Äskulap")));
    models.DoSort();
    QStringList order;
    for (TFlugmodell* m : models) order << (m->isTempModell() ? QStringLiteral("temp") : m->ModellBezeichnung());
    // The temporary model comes first; after it, case is ignored ("Adler" before "zebra") and
    // names that begin with '[' or 'Ä' sort after the plain letters.
    EXPECT_EQ(order, (QStringList{"temp", "Adler", "zebra", "[Klammer]", "Äskulap"}));

    TListOfPilot pilots;
    for (const char* name : {"Özdemir", "zander", "Abel"}) {
        auto p = std::make_unique<TPilot>();
        p->Name = QString::fromUtf8(name);
        pilots.Add(std::move(p));
    }
    pilots.DoSort();
    EXPECT_EQ(pilots[0]->Name, "Abel");
    EXPECT_EQ(pilots[1]->Name, "zander");
    EXPECT_EQ(pilots[2]->Name, QStringLiteral("Özdemir"));

    TListOfOrt sites;
    for (const char* name : {"b-Platz", "A-Platz"}) {
        auto o = std::make_unique<TOrt>();
        o->setOrtsName(QString::fromUtf8(name));
        sites.Add(std::move(o));
    }
    sites.DoSort();
    // Case is ignored here too, so "A-Platz" comes before "b-Platz".
    EXPECT_EQ(sites[0]->OrtsName(), "A-Platz");
}

class MasterListsDbTest : public BasisObjectsTest {};

TEST_F(MasterListsDbTest, FindAndRemoveById) {
    TListOfPilot pilots;
    for (const char* name : {"Meier", "Schulz"}) {
        auto p = std::make_unique<TPilot>();
        p->Name = QString::fromUtf8(name);
        p->VorName = QStringLiteral("Max");
        ASSERT_TRUE(p->Save(*db->tbSteuerer()));
        pilots.Add(std::move(p));
    }
    // Lookup by display name ignores ASCII case but needs the exact ", " between the parts.
    EXPECT_EQ(pilots.GetSteuererIDByName(QStringLiteral("MEIER, MAX")), 1);
    EXPECT_EQ(pilots.GetSteuererIDByName(QStringLiteral("Meier,Max")), -1);
    EXPECT_EQ(pilots.GetById(2)->Name, "Schulz");
    EXPECT_EQ(pilots.GetById(5), nullptr);
    // Removing an unknown id leaves the list as it is.
    pilots.RemoveById(5);
    EXPECT_EQ(pilots.Count(), 2);
    pilots.RemoveById(2);
    EXPECT_EQ(pilots.Count(), 1);
    EXPECT_EQ(pilots.GetById(2), nullptr);

    TListOfModell models;
    models.Add(model(QStringLiteral("neu")));
    // An unsaved model's id of -1 does not make RemoveById(-1) remove it.
    models.RemoveById(-1);
    EXPECT_EQ(models.Count(), 1);
}

TEST(MasterListsTest, NameComparisonFoldsOnlyPlainLetters) {
    // Only ASCII letters are folded: "ZDEMIR" matches "zdemir", but "ö" and "Ö" differ, and a
    // trailing blank makes texts differ.
    EXPECT_TRUE(SameTextAscii(QStringLiteral("ÖZDEMIR, ANNA"), QStringLiteral("Özdemir, Anna")));
    EXPECT_FALSE(SameTextAscii(QStringLiteral("özdemir"), QStringLiteral("Özdemir")));
    EXPECT_FALSE(SameTextAscii(QStringLiteral("Meier"), QStringLiteral("Meier ")));
}
