/*
 * Builds the table once from the built-in rows followed by the added rows. Each case-folded source
 * is indexed to its first row, so Lookup is one hash probe and Lines returns only the built-in
 * rows.
 */
#include "lang/TranslationPairs.h"

TTranslationPairs::TTranslationPairs(const QStringList& sources, const QStringList& targets,
                                     const QStringList& addedSources, const QStringList& addedTargets)
    : fSources(sources + addedSources), fTableRows(sources.size()) {
    fTargets.reserve(fSources.size());
    fFirstRow.reserve(fSources.size());
    for (qsizetype i = 0; i < fSources.size(); ++i) {
        // Rows past fTableRows take their targets from the added lists. With 3 table sources, row
        // 4 reads addedTargets at 1, and a missing one becomes empty.
        const QStringList& to = i < fTableRows ? targets : addedTargets;
        const qsizetype at = i < fTableRows ? i : i - fTableRows;
        fTargets.append(at < to.size() ? to.at(at) : QString());
        const QString key = fSources.at(i).toCaseFolded();
        if (!fFirstRow.contains(key))
            fFirstRow.insert(key, i);
    }
}

QString TTranslationPairs::Lookup(const QString& text) const {
    if (text.isEmpty() || fSources.isEmpty())
        return text;
    const auto found = fFirstRow.constFind(text.toCaseFolded());
    if (found == fFirstRow.cend())
        return text;
    const QString& target = fTargets.at(found.value());
    // An empty target falls back to the text, so an untranslated row leaves the caption as it is.
    return target.isEmpty() ? text : target;
}

QStringList TTranslationPairs::Lines() const {
    QStringList lines;
    lines.reserve(fTableRows);
    for (qsizetype i = 0; i < fTableRows; ++i) lines.append(fSources.at(i) + u'=' + fTargets.at(i));
    return lines;
}
