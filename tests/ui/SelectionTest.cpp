// The window's selection: the strip's pickers set it and show it, its
// period decides what the overview lists, and neither a language switch
// nor the end of an import changes what it holds.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QSignalSpy>
#include <QToolButton>

#include "core/ImportServices.h"
#include "core/Settings.h"
#include "exchange/InstallImportServices.h"
#include "lang/SprachenLib.h"
#include "tests/ui/EntryWindowFixture.h"
#include "tests/ui/ExchangePagesFixture.h"
#include "tests/ui/OverviewFixture.h"
#include "ui/overview/AuswahlStrip.h"
#include "ui/overview/PeriodStrip.h"
#include "ui/window/Selection.h"

namespace {
QStringList listedPilots(const TVantreloMainDlg& window) {
    QStringList pilots;
    for (const QString& row : OverviewRows(*window.myVantrelo()))
        if (!row.startsWith(QStringLiteral("H:")))
            pilots << row;
    pilots.sort();
    return pilots;
}
}  // namespace

using SelectionStripTest = EntryWindowTest;

// A picker's change reaches the selection once, and is stored as the last
// one used; set from outside, the selection moves the picker.
TEST_F(SelectionStripTest, APickerAndTheSelectionFollowEachOther) {
    TSelection& selection = window->Selection();
    struct Case {
        const char* combo;
        int (TSelection::*id)() const;
        void (TSelection::*set)(int);
        void (TSelection::*changed)();
        TIniKey stored;
        int before;
        int other;
    } cases[] = {
        {"cbGelaende", &TSelection::OrtId, &TSelection::SetOrtId, &TSelection::OrtChanged, TIniKey::LastOrt, bergId,
         talId},
        {"cbPilot", &TSelection::PilotId, &TSelection::SetPilotId, &TSelection::PilotChanged, TIniKey::LastPilot,
         annaId, berndId},
        {"cbModell", &TSelection::ModellId, &TSelection::SetModellId, &TSelection::ModellChanged, TIniKey::LastModell,
         piperId, katanaId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        auto* combo = control<QComboBox>(c.combo);
        ASSERT_EQ((selection.*c.id)(), c.before);
        QSignalSpy changed(&selection, c.changed);
        combo->setCurrentIndex(combo->findData(c.other));
        EXPECT_EQ((selection.*c.id)(), c.other);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(window->Vantrelo()->Settings().Integer(c.stored), c.other);

        (selection.*c.set)(c.before);
        EXPECT_EQ(combo->currentData().toInt(), c.before);
        EXPECT_EQ(changed.count(), 2);
        EXPECT_EQ(window->Vantrelo()->Settings().Integer(c.stored), c.before);
    }
    EXPECT_EQ(window->GetSelectedOrt()->ID(), bergId);
    EXPECT_EQ(window->GetSelectedPilot()->SteuererID(), annaId);
    EXPECT_EQ(window->GetSelectedModell()->ID(), piperId);
}

// The period set lists its days and shows them in the period edits; set
// again with the same days, the list is read anew.
TEST_F(SelectionStripTest, SettingThePeriodListsItsDays) {
    TVantrelo& v = *window->Vantrelo();
    const TDateTime heute = Today();
    const TDateTime gestern = heute - 1;
    AddEntry(v, {QStringLiteral("Gestern, Greta"), QStringLiteral("Berg"), gestern + 10.0 / 24});
    AddEntry(v, {QStringLiteral("Heute, Hans"), QStringLiteral("Berg"), heute + 10.0 / 24});
    TSelection& selection = window->Selection();
    const QDate gesternTag = DateOf(gestern);

    selection.SetZeitraum(gestern, gestern);
    EXPECT_EQ(listedPilots(*window), QStringList{"Gestern, Greta"});
    EXPECT_EQ(page->PeriodStrip()->deVonDatum()->date(), gesternTag);
    EXPECT_EQ(page->PeriodStrip()->deBisDatum()->date(), gesternTag);
    EXPECT_TRUE(page->PeriodStrip()->btHeute()->isVisible());

    window->RefreshEintragListe(gestern, heute);
    EXPECT_EQ(listedPilots(*window), (QStringList{"Gestern, Greta", "Heute, Hans"}));
    EXPECT_EQ(page->PeriodStrip()->deBisDatum()->date(), QDate::currentDate());

    AddEntry(v, {QStringLiteral("Neu, Nina"), QStringLiteral("Berg"), heute + 11.0 / 24});
    selection.SetZeitraum(gestern, heute);
    EXPECT_EQ(listedPilots(*window), (QStringList{"Gestern, Greta", "Heute, Hans", "Neu, Nina"}));

    // A to-day before the from-day is the from-day.
    selection.SetZeitraum(heute, gestern);
    EXPECT_EQ(selection.BisDatum(), heute);
    EXPECT_EQ(listedPilots(*window), (QStringList{"Heute, Hans", "Neu, Nina"}));
    EXPECT_EQ(page->PeriodStrip()->deBisDatum()->date(), QDate::currentDate());
    EXPECT_FALSE(page->PeriodStrip()->btHeute()->isVisible());
}

// The pickers' texts are made anew in each language; what they have chosen
// and the list filter stay, the temporary model included.
TEST_F(SelectionStripTest, TheSelectionSurvivesALanguageSwitch) {
    for (const auto& [name, id] : {std::pair{"cbGelaende", talId}, std::pair{"cbPilot", berndId},
                                   std::pair{"cbModell", int(TFlugmodell::tempModellId)}}) {
        auto* combo = control<QComboBox>(name);
        combo->setCurrentIndex(combo->findData(id));
    }
    TSelection& selection = window->Selection();
    TFilterRec filter;
    filter.Pilot = true;
    selection.SetFilter(filter);
    QSignalSpy ort(&selection, &TSelection::OrtChanged);
    QSignalSpy pilot(&selection, &TSelection::PilotChanged);
    QSignalSpy modell(&selection, &TSelection::ModellChanged);
    QSignalSpy filterChanged(&selection, &TSelection::FilterChanged);

    for (const TAppLanguage language : {TAppLanguage::en, TAppLanguage::es, TAppLanguage::de}) {
        window->ApplyLanguage(language);
        EXPECT_EQ(selection.OrtId(), talId);
        EXPECT_EQ(selection.PilotId(), berndId);
        EXPECT_EQ(selection.ModellId(), TFlugmodell::tempModellId);
        EXPECT_TRUE(selection.Filter().Pilot);
        EXPECT_EQ(page->AuswahlStrip()->cbModell()->currentText(), TranslateText(QStringLiteral("temp. Modell")));
        EXPECT_EQ(page->AuswahlStrip()->cbPilot()->currentData().toInt(), berndId);
    }
    EXPECT_EQ(ort.count() + pilot.count() + modell.count() + filterChanged.count(), 0);
}

class SelectionImportTest : public ExchangePagesFixture {
protected:
    void SetUp() override {
        InstallImportServices();
        ExchangePagesFixture::SetUp();
    }
};

// Storing another device's master data makes it the last one used for a
// while; the import's end puts the strip's choice back and refills the
// pickers, so the selection ends as it was: the next check-in is still the
// same pilot's, at the same site.
TEST_F(SelectionImportTest, TheImportsEndKeepsTheSelection) {
    const QDir import(vantrelo().ImportPath());
    writeFile(import.filePath("Vantrelo_Piloten.vts"),
              "Name;VorName;hatSchulungsnachweis;\r\n\"Meier\";\"Max\";True;\r\n");
    writeFile(import.filePath("Vantrelo_Orte.vts"), "Bezeichnung;Strasse;Plz;Ort;\r\n\"Wiese\";\"\";\"\";\"Au\";\r\n");
    TSelection& selection = window->Selection();
    const int ortId = selection.OrtId();
    const int pilotId = selection.PilotId();
    ASSERT_NE(ortId, TSelection::kNone);
    ASSERT_NE(pilotId, TSelection::kNone);

    importPage()->ImportDateienClick();
    ASSERT_TRUE(waitForJob());

    ASSERT_GE(
        window->OverviewPage()->AuswahlStrip()->cbPilot()->findText(QStringLiteral("Meier, Max"), Qt::MatchStartsWith),
        0);
    EXPECT_EQ(selection.OrtId(), ortId);
    EXPECT_EQ(selection.PilotId(), pilotId);
    EXPECT_EQ(selection.Pilot()->Name, QStringLiteral("Huber"));
    EXPECT_EQ(selection.Ort()->OrtsName(), QStringLiteral("Berg"));
}
