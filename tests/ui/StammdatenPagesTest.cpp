// The site, pilot and model pages: master data made, changed, browsed and
// deleted through the pages, the pickers of the strip kept sorted, and
// every bad input refused with its message and nothing stored.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "core/FtpAccounts.h"
#include "core/MasterData.h"
#include "core/Settings.h"
#include "core/VantreloObjects.h"
#include "tests/ui/EntryWindowFixture.h"
#include "tests/ui/PageOf.h"
#include "ui/masterdata/ModellPage.h"
#include "ui/masterdata/OrtPage.h"
#include "ui/masterdata/PilotPage.h"
#include "ui/overview/AuswahlStrip.h"
#include "ui/widgets/SubAuswahlManager.h"
#include "ui/window/MenuList.h"

// Fixture for the master data page tests, built on the entry window fixture. Its helpers reach
// named controls, read a picker's full item list, count master data rows across three tables and
// tick list items by mouse.
class StammdatenPagesTest : public EntryWindowTest {
protected:
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(name); }
    // Sets the text directly rather than typing it key by key, so leading and trailing spaces and
    // tabs reach the page exactly as written in each test.
    void type(const char* name, const QString& text) const { edit(name)->setText(text); }
    // Collects the texts in index order, so a comparison checks the picker's whole sequence, not
    // just which items it holds.
    static QStringList items(const QComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        return texts;
    }
    // Sums the rows of the site, pilot and model tables in one query. A refused save leaves the
    // sum as it was, and each stored new object raises it by one, whichever of the three tables it
    // lands in.
    int stammCount() const {
        return count(
            QStringLiteral("select (select count(*) from tbOrte) + (select count(*) from tbSteuerer) + "
                           "(select count(*) from tbFlugmodelle)"));
    }
    // Clicks the centre of the item's visual rectangle in the viewport, so the list's own mouse
    // handling toggles the item as a user's click would. The row must exist in the list.
    void tick(const char* list, int row) {
        auto* l = control<QListWidget>(list);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
};

// A new site goes through its page into the logbook and the pickers, in
// their order; the next start shows it the same.
TEST_F(StammdatenPagesTest, ASiteRoundTripsThroughItsPage) {
    // The site menu opens the site page on the fixture's first site, Berg, which is already stored
    // and so shows its delete button.
    clickMenu("lbMenuGelaende");
    ASSERT_EQ(pageName(), QStringLiteral("tabOrt"));
    EXPECT_EQ(edit("edOrtsbezeichnung")->text(), QStringLiteral("Berg"));
    EXPECT_TRUE(control<QToolButton>("btDeleteGelaende")->isVisible());

    // Add empties the fields and hides the delete button, because an object that is not yet stored
    // cannot be deleted.
    click("btAddGelaende");
    EXPECT_TRUE(edit("edOrtsbezeichnung")->text().isEmpty());
    EXPECT_FALSE(control<QToolButton>("btDeleteGelaende")->isVisible());
    // The spaces around the name are trimmed on save, which the check at 277 shows by reading the
    // field back after storing.
    type("edOrtsbezeichnung", QStringLiteral("  Adlerhorst "));
    type("edOrtStrasse", QStringLiteral("Feldweg 1"));
    type("edOrtPlz", QStringLiteral("12345"));
    type("edOrtOrt", QStringLiteral("Oberdorf"));
    // Latitude uses a decimal comma and longitude a decimal point; the reload at 313 and 314
    // expects both parsed into the same doubles.
    type("edLatitude", QStringLiteral("48,1234567"));
    type("edLongitude", QStringLiteral("11.5"));
    click("btOrtSpeichern");
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Neues Gelände gespeichert!")});
    EXPECT_EQ(edit("edOrtsbezeichnung")->text(), QStringLiteral("Adlerhorst"));  // as stored
    EXPECT_TRUE(control<QToolButton>("btDeleteGelaende")->isVisible());
    // Picker text is the name, street, postcode and town joined by ", ". Sites without a street or
    // postcode show just name and town, and Adlerhorst sorts ahead of Berg.
    const QString adler = QStringLiteral("Adlerhorst, Feldweg 1, 12345, Oberdorf");
    EXPECT_EQ(items(page->AuswahlStrip()->cbGelaende()),
              (QStringList{adler, QStringLiteral("Berg, Musterstadt"), QStringLiteral("Tal, Musterstadt")}));
    EXPECT_EQ(page->AuswahlStrip()->cbGelaende()->currentText(), adler);
    // The newly stored site's id must also be the window's selected site, so the strip and the
    // page agree.
    const int id = PageOf<TOrtPage>(*window)->OrtId();
    EXPECT_EQ(window->GetSelectedOrtId(), id);

    // Changed and stored again: the same row.
    type("edOrtOrt", QStringLiteral("Unterdorf"));
    // The flag is toggled with the space key after focusing the box, so it changes through
    // keyboard input rather than through setChecked.
    auto* nurMitFlugleiter = control<QCheckBox>("cbNurMitFlugleiter");
    EXPECT_FALSE(nurMitFlugleiter->isChecked());
    nurMitFlugleiter->setFocus(Qt::TabFocusReason);
    QTest::keyClick(nurMitFlugleiter, Qt::Key_Space);
    click("btOrtSpeichern");
    EXPECT_EQ(prompter().messages().last(), QStringLiteral("Datensatz aktualisiert!"));
    // The same id and a count of three sites (two from the fixture plus Adlerhorst) show that the
    // second save updated the row instead of inserting another.
    EXPECT_EQ(PageOf<TOrtPage>(*window)->OrtId(), id);
    EXPECT_EQ(window->Vantrelo()->MasterData().ListOrte().Count(), 3);

    // Browsing stops at both ends.
    click("btPriorGelaende");
    // Adlerhorst is first in the order, so stepping back from it stays on it and still shows the
    // flag set by the second save.
    EXPECT_EQ(edit("edOrtsbezeichnung")->text(), QStringLiteral("Adlerhorst"));
    EXPECT_TRUE(nurMitFlugleiter->isChecked());
    click("btNextGelaende");
    EXPECT_FALSE(nurMitFlugleiter->isChecked());
    // Berg to Tal takes one step; the second step from the last site stays on Tal.
    click("btNextGelaende");
    click("btNextGelaende");
    EXPECT_EQ(edit("edOrtsbezeichnung")->text(), QStringLiteral("Tal"));

    // The window is destroyed and rebuilt so the values below come back from storage, not from the
    // first window's memory.
    window.reset();
    window = makeWindow();
    TOrt* stored = window->Vantrelo()->MasterData().ListOrte().GetById(id);
    // The lookup may yield null, so it is asserted before the fields are read.
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->OrtsName(), QStringLiteral("Adlerhorst"));
    EXPECT_EQ(stored->Ort, QStringLiteral("Unterdorf"));
    EXPECT_DOUBLE_EQ(stored->Latitude, 48.1234567);
    EXPECT_DOUBLE_EQ(stored->Longitude, 11.5);
    EXPECT_TRUE(stored->nurMitFlugleiter);
}

TEST_F(StammdatenPagesTest, APilotAndAModelRoundTripThroughTheirPages) {
    clickMenu("lbMenuPiloten");
    ASSERT_EQ(pageName(), QStringLiteral("tabPilot"));
    EXPECT_EQ(edit("edPilotNachname")->text(), QStringLiteral("Meier"));
    click("btAddPilot");
    // A leading space on the surname and a trailing space on the first name are trimmed on save,
    // as the checks at 328 and 329 show.
    type("edPilotNachname", QStringLiteral(" Özdemir"));
    type("edPilotVorname", QStringLiteral("Can "));
    control<QCheckBox>("cbHatSchulungsnachweis")->setChecked(true);
    click("btPilotSpeichern");
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Neuer Pilot gespeichert!")});
    EXPECT_EQ(edit("edPilotNachname")->text(), QStringLiteral("Özdemir"));  // as stored
    EXPECT_EQ(edit("edPilotVorname")->text(), QStringLiteral("Can"));
    // Letters with diacritics after the plain ones.
    EXPECT_EQ(items(page->AuswahlStrip()->cbPilot()), (QStringList{"Huber, Bernd", "Meier, Anna", "Özdemir, Can"}));
    EXPECT_EQ(page->AuswahlStrip()->cbPilot()->currentText(), QStringLiteral("Özdemir, Can"));
    const TPilot* can = window->GetSelectedPilot();
    ASSERT_NE(can, nullptr);
    EXPECT_TRUE(can->hatSchulungsnachweis);
    // Saving a new pilot also records its id under the last-pilot settings key.
    EXPECT_EQ(window->Vantrelo()->Settings().Integer(TIniKey::LastPilot), can->SteuererID());

    clickMenu("lbMenuModell");
    ASSERT_EQ(pageName(), QStringLiteral("tabModell"));
    EXPECT_EQ(edit("edModellBezeichnung")->text(), QStringLiteral("Piper"));
    EXPECT_EQ(edit("edModellRegistriernummer")->text(), QStringLiteral("D-MXYZ"));
    click("btAddNewModell");
    // Only the part before the slash is kept as the designation, as checked at 352.
    type("edModellBezeichnung", QStringLiteral("Alpina / alt"));
    tick("lbModellMotorTypen", 0);  // a motor type, no model type
    // Checks at 360 and 361 tie these indices to the stored weight class and frequency values.
    control<QComboBox>("cbGewichtsklasse")->setCurrentIndex(1);
    control<QComboBox>("cbFrequenz")->setCurrentIndex(4);
    // Unlike the registration number, the channel keeps its leading space, which is visible both
    // on the page (354) and in the stored object (362).
    type("edKanal", QStringLiteral(" 3"));
    type("edModellRegistriernummer", QStringLiteral(" D-1 "));
    click("btModellSpeichern");
    EXPECT_EQ(prompter().messages().last(), QStringLiteral("Neues Modell gespeichert!"));
    // The page shows what was stored: the designation before its "/".
    EXPECT_EQ(edit("edModellBezeichnung")->text(), QStringLiteral("Alpina"));
    EXPECT_EQ(edit("edModellRegistriernummer")->text(), QStringLiteral("D-1"));
    EXPECT_EQ(edit("edKanal")->text(), QStringLiteral(" 3"));
    // The temporary model stays first, ahead of the sorted stored models. Alpina's middle part is
    // empty because no model type was ticked at 344.
    EXPECT_EQ(items(page->AuswahlStrip()->cbModell()),
              (QStringList{"temp. Modell", "Alpina /  / O", "Katana / F / O", "Piper / F, S / E"}));
    const TFlugmodell* alpina = window->GetSelectedModell();
    ASSERT_NE(alpina, nullptr);
    EXPECT_EQ(alpina->ModellBezeichnung(), QStringLiteral("Alpina"));
    EXPECT_EQ(alpina->GewichtsKlasse, gk_bis_2kg);
    EXPECT_EQ(alpina->Frequenz, f_1900MHz);
    EXPECT_EQ(alpina->Kanal, QStringLiteral(" 3"));
    // Adding a model is expected to leave the selection manager's model flag set.
    EXPECT_TRUE(window->AuswahlManager()->MustReinitModelle());
}

// The temporary model keeps its values in the settings; it is never deleted.
TEST_F(StammdatenPagesTest, TheTemporaryModelIsStoredInTheSettings) {
    // Index 0 of the model picker is the temporary model, as the list at 355 shows.
    page->AuswahlStrip()->cbModell()->setCurrentIndex(0);
    PageOf<TModellPage>(*window)->ShowSelectModell(nullptr);
    EXPECT_EQ(control<QLabel>("lbModellBezeichnung")->text(), QStringLiteral("Bezeichnung: (temp. Modell)"));
    EXPECT_FALSE(control<QToolButton>("btDeleteModell")->isVisible());
    type("edModellBezeichnung", QStringLiteral("Leihmodell / Schlepp"));
    type("edKanal", QStringLiteral("9"));
    // The table's row count is taken first, so 378 can show that saving the temporary model
    // inserts no row.
    const int models = count(QStringLiteral("select count(*) from tbFlugmodelle"));
    click("btModellSpeichern");
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Datensatz aktualisiert!")});
    EXPECT_EQ(edit("edModellBezeichnung")->text(), QStringLiteral("Leihmodell"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from tbFlugmodelle")), models);
    // The temporary model's designation goes to the settings key, and the listed model with id -2
    // carries the new channel.
    EXPECT_EQ(window->Vantrelo()->Settings().Text(TIniKey::LtEintragModellBez), QStringLiteral("Leihmodell"));
    EXPECT_EQ(window->Vantrelo()->MasterData().ListFlugmodelle().GetById(-2)->Kanal, QStringLiteral("9"));
    EXPECT_FALSE(control<QToolButton>("btDeleteModell")->isVisible());
    // After going back and reopening the page, a direct click on the hidden delete button still
    // raises no question.
    window->btZurueckClick();
    PageOf<TModellPage>(*window)->ShowSelectModell(nullptr);
    QTest::mouseClick(control<QToolButton>("btDeleteModell"), Qt::LeftButton);
    EXPECT_TRUE(prompter().questions().isEmpty());
}

// Blank names and missing required fields are refused with their message;
// nothing is stored and the page keeps what was typed.
TEST_F(StammdatenPagesTest, BadInputIsRefusedAndNothingIsStored) {
    // Each case names itself for the trace, fills a page, names the save button and gives the one
    // message the refusal must show.
    const struct {
        const char* what;
        std::function<void()> fill;
        const char* save;
        const char* message;
    } cases[] = {
        {"blank site",
         [this] {
             PageOf<TOrtPage>(*window)->EditGelaende(true);
             type("edOrtsbezeichnung", "   ");
         },
         "btOrtSpeichern", "Bezeichnung darf nicht leer sein!"},
        {"blank first name",
         [this] {
             PageOf<TPilotPage>(*window)->EditPilot(true);
             type("edPilotNachname", "Neu");
             // A first name of only a space and a tab counts as blank, just as an empty one would.
             type("edPilotVorname", " \t");
         },
         "btPilotSpeichern", "Vor- und Nachname sind Pflichtangaben!"},
        {"model without motor type",
         [this] {
             PageOf<TModellPage>(*window)->EditModell(true);
             type("edModellBezeichnung", "Neu");
             // A model type is ticked but no motor type, so the required motor type is missing.
             tick("lbModellTypen", 1);
         },
         "btModellSpeichern", "Bezeichnung und Motor-Typen sind Pflichtangaben!"},
        {"model designation only after a slash",
         [this] {
             PageOf<TModellPage>(*window)->EditModell(true);
             // Nothing is left as a designation once the part from the slash on is dropped, so
             // this refusal shares the message of the missing-field case.
             type("edModellBezeichnung", " / Segler");
             tick("lbModellMotorTypen", 1);
         },
         "btModellSpeichern", "Bezeichnung und Motor-Typen sind Pflichtangaben!"},
    };
    // Counted once before the loop, since no case may store anything.
    const int before = stammCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter().clear();
        c.fill();
        // The page is noted after filling so the check at 433 proves the refusal stays on the page
        // being edited.
        const QString shownPage = pageName();
        click(c.save);
        EXPECT_EQ(prompter().messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(pageName(), shownPage);
        EXPECT_EQ(stammCount(), before);
    }
    // The last case's raw input, slash and leading space included, remains in the field.
    EXPECT_EQ(edit("edModellBezeichnung")->text(), QStringLiteral(" / Segler"));
}

// Only a second object with the very same values is refused, compared as
// the file import compares them (trimmed, without regard to case), the
// object being changed left out. The same name with another address,
// training proof, frequency, channel or registration is another object.
TEST_F(StammdatenPagesTest, OnlyAnObjectWithTheSameValuesIsRefused) {
    // A site whose name starts with an umlaut, used to show that the duplicate check ignores case
    // on non-ASCII letters too.
    AddOrt(*window->Vantrelo(), QStringLiteral("Überlingen"));
    // Each factory returns a lambda that captures its arguments by value, so the values are still
    // there when the case table's fill runs inside the loop below.
    const auto site = [this](bool isNew, const char* name, const char* strasse, const char* ort) {
        return [=, this] {
            PageOf<TOrtPage>(*window)->EditGelaende(isNew);
            type("edOrtsbezeichnung", QString::fromUtf8(name));
            type("edOrtStrasse", QString::fromUtf8(strasse));
            type("edOrtOrt", QString::fromUtf8(ort));
        };
    };
    const auto pilot = [this](bool isNew, const char* name, const char* vorname, bool nachweis) {
        return [=, this] {
            PageOf<TPilotPage>(*window)->EditPilot(isNew);
            type("edPilotNachname", QString::fromUtf8(name));
            type("edPilotVorname", QString::fromUtf8(vorname));
            control<QCheckBox>("cbHatSchulungsnachweis")->setChecked(nachweis);
        };
    };
    // A Piper as the fixture has it (types 0 and 1, electric, up to 25 kg,
    // 35 MHz), with the given designation, frequency, channel and number.
    const auto piper = [this](const char* name, int frequenz, const char* kanal, const char* nummer) {
        return [=, this] {
            PageOf<TModellPage>(*window)->EditModell(true);
            type("edModellBezeichnung", QString::fromUtf8(name));
            // Types 0 and 1 and motor type 1 reproduce the fixture's Piper, so only the arguments
            // passed in make a case differ from it.
            tick("lbModellTypen", 0);
            tick("lbModellTypen", 1);
            tick("lbModellMotorTypen", 1);
            control<QComboBox>("cbGewichtsklasse")->setCurrentIndex(3);
            control<QComboBox>("cbFrequenz")->setCurrentIndex(frequenz);
            type("edKanal", QString::fromUtf8(kanal));
            type("edModellRegistriernummer", QString::fromUtf8(nummer));
        };
    };
    const char* const refusedSite = "Gelände bereits vorhanden!";
    const char* const refusedPilot = "Pilot bereits vorhanden!";
    const char* const refusedModell = "Modell bereits vorhanden!";
    const struct {
        const char* what;
        std::function<void()> fill;
        const char* save;
        const char* message;  // the refusal, or the notice of the stored object
        // The expected rise of stammCount: 0 for a refusal or an update, 1 for a newly stored
        // object.
        int added;
    } cases[] = {
        {"same site", site(true, " berg", "", "MUSTERSTADT "), "btOrtSpeichern", refusedSite, 0},
        {"same site, umlaut in another case", site(true, "ÜBERLINGEN", "", "musterstadt"), "btOrtSpeichern",
         refusedSite, 0},
        {"site renamed to another's address", site(false, "TAL", "", "Musterstadt"), "btOrtSpeichern", refusedSite, 0},
        {"site stored again unchanged", site(false, "Berg", "", "Musterstadt"), "btOrtSpeichern",
         "Datensatz aktualisiert!", 0},
        {"same name in another town", site(true, "Berg", "", "Oberdorf"), "btOrtSpeichern",
         "Neues Gelände gespeichert!", 1},
        {"same name in another street", site(true, "Berg", "Feldweg 1", "Musterstadt"), "btOrtSpeichern",
         "Neues Gelände gespeichert!", 1},
        {"same pilot", pilot(true, "MEIER", " anna", false), "btPilotSpeichern", refusedPilot, 0},
        {"pilot stored again unchanged", pilot(false, "Meier", "Anna", false), "btPilotSpeichern",
         "Datensatz aktualisiert!", 0},
        {"namesake with a training proof", pilot(true, "Meier", "Anna", true), "btPilotSpeichern",
         "Neuer Pilot gespeichert!", 1},
        {"same model", piper("piper ", 1, "7", " d-mxyz"), "btModellSpeichern", refusedModell, 0},
        {"same model, more after a slash", piper("Piper / Kunstflug", 1, "7", "D-MXYZ"), "btModellSpeichern",
         refusedModell, 0},
        {"same name on another frequency", piper("Piper", 0, "7", "D-MXYZ"), "btModellSpeichern",
         "Neues Modell gespeichert!", 1},
        {"same name on another channel", piper("Piper", 1, "8", "D-MXYZ"), "btModellSpeichern",
         "Neues Modell gespeichert!", 1},
        {"same name with another number", piper("Piper", 1, "7", "D-MABC"), "btModellSpeichern",
         "Neues Modell gespeichert!", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter().clear();
        c.fill();
        // Counted per case after filling, because the earlier accepted cases have already added
        // rows.
        const int before = stammCount();
        click(c.save);
        EXPECT_EQ(prompter().messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(stammCount(), before + c.added);
    }
    // The site renamed in vain kept its name in the list.
    EXPECT_EQ(window->Vantrelo()->MasterData().ListOrte().GetById(bergId)->OrtsName(), QStringLiteral("Berg"));
    // The namesake stored with a training proof sits in the picker beside the original, with the
    // same visible text.
    EXPECT_EQ(items(page->AuswahlStrip()->cbPilot()), (QStringList{"Huber, Bernd", "Meier, Anna", "Meier, Anna"}));
}

// A save the database refuses shows its error and no success notice; the
// page keeps its input and the listed object stays as stored.
TEST_F(StammdatenPagesTest, AFailedSaveKeepsThePageAndTheListedObject) {
    // From here on, writes to the pilot table fail, so the save ends in the error path; 533
    // expects the error text after a fixed prefix.
    refuseWrites(QStringLiteral("tbSteuerer"));
    PageOf<TPilotPage>(*window)->ShowSelectPilot(nullptr);
    type("edPilotNachname", QStringLiteral("Meyer"));
    click("btPilotSpeichern");
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(prompter().messages().at(0).startsWith(QStringLiteral("Fehler beim Pilot speichern: ")));
    EXPECT_EQ(edit("edPilotNachname")->text(), QStringLiteral("Meyer"));
    // The listed pilot in memory still holds the stored surname, so the failed save did not touch
    // it.
    EXPECT_EQ(window->Vantrelo()->MasterData().GetPilotById(annaId)->Name, QStringLiteral("Meier"));
    EXPECT_EQ(page->AuswahlStrip()->cbPilot()->currentText(), QStringLiteral("Meier, Anna"));

    prompter().clear();
    // Leaving the edited pilot for Add asks whether to drop the changes; the queued yes lets the
    // page move on.
    prompter().queueAnswer(true);  // "Meyer" may go
    click("btAddPilot");
    prompter().clear();
    type("edPilotNachname", QStringLiteral("Neu"));
    type("edPilotVorname", QStringLiteral("Nina"));
    click("btPilotSpeichern");
    EXPECT_EQ(prompter().messages().size(), 1);
    // Still two pilots and no new picker entry. The delete button stays hidden, since the new
    // pilot never got stored.
    EXPECT_EQ(window->Vantrelo()->MasterData().ListPiloten().Count(), 2);
    EXPECT_EQ(items(page->AuswahlStrip()->cbPilot()), (QStringList{"Huber, Bernd", "Meier, Anna"}));
    EXPECT_FALSE(control<QToolButton>("btDeletePilot")->isVisible());

    // The site and the model page alike.
    refuseWrites(QStringLiteral("tbOrte"));
    // With all three tables refusing writes, the site and model pages must show the same behaviour
    // as the pilot page did.
    refuseWrites(QStringLiteral("tbFlugmodelle"));
    prompter().clear();
    PageOf<TOrtPage>(*window)->ShowSelectGelaende(nullptr);
    type("edOrtOrt", QStringLiteral("Neustadt"));
    click("btOrtSpeichern");
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(prompter().messages().at(0).startsWith(QStringLiteral("Fehler beim Ort speichern: ")));
    EXPECT_EQ(edit("edOrtOrt")->text(), QStringLiteral("Neustadt"));
    // The listed site keeps its stored town although the page still shows the new one.
    EXPECT_EQ(window->Vantrelo()->MasterData().ListOrte().GetById(bergId)->Ort, QStringLiteral("Musterstadt"));
    EXPECT_EQ(page->AuswahlStrip()->cbGelaende()->currentText(), QStringLiteral("Berg, Musterstadt"));

    prompter().clear();
    PageOf<TModellPage>(*window)->ShowSelectModell(nullptr);
    type("edModellBezeichnung", QStringLiteral("Piper Cub"));
    click("btModellSpeichern");
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(prompter().messages().at(0).startsWith(QStringLiteral("Fehler beim Modell speichern: ")));
    EXPECT_EQ(edit("edModellBezeichnung")->text(), QStringLiteral("Piper Cub"));
    EXPECT_EQ(window->Vantrelo()->MasterData().ListFlugmodelle().GetById(piperId)->ModellBezeichnung(),
              QStringLiteral("Piper"));
}

// Deleting a site keeps its logbook lines (they carry their own copy of
// its address); its own server account goes with it. No keeps the site
// and still refreshes the page.
TEST_F(StammdatenPagesTest, DeletingASiteKeepsItsLinesAndTakesItsAccount) {
    // A logbook line at Berg, so the check at 607 can show that it keeps its site text after the
    // site is gone.
    const int line = AddEntry(*window->Vantrelo(), {QStringLiteral("Meier, Anna"), "Berg, Musterstadt", TodayAt(9)});
    TFTPRec account;
    account.Init();
    account.OrtId = bergId;
    account.HostName = QStringLiteral("ftp.verein.example");
    account.UserName = QStringLiteral("verein");
    account.Password = QStringLiteral("geheim");
    account.Port = QStringLiteral("21");
    // The account is tied to Berg through its site id; 606 expects it gone once Berg is deleted.
    ASSERT_TRUE(window->Vantrelo()->FtpAccounts().SaveFtpDaten(account));
    ASSERT_TRUE(window->Vantrelo()->FtpAccounts().HatGelaendeFTPDaten(bergId));

    PageOf<TOrtPage>(*window)->ShowSelectGelaende(nullptr);
    // A club site: its address as the club gave it, its point open.
    EXPECT_EQ(control<QLabel>("lbTxtFlueggelaende")->text(), QStringLiteral("Vereinsgelände"));
    // The club site's name field is locked while its coordinates stay editable.
    EXPECT_FALSE(edit("edOrtsbezeichnung")->isEnabled());
    EXPECT_TRUE(edit("edLatitude")->isEnabled());
    EXPECT_EQ(control<QPushButton>("btGelaendeFTP")->text(), QStringLiteral("FTP Zugangsdaten"));

    // The first click, with no answer queued, asks and then leaves the site in place, as the count
    // of two at 601 shows.
    click("btDeleteGelaende");
    EXPECT_EQ(prompter().questions(),
              QStringList{QStringLiteral("Das Gelände vom Gerät löschen? \"Berg, Musterstadt\"")});
    // The question is shown as a warning, so the warnings list equals the questions list.
    EXPECT_EQ(prompter().warnings(), prompter().questions());
    EXPECT_TRUE(control<QToolButton>("btDeleteGelaende")->isVisible());
    EXPECT_EQ(window->Vantrelo()->MasterData().ListOrte().Count(), 2);

    prompter().queueAnswer(true);
    // With yes queued the site goes; only Tal remains in the picker, and the page moves on to it
    // with the plain site label.
    click("btDeleteGelaende");
    EXPECT_EQ(window->Vantrelo()->MasterData().ListOrte().Count(), 1);
    EXPECT_FALSE(window->Vantrelo()->FtpAccounts().HatGelaendeFTPDaten(bergId));
    EXPECT_EQ(column(line, "Aufstiegsort").toString(), QStringLiteral("Berg, Musterstadt"));
    EXPECT_EQ(items(page->AuswahlStrip()->cbGelaende()), QStringList{QStringLiteral("Tal, Musterstadt")});
    EXPECT_EQ(edit("edOrtsbezeichnung")->text(), QStringLiteral("Tal"));
    EXPECT_EQ(control<QLabel>("lbTxtFlueggelaende")->text(), QStringLiteral("Fluggelände"));
}

TEST_F(StammdatenPagesTest, DeletingAPilotAndAModelAsksWithTheirNames) {
    PageOf<TPilotPage>(*window)->ShowSelectPilot(nullptr);
    prompter().queueAnswer(true);
    click("btDeletePilot");
    // The question quotes the pilot as the picker shows it. After deletion the page moves on to
    // the remaining pilot, Huber.
    EXPECT_EQ(prompter().questions().last(), QStringLiteral("Diesen Pilot vom Gerät löschen? \"Meier, Anna\""));
    EXPECT_EQ(items(page->AuswahlStrip()->cbPilot()), QStringList{QStringLiteral("Huber, Bernd")});
    EXPECT_EQ(edit("edPilotNachname")->text(), QStringLiteral("Huber"));

    PageOf<TModellPage>(*window)->ShowSelectModell(nullptr);
    prompter().queueAnswer(true);
    click("btDeleteModell");
    // The model question quotes the full picker text, with its type and motor parts.
    EXPECT_EQ(prompter().questions().last(), QStringLiteral("Das Modell vom Gerät löschen? \"Piper / F, S / E\""));
    EXPECT_EQ(items(page->AuswahlStrip()->cbModell()), (QStringList{"temp. Modell", "Katana / F / O"}));

    PageOf<TPilotPage>(*window)->ShowSelectPilot(nullptr);
    // No is queued for the signature deletion, so only its question is checked here.
    prompter().queueAnswer(false);
    click("btDeletePilotUnterschrift");
    EXPECT_EQ(prompter().questions().last(), QStringLiteral("Unterschrift wirklich löschen?"));
    // Each of them a warning.
    EXPECT_EQ(prompter().warnings(), prompter().questions());
}
