/*
 * Runs the master data of TVantrelo against a real database in the temporary folder: saving and
 * sorted listing, reloading after a restart, deleting, duplicate checks through StammValueExists,
 * the temporary model kept in the ini file, and filling pickers and check lists through the
 * recording doubles. Objects are made with the helpers and handed over by unique_ptr, or saved
 * again by reference once MasterData holds them. Results are read from the lists, the settings,
 * the ini file or raw SQL through scalar. open() builds a new central object on the same folder to
 * show what survives.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/IniFile.h"
#include "core/MasterData.h"
#include "core/SaveErrorText.h"
#include "core/Settings.h"
#include "core/SqliteDb.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "tests/common/TestSupport.h"
#include "tests/core/RecordingPickers.h"

namespace {

// Returns the first column of the first row, or a null QVariant when the query gives no row, so a
// missing row reads as 0 or an empty string.
QVariant scalar(TSqlDatabase& db, const QString& sql) {
    TSqlQuery q(db, sql);
    return q.next() ? q.value(0) : QVariant();
}

// The helpers give unsaved objects in unique_ptr, the form the owning Save overloads take; omitted
// texts stay null QStrings.
std::unique_ptr<TOrt> newOrt(const QString& name, const QString& strasse = QString(), const QString& plz = QString(),
                             const QString& ort = QString()) {
    auto o = std::make_unique<TOrt>();
    o->setOrtsName(name);
    o->Strasse = strasse;
    o->Plz = plz;
    o->Ort = ort;
    return o;
}

std::unique_ptr<TPilot> newPilot(const QString& name, const QString& vorName, bool schulung = false) {
    auto p = std::make_unique<TPilot>();
    p->Name = name;
    p->VorName = vorName;
    p->hatSchulungsnachweis = schulung;
    return p;
}

std::unique_ptr<TFlugmodell> newModell(const QString& name) {
    auto m = std::make_unique<TFlugmodell>();
    m->setModellBezeichnung(name);
    return m;
}

}  // namespace

class StammdatenTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        open();
    }
    // The old object is destroyed before the new one is built, so two never hold the same folder
    // at once; SetUp calls this too.
    void open() {
        v.reset();
        v = std::make_unique<TVantrelo>();
        ASSERT_TRUE(v->HasDBConnection());
    }
    TSqlDatabase& conn() { return v->DatabaseManager().Connection(); }
    std::unique_ptr<TVantrelo> v;
};

// A fresh database holds only the temporary model, which carries tag -2 in the combo. Filling
// resets the stale index 7 to 0 and adds items inside one balanced BeginUpdate/EndUpdate pair.
TEST_F(StammdatenTest, FreshDatabaseHoldsOnlyTheTemporaryModel) {
    EXPECT_EQ(v->MasterData().ListPiloten().Count(), 0);
    EXPECT_EQ(v->MasterData().ListOrte().Count(), 0);
    ASSERT_EQ(v->MasterData().ListFlugmodelle().Count(), 1);
    const TFlugmodell& temp = *v->MasterData().ListFlugmodelle()[0];
    EXPECT_TRUE(temp.isTempModell());
    EXPECT_EQ(temp.ModellBezeichnung(), QStringLiteral("Motorflugzeug"));
    EXPECT_EQ(temp.ModellTypCodes, TFlugModellTypes{fmt_Motorflugzeug});
    EXPECT_EQ(temp.MotorTypCodes, TModellMotorTypes{mt_Elektrisch});
    EXPECT_EQ(temp.GewichtsKlasse, kg_bis_12kg);
    EXPECT_EQ(temp.Frequenz, f_2400MHz);
    EXPECT_EQ(temp.Kanal, QString());

    TRecordingPicker combo;
    v->MasterData().FillComboModell(combo, -1);
    EXPECT_EQ(combo.texts, QStringList{"temp. Modell"});
    EXPECT_EQ(combo.tags, QList<int>{-2});
    EXPECT_EQ(combo.index, 0);
    EXPECT_FALSE(combo.addedOutsideUpdate);
    EXPECT_EQ(combo.updateDepth, 0);
}

// Ids count from 1 in save order, so Bergwiese gets 1 and Auwiese gets 2. LastOrt follows the last
// saved site in memory only; the ini file gets no LastOrt key.
TEST_F(StammdatenTest, SavedMasterDataIsListedSortedAndReloaded) {
    auto bergwiese = newOrt("Bergwiese", "Feldweg 1");
    TOrt* b = bergwiese.get();
    ASSERT_TRUE(v->MasterData().SaveOrt(std::move(bergwiese)));
    auto auwiese = newOrt("Auwiese");
    TOrt* a = auwiese.get();
    ASSERT_TRUE(v->MasterData().SaveOrt(std::move(auwiese)));
    EXPECT_EQ(a->ID(), 2);
    EXPECT_EQ(v->Settings().Integer(TIniKey::LastOrt), 2);
    EXPECT_FALSE(v->Settings().IniFile().ValueExists("Global", "LastOrt"));
    ASSERT_EQ(v->MasterData().ListOrte().Count(), 2);
    EXPECT_EQ(v->MasterData().ListOrte()[0], a);

    // An edited listed object is updated in place, not listed twice.
    b->setOrtsName("Almwiese");
    // Renamed to Almwiese, b sorts before Auwiese and moves to the front, and LastOrt now follows
    // b's id, 1.
    ASSERT_TRUE(v->MasterData().SaveOrt(*b));
    EXPECT_EQ(v->MasterData().ListOrte().Count(), 2);
    EXPECT_EQ(v->MasterData().ListOrte()[0], b);
    EXPECT_EQ(v->Settings().Integer(TIniKey::LastOrt), 1);

    ASSERT_TRUE(v->MasterData().SavePilot(newPilot("Zander", "Ute")));
    ASSERT_TRUE(v->MasterData().SavePilot(newPilot("Abel", "Kai", true)));
    ASSERT_TRUE(v->MasterData().SaveModell(newModell("zebra")));
    ASSERT_TRUE(v->MasterData().SaveModell(newModell("Adler")));

    // After the restart the lists are read back: pilots sort by their 'Name, VorName' text, so
    // Abel leads although saved second, and models list the temporary one first, then Adler, then
    // zebra.
    open();
    ASSERT_EQ(v->MasterData().ListOrte().Count(), 2);
    EXPECT_EQ(v->MasterData().ListOrte()[0]->OrtsName(), "Almwiese");
    EXPECT_EQ(v->MasterData().ListOrte()[0]->Strasse, "Feldweg 1");
    ASSERT_EQ(v->MasterData().ListPiloten().Count(), 2);
    EXPECT_EQ(v->MasterData().ListPiloten()[0]->GetBezeichnung(), "Abel, Kai");
    EXPECT_TRUE(v->MasterData().ListPiloten()[0]->hatSchulungsnachweis);
    // GetPilotById goes by id, not by list position: id 1 is Zander, who is listed second.
    EXPECT_EQ(v->MasterData().GetPilotById(1)->Name, "Zander");
    ASSERT_EQ(v->MasterData().ListFlugmodelle().Count(), 3);
    EXPECT_TRUE(v->MasterData().ListFlugmodelle()[0]->isTempModell());
    EXPECT_EQ(v->MasterData().ListFlugmodelle()[1]->ModellBezeichnung(), "Adler");
    EXPECT_EQ(v->MasterData().ListFlugmodelle()[2]->ModellBezeichnung(), "zebra");
}

TEST_F(StammdatenTest, FailedSaveKeepsTheObjectAliveButOffThePickers) {
    // A trigger aborts each insert into tbSteuerer with the text 'voll', which then appears in the
    // message SaveErrorText builds.
    ASSERT_TRUE(
        conn().exec("CREATE TRIGGER refuse BEFORE INSERT ON tbSteuerer BEGIN SELECT RAISE(ABORT, 'voll'); END;"));
    auto meier = newPilot("Meier", "Max");
    TPilot* p = meier.get();
    QString error;
    EXPECT_FALSE(v->MasterData().SavePilot(std::move(meier), &error));
    EXPECT_EQ(SaveErrorText(sa_Pilot, error), QStringLiteral("Fehler beim Pilot speichern: voll"));
    EXPECT_TRUE(prompter().messages().isEmpty()) << "the caller shows it";
    // The failed object is not listed, keeps id -1, and LastPilot stays -1, so the pilot combo
    // stays empty.
    EXPECT_EQ(v->MasterData().ListPiloten().Count(), 0);
    EXPECT_EQ(p->SteuererID(), -1);
    EXPECT_EQ(v->Settings().Integer(TIniKey::LastPilot), -1);
    TRecordingPicker combo;
    v->MasterData().FillComboPilot(combo, -1);
    EXPECT_TRUE(combo.texts.isEmpty());

    // The caller's object is still valid, and a later save lists it.
    ASSERT_TRUE(conn().exec("DROP TRIGGER refuse"));
    p->VorName = "Moritz";
    // Saving by reference succeeds here, although OnlyHeldObjectsAreSavedAgain shows that an
    // object never handed over is refused: the failed save still left p held.
    ASSERT_TRUE(v->MasterData().SavePilot(*p));
    ASSERT_EQ(v->MasterData().ListPiloten().Count(), 1);
    EXPECT_EQ(v->MasterData().ListPiloten()[0], p);
    EXPECT_EQ(v->Settings().Integer(TIniKey::LastPilot), p->SteuererID());
}

TEST_F(StammdatenTest, SavingACopyOfAListedObjectUpdatesTheListedOne) {
    ASSERT_TRUE(v->MasterData().SaveModell(newModell("Rex")));
    TFlugmodell* listed = v->MasterData().ListFlugmodelle().GetById(1);
    auto owned = std::make_unique<TFlugmodell>(*listed);
    TFlugmodell* copy = owned.get();
    copy->Kanal = "9";
    // A copy carrying the listed object's id, saved by unique_ptr, updates the listed object in
    // place. The list keeps two models, the temporary one and Rex, and id 1 still points to
    // listed.
    ASSERT_TRUE(v->MasterData().SaveModell(std::move(owned)));
    EXPECT_EQ(v->MasterData().ListFlugmodelle().Count(), 2);
    EXPECT_EQ(v->MasterData().ListFlugmodelle().GetById(1), listed);
    EXPECT_EQ(listed->Kanal, "9");
    EXPECT_EQ(copy->Kanal, "9");  // still valid for its caller
}

TEST_F(StammdatenTest, UpdateGeokoordinatenStoresOnlyValidCoordinates) {
    ASSERT_TRUE(v->MasterData().SaveOrt(newOrt("Platz")));
    v->MasterData().UpdateGeokoordinaten(1, 49.2, 9.5);
    EXPECT_DOUBLE_EQ(scalar(conn(), "SELECT Latitude FROM tbOrte").toDouble(), 49.2);
    // Coordinates reach both the listed site and its row, but a latitude of 0 is not written: the
    // site takes longitude 9.6 while the row keeps 9.5.
    v->MasterData().UpdateGeokoordinaten(1, 0, 9.6);
    EXPECT_DOUBLE_EQ(v->MasterData().ListOrte()[0]->Longitude, 9.6);
    EXPECT_DOUBLE_EQ(scalar(conn(), "SELECT Longitude FROM tbOrte").toDouble(), 9.5);
    v->MasterData().UpdateGeokoordinaten(42, 49.2, 9.5);  // unknown site: nothing happens
}

TEST_F(StammdatenTest, DeletingASiteTakesItsOwnAccountOnly) {
    ASSERT_TRUE(v->MasterData().SaveOrt(newOrt("Platz")));
    ASSERT_TRUE(v->MasterData().SaveOrt(newOrt("Anderer")));
    TSqlDatabase* einst = v->DatabaseManager().EinstConnection();
    ASSERT_NE(einst, nullptr);
    // Settings rows with OrtID -1 and -2, the tags the site combo gives the standard and guest
    // accounts, then one row for each site.
    ASSERT_TRUE(
        einst->exec("INSERT INTO tbEinstellungen (ID, FTPServer, OrtID) VALUES (1, 'std', -1);"
                    "INSERT INTO tbEinstellungen (ID, FTPServer, OrtID) VALUES (2, 'gast', -2);"
                    "INSERT INTO tbEinstellungen (ID, FTPServer, OrtID) VALUES (3, 'platz', 1);"
                    "INSERT INTO tbEinstellungen (ID, FTPServer, OrtID) VALUES (4, 'anderer', 2);"));
    ASSERT_TRUE(conn().exec("INSERT INTO tbVantrelo (OrtID, Aufstiegsort) VALUES (1, 'Platz')"));

    EXPECT_TRUE(v->MasterData().CanDeleteGelaende(1));
    // Deleting site 1 removes only the settings row with OrtID 1. The -1 and -2 rows and site 2's
    // row stay, and the logbook row keeps its Aufstiegsort text.
    EXPECT_TRUE(v->MasterData().DeleteDataset(1, sa_Ort));
    // Afterwards the id is unknown, so both CanDeleteGelaende and a second DeleteDataset fail.
    EXPECT_FALSE(v->MasterData().CanDeleteGelaende(1));
    EXPECT_EQ(v->MasterData().ListOrte().Count(), 1);
    EXPECT_EQ(v->MasterData().ListOrte().GetById(1), nullptr);
    EXPECT_EQ(scalar(*einst, "SELECT group_concat(FTPServer) FROM (SELECT FTPServer FROM tbEinstellungen ORDER BY ID)")
                  .toString(),
              "std,gast,anderer");
    EXPECT_EQ(scalar(conn(), "SELECT Aufstiegsort FROM tbVantrelo WHERE OrtID = 1").toString(), "Platz");
    EXPECT_FALSE(v->MasterData().DeleteDataset(1, sa_Ort));
}

TEST_F(StammdatenTest, DeletePilotAndModelByKind) {
    ASSERT_TRUE(v->MasterData().SavePilot(newPilot("Meier", "Max")));
    ASSERT_TRUE(v->MasterData().SaveModell(newModell("Rex")));
    // A logbook row refers to pilot 1 and model 1, yet neither blocks a delete, and the row
    // outlives both.
    ASSERT_TRUE(conn().exec("INSERT INTO tbVantrelo (SteuererID, ModellID) VALUES (1, 1)"));

    EXPECT_TRUE(v->MasterData().CanDeletePilot(1));  // logbook rows do not prevent it
    EXPECT_TRUE(v->MasterData().CanDeleteModell(1));
    EXPECT_FALSE(v->MasterData().CanDeletePilot(2));
    // These are refused: kind sa_None, an unknown id, and id -2 of the temporary model, which
    // stays listed beside Rex.
    EXPECT_FALSE(v->MasterData().DeleteDataset(1, sa_None));
    EXPECT_FALSE(v->MasterData().DeleteDataset(2, sa_Pilot));
    EXPECT_FALSE(v->MasterData().DeleteDataset(-2, sa_Modell));  // the temporary model has no row
    EXPECT_EQ(v->MasterData().ListFlugmodelle().Count(), 2);

    EXPECT_TRUE(v->MasterData().DeleteDataset(1, sa_Pilot));
    EXPECT_EQ(v->MasterData().ListPiloten().Count(), 0);
    EXPECT_TRUE(v->MasterData().ListFlugmodelle().GetById(1));
    EXPECT_TRUE(v->MasterData().DeleteDataset(1, sa_Modell));
    EXPECT_EQ(v->MasterData().ListFlugmodelle().Count(), 1);
    EXPECT_EQ(scalar(conn(), "SELECT count(*) FROM tbSteuerer").toInt(), 0);
    EXPECT_EQ(scalar(conn(), "SELECT count(*) FROM tbVantrelo").toInt(), 1);
}

TEST_F(StammdatenTest, StammValueExistsComparesTrimmedAndCaseBlind) {
    ASSERT_TRUE(v->MasterData().SaveOrt(newOrt("Erster")));
    ASSERT_TRUE(v->MasterData().SaveOrt(newOrt("Modellflugplatz", "Feldweg 1", "74613", QStringLiteral("Öhringen"))));
    int id = 0;
    // Outer blanks and a tab are trimmed, and case is folded for Ö as well; the found row's id, 2
    // here, comes back in id.
    std::unique_ptr<TOrt> o(newOrt(" MODELLFLUGPLATZ\t", "feldweg 1 ", "74613", QStringLiteral("öhringen")));
    EXPECT_TRUE(v->MasterData().StammValueExists(*o, id));
    EXPECT_EQ(id, 2);
    o->Plz = "74614";
    // One differing postcode makes a miss, and a miss sets id to -1.
    EXPECT_FALSE(v->MasterData().StammValueExists(*o, id));
    EXPECT_EQ(id, -1);

    ASSERT_TRUE(v->MasterData().SavePilot(newPilot(QStringLiteral("Müller"), "Eva", true)));
    std::unique_ptr<TPilot> p(newPilot(QStringLiteral("MÜLLER "), "eva", true));
    EXPECT_TRUE(v->MasterData().StammValueExists(*p, id));
    EXPECT_EQ(id, 1);
    // The training flag is one of the compared fields.
    p->hatSchulungsnachweis = false;
    EXPECT_FALSE(v->MasterData().StammValueExists(*p, id));

    auto rex = newModell("Rex 3");
    TFlugmodell* stored = rex.get();
    stored->Kanal = "7";
    stored->Registriernummer = "DE-1";
    stored->ModellTypCodes = {fmt_Segler, fmt_Motorflugzeug};
    ASSERT_TRUE(v->MasterData().SaveModell(std::move(rex)));
    TFlugmodell m(*stored);
    m.setModellBezeichnung("REX 3");
    // Registriernummer is also trimmed and case folded, so ' de-1' still matches 'DE-1'.
    m.Registriernummer = " de-1";
    EXPECT_TRUE(v->MasterData().StammValueExists(m, id));
    EXPECT_EQ(id, stored->ID());
    // Each lambda changes one field of a matching copy; channel, type codes, motor codes, weight
    // class and frequency each make a miss on their own.
    for (auto change : std::initializer_list<void (*)(TFlugmodell&)>{
             [](TFlugmodell& x) { x.Kanal = "8"; }, [](TFlugmodell& x) { x.ModellTypCodes = {fmt_Segler}; },
             [](TFlugmodell& x) { x.MotorTypCodes = {mt_Turbine}; },
             [](TFlugmodell& x) { x.GewichtsKlasse = kg_bis_25kg; }, [](TFlugmodell& x) { x.Frequenz = f_35MHz; }}) {
        TFlugmodell other(m);
        change(other);
        EXPECT_FALSE(v->MasterData().StammValueExists(other, id));
        EXPECT_EQ(id, -1);
    }
}

// An object being changed is left out by its id; another row with the same
// values still counts.
TEST_F(StammdatenTest, StammValueExistsLeavesOutTheObjectBeingChanged) {
    auto platz = newOrt("Platz", "", "", "Oberdorf");
    TOrt* first = platz.get();
    ASSERT_TRUE(v->MasterData().SaveOrt(std::move(platz)));
    int id = 0;
    // With its own id left out, the only saved row is skipped, so nothing matches and id is -1.
    EXPECT_FALSE(v->MasterData().StammValueExists(*first, id, first->ID()));
    EXPECT_EQ(id, -1);
    // Rows stored before the pages refused doubles.
    ASSERT_TRUE(
        conn().exec("INSERT INTO tbOrte (ID, Bezeichnung, Strasse, Plz, Ort) VALUES (9, 'PLATZ', '', '', "
                    "'oberdorf')"));
    // Row 9 differs only in case, so it counts as the same values and its id is returned.
    EXPECT_TRUE(v->MasterData().StammValueExists(*first, id, first->ID()));
    EXPECT_EQ(id, 9);
    // With no id left out, both rows match, and the saved object's own id comes back, not 9.
    EXPECT_TRUE(v->MasterData().StammValueExists(*first, id));
    EXPECT_EQ(id, first->ID());

    auto anna = newPilot("Meier", "Anna");
    TPilot* pilot = anna.get();
    ASSERT_TRUE(v->MasterData().SavePilot(std::move(anna)));
    // Pilots and models leave out the given id the same way.
    EXPECT_FALSE(v->MasterData().StammValueExists(*pilot, id, pilot->SteuererID()));
    auto extra = newModell("Extra 330");
    TFlugmodell* modell = extra.get();
    ASSERT_TRUE(v->MasterData().SaveModell(std::move(extra)));
    EXPECT_FALSE(v->MasterData().StammValueExists(*modell, id, modell->ID()));
    // Without the id, the saved model finds its own row.
    EXPECT_TRUE(v->MasterData().StammValueExists(*modell, id));
}

TEST_F(StammdatenTest, StammValueExistsNeverMatchesNullColumns) {
    ASSERT_TRUE(
        conn().exec("INSERT INTO tbOrte (ID, Bezeichnung, Strasse, Plz, Ort) VALUES (5, 'Platz', NULL, '', '')"));
    int id = 0;
    std::unique_ptr<TOrt> o(newOrt("Platz"));
    // The raw row stores NULL as the street; an empty street in the object still does not match
    // it.
    EXPECT_FALSE(v->MasterData().StammValueExists(*o, id));
    EXPECT_EQ(id, -1);
}

TEST_F(StammdatenTest, TemporaryModelValuesSurviveARestart) {
    TFlugmodell* temp = v->MasterData().ListFlugmodelle()[0];
    TFlugmodell values(*temp);
    values.setModellBezeichnung("Mein Segler");
    values.ModellTypCodes = {fmt_Segler, fmt_Rakete};
    values.MotorTypCodes = {};
    values.GewichtsKlasse = kg_bis_150kg;
    values.Frequenz = f_5800MHz;
    values.Kanal = "12";
    // setLastTempModellData copies the values into the listed temporary model and writes them to
    // the ini file under Global.
    v->MasterData().setLastTempModellData(values);
    EXPECT_EQ(temp->ModellBezeichnung(), "Mein Segler");
    EXPECT_EQ(temp->Frequenz, f_5800MHz);

    TIniFile ini(path("Vantrelo.ini"));
    EXPECT_EQ(ini.ReadString("Global", "LtEintragModellBez", ""), "Mein Segler");
    // Type codes are written as a list joined by comma and blank, motor codes as an empty string
    // when none are set, and weight class and frequency as integers.
    EXPECT_EQ(ini.ReadString("Global", "LtEintragModellCodes", "?"), "1, 7");
    EXPECT_EQ(ini.ReadString("Global", "LtEintragMotorCodes", "?"), "");
    EXPECT_EQ(ini.ReadInteger("Global", "LtEintragGKlasse", -1), 4);
    EXPECT_EQ(ini.ReadInteger("Global", "LtEintragFreq", -1), 6);
    EXPECT_EQ(ini.ReadString("Global", "LtEintragKanal", ""), "12");

    // After the restart the temporary model is rebuilt from those ini keys.
    open();
    const TFlugmodell& back = *v->MasterData().ListFlugmodelle()[0];
    ASSERT_TRUE(back.isTempModell());
    EXPECT_EQ(back.ModellBezeichnung(), "Mein Segler");
    EXPECT_EQ(back.ModellTypCodes, (TFlugModellTypes{fmt_Segler, fmt_Rakete}));
    EXPECT_TRUE(back.MotorTypCodes.empty());
    EXPECT_EQ(back.GewichtsKlasse, kg_bis_150kg);
    EXPECT_EQ(back.Frequenz, f_5800MHz);
    EXPECT_EQ(back.Kanal, "12");
}

TEST_F(StammdatenTest, SiteComboForServerAccounts) {
    ASSERT_TRUE(v->MasterData().SaveOrt(newOrt("Zeltplatz")));
    ASSERT_TRUE(v->MasterData().SaveOrt(newOrt("Auwiese", "", "74613")));
    v->Settings().setValue(TIniKey::LastOrt, -1);  // the standard account's tag must not be preselected by it

    TRecordingPicker combo;
    // With the server accounts, 'Standard' (tag -1) comes first and 'Gast-Zugang' (tag -2) last;
    // the sites sort between them and show ', postcode' when one is stored.
    v->MasterData().FillComboOrte(combo, -1, true);
    EXPECT_EQ(combo.texts, (QStringList{"Standard", "Auwiese, 74613", "Zeltplatz", "Gast-Zugang"}));
    EXPECT_EQ(combo.tags, (QList<int>{-1, 2, 1, -2}));
    EXPECT_EQ(combo.index, 0);

    // Passing a site id selects that site.
    v->MasterData().FillComboOrte(combo, 1, true);
    EXPECT_EQ(combo.selectedText(), "Zeltplatz");
    // Without the accounts, tag -2 is not in the list, so the first entry is selected.
    v->MasterData().FillComboOrte(combo, -2, false);
    EXPECT_EQ(combo.texts, (QStringList{"Auwiese, 74613", "Zeltplatz"}));
    EXPECT_EQ(combo.index, 0);
    v->Settings().setValue(TIniKey::LastOrt, 1);
    // With -1 the selection falls back to LastOrt, here site 1.
    v->MasterData().FillComboOrte(combo, -1, false);
    EXPECT_EQ(combo.selectedText(), "Zeltplatz");
}

TEST_F(StammdatenTest, PilotAndModelCombosPreselect) {
    ASSERT_TRUE(v->MasterData().SavePilot(newPilot("Meier", "Max")));
    ASSERT_TRUE(v->MasterData().SavePilot(newPilot("Abel", "")));
    // A pilot with an empty VorName shows as the bare name, and LastPilot follows the later save,
    // id 2.
    ASSERT_EQ(v->Settings().Integer(TIniKey::LastPilot), 2);

    TRecordingPicker combo;
    // With -1 the pilot from LastPilot is selected: Abel, id 2, at index 0.
    v->MasterData().FillComboPilot(combo, -1);
    EXPECT_EQ(combo.texts, (QStringList{"Abel", "Meier, Max"}));
    EXPECT_EQ(combo.index, 0);
    v->Settings().setValue(TIniKey::LastPilot, 1);
    v->MasterData().FillComboPilot(combo, -1);
    EXPECT_EQ(combo.selectedText(), "Meier, Max");
    v->MasterData().FillComboPilot(combo, 7);  // unknown: the first, not the last pilot
    EXPECT_EQ(combo.index, 0);

    auto m = newModell("Rex 3");
    m->ModellTypCodes = {fmt_Segler};
    m->MotorTypCodes = {mt_Elektrisch, mt_Verbrenner};
    ASSERT_TRUE(v->MasterData().SaveModell(std::move(m)));
    v->Settings().setValue(TIniKey::LastModell, -2);
    // LastModell -2 selects the temporary model at index 0. The saved model shows its name, type
    // letters and motor letters joined by ' / ', as in 'Rex 3 / S / E, V'.
    v->MasterData().FillComboModell(combo, -1);
    EXPECT_EQ(combo.texts, (QStringList{"temp. Modell", "Rex 3 / S / E, V"}));
    EXPECT_EQ(combo.tags, (QList<int>{-2, 1}));
    EXPECT_EQ(combo.index, 0);
    v->MasterData().FillComboModell(combo, 1);
    EXPECT_EQ(combo.index, 1);
}

TEST_F(StammdatenTest, WeightAndFrequencyCombos) {
    TRecordingPicker combo;
    // Both combos are fixed lists, and each fill selects index 0.
    v->MasterData().FillComboGewichtsCodes(combo);
    EXPECT_EQ(combo.texts, (QStringList{"bis 250g", "bis 2kg", "bis 12kg", "bis 25kg", "bis 150kg"}));
    EXPECT_EQ(combo.index, 0);
    v->MasterData().FillComboFrequenz(combo);
    EXPECT_EQ(combo.texts,
              (QStringList{"2.4GHz", "35MHz", "40MHz", "868MHz", "1.9GHz", "5.0GHz", "5.8GHz", "Sonstige"}));
    EXPECT_EQ(combo.index, 0);
    EXPECT_FALSE(combo.addedOutsideUpdate);
}

TEST_F(StammdatenTest, TypeCheckLists) {
    TRecordingCheckListe types;
    v->MasterData().FillListboxModellTypen(types);
    EXPECT_EQ(types.texts, (QStringList{"Motorflugzeug", "Segler", "Hubschrauber", "Multikopter", "Luftschiff",
                                        "Ballon", "Gleitschirm", "Rakete"}));
    EXPECT_EQ(types.checked.count(true), 0);
    // Setting codes checks exactly the given members, and reading them back gives the same set.
    v->MasterData().SetModellCodes(types, {fmt_Segler, fmt_Rakete});
    EXPECT_EQ(v->MasterData().GetModellCodes(types), (TFlugModellTypes{fmt_Segler, fmt_Rakete}));

    TRecordingCheckListe motors;
    v->MasterData().FillListboxModellMotorTypen(motors);
    EXPECT_EQ(motors.texts, (QStringList{"Ohne", "Elektrisch", "Verbrenner", "Turbine", "Raketenantrieb"}));
    motors.checked[2] = true;
    // The earlier check at index 2 is cleared, because the given set replaces all checks.
    v->MasterData().SetModellMotorCodes(motors, {mt_Ohne, mt_Raketenantrieb});
    EXPECT_EQ(motors.checked, (QList<bool>{true, false, false, false, true}));
    EXPECT_EQ(motors.updateDepth, 0);

    // A list with fewer items takes only the members it has.
    motors.texts.resize(3);
    motors.checked.resize(3);
    // mt_Raketenantrieb lies past the third item and is dropped, while mt_Elektrisch checks item
    // 1.
    v->MasterData().SetModellMotorCodes(motors, {mt_Elektrisch, mt_Raketenantrieb});
    EXPECT_EQ(motors.checked, (QList<bool>{false, true, false}));
    // Motor codes never take a member outside the motor types.
    v->MasterData().ResetListboxItems(types);
    types.checked[6] = true;
    types.checked[1] = true;
    // Motor codes are read by position: item 1 gives mt_Elektrisch, while item 6 lies beyond the
    // five motor types and is dropped.
    EXPECT_EQ(v->MasterData().GetModellMotorCodes(types), TModellMotorTypes{mt_Elektrisch});
}

TEST_F(StammdatenTest, ImportWorkerSavesWhileThePickersAreFilled) {
    std::atomic<bool> done{false};
    // The worker checks and saves 40 distinct pilots while the main thread refills the pilot combo
    // until the worker is done. The test takes no lock of its own; both threads call MasterData
    // directly.
    std::thread worker([this, &done] {
        for (int i = 0; i < 40; ++i) {
            std::unique_ptr<TPilot> probe(newPilot(QStringLiteral("Pilot %1").arg(i), "Max"));
            int id = 0;
            if (!v->MasterData().StammValueExists(*probe, id))
                v->MasterData().SavePilot(std::move(probe));
        }
        done = true;
    });
    TRecordingPicker combo;
    while (!done) v->MasterData().FillComboPilot(combo, -1);
    worker.join();
    // A last fill after join must list all 40 pilots, matching the 40 rows in the table.
    v->MasterData().FillComboPilot(combo, -1);
    EXPECT_EQ(combo.Count(), 40);
    EXPECT_EQ(scalar(conn(), "SELECT count(*) FROM tbSteuerer").toInt(), 40);
}

// Saving by reference is for objects the central object holds: anything
// else is refused and never taken over, so the caller's object is freed
// once, by the caller.
TEST_F(StammdatenTest, OnlyHeldObjectsAreSavedAgain) {
    TPilot fremd;
    fremd.Name = "Meier";
    fremd.VorName = "Max";
    // fremd was never handed over, so saving it by reference is refused and its id stays -1.
    EXPECT_FALSE(v->MasterData().SavePilot(fremd));
    // An empty unique_ptr is refused too.
    EXPECT_FALSE(v->MasterData().SavePilot(std::unique_ptr<TPilot>()));
    TOrt ort;
    ort.setOrtsName("Platz");
    EXPECT_FALSE(v->MasterData().SaveOrt(ort));
    TFlugmodell modell;
    modell.setModellBezeichnung("Rex");
    EXPECT_FALSE(v->MasterData().SaveModell(modell));
    EXPECT_EQ(v->MasterData().ListPiloten().Count(), 0);
    EXPECT_EQ(v->MasterData().ListOrte().Count(), 0);
    // One model remains: the temporary one.
    EXPECT_EQ(v->MasterData().ListFlugmodelle().Count(), 1);
    EXPECT_EQ(scalar(conn(), "SELECT count(*) FROM tbSteuerer").toInt(), 0);
    EXPECT_EQ(fremd.SteuererID(), -1);
}
