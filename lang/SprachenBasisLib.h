#pragma once
// The languages, their built-in text tables and the custom language file.
// The German table is at the same time the list of keys: a text written in
// the code is translated only when it equals one of its rows.

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

#include "lang/TranslationPairs.h"

// The ordinal is what the settings store and the language combo's index.
enum class TAppLanguage { de, en, es, it, ca, custom };

// Where the language texts show their one message (a rejected custom file).
// The window routes it to a message box; without a handler it is logged.
// Installing a handler returns the one it replaces.
using TLanguageMessageHandler = std::function<void(const QString&)>;
TLanguageMessageHandler SetLanguageMessageHandler(TLanguageMessageHandler handler);

class TSprachValues {
public:
    // Rows of every table; custom files made for them translate by position.
    static constexpr int RowCount = 289;
    static constexpr const char* CustomFileName = "Language_Custom.txt";
    static constexpr const char* VorlageFileName = "Sprach_Vorlage_Spanisch.txt";

    TSprachValues();
    virtual ~TSprachValues() = default;
    TSprachValues(const TSprachValues&) = delete;
    TSprachValues& operator=(const TSprachValues&) = delete;

    // The built-in tables, RowCount texts each, aligned by row.
    static QStringList GetDeutscheVorlage();
    static QStringList GetEnglisch();
    static QStringList GetSpanisch();
    static QStringList GetItalienisch();
    static QStringList GetKatalanisch();
    // The table of a built-in language; empty for the custom language.
    static QStringList GetBuiltinList(TAppLanguage language);

    QStringList DeutscheVorlage() const { return GetDeutscheVorlage(); }
    // The custom texts: RowCount entries, or none when the file is missing,
    // unreadable or has too many lines. Read from the file at every call.
    QStringList GetExterneSprache() const;
    QStringList ExterneSprache() const { return GetExterneSprache(); }
    // The translations of a custom file's lines ("German=translation"),
    // RowCount entries. A line goes to the row its German text names, so a
    // line left out, added or repeated moves no translation into another
    // row: the row of a missing line stays empty, a line of no row is left
    // out, and a line without "=" after a row's line continues that
    // translation (a line break that got into it). When the German texts
    // place no more lines than the positions do (other German texts, or
    // none) and the file is not too long, line i translates row i, as the
    // file format has it: the text behind the first "=", empty for a line
    // without "=" and beyond the last.
    static QStringList CustomTexts(const QStringList& lines);
    // The custom texts to edit: like ExterneSprache, but a file with more
    // lines than rows gives every translation it holds rather than none; the
    // message about the file is shown all the same.
    QStringList EditableCustomTexts() const;
    // The active pairs as "source=target" lines in row order.
    QStringList Translate() const;
    // The pairs in force; a caller keeps one snapshot for a whole text.
    std::shared_ptr<const TTranslationPairs> Pairs() const;
    // From the German texts to those of the active language, whatever
    // language was active before it.
    std::shared_ptr<const TTranslationPairs> FromGermanPairs() const;

    QString AppPath() const { return fAppPath; }
    void SetAppPath(const QString& path) { fAppPath = path; }
    QString GetCustomFileName() const;

    // Reads the custom file as UTF-8, or as windows-1252 when the bytes are
    // no valid UTF-8, into sl (blank lines removed) and checks it.
    bool LoadCustomFile(QStringList& sl) const;
    // Removes blank lines; false, with a message, when more than RowCount remain.
    bool CheckFileOk(QStringList& sl) const;
    // Writes the translators' template (German=Spanish, windows-1252, CR LF)
    // into folder; an empty folder means the choice was cancelled.
    bool MakeVorlage(const QString& folder) const;

protected:
    TAppLanguage AktLang() const { return fAktLang.load(); }
    // The texts of the language active before the last change.
    const QStringList& Quelle() const { return quelle; }
    TAppLanguage QuelleLanguage() const { return fQuelleLanguage; }
    // The texts of the active language; none for a custom language without a file.
    QStringList ActiveTexts() const { return ListOf(AktLang()); }
    // quelle := the texts of the language active so far; then the new language.
    void SetAktLang(TAppLanguage value);
    // Builds the pairs from quelle to the texts of value and swaps them in whole.
    void LoadSprache(TAppLanguage value);

    static QStringList TextTableFromRows(std::span<const char* const, RowCount> rows);

private:
    QStringList ListOf(TAppLanguage language) const;
    // For each line, the row its German text names on the longest chain of
    // lines with rising rows; -1 for a line off the chain.
    static QList<int> RowsByGermanText(const QStringList& lines, const QStringList& german);
    static QStringList TextsByPosition(const QStringList& lines);
    // The custom file's lines, blank ones removed; false when it cannot be read.
    bool ReadCustomFile(QStringList& sl) const;

    QString fAppPath;
    std::atomic<TAppLanguage> fAktLang{TAppLanguage::de};
    QStringList quelle;
    TAppLanguage fQuelleLanguage = TAppLanguage::de;
    // Guards only the pointer: pairs are never changed, only replaced whole.
    mutable std::mutex fPairsMutex;
    std::shared_ptr<const TTranslationPairs> slTranslate;
    std::shared_ptr<const TTranslationPairs> fFromGerman;
};
