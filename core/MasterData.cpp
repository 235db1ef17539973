// The master-data operations of the central object: loading, saving,
// deleting and testing pilots, sites and models, the temporary model's
// values, and filling the window's pick lists.

#include "core/MasterData.h"

#include "core/DbWork.h"
#include "core/FtpAccounts.h"
#include "core/OrdinalLib.h"
#include "core/Settings.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"

namespace {

const QString kGlobal = QStringLiteral("Global");

// Walks the table to its end; false with the reason when a row could not
// be read (a damaged page), as a list cut short there would look complete.
template <typename T, typename List>
bool loadTable(TDbTable& table, List& list, QString* error) {
    // first() and next() report whether a row is at hand. Each row becomes a fresh object filled
    // by Assign and handed to the list, which owns it from then on.
    for (bool more = table.first(); more; more = table.next()) {
        auto obj = std::make_unique<T>();
        obj->Assign(table);
        list.Add(std::move(obj));
    }
    // The loop stops both at the table's end and at a read error. Only the error code tells the
    // two apart.
    if (table.lastErrorCode() == 0)
        return true;
    // The reason is prefixed with the table's name and a colon, so the caller sees which of
    // several tables failed.
    if (error)
        *error = table.tableName() + QStringLiteral(": ") + table.lastError();
    return false;
}

// The one scheme of SavePilot, SaveOrt and SaveModell. owned is the
// object itself when the lists do not hold it: listed once it is stored,
// else kept aside, so its maker's pointer stays valid without a failed
// object reaching the pickers.
template <typename T, typename List, typename IdOf>
bool saveStamm(T& obj, std::unique_ptr<T> owned, TDbTable* table, List& list, List& aside, TSettings& settings,
               TIniKey lastKey, IdOf idOf, QString* error) {
    // Without a table (no database connection) Save is not called and the save counts as failed.
    const bool ok = table && obj.Save(*table, error);
    // The id is held under lastKey whether or not the save succeeded.
    settings.Hold(lastKey, idOf(obj));
    // owned is null when saveHeld found the object already listed; then the save only stores it
    // and re-sorts.
    if (owned) {
        // The list is searched by the id the object carries after Save, not by its address.
        T* listed = ok ? list.GetById(idOf(obj)) : nullptr;
        // A stored object whose id no listed object has joins the list. A failed object, or the
        // copy of a listed one, goes aside, so obj's address stays owned in every case.
        if (ok && !listed) {
            list.Add(std::move(owned));
        } else {
            // A stored copy of a listed object: the list shows what was stored.
            if (listed)
                *listed = obj;
            aside.Add(std::move(owned));
        }
    }
    // The list is re-sorted on every call, failed saves included.
    list.DoSort();
    return ok;
}

// An object saved again is listed or aside; one kept aside comes back
// into the scheme as new.
template <typename T, typename List, typename IdOf>
bool saveHeld(T& obj, TDbTable* table, List& list, List& aside, TSettings& settings, TIniKey lastKey, IdOf idOf,
              QString* error) {
    // owned stays null for an object the list already holds.
    std::unique_ptr<T> owned;
    if (list.IndexOf(&obj) < 0) {
        owned = aside.Extract(&obj);
        // An object found neither in the list nor aside is owned by neither, so nothing is saved
        // and false comes back.
        if (!owned)
            return false;
    }
    return saveStamm(obj, std::move(owned), table, list, aside, settings, lastKey, idOf, error);
}

int pilotId(const TPilot& p) {
    return p.SteuererID();
}
int ortId(const TOrt& o) {
    return o.ID();
}
int modellId(const TFlugmodell& m) {
    return m.ID();
}

// Short-circuits: false when no row has that id, and remove is then not tried.
bool removeRow(TDbTable& table, const QString& idColumn, int id) {
    return table.locate(idColumn, id) && table.remove();
}

// The duplicate test: the first row (id in column 0) other than exceptId
// whose further columns equal the texts, both sides trimmed and lower-cased
// alike; NULL matches nothing, as in SQL. A failing query counts as no match.
bool findFolded(TSqlQuery& q, const QStringList& texts, int exceptId, int& resultID) {
    // The wanted texts are folded once, not once per row.
    QStringList wanted;
    for (const QString& t : texts) wanted << TrimBlanksAndControls(t).toLower();
    // Every caller orders its query by id, so the lowest matching id wins.
    while (q.next()) {
        // A negative exceptId excludes no row. Otherwise it lets an object being edited skip its
        // own row.
        if (exceptId >= 0 && q.value(0).toInt() == exceptId)
            continue;
        bool same = true;
        for (int i = 0; same && i < wanted.size(); ++i) {
            const QVariant stored = q.value(i + 1);
            // Example: wanted "müller" matches a stored " MÜLLER", because QString::toLower folds
            // umlauts too.
            same = !stored.isNull() && TrimBlanksAndControls(stored.toString()).toLower() == wanted.at(i);
        }
        if (same) {
            resultID = q.value(0).toInt();
            return true;
        }
    }
    return false;
}

// Items with their object's id as tag, the specials around them; the
// preselection looks at the objects' ids only.
template <typename List, typename TextOf, typename IdOf>
void fillObjectCombo(TAuswahlPicker& control, const List& list, int wantedId, TextOf textOf, IdOf idOf,
                     const QString& firstSpecial = QString(), const QString& lastSpecial = QString()) {
    // The index is reset before filling, so no stale selection survives into the new items.
    control.Clear();
    control.SetItemIndex(-1);
    int selected = -1;
    control.BeginUpdate();
    // The first special item is tagged -1 and the last -2, ids no stored object uses here.
    if (!firstSpecial.isEmpty())
        control.AddItem(firstSpecial, -1);
    for (const auto* obj : list) {
        // The index is the count before adding. Example: with a first special and the wanted
        // object third, it lands at 3.
        if (selected < 0 && idOf(*obj) == wantedId)
            selected = control.Count();
        control.AddItem(textOf(*obj), idOf(*obj));
    }
    if (!lastSpecial.isEmpty())
        control.AddItem(lastSpecial, -2);
    control.EndUpdate();
    // With no match, the first item is selected; when there is a first special item, that is the
    // one.
    if (selected < 0 && control.Count() > 0)
        selected = 0;
    if (selected >= 0)
        control.SetItemIndex(selected);
}

// One item per ordinal 0..max, each with the text of a one-member set. An item's index is its
// ordinal, which checkedCodes and checkCodes rely on.
template <typename Set, typename E>
void fillCheckList(TAuswahlCheckListe& control, int max, QString (*toStr)(Set, bool, bool, const QString&)) {
    control.Clear();
    control.BeginUpdate();
    for (int i = 0; i <= max; ++i)
        control.AddCheckItem(toStr(Set{static_cast<E>(i)}, false, false, QStringLiteral(", ")));
    control.EndUpdate();
}

// Bounded by both max and the list's count, so a shorter list yields no codes past its end.
template <typename Set, typename E>
Set checkedCodes(const TAuswahlCheckListe& control, int max) {
    Set codes;
    for (int i = 0; i <= max && i < control.Count(); ++i)
        if (control.IsChecked(i))
            codes.include(static_cast<E>(i));
    return codes;
}

// Unchecks every item, then checks each member's item where the list has one.
template <typename Set, typename E>
void checkCodes(TAuswahlCheckListe& control, Set codes, int max) {
    // Everything is cleared first, so codes not in the set end unchecked even when they were
    // checked before.
    control.BeginUpdate();
    for (int i = 0; i < control.Count(); ++i) control.SetChecked(i, false);
    for (int i = 0; i <= max && i < control.Count(); ++i)
        if (codes.contains(static_cast<E>(i)))
            control.SetChecked(i, true);
    control.EndUpdate();
}

}  // namespace

// Both the listed objects and those kept aside are emptied, all under the connection's lock.
// Without a database the lists stay empty and the load still counts as done. Otherwise the
// temporary model is listed first with its stored values, then the three tables are read in turn.
// The first table that fails stops the rest, and every list is emptied again so no half-loaded
// list remains.
bool TMasterData::LoadStammdaten(QString* error) {
    TVantreloDBManager& db = fVantrelo.DatabaseManager();
    const auto clearLists = [this] {
        fListPiloten.Clear();
        fListOrte.Clear();
        fListFlugmodelle.Clear();
        fUnsavedPiloten.Clear();
        fUnsavedOrte.Clear();
        fUnsavedModelle.Clear();
    };
    return RunDbWork(db.Connection(), [&] {
        clearLists();
        if (!fVantrelo.HasDBConnection())
            return true;
        std::unique_ptr<TFlugmodell> temp = TFlugmodell::CreateTempModell();
        ApplyTempModellValues(*temp);
        fListFlugmodelle.Add(std::move(temp));
        if (!loadTable<TPilot>(*db.tbSteuerer(), fListPiloten, error) ||
            !loadTable<TOrt>(*db.tbOrte(), fListOrte, error) ||
            !loadTable<TFlugmodell>(*db.tbFlugmodelle(), fListFlugmodelle, error)) {
            clearLists();
            return false;
        }
        fListPiloten.DoSort();
        fListOrte.DoSort();
        fListFlugmodelle.DoSort();
        return true;
    });
}

// These are the keys setLastTempModellData writes; the model takes the values last stored there.
void TMasterData::ApplyTempModellValues(TFlugmodell& tempModell) const {
    const TSettings& settings = fVantrelo.Settings();
    tempModell.setModellBezeichnung(settings.Text(TIniKey::LtEintragModellBez));
    tempModell.ModellTypCodes = StrToModellTypes(settings.Text(TIniKey::LtEintragModellCodes));
    tempModell.MotorTypCodes = StrToMotorTypes(settings.Text(TIniKey::LtEintragMotorCodes));
    tempModell.GewichtsKlasse =
        OrdinalOrDefault(settings.Integer(TIniKey::LtEintragGKlasse), kg_bis_150kg, kg_bis_12kg);
    tempModell.Frequenz = OrdinalOrDefault(settings.Integer(TIniKey::LtEintragFreq), f_Sonstige, f_2400MHz);
    tempModell.Kanal = settings.Text(TIniKey::LtEintragKanal);
}

// A null pointer saves nothing and fails.
bool TMasterData::SavePilot(std::unique_ptr<TPilot> Pilot, QString* error) {
    if (!Pilot)
        return false;
    // The reference is taken before Pilot is moved, since the pointer is null after the move. The
    // object itself lives on in the list or aside.
    TPilot& obj = *Pilot;
    return RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        return saveStamm(obj, std::move(Pilot),
                         fVantrelo.HasDBConnection() ? fVantrelo.DatabaseManager().tbSteuerer() : nullptr, fListPiloten,
                         fUnsavedPiloten, fVantrelo.Settings(), TIniKey::LastPilot, pilotId, error);
    });
}

// For an object already listed or kept aside, for example one edited in place.
bool TMasterData::SavePilot(TPilot& Pilot, QString* error) {
    return RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        return saveHeld(Pilot, fVantrelo.HasDBConnection() ? fVantrelo.DatabaseManager().tbSteuerer() : nullptr,
                        fListPiloten, fUnsavedPiloten, fVantrelo.Settings(), TIniKey::LastPilot, pilotId, error);
    });
}

bool TMasterData::SaveOrt(std::unique_ptr<TOrt> Ort, QString* error) {
    if (!Ort)
        return false;
    TOrt& obj = *Ort;
    return RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        return saveStamm(obj, std::move(Ort),
                         fVantrelo.HasDBConnection() ? fVantrelo.DatabaseManager().tbOrte() : nullptr, fListOrte,
                         fUnsavedOrte, fVantrelo.Settings(), TIniKey::LastOrt, ortId, error);
    });
}

bool TMasterData::SaveOrt(TOrt& Ort, QString* error) {
    return RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        return saveHeld(Ort, fVantrelo.HasDBConnection() ? fVantrelo.DatabaseManager().tbOrte() : nullptr, fListOrte,
                        fUnsavedOrte, fVantrelo.Settings(), TIniKey::LastOrt, ortId, error);
    });
}

bool TMasterData::SaveModell(std::unique_ptr<TFlugmodell> Modell, QString* error) {
    if (!Modell)
        return false;
    TFlugmodell& obj = *Modell;
    return RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        return saveStamm(obj, std::move(Modell),
                         fVantrelo.HasDBConnection() ? fVantrelo.DatabaseManager().tbFlugmodelle() : nullptr,
                         fListFlugmodelle, fUnsavedModelle, fVantrelo.Settings(), TIniKey::LastModell, modellId, error);
    });
}

bool TMasterData::SaveModell(TFlugmodell& Modell, QString* error) {
    return RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        return saveHeld(Modell, fVantrelo.HasDBConnection() ? fVantrelo.DatabaseManager().tbFlugmodelle() : nullptr,
                        fListFlugmodelle, fUnsavedModelle, fVantrelo.Settings(), TIniKey::LastModell, modellId, error);
    });
}

// An unknown id changes nothing and still succeeds. The listed site takes the new coordinates even
// when they are invalid. They are written to the table only when valid and a database is open, and
// both other cases return true.
bool TMasterData::UpdateGeokoordinaten(int aOrtId, double newLatitude, double newLongitude, QString* error) {
    return RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        TOrt* ort = fListOrte.GetById(aOrtId);
        if (!ort)
            return true;
        ort->Latitude = newLatitude;
        ort->Longitude = newLongitude;
        if (!ort->HasValidCoord() || !fVantrelo.HasDBConnection())
            return true;
        return ort->Save(*fVantrelo.DatabaseManager().tbOrte(), error);
    });
}

// Without a connection nothing is removed and false comes back. Each case drops the list entry
// only after its row is gone, so list and table agree on failure.
bool TMasterData::DeleteDataset(int aId, TStammArt aArt) {
    TVantreloDBManager& db = fVantrelo.DatabaseManager();
    return RunDbWork(db.Connection(), [&] {
        if (!fVantrelo.HasDBConnection())
            return false;
        switch (aArt) {
            case sa_Ort: {
                if (!removeRow(*db.tbOrte(), QStringLiteral("ID"), aId))
                    return false;
                // The site row goes first: should the account not go, nothing of
                // the site is left half-deleted, only an account without its site.
                if (TDbTable* accounts = db.tbEinstellungen()) {
                    // The account table has its own connection and lock, taken while the main
                    // connection's lock is still held. Whether its row went does not change the
                    // result.
                    RunDbWork(*db.EinstConnection(), [&] {
                        if (accounts->locate(QStringLiteral("OrtID"), aId))
                            accounts->remove();
                    });
                }
                fListOrte.RemoveById(aId);
                return true;
            }
            case sa_Pilot:
                if (!removeRow(*db.tbSteuerer(), QStringLiteral("SteuererID"), aId))
                    return false;
                fListPiloten.RemoveById(aId);
                return true;
            case sa_Modell:
                if (!removeRow(*db.tbFlugmodelle(), QStringLiteral("ID"), aId))
                    return false;
                fListFlugmodelle.RemoveById(aId);
                return true;
            default:
                return false;
        }
    });
}

// True only with a database open and a site row of that id found; nothing else is checked.
bool TMasterData::CanDeleteGelaende(int aId) {
    return RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        return fVantrelo.HasDBConnection() && fVantrelo.DatabaseManager().tbOrte()->locate(QStringLiteral("ID"), aId);
    });
}

// True only with a database open and a pilot row of that id found.
bool TMasterData::CanDeletePilot(int aId) {
    return RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        return fVantrelo.HasDBConnection() &&
               fVantrelo.DatabaseManager().tbSteuerer()->locate(QStringLiteral("SteuererID"), aId);
    });
}

// True only with a database open and a model row of that id found.
bool TMasterData::CanDeleteModell(int aId) {
    return RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        return fVantrelo.HasDBConnection() &&
               fVantrelo.DatabaseManager().tbFlugmodelle()->locate(QStringLiteral("ID"), aId);
    });
}

// The texts are compared here rather than by SQL lower(), which folds only
// A..Z: an umlaut in another case must match as well.
bool TMasterData::StammValueExists(const TOrt& stammObj, int& resultID, int exceptId) {
    // -1 until a match is found; it also stays -1 when no database is open.
    resultID = -1;
    if (!fVantrelo.HasDBConnection())
        return false;
    TSqlQuery q(fVantrelo.DatabaseManager().Connection(),
                QStringLiteral("SELECT ID, Bezeichnung, Strasse, Plz, Ort FROM tbOrte ORDER BY ID"));
    // A site counts as a duplicate by name, street, postal code and town together.
    return findFolded(q, {stammObj.OrtsName(), stammObj.Strasse, stammObj.Plz, stammObj.Ort}, exceptId, resultID);
}

bool TMasterData::StammValueExists(const TPilot& stammObj, int& resultID, int exceptId) {
    resultID = -1;
    if (!fVantrelo.HasDBConnection())
        return false;
    // Only pilots with the same training-record flag are candidates; names are then compared
    // folded.
    TSqlQuery q(fVantrelo.DatabaseManager().Connection(),
                QStringLiteral("SELECT SteuererID, Name, VorName FROM tbSteuerer "
                               "WHERE hatSchulungsnachweis = :hatSchulungsnachweis ORDER BY SteuererID"));
    q.bind(":hatSchulungsnachweis", stammObj.hatSchulungsnachweis ? 1 : 0);
    return findFolded(q, {stammObj.Name, stammObj.VorName}, exceptId, resultID);
}

bool TMasterData::StammValueExists(const TFlugmodell& stammObj, int& resultID, int exceptId) {
    resultID = -1;
    if (!fVantrelo.HasDBConnection())
        return false;
    // Codes, weight class and frequency must match exactly in SQL. Only designation, channel and
    // registration number are compared folded.
    TSqlQuery q(fVantrelo.DatabaseManager().Connection(),
                QStringLiteral("SELECT ID, Bezeichnung, Kanal, Registriernummer FROM tbFlugModelle "
                               "WHERE ModellTypCodes = :ModellTypCodes AND MotorTypCodes = :MotorTypCodes "
                               "AND GewichtsKlasse = :Gewichtsklasse AND Frequenz = :Frequenz ORDER BY ID"));
    // The sets are bound as text, so they must be written in the form the column holds for the
    // equality to hit.
    q.bind(":ModellTypCodes", ModellTypesToStr(stammObj.ModellTypCodes, true, false));
    q.bind(":MotorTypCodes", MotorTypesToStr(stammObj.MotorTypCodes, true, false));
    q.bind(":Gewichtsklasse", int(stammObj.GewichtsKlasse));
    q.bind(":Frequenz", int(stammObj.Frequenz));
    return findFolded(q, {stammObj.ModellBezeichnung(), stammObj.Kanal, stammObj.Registriernummer}, exceptId, resultID);
}

bool TMasterData::setLastTempModellData(const TFlugmodell& tempModell, QString* error) {
    TSettings& settings = fVantrelo.Settings();
    // Each setValue comes before the `&& ok`, so every key is written even after an earlier one
    // failed. ok ends false if any one failed.
    bool ok = settings.setValue(TIniKey::LtEintragModellBez, tempModell.ModellBezeichnung(), error);
    ok = settings.setValue(TIniKey::LtEintragModellCodes, ModellTypesToStr(tempModell.ModellTypCodes, true, false),
                           error) &&
         ok;
    ok = settings.setValue(TIniKey::LtEintragMotorCodes, MotorTypesToStr(tempModell.MotorTypCodes, true, false),
                           error) &&
         ok;
    ok = settings.setValue(TIniKey::LtEintragGKlasse, int(tempModell.GewichtsKlasse), error) && ok;
    ok = settings.setValue(TIniKey::LtEintragFreq, int(tempModell.Frequenz), error) && ok;
    ok = settings.setValue(TIniKey::LtEintragKanal, tempModell.Kanal, error) && ok;

    // The listed temporary model re-reads the settings just written. Only the first temporary
    // model in the list is updated.
    RunDbWork(fVantrelo.DatabaseManager().Connection(), [this] {
        for (TFlugmodell* m : fListFlugmodelle) {
            if (m->isTempModell()) {
                ApplyTempModellValues(*m);
                break;
            }
        }
    });
    return ok;
}

// The lists are read under the connection: the file import's worker adds to them.
void TMasterData::FillComboOrte(TAuswahlPicker& control, int aIndexId, bool isForFTP) {
    RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        // A negative aIndexId preselects the site last held in the settings. For FTP, a standard
        // entry leads and a guest entry ends the list.
        fillObjectCombo(
            control, fListOrte, aIndexId < 0 ? fVantrelo.Settings().Integer(TIniKey::LastOrt) : aIndexId,
            [](const TOrt& o) { return o.Adresse(); }, [](const TOrt& o) { return o.ID(); },
            isForFTP ? TranslateText(QStringLiteral("Standard")) : QString(),
            isForFTP ? TranslateText(QStringLiteral("Gast-Zugang")) : QString());
    });
}

void TMasterData::FillComboPilot(TAuswahlPicker& control, int aIndexId) {
    RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        fillObjectCombo(
            control, fListPiloten, aIndexId < 0 ? fVantrelo.Settings().Integer(TIniKey::LastPilot) : aIndexId,
            [](const TPilot& p) { return p.GetBezeichnung(); }, [](const TPilot& p) { return p.SteuererID(); });
    });
}

void TMasterData::FillComboModell(TAuswahlPicker& control, int aIndexId) {
    // Translated once before taking the lock, not per item.
    const QString tempText = TranslateText(QStringLiteral("temp. Modell"));
    RunDbWork(fVantrelo.DatabaseManager().Connection(), [&] {
        fillObjectCombo(
            control, fListFlugmodelle, aIndexId < 0 ? fVantrelo.Settings().Integer(TIniKey::LastModell) : aIndexId,
            [&tempText](const TFlugmodell& m) { return m.isTempModell() ? tempText : m.DetailBezeichnung(); },
            [](const TFlugmodell& m) { return m.ID(); });
    });
}

void TMasterData::FillComboGewichtsCodes(TAuswahlPicker& control) {
    control.Clear();
    control.BeginUpdate();
    // Each item's tag is its ordinal, and the first is selected.
    for (int i = 0; i <= MaxGewichtsKlasse; ++i)
        control.AddItem(GewichtsCodesToStr(TGewichtsCodes{static_cast<TGewichtsKlasse>(i)}, false, false), i);
    control.EndUpdate();
    control.SetItemIndex(0);
}

void TMasterData::FillComboFrequenz(TAuswahlPicker& control) {
    control.Clear();
    control.BeginUpdate();
    // Items are tagged with their ordinals, as for weight classes.
    for (int i = 0; i <= MaxFrequenz; ++i)
        control.AddItem(FrequenzCodesToStr(TFrequenzCodes{static_cast<TFrequenz>(i)}, false, false, true), i);
    control.EndUpdate();
    control.SetItemIndex(0);
}

void TMasterData::FillListboxModellTypen(TAuswahlCheckListe& control) {
    fillCheckList<TFlugModellTypes, TFlugModellTyp>(control, MaxFlugModellTyp, &ModellTypesToStr);
}

void TMasterData::FillListboxModellMotorTypen(TAuswahlCheckListe& control) {
    fillCheckList<TModellMotorTypes, TModellMotorTyp>(control, MaxModellMotorTyp, &MotorTypesToStr);
}

// Checked items past the model-type range are ignored.
TFlugModellTypes TMasterData::GetModellCodes(const TAuswahlCheckListe& control) const {
    return checkedCodes<TFlugModellTypes, TFlugModellTyp>(control, MaxFlugModellTyp);
}

// Only motor-type ordinals can enter the set, whatever list is passed in.
TModellMotorTypes TMasterData::GetModellMotorCodes(const TAuswahlCheckListe& control) const {
    return checkedCodes<TModellMotorTypes, TModellMotorTyp>(control, MaxModellMotorTyp);
}

void TMasterData::SetModellCodes(TAuswahlCheckListe& control, TFlugModellTypes codes) {
    checkCodes<TFlugModellTypes, TFlugModellTyp>(control, codes, MaxFlugModellTyp);
}

void TMasterData::SetModellMotorCodes(TAuswahlCheckListe& control, TModellMotorTypes codes) {
    checkCodes<TModellMotorTypes, TModellMotorTyp>(control, codes, MaxModellMotorTyp);
}

// A max of -1 skips the checking loop entirely, so every item ends unchecked.
void TMasterData::ResetListboxItems(TAuswahlCheckListe& control) {
    checkCodes<TFlugModellTypes, TFlugModellTyp>(control, TFlugModellTypes{}, -1);
}
