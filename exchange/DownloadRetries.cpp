/*
 * Keeps the failed files in two maps that Forget holds in step: fByPlace orders "day/name" keys by
 * a counter that rises with each failure, and fPlaces finds a key's place. Failed gives a key the
 * next counter value, so a repeated failure moves it to the end. The constructor replays the
 * file's lines through Failed, so line order becomes place order, and Save writes the keys back in
 * that order only when fChanged is set.
 */
#include "exchange/DownloadRetries.h"

#include <QFile>
#include <QStringList>

#include "core/FileWriting.h"

namespace {
// Some 60 bytes a line: the file stays below a megabyte.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
}  // namespace

TDownloadRetries::TDownloadRetries(const QString& fileName) : fFileName(fileName) {
    if (fFileName.isEmpty())
        return;
    QFile file(fFileName);
    // A file that cannot be read costs only the order of one pass.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Only lines with a slash that is neither first nor last become keys; the day is what precedes
    // the first slash.
    for (const QString& line : QString::fromUtf8(file.read(kMaxFileBytes)).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype slash = line.indexOf(u'/');
        if (slash > 0 && slash < line.size() - 1)
            Failed(line.left(slash), line.mid(slash + 1));
    }
    // Replaying the file through Failed set fChanged; clearing it keeps a file that was loaded
    // unchanged from being rewritten.
    fChanged = false;
}

qint64 TDownloadRetries::Place(const QString& day, const QString& name) const {
    return fPlaces.value(Key(day, name), -1);
}

void TDownloadRetries::Forget(const QString& key) {
    const auto it = fPlaces.constFind(key);
    if (it == fPlaces.cend())
        return;
    fByPlace.erase(*it);
    fPlaces.erase(it);
    fChanged = true;
}

void TDownloadRetries::Failed(const QString& day, const QString& name) {
    const QString key = Key(day, name);
    Forget(key);
    fByPlace.emplace(fNext, key);
    fPlaces.insert(key, fNext++);
    while (fByPlace.size() > std::size_t(kMaxRemembered)) Forget(fByPlace.begin()->second);
    fChanged = true;
}

void TDownloadRetries::Fetched(const QString& day, const QString& name) {
    Forget(Key(day, name));
}

void TDownloadRetries::Listed(const QString& day, const QSet<QString>& names) {
    const QString prefix = day + u'/';
    // The keys are gathered first because Forget erases from fByPlace, the map being walked.
    QStringList gone;
    for (const auto& [place, key] : fByPlace)
        if (key.startsWith(prefix) && !names.contains(key.mid(prefix.size())))
            gone << key;
    for (const QString& key : std::as_const(gone)) Forget(key);
}

bool TDownloadRetries::Save(QString* error) {
    if (!fChanged || fFileName.isEmpty())
        return true;
    QByteArray text;
    for (const auto& [place, key] : fByPlace) text += key.toUtf8() + '\n';
    if (!SaveWholeFile(fFileName, text, error))
        return false;
    fChanged = false;
    return true;
}
