#pragma once
// The files of the exchange server that a download pass tried and did not
// fetch (the transfer failed, the file was refused, the pass's deadline
// stopped it), the one that failed longest ago first, kept from pass to
// pass in a file of the working folder. A pass tries every file it has not
// tried before first and these after them in that order, each moving to
// the end when it fails again: files that never arrive (a server sending a
// byte a second, names it cannot open) hold back no other file, and every
// file the server offers is tried within a bounded number of passes.

#include <QHash>
#include <QSet>
#include <QString>
#include <map>

class TDownloadRetries {
public:
    // The most files remembered; beyond them the ones that failed longest
    // ago are forgotten, and so count as new again.
    static constexpr int kMaxRemembered = 10000;

    // fileName empty: nothing is kept beyond this object.
    explicit TDownloadRetries(const QString& fileName);

    // Where a file of the day folder stands among the failed ones: lower
    // for one that failed longer ago; -1 for one not among them.
    qint64 Place(const QString& day, const QString& name) const;
    void Failed(const QString& day, const QString& name);
    void Fetched(const QString& day, const QString& name);
    // The day folder was listed whole: what it no longer holds is forgotten.
    void Listed(const QString& day, const QSet<QString>& names);

    // Writes the file when something changed; false with the reason in
    // *error when it could not be written (the pass then tries the files
    // in the order it knew before).
    bool Save(QString* error);

private:
    static QString Key(const QString& day, const QString& name) { return day + u'/' + name; }
    void Forget(const QString& key);

    QString fFileName;
    std::map<qint64, QString> fByPlace;
    QHash<QString, qint64> fPlaces;
    qint64 fNext = 0;
    bool fChanged = false;
};
