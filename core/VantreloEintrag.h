#pragma once
// One line of the logbook: who flew (or held the flight-director duty) with
// which model at which site, from when to when, with notes and signature.
// Entries are shared between the central object's cache and whoever works
// on them (the window's current entry), so dropping one from the cache never
// pulls it from under its other holders.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/DateTimeLib.h"
#include "core/VantreloConst.h"

class TDbTable;
class TFlugmodell;

// The texts a logbook row stores for an entry, as UTF-8: made once per
// save, for the file import's duplicate lookup and the insert alike.
struct TStoredTexts {
    QByteArray Pilot;
    QByteArray Start;
    QByteArray Ende;
    QByteArray Modellbezeichnung;
    QByteArray ModellTypCodes;
    QByteArray MotorTypCodes;
    QByteArray Gewichtsklassen;
    QByteArray FrequenzCodes;
    QByteArray Kanal;
    QByteArray Aufstiegsort;
    QByteArray Notizen;
};

// True when the end is one: it has a time of day, or it is the midnight
// after the start's day, as a line imported from a device that ended it
// at 00:00 has. An end of 00:00 on the start's day or before (an open
// line's day 0) is none.
bool HatEnde(TDateTime start, TDateTime ende);
// True when an entry with this start and end counts as open: it has no
// end (a new entry's end is 0), or its end equals its start.
bool IstOffenesEnde(TDateTime start, TDateTime ende);
// Notes keep CR LF line breaks; a lone LF or CR becomes CR LF.
QString NotizenMitCrLf(const QString& text);

class TVantreloEintrag {
public:
    explicit TVantreloEintrag(bool aWurdeImportiert = false);

    int ID() const { return fID; }
    // "Flugleiter" for a flight-director line, else the stored designation.
    QString Modellbezeichnung() const;
    void setModellbezeichnung(const QString& value) { fModellbezeichnung = value; }
    bool wurdeImportiert() const { return fwurdeImportiert; }
    bool istGueltig() const { return fIstGueltig; }
    void setIstGueltig(bool value) { fIstGueltig = value; }
    bool IstOffen() const { return IstOffenesEnde(Start, Ende); }

    QString TypBezeichnung() const;
    QString ShortTypBezeichnung() const;
    QString MotorBezeichnung() const;
    QString ShortMotorBezeichnung() const;
    QString GewichtsBezeichnung() const;
    // Short frequency forms, then " / " and the channel when there is one.
    QString FrequenzBezeichnung() const;
    // The stored designation without its detail part: trimmed, and only the
    // trimmed text before the first "/".
    QString GetModellBezOnly() const;
    // The model's designation, types, motors, weight class, frequency and
    // channel, as a check-in copies them (not its id, not the notes).
    void TakeModellDaten(const TFlugmodell& modell);

    // Fills every field from the current row of a tbVantrelo cursor; NULL
    // reads as 0, empty text or false.
    void Assign(const TDbTable& ds);
    // Updates the row with the entry's id, else appends one and takes its
    // id. False, with the database's reason in *error, when the row could
    // not be written; nothing of it is stored. The caller tells the user
    // (SaveErrorText). The cursor is shared: callers on more than one
    // thread hold the connection's lock around it (TVantrelo::SaveEintrag
    // does).
    bool Save(TDbTable& ds, QString* error = nullptr, const TStoredTexts* texts = nullptr);
    TStoredTexts StoredTexts() const;

    // Start := now without milliseconds.
    void SetStart(TDateTime jetzt = Now());
    // End := now's time of day on the start's day; 23:59:00 of the start's
    // day when that would lie before the start.
    void SetEnde(TDateTime jetzt = Now());
    // "dd.MM.yyyy HH:mm" (":ss" with seconds); empty for 0 or less.
    QString StartAsString(bool inklSeconds) const;
    QString EndeAsString(bool inklSeconds) const;

    // The recovery file's JSON of a running timed entry (no end, signature
    // or import and valid flags).
    QString AsJson() const;
    // False when the text is no JSON object or its "Start" is missing or
    // unreadable; members that are missing keep the id, pilot, model and
    // site ids and flags, and empty the texts and sets.
    bool FromJson(const QString& json);

    int SteuererID = -1;
    int ModellID = -1;
    int OrtID = -1;
    QString Pilot;
    TDateTime Start = 0;
    TDateTime Ende = 0;
    TFlugModellTypes ModellTypCodes;
    TModellMotorTypes MotorTypCodes;
    TGewichtsCodes GewichtsCodes;
    TFrequenzCodes FrequenzCodes;
    QString Kanal;
    QString Aufstiegsort;
    QString Notizen;
    // The signature as PNG bytes; none when the pilot has not signed.
    std::optional<QByteArray> Unterschrift;
    bool istFlugleiter = false;
    bool hatSchulungsnachweis = false;

private:
    // Save's append: a new row with every value, bound straight into one
    // prepared insert.
    bool Insert(TDbTable& ds, const TStoredTexts& texts, QString* error);

    int fID = -1;
    QString fModellbezeichnung;
    bool fwurdeImportiert = false;
    bool fIstGueltig = true;
};

using TVantreloEintragPtr = std::shared_ptr<TVantreloEintrag>;

// A list of shared entries: an entry lives while the list or any other
// holder keeps it.
class TListOfEintraege {
public:
    using const_iterator = std::vector<TVantreloEintragPtr>::const_iterator;

    int Count() const { return int(fItems.size()); }
    const TVantreloEintragPtr& Items(int index) const { return fItems.at(std::size_t(index)); }
    const TVantreloEintragPtr& operator[](int index) const { return Items(index); }
    const_iterator begin() const { return fItems.cbegin(); }
    const_iterator end() const { return fItems.cend(); }

    void Add(TVantreloEintragPtr eintrag) { fItems.push_back(std::move(eintrag)); }
    int IndexOf(const TVantreloEintrag* eintrag) const;
    // The first entry with this id; none when no entry has it.
    TVantreloEintragPtr FindById(int id) const;
    // Drops the list's share of the first entry with this id.
    void RemoveById(int id);
    void Remove(const TVantreloEintrag* eintrag);
    void Delete(int index) { fItems.erase(fItems.begin() + index); }
    void Clear() { fItems.clear(); }

private:
    std::vector<TVantreloEintragPtr> fItems;
};

// The note a check-in gives a model with a registration number; empty without.
QString RegistrierNotiz(const TFlugmodell& modell);
