#pragma once
// The page of the remark texts (tabBemerkungstexte): the texts offered for
// an entry's note, added, changed and deleted on the page's own list and
// stored only with "Speichern".

#include "ui/window/Page.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

class TBemerkungstextePage : public TPage {
    Q_OBJECT
public:
    explicit TBemerkungstextePage(IPageHost& host);

    // Its list is edited in place, without the on-screen keyboard moving it.
    bool LocksKeyboardHandler() const override { return true; }
    // The list differs from the texts stored.
    bool HoldsUnsavedInput() const override;

    QListWidget* lvBemerkungstexte() const { return fLvBemerkungstexte; }
    QPushButton* btSaveBemerkungstexte() const { return fBtSaveBemerkungstexte; }
    QToolButton* ImageAddText() const { return fImageAddText; }
    QToolButton* ImageDeleteText() const { return fImageDeleteText; }

    // The list filled from the central object's texts, and the page shown.
    void btEditBemerkungstexteClick();
    // A new text (aItem none) or aItem's text changed, through the input
    // dialog; a blank entry changes nothing.
    void DoNewEditBemerkungstexte(QListWidgetItem* aItem);
    void ImageDeleteTextClick();
    // False, with the message shown and the page kept, when the file could
    // not be written.
    bool btSaveBemerkungstexteClick();

protected:
    // Enter or F2 on a text changes it, Delete deletes it, as the taps do.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetTabOrder();

    QListWidget* fLvBemerkungstexte;
    QPushButton* fBtSaveBemerkungstexte;
    QToolButton* fImageAddText;
    QToolButton* fImageDeleteText;
};
