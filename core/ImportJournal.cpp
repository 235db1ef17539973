/*
 * Keeps the import journal as UTF-8 text of key=value lines. The single entry takes the keys
 * "Art", "Datei" and "Stammart", and each archive put off gets its own "Zurueckgestellt" line.
 * Write and SetDeferred each replace one half of the in-memory state, and Save then rewrites the
 * whole file from both halves, so neither half loses the other. Save and Remove hand off to each
 * other only under opposite conditions (deferred list empty or not), so they never loop.
 */
#include "core/ImportJournal.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "core/FileWriting.h"

namespace {

// Indexed by TKind (Exchange, MasterData, Archive): Save writes kArten[int(Kind)] and Read casts
// the matching index back, so this order must follow the enum's.
const char* const kArten[] = {"vtd", "vts", "zip"};
constexpr qint64 kMaxJournalBytes = 64 * 1024;
const QLatin1String kDeferredKey("Zurueckgestellt");

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

// Only a plain name counts: the journal never leads out of the backup folder.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

}  // namespace

bool TImportJournal::Read(std::optional<TEntry>& entry, QString* error) {
    entry.reset();
    fEntry.reset();
    fDeferred.clear();
    QFile file(fFileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, fFileName + QStringLiteral(": ") + file.errorString());
    // Only the first 64 KiB are looked at; any bytes beyond are ignored.
    const QByteArray bytes = file.read(kMaxJournalBytes);
    const QString kaputt = fFileName + QStringLiteral(": unlesbar");
    TEntry gelesen;
    bool kindRead = false;
    bool anyKey = false;
    QStringList deferred;
    // Empty lines are skipped, so the trailing newline Save writes does no harm.
    for (const QString& line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype gleich = line.indexOf(u'=');
        if (gleich < 0)
            return fail(error, kaputt);
        const QString key = line.left(gleich);
        const QString value = line.mid(gleich + 1);
        bool ok = true;
        if (key == kDeferredKey) {
            if (!isPlainName(value))
                return fail(error, kaputt);
            // A name listed twice is kept once.
            if (!deferred.contains(value))
                deferred << value;
            continue;
        }
        anyKey = true;
        if (key == QLatin1String("Art")) {
            // Each "Art" line starts over, so the last one decides; an unknown value after a known
            // one leaves the journal unreadable.
            kindRead = false;
            for (int i = 0; i < 3; ++i)
                if (value == QLatin1String(kArten[i])) {
                    gelesen.Kind = static_cast<TKind>(i);
                    kindRead = true;
                }
        } else if (key == QLatin1String("Datei")) {
            gelesen.File = value;
        } else if (key == QLatin1String("Stammart")) {
            const int art = value.toInt(&ok);
            // Values outside sa_None..sa_Modell, or no number at all, make the journal unreadable;
            // other keys leave ok true.
            ok = ok && art >= sa_None && art <= sa_Modell;
            gelesen.MasterKind = ok ? static_cast<TStammArt>(art) : sa_None;
        }
        // Other keys (journals of older versions counted the runs in
        // "Versuche") say nothing the import needs.
        if (!ok)
            return fail(error, kaputt);
    }
    // Set before the entry is checked, so an unreadable entry still leaves the deferred archives
    // known to the caller.
    fDeferred = deferred;
    // A journal of archives put off alone names no entry.
    if (!anyKey && !deferred.isEmpty())
        return true;
    if (!kindRead || !isPlainName(gelesen.File))
        return fail(error, kaputt);
    entry = gelesen;
    fEntry = gelesen;
    return true;
}

bool TImportJournal::Write(const TEntry& entry, QString* error) {
    fEntry = entry;
    return Save(error);
}

bool TImportJournal::SetDeferred(const QStringList& archives, QString* error) {
    fDeferred = archives;
    return Save(error);
}

bool TImportJournal::Save(QString* error) {
    // Nothing left to record: the file is deleted instead of being written empty.
    if (!fEntry && fDeferred.isEmpty())
        return Remove(error);
    QString text;
    if (fEntry)
        text = QStringLiteral("Art=%1\nDatei=%2\nStammart=%3\n")
                   .arg(QLatin1String(kArten[int(fEntry->Kind)]), fEntry->File)
                   .arg(int(fEntry->MasterKind));
    for (const QString& archive : std::as_const(fDeferred)) text += kDeferredKey + u'=' + archive + u'\n';
    QString reason;
    if (!SaveWholeFile(fFileName, text.toUtf8(), &reason))
        return fail(error, fFileName + QStringLiteral(": ") + reason);
    return true;
}

bool TImportJournal::Remove(QString* error) {
    fEntry.reset();
    // Rewrites the file with only the deferred lines, since fEntry is already reset.
    if (!fDeferred.isEmpty())
        return Save(error);
    QFile file(fFileName);
    // A dangling link counts as present and is removed; only a path with nothing at all there is
    // done already.
    if (!QFileInfo(fFileName).isSymLink() && !file.exists())
        return true;
    if (!file.remove())
        return fail(error, fFileName + QStringLiteral(": ") + file.errorString());
    return true;
}
