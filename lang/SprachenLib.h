#pragma once
// The global translator. Every component writes its texts in German and
// passes them through TranslateText where it shows them; a change of
// language rebuilds the pairs and rewrites the texts of one window.

#include <QLocale>
#include <QPointer>
#include <QString>
#include <functional>

#include "lang/ComposedText.h"
#include "lang/SprachenBasisLib.h"
#include "lang/Translate.h"

class QObject;

// Maps one text of the window to the new language.
using TTextMapper = std::function<QString(const QString&)>;
// Widget-aware part of rewriting a window, installed by the user interface:
// translates the item texts of one object (combo and list items, tab texts,
// memo lines) and returns true when the object's own "text" property is to
// stay as it stands (input fields, or a text it has already handled).
// Installing one returns the one it replaces.
using TItemTranslator = std::function<bool(QObject*, const TTextMapper&)>;
TItemTranslator SetFormItemTranslator(TItemTranslator translator);

class TSprachmanager : public TSprachValues {
public:
    TSprachmanager() = default;

    // The window whose texts a change of language rewrites (not owned).
    QObject* Form() const { return fForm.data(); }
    void SetForm(QObject* form) { fForm = form; }

    TAppLanguage Language() const { return GetLanguage(); }
    TAppLanguage GetLanguage() const { return AktLang(); }
    // Pairs from the texts of the language active so far to those of value,
    // then the window rewritten through them. Nothing happens when value is
    // already active. UI thread only; callers go through German first.
    void SetLanguage(TAppLanguage value);

    QString LookupText(const QString& text) const;
    // Rewrites tool tips, placeholder texts, titles, accessible names and
    // texts of the window and of every object below it. Each rewritten text remembers the German
    // text it was made from: while it stands unchanged, the next change makes
    // it from that text again, so no caption drifts into another one that
    // shares a translation with it. A text set since then is taken back to
    // German through the texts of the language before.
    void TranslateForm();
    // The same for root and every object below it, made after the window
    // was translated (a page made when first shown) or standing outside it
    // (the first-run wizard's own copies of the window's controls): a text
    // still as it was made is made from that German text again; any other
    // text is German or a text of the active language.
    void TranslateObjects(QObject* root);

private:
    QPointer<QObject> fForm;
};

// The one manager, created on the first call (on the UI thread at start-up).
TSprachmanager& GetSprachmanager();
// Frees the manager; afterwards the translator returns every text unchanged.
void FreeSprachmanager();

// How numbers are written in the language (the custom language: as in
// German, the language its texts are keyed by).
QLocale LanguageLocale(TAppLanguage language);
// LanguageLocale of the active language; German while no manager exists.
QLocale ActiveLanguageLocale();
