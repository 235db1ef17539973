#pragma once
// The central object's master data (TVantrelo::MasterData()): the lists of
// pilots, sites and models loaded from their tables, their storing and
// deleting, the duplicate checks, the temporary model, and the filling of
// the pickers (sites, pilots, models, weight classes, frequencies, model
// and motor types). Definitions: MasterData.cpp.

#include <QString>
#include <memory>

#include "core/AuswahlPicker.h"
#include "core/VantreloBasisObjects.h"

class TVantrelo;

class TMasterData {
public:
    explicit TMasterData(TVantrelo& vantrelo) : fVantrelo(vantrelo) {}
    TMasterData(const TMasterData&) = delete;
    TMasterData& operator=(const TMasterData&) = delete;

    // Loads the three lists from their tables, the temporary model first.
    // False with the reason (and empty lists) when a table could not be
    // read to its end.
    bool LoadStammdaten(QString* error = nullptr);
    TListOfPilot& ListPiloten() { return fListPiloten; }
    TListOfOrt& ListOrte() { return fListOrte; }
    TListOfModell& ListFlugmodelle() { return fListFlugmodelle; }
    // Stores a new master object (id -1), which the central object takes
    // over: inserted, it takes its id and is listed. One whose save failed
    // is kept aside, never listed, so a pointer its maker kept stays valid
    // (until the master data is loaded again) and can be saved again by
    // reference; a stored copy of a listed object updates the listed one
    // and is kept aside as well. The last id of that kind (in memory only)
    // becomes the object's id. False, with the database's reason in *error,
    // when the row could not be written (no reason without a database); the
    // caller tells the user (SaveErrorText with the kind).
    bool SavePilot(std::unique_ptr<TPilot> Pilot, QString* error = nullptr);
    bool SaveOrt(std::unique_ptr<TOrt> Ort, QString* error = nullptr);
    bool SaveModell(std::unique_ptr<TFlugmodell> Modell, QString* error = nullptr);
    // Stores again an object the central object holds (a listed one, or one
    // kept aside by a failed save), with the values it has now. False, and
    // nothing stored, for an object it does not hold.
    bool SavePilot(TPilot& Pilot, QString* error = nullptr);
    bool SaveOrt(TOrt& Ort, QString* error = nullptr);
    bool SaveModell(TFlugmodell& Modell, QString* error = nullptr);
    // New coordinates of a listed site; stored only when they are valid.
    // False, as SaveOrt, when they could not be stored.
    bool UpdateGeokoordinaten(int aOrtId, double newLatitude, double newLongitude, QString* error = nullptr);
    // Deletes the stored row of that kind (a site with its own server
    // account) and the listed object; false when there is no such row.
    bool DeleteDataset(int aId, TStammArt aArt);
    bool CanDeleteGelaende(int aId);
    bool CanDeletePilot(int aId);
    bool CanDeleteModell(int aId);
    // Whether a master object with the same values is stored already (texts
    // compared trimmed and case-blind); resultID is its id, else -1. The
    // row exceptId (an object being changed) does not count.
    bool StammValueExists(const TOrt& stammObj, int& resultID, int exceptId = -1);
    bool StammValueExists(const TPilot& stammObj, int& resultID, int exceptId = -1);
    bool StammValueExists(const TFlugmodell& stammObj, int& resultID, int exceptId = -1);
    // Keeps the temporary model's values in the ini file and gives them to
    // the listed temporary model; false when the file refused them (*error
    // as with the setters).
    bool setLastTempModellData(const TFlugmodell& tempModell, QString* error = nullptr);
    TPilot* GetPilotById(int aSteuererID) const { return fListPiloten.GetById(aSteuererID); }

    // Pickers: aIndexId below 0 preselects the last object of that kind.
    void FillComboOrte(TAuswahlPicker& control, int aIndexId, bool isForFTP);
    void FillComboPilot(TAuswahlPicker& control, int aIndexId);
    void FillComboModell(TAuswahlPicker& control, int aIndexId);
    // Item index = ordinal; the first item ends selected.
    void FillComboGewichtsCodes(TAuswahlPicker& control);
    void FillComboFrequenz(TAuswahlPicker& control);
    void FillListboxModellTypen(TAuswahlCheckListe& control);
    void FillListboxModellMotorTypen(TAuswahlCheckListe& control);
    TFlugModellTypes GetModellCodes(const TAuswahlCheckListe& control) const;
    void SetModellCodes(TAuswahlCheckListe& control, TFlugModellTypes codes);
    TModellMotorTypes GetModellMotorCodes(const TAuswahlCheckListe& control) const;
    void SetModellMotorCodes(TAuswahlCheckListe& control, TModellMotorTypes codes);
    void ResetListboxItems(TAuswahlCheckListe& control);

private:
    void ApplyTempModellValues(TFlugmodell& tempModell) const;

    TVantrelo& fVantrelo;
    TListOfPilot fListPiloten;
    TListOfOrt fListOrte;
    TListOfModell fListFlugmodelle;
    // New master objects whose save failed: alive for their caller, not listed.
    TListOfPilot fUnsavedPiloten;
    TListOfOrt fUnsavedOrte;
    TListOfModell fUnsavedModelle;
    // The file import stores master data in bulk, past the one-by-one saves.
    friend class TFileImport;
};
