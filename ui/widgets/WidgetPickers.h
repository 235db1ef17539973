#pragma once
// The widgets behind the central object's pickers: a combo box whose items
// carry their tag as item data, and a list widget of check items.

#include "core/AuswahlPicker.h"

class QComboBox;
class QListWidget;

// Item data (Qt::UserRole) holds the tag.
class TComboPicker : public TAuswahlPicker {
public:
    explicit TComboPicker(QComboBox* combo) : fCombo(combo) {}
    void BeginUpdate() override;
    void EndUpdate() override;
    void Clear() override;
    void AddItem(const QString& text, int tag) override;
    int Count() const override;
    int ItemTag(int index) const override;
    int ItemIndex() const override;
    void SetItemIndex(int index) override;

    // The tag of the selected item; -1 when none is selected.
    static int SelectedTag(const QComboBox* combo);

private:
    QComboBox* fCombo;
    int fUpdateDepth = 0;
    bool fRefilled = false;
};

class TListWidgetCheckListe : public TAuswahlCheckListe {
public:
    explicit TListWidgetCheckListe(QListWidget* list) : fList(list) {}
    void BeginUpdate() override;
    void EndUpdate() override;
    void Clear() override;
    void AddCheckItem(const QString& text) override;
    int Count() const override;
    bool IsChecked(int index) const override;
    void SetChecked(int index, bool checked) override;

private:
    QListWidget* fList;
    int fUpdateDepth = 0;
};
