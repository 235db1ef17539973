#pragma once
// An immutable set of translation pairs: row i leads from source text i to
// target text i. It is built whole on a change of language and then only
// read, so lookups on worker threads need no lock.

#include <QHash>
#include <QString>
#include <QStringList>

class TTranslationPairs {
public:
    TTranslationPairs() = default;
    // One pair per source entry; a missing target counts as empty. The added
    // pairs (our own texts beside the built-in tables) are looked up after
    // them and are not among the Lines.
    TTranslationPairs(const QStringList& sources, const QStringList& targets, const QStringList& addedSources = {},
                      const QStringList& addedTargets = {});

    // The target of the first pair whose source equals the text without
    // regard to case; the text itself when there is none or its target is empty.
    QString Lookup(const QString& text) const;

    bool isEmpty() const { return fTableRows == 0; }
    qsizetype size() const { return fTableRows; }
    // The pairs of the tables as "source=target" lines in row order.
    QStringList Lines() const;

private:
    QStringList fSources;
    QStringList fTargets;
    qsizetype fTableRows = 0;
    // Case-folded source -> its first row; later equal rows never win.
    QHash<QString, qsizetype> fFirstRow;
};
