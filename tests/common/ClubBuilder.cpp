/*
 * Stores rows for tests in a logbook that is opened on demand. Each row method copies its struct
 * into a master-data object or a logbook entry, saves it through the logbook, and returns that
 * object's id. Every method reaches the logbook through Vantrelo(), which uses the logbook the
 * builder was given or, on first use, opens the folder's logbook and owns it. A failed save is a
 * non-fatal test failure that names the row, and the method still returns an id.
 */
#include "tests/common/ClubBuilder.h"

#include <gtest/gtest.h>

#include "core/EntryStore.h"
#include "core/MasterData.h"
#include "core/Settings.h"
#include "core/VantreloBasisObjects.h"
#include "core/VantreloEintrag.h"

// Destroying fOwn closes a logbook the builder opened itself; a borrowed logbook stays with its
// owner.
TClubBuilder::~TClubBuilder() = default;

TVantrelo& TClubBuilder::Vantrelo() {
    // Null only for the folder constructor before its first row. A logbook without a connection is
    // still kept, so later calls report their own failed saves instead of opening it again.
    if (!fVantrelo) {
        fOwn = std::make_unique<TVantrelo>(fFolder);
        EXPECT_TRUE(fOwn->HasDBConnection());
        fVantrelo = fOwn.get();
    }
    return *fVantrelo;
}

int TClubBuilder::Site(const TClubSite& site) {
    auto* ort = new TOrt;
    ort->setOrtsName(site.name);
    ort->Ort = site.town;
    ort->Strasse = site.street;
    ort->Plz = site.plz;
    ort->Latitude = site.latitude;
    ort->Longitude = site.longitude;
    ort->nurMitFlugleiter = site.needsFlightDirector;
    EXPECT_TRUE(Vantrelo().MasterData().SaveOrt(std::unique_ptr<TOrt>(ort))) << site.name.toStdString();
    return ort->ID();
}

int TClubBuilder::Pilot(const TClubPilot& pilot) {
    auto* steuerer = new TPilot;
    steuerer->Name = pilot.name;
    steuerer->VorName = pilot.firstName;
    steuerer->hatSchulungsnachweis = pilot.trainingProof;
    steuerer->Unterschrift = pilot.signature;
    EXPECT_TRUE(Vantrelo().MasterData().SavePilot(std::unique_ptr<TPilot>(steuerer))) << pilot.name.toStdString();
    return steuerer->SteuererID();
}

int TClubBuilder::Model(const TClubModel& model) {
    auto* modell = new TFlugmodell;
    modell->setModellBezeichnung(model.designation);
    modell->ModellTypCodes = model.types;
    modell->MotorTypCodes = model.motors;
    modell->GewichtsKlasse = model.weight;
    modell->Frequenz = model.frequency;
    modell->Kanal = model.channel;
    modell->Registriernummer = model.registration;
    EXPECT_TRUE(Vantrelo().MasterData().SaveModell(std::unique_ptr<TFlugmodell>(modell)))
        << model.designation.toStdString();
    return modell->ID();
}

int TClubBuilder::Line(const TClubLine& line) {
    // The imported flag goes to the constructor, before any field is set, because the entry's ids
    // then belong to another device.
    TVantreloEintrag eintrag(line.imported);
    eintrag.Pilot = line.pilot;
    eintrag.Aufstiegsort = line.site;
    eintrag.Start = line.start;
    eintrag.Ende = line.end;
    eintrag.istFlugleiter = line.flightDirector;
    eintrag.setModellbezeichnung(line.model);
    eintrag.SteuererID = line.pilotId;
    eintrag.OrtID = line.siteId;
    eintrag.ModellID = line.modelId;
    eintrag.ModellTypCodes = line.types;
    eintrag.FrequenzCodes = line.frequency;
    eintrag.Kanal = line.channel;
    EXPECT_TRUE(Vantrelo().Entries().SaveEintrag(eintrag, false)) << line.pilot.toStdString();
    return eintrag.ID();
}

// Stores the three ids as the last-used site, pilot and model; this opens the logbook when nothing
// has been added yet.
void TClubBuilder::Select(int site, int pilot, int model) {
    TVantrelo& v = Vantrelo();
    v.Settings().setValue(TIniKey::LastOrt, site);
    v.Settings().setValue(TIniKey::LastPilot, pilot);
    v.Settings().setValue(TIniKey::LastModell, model);
}
