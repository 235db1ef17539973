#pragma once
// The master data of the logbook: pilots, flying sites and models, each
// able to load itself from a table row and to store itself, and the owning
// lists the central object keeps them in.

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/VantreloConst.h"

class TDbTable;

// The text without leading and trailing blanks and control characters.
QString TrimBlanksAndControls(const QString& text);
// Whether a text holds nothing but blanks and control characters.
inline bool IsBlank(const QString& text) {
    return TrimBlanksAndControls(text).isEmpty();
}
// Order of the pick lists: lower-cased by the user's locale, then compared
// code unit by code unit with a..z counted as A..Z, so letters with
// diacritics come after all plain letters. True when a sorts before b.
bool SortTextLess(const QString& a, const QString& b);
// SortTextLess in two steps, for sorting many texts: each text's key once,
// then keys compared.
QString SortTextKey(const QString& text, const QLocale& locale);
bool SortKeyLess(const QString& keyA, const QString& keyB);
// Equal with the letters A..Z compared case-blind, all else exactly.
bool SameTextAscii(const QString& a, const QString& b);

class TPilot {
public:
    TPilot() = default;

    int SteuererID() const { return fSteuererID; }
    QString GetBezeichnung() const;

    // Fills the pilot from the current row of a tbSteuerer cursor.
    void Assign(const TDbTable& ds);
    // Stores the pilot in tbSteuerer (update by id, else a new row whose id
    // the pilot takes). False, with the database's reason in *error, when
    // the row could not be written: the pilot keeps its id and nothing of
    // it is stored. The caller tells the user (SaveErrorText).
    bool Save(TDbTable& ds, QString* error = nullptr);

    QString Name;
    QString VorName;
    bool hatSchulungsnachweis = false;
    // The signature as PNG bytes; none when the pilot has not signed.
    std::optional<QByteArray> Unterschrift;

private:
    int fSteuererID = -1;
};

class TOrt {
public:
    TOrt() = default;

    int ID() const { return fID; }
    QString OrtsName() const { return fBezeichnung; }
    void setOrtsName(const QString& value) { fBezeichnung = value; }
    // Name, street, postcode and town, each non-empty part after ", ".
    QString Adresse() const;
    bool HasValidCoord() const;

    void Assign(const TDbTable& ds);
    // As TPilot::Save, into tbOrte.
    bool Save(TDbTable& ds, QString* error = nullptr);

    QString Strasse;
    QString Plz;
    QString Ort;
    double Latitude = 0;
    double Longitude = 0;
    // "Flugbetrieb nur mit Flugleiter": a model check-in asks while no
    // flight director is checked in at the site.
    bool nurMitFlugleiter = false;

private:
    int fID = -1;
    QString fBezeichnung;
};

class TFlugmodell {
public:
    // A new model as a pilot most often has one.
    TFlugmodell() = default;
    // The model that stands for one not in the master data.
    static std::unique_ptr<TFlugmodell> CreateTempModell();

    static constexpr int tempModellId = -2;
    int ID() const { return fID; }
    bool isTempModell() const { return fID == tempModellId; }

    QString ModellBezeichnung() const { return fModellBezeichnung; }
    // Keeps the trimmed text before the first "/" (a detail text written
    // back gives the plain designation again).
    void setModellBezeichnung(const QString& value);
    // "Designation / type letters / motor letters".
    QString DetailBezeichnung() const;
    void setDetailBezeichnung(const QString& value) { setModellBezeichnung(value); }
    QString TypBezeichnung() const;
    QString ShortTypBezeichnung() const;
    QString MotorBezeichnung() const;
    QString ShortMotorBezeichnung() const;
    QString GewichtsBezeichnung() const;
    // Frequency in short form, and " / " with the channel when there is one.
    QString FrequenzBezeichnung() const;

    void Assign(const TDbTable& ds);
    // As TPilot::Save, into tbFlugmodelle.
    bool Save(TDbTable& ds, QString* error = nullptr);

    TFlugModellTypes ModellTypCodes{fmt_Motorflugzeug};
    TModellMotorTypes MotorTypCodes{mt_Ohne};
    TGewichtsKlasse GewichtsKlasse = kg_bis_12kg;
    TFrequenz Frequenz = f_2400MHz;
    QString Kanal;
    QString Registriernummer;

private:
    int fID = -1;
    QString fModellBezeichnung;
};

// A list that owns its objects: an object removed from it, or left in it
// when it is cleared or destroyed, is freed.
template <typename T>
class TOwningList {
public:
    class const_iterator {
    public:
        using Inner = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit const_iterator(Inner it) : fIt(it) {}
        T* operator*() const { return fIt->get(); }
        const_iterator& operator++() {
            ++fIt;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return fIt != o.fIt; }

    private:
        Inner fIt;
    };

    TOwningList() = default;
    TOwningList(const TOwningList&) = delete;
    TOwningList& operator=(const TOwningList&) = delete;

    int Count() const { return int(fItems.size()); }
    T* Items(int index) const { return fItems.at(std::size_t(index)).get(); }
    T* operator[](int index) const { return Items(index); }
    const_iterator begin() const { return const_iterator(fItems.cbegin()); }
    const_iterator end() const { return const_iterator(fItems.cend()); }

    T* Add(std::unique_ptr<T> obj) {
        fItems.push_back(std::move(obj));
        return fItems.back().get();
    }
    int IndexOf(const T* obj) const {
        for (std::size_t i = 0; i < fItems.size(); ++i)
            if (fItems[i].get() == obj)
                return int(i);
        return -1;
    }
    // Takes the object out without freeing it; empty when it is not listed.
    std::unique_ptr<T> Extract(const T* obj) {
        const int i = IndexOf(obj);
        if (i < 0)
            return nullptr;
        std::unique_ptr<T> taken = std::move(fItems[std::size_t(i)]);
        fItems.erase(fItems.begin() + i);
        return taken;
    }
    void Remove(const T* obj) { Extract(obj); }
    // Takes every object out at once, in list order; the list is empty afterwards.
    std::vector<std::unique_ptr<T>> TakeAll() { return std::exchange(fItems, {}); }
    void Delete(int index) { fItems.erase(fItems.begin() + index); }
    void Clear() { fItems.clear(); }

protected:
    template <typename IdOf>
    T* firstWithId(int id, IdOf idOf) const {
        for (const auto& p : fItems)
            if (idOf(*p) == id)
                return p.get();
        return nullptr;
    }
    // Sorts by (rank, text) with SortTextLess on the texts; the keys are
    // worked out once per object, not once per comparison.
    template <typename KeyOf>
    void sortByKey(KeyOf keyOf) {
        std::vector<std::pair<std::pair<int, QString>, std::unique_ptr<T>>> keyed;
        keyed.reserve(fItems.size());
        const QLocale locale = QLocale::system();
        for (auto& p : fItems) {
            std::pair<int, QString> key = keyOf(*p);
            key.second = SortTextKey(key.second, locale);
            keyed.emplace_back(std::move(key), std::move(p));
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            if (a.first.first != b.first.first)
                return a.first.first < b.first.first;
            return SortKeyLess(a.first.second, b.first.second);
        });
        for (std::size_t i = 0; i < keyed.size(); ++i) fItems[i] = std::move(keyed[i].second);
    }

    std::vector<std::unique_ptr<T>> fItems;
};

class TListOfPilot : public TOwningList<TPilot> {
public:
    void DoSort();
    TPilot* GetById(int aID) const;
    void RemoveById(int aId);
    // Id of the first pilot shown under this name (A..Z case-blind); -1 when none.
    int GetSteuererIDByName(const QString& aName) const;
};

class TListOfOrt : public TOwningList<TOrt> {
public:
    void DoSort();
    TOrt* GetById(int aID) const;
    void RemoveById(int aId);
};

class TListOfModell : public TOwningList<TFlugmodell> {
public:
    // The temporary model first, the others by detail designation.
    void DoSort();
    TFlugmodell* GetById(int aID) const;
    // Does nothing for -1, the id of every model not stored yet.
    void RemoveById(int aId);
};
