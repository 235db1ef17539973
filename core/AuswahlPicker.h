#pragma once
// What the central object needs of the window's pick lists: combo boxes
// (sites, pilots, models, weight classes, frequencies) and check lists
// (model and motor types). The user interface wraps its controls in these,
// so the core fills them without knowing any widget.

#include <QString>

// A drop-down list; every item carries an integer tag (an object id).
class TAuswahlPicker {
public:
    virtual ~TAuswahlPicker() = default;
    // Brackets a series of changes, so the control repaints once.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Clear() = 0;
    virtual void AddItem(const QString& text, int tag) = 0;
    virtual int Count() const = 0;
    virtual int ItemTag(int index) const = 0;
    // -1 when nothing is selected.
    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int index) = 0;
};

// A list of check items; the item index is the ordinal of the member an
// item stands for.
class TAuswahlCheckListe {
public:
    virtual ~TAuswahlCheckListe() = default;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Clear() = 0;
    // A new unchecked item that leaves taps to the list itself (the item
    // takes no hits of its own).
    virtual void AddCheckItem(const QString& text) = 0;
    virtual int Count() const = 0;
    virtual bool IsChecked(int index) const = 0;
    virtual void SetChecked(int index, bool checked) = 0;
};
