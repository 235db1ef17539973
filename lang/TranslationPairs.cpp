#include "lang/TranslationPairs.h"

TTranslationPairs::TTranslationPairs(const QStringList& sources, const QStringList& targets) : fSources(sources) {
    fTargets.reserve(sources.size());
    fFirstRow.reserve(sources.size());
    for (qsizetype i = 0; i < sources.size(); ++i) {
        fTargets.append(i < targets.size() ? targets.at(i) : QString());
        const QString key = sources.at(i).toCaseFolded();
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
    return target.isEmpty() ? text : target;
}

QStringList TTranslationPairs::Lines() const {
    QStringList lines;
    lines.reserve(fSources.size());
    for (qsizetype i = 0; i < fSources.size(); ++i) lines.append(fSources.at(i) + u'=' + fTargets.at(i));
    return lines;
}
