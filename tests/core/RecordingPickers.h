/*
 * Test doubles for TAuswahlPicker and TAuswahlCheckListe that keep every added text, tag and check
 * state in public lists, so a test can read back what was filled in and what is selected. Both
 * count open BeginUpdate calls in updateDepth, and a balanced fill leaves it at 0.
 */
#pragma once
// Plain pick lists that keep what the central object put into them.

#include <QList>
#include <QStringList>

#include "core/AuswahlPicker.h"

class TRecordingPicker : public TAuswahlPicker {
public:
    void BeginUpdate() override { ++updateDepth; }
    void EndUpdate() override { --updateDepth; }
    void Clear() override {
        texts.clear();
        tags.clear();
        index = -1;
    }
    void AddItem(const QString& text, int tag) override {
        // Stays true once any item is added while no BeginUpdate is open; Clear does not reset it.
        addedOutsideUpdate |= updateDepth == 0;
        texts << text;
        tags << tag;
    }
    int Count() const override { return int(texts.size()); }
    int ItemTag(int i) const override { return tags.at(i); }
    int ItemIndex() const override { return index; }
    void SetItemIndex(int i) override { index = i; }

    // Empty string while nothing is selected, as after Clear sets the index to -1.
    QString selectedText() const { return index >= 0 ? texts.at(index) : QString(); }

    QStringList texts;
    QList<int> tags;
    int index = 7;  // stale selection the fillers must clear
    int updateDepth = 0;
    bool addedOutsideUpdate = false;
};

class TRecordingCheckListe : public TAuswahlCheckListe {
public:
    void BeginUpdate() override { ++updateDepth; }
    void EndUpdate() override { --updateDepth; }
    void Clear() override {
        texts.clear();
        checked.clear();
    }
    // Every new item starts unchecked.
    void AddCheckItem(const QString& text) override {
        texts << text;
        checked << false;
    }
    int Count() const override { return int(texts.size()); }
    bool IsChecked(int i) const override { return checked.at(i); }
    void SetChecked(int i, bool value) override { checked[i] = value; }

    QStringList texts;
    QList<bool> checked;
    int updateDepth = 0;
};
