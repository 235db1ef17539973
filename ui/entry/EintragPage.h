#pragma once
// The page of one logbook entry (tabEintrag): day, start and end, notes
// with the remark-text pick list, the model details and the signature of
// the entry, and save, details and delete. It holds the entry it shows: a
// new entry of a check-in, or an entry of the central object's cache
// opened for editing. A running timed entry is not this page's business
// (the overview's timer tab keeps it), so editing here never touches it.
//
// Check-in starts here: CreateNewEintrag makes the new entry from the
// window's selection (pilot, site and model), for this page, the timer and
// the multi-model check-in alike.

#include <QByteArray>
#include <QTime>
#include <optional>

#include "core/VantreloEintrag.h"
#include "ui/window/Page.h"

class QDateEdit;
class QLabel;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class TFlugmodell;
class TImageView;

class TEintragPage : public TPage {
    Q_OBJECT
public:
    explicit TEintragPage(IPageHost& host);

    QLabel* lbVantreloEintrag() const { return fLbVantreloEintrag; }
    QWidget* GridPanelLayoutEintrag() const { return fGridPanelLayoutEintrag; }
    QDateEdit* deEintragDatum() const { return fDeEintragDatum; }
    QTimeEdit* teEintragStart() const { return fTeEintragStart; }
    // Empty (its special value 00:00) for an open entry.
    QTimeEdit* teEintragEnde() const { return fTeEintragEnde; }
    QPlainTextEdit* memEintragNotiz() const { return fMemEintragNotiz; }
    QPushButton* AuswahlSonderTexte() const { return fAuswahlSonderTexte; }
    QPlainTextEdit* memEintragModellDetails1() const { return fMemEintragModellDetails1; }
    QPlainTextEdit* memEintragModellDetails2() const { return fMemEintragModellDetails2; }
    TImageView* ImageEintragUnterschrift() const { return fImageEintragUnterschrift; }
    QPushButton* btEintragSpeichern() const { return fBtEintragSpeichern; }
    QPushButton* btEintragDetails() const { return fBtEintragDetails; }
    QPushButton* btDeleteEintrag() const { return fBtDeleteEintrag; }

    void RefreshLanguageDependentTexts() override { ShowModellDetails(); }
    // The day, times or notes differ from the entry's (an end the page
    // filled in itself and left alone counts as untouched), or model details
    // changed on the model page are not stored yet.
    bool HoldsUnsavedInput() const override;
    bool AuswahlItemClick(QWidget* Sender, QListWidgetItem* Item) override;

    // The entry on the page; none when no entry is open.
    TVantreloEintragPtr Eintrag() const { return fEintrag; }
    void SetEintrag(TVantreloEintragPtr eintrag) { fEintrag = std::move(eintrag); }
    // Leaving the page without a save: a new entry not yet saved is dropped.
    void DropUnsavedInput() override;

    // A new entry (start now, open) of the pilot and site selected in the
    // strip, with the selected model's data or as flight director. Without
    // a pilot, a site or (for a model flight) a model: the warning, the
    // page for a new one, and none.
    TVantreloEintragPtr CreateNewEintrag(bool istFlugleiter);
    // ID -1: check-in (a flight director's saved at once unless the
    // flight-director dialog is on); else the stored entry for editing.
    // True when the entry page was filled and shown.
    bool NewEditEintrag(int ID, bool istFlugleiter);
    // Fills the page from the entry; false when there is none.
    bool ShowEintragPage();
    void ShowModellDetails();
    void ShowEintragUnterschrift(const std::optional<QByteArray>& png);
    // The entry was made with the temporary model and its model data now
    // differ from that model's: the model is to remember them.
    bool TempModellChanged() const;

    void btEintragSpeichernTap();
    // The entry's model values on the model page; ModellDetailsClosed is
    // the way back, with the values to take unless the page was read-only.
    void btEintragDetailsTap();
    void ModellDetailsClosed(const TFlugmodell& values, bool editable);
    void btDeleteEintragTap();
    // The remark-text pick list, and a text picked in it.
    void AuswahlSonderTexteClick();
    void SonderTextItemClick(QListWidgetItem* Item);

signals:
    // Without a pilot, site or model in the selection: the page for a new one.
    void NewPilotRequested();
    void NewOrtRequested();
    void NewModellRequested();
    // The model page in its entry-details mode for the entry; entryHoldsInput
    // tells it that leaving it drops what this page holds.
    void ModellDetailsRequested(const TVantreloEintrag& eintrag, bool editable, bool entryHoldsInput);
    // An entry was stored, and the automatic upload applies.
    void FtpUploadRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void SetTabOrder();
    // Shows the entry's values in the page's edits.
    void FillEdits(const TVantreloEintrag& eintrag);
    // The time an edit holds, as stored; filled is what the edit was filled with.
    static QTime ShownTime(const QTimeEdit* edit, const QTime& filled);
    // The start and the end as the save stores them; the end 00:00 when open.
    QTime ShownStart() const;
    QTime ShownEnde() const;

    QLabel* fLbVantreloEintrag = nullptr;
    QWidget* fGridPanelLayoutEintrag = nullptr;
    QDateEdit* fDeEintragDatum = nullptr;
    QTimeEdit* fTeEintragStart = nullptr;
    QTimeEdit* fTeEintragEnde = nullptr;
    QPlainTextEdit* fMemEintragNotiz = nullptr;
    QPushButton* fAuswahlSonderTexte = nullptr;
    QPlainTextEdit* fMemEintragModellDetails1 = nullptr;
    QPlainTextEdit* fMemEintragModellDetails2 = nullptr;
    TImageView* fImageEintragUnterschrift = nullptr;
    QPushButton* fBtEintragSpeichern = nullptr;
    QPushButton* fBtEintragDetails = nullptr;
    QPushButton* fBtDeleteEintrag = nullptr;
    TVantreloEintragPtr fEintrag;
    // The start time the empty end took when it got the focus; an end that
    // still holds it was never typed over.
    std::optional<QTime> fEndeVorbelegt;
    // The entry the edits were filled from, and the notes as the memo
    // showed them then.
    const TVantreloEintrag* fGefuellt = nullptr;
    QString fNotizGefuellt;
    // The entry as it was before model details were taken into it, while
    // they are not stored: a way out without a save puts them back.
    std::optional<TVantreloEintrag> fVorDetails;
};
