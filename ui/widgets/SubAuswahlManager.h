#pragma once
// Pick lists shown over the whole window for one control of it, the
// sender: the overview's entry filter kinds, the remark texts of the entry
// page and the multi-model choice of the model combo. Each sender keeps its
// own list for the window's life.
//
// The keyboard: the open list has the focus; the arrows move in it, Enter
// (or Space) picks as a tap does, and in the model choice Space checks or
// unchecks a model and Enter is the done button. Tab goes round the list
// and the bar's buttons only, and no key reaches the window beneath.
// Escape is the back button (the window's back key asks IsOpen and
// Cancel). When the list closes, the focus returns to the control that
// opened it.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class QWidget;
class TFocusLayer;

// A pick of a filter kind (with its new check state) or of a remark text.
using TAuswahlNotifyEvent = std::function<void(QWidget* Sender, QListWidgetItem* Item)>;
// The finished model choice: the ids of the checked models in list order.
using TModellAuswahlNotifyEvent = std::function<void(QWidget* Sender, const QList<int>& ModellIdArr)>;

class TSubAuswahlManager : public QObject {
    Q_OBJECT
public:
    // Builds the hidden overlay on the window.
    explicit TSubAuswahlManager(QWidget* aForm);
    ~TSubAuswahlManager() override;

    // Shows the sender's list under the caption, making it on first use.
    // yPos is the list's top edge in window coordinates.
    void SetSender(QWidget* sender, int yPos, const QString& caption);
    void Hide();
    // A list is shown.
    bool IsOpen() const;
    // Closes the list as the back button does: nothing is reported.
    void Cancel() { BackButtonClick(); }
    // Cancel when open; true when it was.
    bool CloseIfOpen();

    QWidget* Sender() const { return fSender; }
    const TAuswahlNotifyEvent& OnItemClick() const { return fOnItemClick; }
    void setOnItemClick(TAuswahlNotifyEvent value) { fOnItemClick = std::move(value); }
    const TModellAuswahlNotifyEvent& OnAfterModellauswahl() const { return fAfterModellauswahl; }
    void setOnAfterModellauswahl(TModellAuswahlNotifyEvent value) { fAfterModellauswahl = std::move(value); }
    bool IsModellauswahl() const;
    bool IsBemerkungsTextAuswahl() const;
    bool MustReinitModelle() const { return fMustReinitModelle; }
    void setMustReinitModelle(bool value) { fMustReinitModelle = value; }
    bool MustReinitBemTexte() const { return fMustReinitBemTexte; }
    void setMustReinitBemTexte(bool value) { fMustReinitBemTexte = value; }
    // Not owned: the central object's remark texts.
    const QStringList* BemerkungsTexte() const { return fBemerkungsTexte; }
    void setBemerkungsTexte(const QStringList* value) { fBemerkungsTexte = value; }

    // The overlay and the list of the current sender (none before the first opening).
    QWidget* BackgroundLayout() const { return fBackgroundLayout; }
    QListWidget* ListBox() const { return lb; }
    QToolButton* BackButton() const { return fBackButton; }
    QToolButton* DoneButton() const { return fDoneButton; }
    QLabel* BackLabel() const { return fBackLabel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TListKind { Filter, BemerkungsTexte, Modelle, None };
    TListKind KindOf(const QWidget* sender) const;
    void BackButtonClick();
    void DoneButtonClick();
    void ListBoxItemClick(QListWidgetItem* item);
    void InitListBox(QListWidget* list);
    void FillModelle(QListWidget* list);
    void FillBemerkungsTexte(QListWidget* list);
    void LayoutLists();
    void PlaceList(QListWidget* list);
    // Enter, Return and Space in a list; true when the key was used.
    bool ListKey(QListWidget* list, int key);

    QWidget* fBackPanel = nullptr;
    QToolButton* fBackButton = nullptr;
    QToolButton* fDoneButton = nullptr;
    QLabel* fBackLabel = nullptr;
    QPointer<QWidget> fBackgroundLayout;
    QWidget* fBackgroundRectangle = nullptr;
    TFocusLayer* fFocusLayer = nullptr;
    QHash<QWidget*, QListWidget*> fListBoxDict;
    QHash<QListWidget*, int> fListTop;
    QPointer<QWidget> fSender;
    QWidget* fForm = nullptr;
    TAuswahlNotifyEvent fOnItemClick;
    TModellAuswahlNotifyEvent fAfterModellauswahl;
    bool fMustReinitModelle = false;
    bool fMustReinitBemTexte = false;
    QListWidget* lb = nullptr;
    const QStringList* fBemerkungsTexte = nullptr;
};
