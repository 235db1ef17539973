#include "TranslationPairs.h"

TTranslationPairs::TTranslationPairs(const QStringList& sources, const QStringList& targets) : m_sources(sources) {
    m_targets.reserve(sources.size());
    m_firstRow.reserve(sources.size());
    for (qsizetype i = 0; i < sources.size(); ++i) {
        m_targets.append(i < targets.size() ? targets.at(i) : QString());
        const QString key = sources.at(i).toCaseFolded();
        if (!m_firstRow.contains(key))
            m_firstRow.insert(key, i);
    }
}

QString TTranslationPairs::Lookup(const QString& text) const {
    if (text.isEmpty() || m_sources.isEmpty())
        return text;
    const auto found = m_firstRow.constFind(text.toCaseFolded());
    if (found == m_firstRow.cend())
        return text;
    const QString& target = m_targets.at(found.value());
    return target.isEmpty() ? text : target;
}

QStringList TTranslationPairs::Lines() const {
    QStringList lines;
    lines.reserve(m_sources.size());
    for (qsizetype i = 0; i < m_sources.size(); ++i) lines.append(m_sources.at(i) + u'=' + m_targets.at(i));
    return lines;
}
