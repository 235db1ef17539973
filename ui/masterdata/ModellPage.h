#pragma once
// The model page (tabModell): one model of the master data, or the
// temporary model, whose values live in the settings. It always shows the
// model selected in the selection strip, or a new one; its tool bar adds
// a model, steps through the strip's models and deletes the model shown.
//
// In its entry-details mode it shows the model data of the entry page's
// entry instead; "zurück" stores nothing and hands the values back to the
// entry page, which takes them into its entry (EintragDetailsClosed).

#include "core/VantreloBasisObjects.h"
#include "ui/window/Page.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class TVantreloEintrag;

class TModellPage : public TPage {
    Q_OBJECT
public:
    enum TMode { kStammdaten = 0, kEintragDetails = 1 };

    explicit TModellPage(IPageHost& host);

    QWidget* ToolBarModell() const { return fToolBarModell; }
    QToolButton* btAddNewModell() const { return fBtAddNewModell; }
    QToolButton* btPriorModell() const { return fBtPriorModell; }
    QToolButton* btNextModell() const { return fBtNextModell; }
    QToolButton* btDeleteModell() const { return fBtDeleteModell; }
    QWidget* GridPanelLayoutModell() const { return fGridPanelLayoutModell; }
    QLabel* lbModellBezeichnung() const { return fLbModellBezeichnung; }
    QLineEdit* edModellBezeichnung() const { return fEdModellBezeichnung; }
    QListWidget* lbModellTypen() const { return fLbModellTypen; }
    QListWidget* lbModellMotorTypen() const { return fLbModellMotorTypen; }
    QComboBox* cbGewichtsklasse() const { return fCbGewichtsklasse; }
    QComboBox* cbFrequenz() const { return fCbFrequenz; }
    QLineEdit* edKanal() const { return fEdKanal; }
    QWidget* pRegistriernummer() const { return fPRegistriernummer; }
    QLineEdit* edModellRegistriernummer() const { return fEdModellRegistriernummer; }
    QPushButton* btModellSpeichern() const { return fBtModellSpeichern; }
    QPushButton* btModellZurueck() const { return fBtModellZurueck; }

    // The model shown; none for a new one.
    TFlugmodell* ModellObj() const { return fModellObj; }
    TMode Mode() const { return fMode; }

    // The type lists and the weight and frequency pickers filled (at start
    // and after a change of language).
    void FillLists();
    void RefreshLanguageDependentTexts() override { FillLists(); }
    void EditModell(bool IsNew);
    // The designation; "zurück" for details that cannot be changed.
    QWidget* FocusTarget() const override;
    // Entry details: the page's controls enabled when the entry may be changed.
    void SetModellPageMode(TMode Mode, bool gridEnabled = true);
    // The entry's model data on the page, in entry-details mode; leaving
    // the page also drops what the entry page holds when entryHoldsInput.
    void ShowEintragDetails(const TVantreloEintrag& eintrag, bool editable, bool entryHoldsInput = false);
    // A value differs from the model shown (from the entry's in
    // entry-details mode, where the entry page's input counts too).
    bool HoldsUnsavedInput() const override;
    // A designation and at least one motor type are given.
    bool CheckModellAngabenOK() const;
    // The prior or next model of the strip (by sender), or the one selected.
    void ShowSelectModell(QObject* Sender);

    void btAddNewModellClick();
    // True when the model was stored.
    bool btModellSpeichernTap();
    // Back to the entry page, with the page's model values for the entry.
    void btModellZurueckTap();
    void btDeleteModellTap();

signals:
    // Entry details closed: values for the entry, which takes them when
    // the page was editable.
    void EintragDetailsClosed(const TFlugmodell& values, bool editable);

protected:
    // Space on a model or motor type checks or unchecks it, as a tap does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ToggleItem(QListWidgetItem* item);
    // The page's values in a model object.
    void ReadPage(TFlugmodell& modell) const;
    // The model's stored values on the page.
    void ShowModell(const TFlugmodell& modell);
    // Everything the page shows that a save would take, as one text.
    QString PageState() const;
    // What is shown now counts as unchanged.
    void TakeShownState();

    QWidget* fToolBarModell = nullptr;
    QToolButton* fBtAddNewModell = nullptr;
    QToolButton* fBtPriorModell = nullptr;
    QToolButton* fBtNextModell = nullptr;
    QToolButton* fBtDeleteModell = nullptr;
    QWidget* fGridPanelLayoutModell = nullptr;
    QLabel* fLbModellBezeichnung = nullptr;
    QLineEdit* fEdModellBezeichnung = nullptr;
    QListWidget* fLbModellTypen = nullptr;
    QListWidget* fLbModellMotorTypen = nullptr;
    QComboBox* fCbGewichtsklasse = nullptr;
    QComboBox* fCbFrequenz = nullptr;
    QLineEdit* fEdKanal = nullptr;
    QWidget* fPRegistriernummer = nullptr;
    QLineEdit* fEdModellRegistriernummer = nullptr;
    QPushButton* fBtModellSpeichern = nullptr;
    QPushButton* fBtModellZurueck = nullptr;
    TFlugmodell* fModellObj = nullptr;
    TMode fMode = kStammdaten;
    QString fShownState;
    bool fEintragHoldsInput = false;
};
