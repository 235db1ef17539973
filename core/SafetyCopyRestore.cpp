/*
 * Unpacks a safety copy into a staging folder beside the working data, checks it and syncs it to
 * the disk, then records the decision in a small text journal whose lines name the files to move,
 * the copy's date and the copy of the data before. PrepareRestore must succeed before
 * CommitRestore, and FinishPendingRestore reads the journal back at the next start, removes what
 * of the old state the copy does not replace and renames the staged files into place. Each step of
 * the finish tolerates having been done already, so a start killed midway can repeat it. Before
 * the journal exists every failure removes the staging folder; afterwards only a finished restore
 * does.
 */
#include "core/SafetyCopyRestore.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>

#include "core/DatabaseCopy.h"
#include "core/FileWriting.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"

namespace {

// Room the unpacked copy must leave on the disk: the program still has to
// start and save on it.
constexpr qint64 kFreeSpaceMargin = 64LL * 1024 * 1024;
// Only this much of a journal is read; anything beyond it is ignored.
constexpr qint64 kMaxJournalBytes = 64 * 1024;
// The first non-empty line of a journal must be exactly this, or readJournal refuses the file.
const QLatin1String kJournalMark("Vantrelo-Wiederherstellung=1");
// One such line for each file the copy holds; unlike the two keys below it may repeat.
const QLatin1String kFileKey("Datei=");
const QLatin1String kMadeKey("Erstellt=");
const QLatin1String kAsideKey("Beiseite=");

// Always returns false, so callers can write "return fail(...)"; error may be null.
bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

// The path with native separators, then ": " and the reason.
QString located(const QString& path, const QString& reason) {
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

// A missing file counts as removed, so a repeated finish passes this step again; a dangling
// symbolic link is not "existing" to QFileInfo but is still removed here.
bool removeFile(const QString& path, QString* error) {
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    QFile file(path);
    return file.remove() || fail(error, located(path, file.errorString()));
}

struct TJournal {
    QStringList Files;
    QDateTime Erstellt;
    QString Aside;
};

// Empty lines are skipped and unknown keys ignored; a later Erstellt or Beiseite line overrides an
// earlier one. A journal is refused when any named file is not one of the program's own or when
// either database is not named.
bool readJournal(const QString& path, TJournal& journal, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, located(path, file.errorString()));
    const QStringList lines = QString::fromUtf8(file.read(kMaxJournalBytes)).split(u'\n', Qt::SkipEmptyParts);
    const QString unreadable = located(path, QStringLiteral("unlesbar"));
    if (lines.value(0) != kJournalMark)
        return fail(error, unreadable);
    for (const QString& line : lines.mid(1)) {
        if (line.startsWith(kFileKey)) {
            // Only the program's own files: the journal never leads elsewhere.
            const QString name = line.mid(kFileKey.size());
            if (!SafetyCopyFileNames().contains(name))
                return fail(error, unreadable);
            journal.Files << name;
        } else if (line.startsWith(kMadeKey)) {
            journal.Erstellt = QDateTime::fromString(line.mid(kMadeKey.size()), Qt::ISODate);
        } else if (line.startsWith(kAsideKey)) {
            journal.Aside = line.mid(kAsideKey.size());
        }
    }
    // Without this check leftOfTheOld would count an unnamed database as not restored, and the
    // finish would delete the working one.
    for (const QString& required : SafetyCopyRequiredFiles())
        if (!journal.Files.contains(required))
            return fail(error, unreadable);
    return true;
}

// The files of the old state that the copy does not replace: the program's
// files the copy does not hold, the databases' journals, and the recovery
// file of a timed entry of the old logbook.
QStringList leftOfTheOld(const QStringList& restored) {
    // For example, when the copy holds no ini file the working one is removed, so the old settings
    // file cannot survive beside the restored databases. The databases themselves never appear
    // here because the journal always names them.
    QStringList names;
    for (const QString& name : SafetyCopyFileNames())
        if (!restored.contains(name))
            names << name;
    for (const QString& database : SafetyCopyRequiredFiles())
        for (const char* suffix : {"-journal", "-wal", "-shm"}) names << database + QLatin1String(suffix);
    names << QString::fromLatin1(TVantrelo::kJsonFileName);
    return names;
}

}  // namespace

// Only the journal's existence decides this.
bool IsRestorePending(const QString& appPath) {
    return QFileInfo::exists(QDir(appPath).filePath(QString::fromLatin1(kRestoreJournalName)));
}

bool HasRestoreLeftOver(const QString& appPath) {
    return IsRestorePending(appPath) ||
           QFileInfo::exists(QDir(appPath).filePath(QString::fromLatin1(kRestoreFolderName)));
}

// Once the journal exists the staged files belong to the decided restore, so they are kept for
// FinishPendingRestore.
void DiscardRestore(const QString& appPath) {
    if (!IsRestorePending(appPath))
        QDir(QDir(appPath).filePath(QString::fromLatin1(kRestoreFolderName))).removeRecursively();
}

QString RestoreRefusedText(const QString& reason) {
    return TranslateText(QStringLiteral("Die Sicherung kann nicht wiederhergestellt werden:")) + QLatin1Char(' ') +
           reason + QLatin1Char('\n') + TranslateText(QStringLiteral("Es wurde nichts geändert."));
}

// Steps in order: services present, no decided restore, archive present, a fresh owner-only
// staging folder, enough room, unpacking, both databases present, logbook integrity and counts,
// the settings database under this installation's key, then the permissions and a sync of every
// unpacked file.
bool PrepareRestore(const QString& appPath, const QString& archive, TSafetyCopyContents& contents, QString* error) {
    contents = {};
    const std::shared_ptr<ISafetyCopyServices> services = SafetyCopyServices();
    if (!services)
        return fail(error, TranslateText(QStringLiteral("Die Exportfunktionen sind nicht eingerichtet.")));
    // The staging folder then holds the decided restore's files; clearing it below would lose
    // them.
    if (IsRestorePending(appPath))
        return fail(error, TranslateText(QStringLiteral(
                               "Eine Wiederherstellung ist nicht abgeschlossen; bitte das Programm neu starten.")));
    if (!QFileInfo(archive).isFile())
        return fail(error, located(archive, TranslateText(QStringLiteral("Datei nicht gefunden"))));
    const QDir app(appPath);
    const QString folder = app.filePath(QString::fromLatin1(kRestoreFolderName));
    // Clears what an earlier attempt left, so mkdir below can create the folder with owner-only
    // permissions from the start; if the removal fails, mkdir fails with EEXIST.
    QDir(folder).removeRecursively();
    if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0)
        return fail(error, located(folder, SystemErrorText(errno)));
    const QDir staged(folder);
    // ReadSafetyCopy leaves partly unpacked files behind, so every refusal from here on removes
    // the whole folder.
    const auto refuse = [&](const QString& reason) {
        QDir(folder).removeRecursively();
        return fail(error, reason);
    };
    // The unpacking limit keeps 64 MiB free: with 100 MiB available the copy may unpack to at most
    // 36 MiB, and with 50 MiB available it is refused before anything is read.
    const qint64 room = QStorageInfo(appPath).bytesAvailable() - kFreeSpaceMargin;
    if (room <= 0)
        return refuse(located(appPath, SystemErrorText(ENOSPC)));
    QString reason;
    bool foreign = false;
    if (!services->ReadSafetyCopy(archive, folder, room, contents.Description, &reason, &foreign))
        return refuse(reason);
    for (const QString& name : SafetyCopyRequiredFiles())
        if (!QFileInfo(staged.filePath(name)).isFile())
            return refuse(DamagedSafetyCopyText(located(name, TranslateText(QStringLiteral("Datei nicht gefunden")))));
    const QString logbook = staged.filePath(QString::fromLatin1(TVantreloDBManager::kDatabaseFileName));
    const QString settings = staged.filePath(QString::fromLatin1(TVantreloDBManager::kSettingsFileName));
    if (!CheckDatabase(logbook, {}, &reason))
        return refuse(DamagedSafetyCopyText(reason));
    if (!CountLogbook(logbook, contents, &reason))
        return refuse(reason);
    // Damaged at its start or keyed otherwise look alike to SQLCipher.
    if (!CheckDatabase(settings, TVantreloDBManager::SettingsKey(), &reason))
        return refuse(TranslateText(QStringLiteral("Die Einstellungsdatenbank der Sicherung lässt sich nicht öffnen: "
                                                   "beschädigt, oder mit einem anderen Schlüssel verschlüsselt.")) +
                      QLatin1Char(' ') + reason);
    // The unpacked files become the working files: their owner's alone,
    // and on the disk before the journal says they are to be used.
    for (const QString& name : contents.Description.Files) {
        const QString path = staged.filePath(name);
        ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR);
        if (!SyncFile(path, &reason))
            return refuse(reason);
    }
    if (!SyncFolder(folder, &reason))
        return refuse(reason);
    return true;
}

// The copy of the data before comes first; if it cannot be made, no journal is written and the
// restore stays undecided. The journal lists the mark, one "Datei=" line per unpacked file, the
// copy's date in ISO form and the full name of the copy of the data before.
bool CommitRestore(TVantrelo& vantrelo, const TSafetyCopyContents& contents, QString& asideFile, QString* error) {
    TSafetyCopyContents aside;
    if (!MakeSafetyCopy(vantrelo, DefaultSafetyCopyFolder(vantrelo.AppPath()), asideFile, aside, error,
                        TSafetyCopyKind::BeforeRestore))
        return false;
    QString text = kJournalMark + u'\n';
    for (const QString& name : contents.Description.Files) text += kFileKey + name + u'\n';
    text += kMadeKey + contents.Description.Erstellt.toString(Qt::ISODate) + u'\n';
    text += kAsideKey + asideFile + u'\n';
    const QString appPath = vantrelo.AppPath();
    const QString journal = QDir(appPath).filePath(QString::fromLatin1(kRestoreJournalName));
    if (!SaveOwnerOnlyFile(journal, text.toUtf8(), error))
        return false;
    // The journal only decides the restore once its folder entry is durable; if that cannot be
    // made sure, the journal is removed so the restore stays undecided.
    if (!SyncFolder(appPath, error)) {
        QFile::remove(journal);
        return false;
    }
    return true;
}

// A finished restore takes precedence over a failure; when no journal was found neither is set,
// and the notice is empty.
QString TRestoreOutcome::Notice() const {
    if (Finished)
        return TranslateText(
                   QStringLiteral("Die Sicherung vom %1 ist wiederhergestellt. Die Daten davor sind gesichert in %2."))
            .arg(Erstellt.toString(QStringLiteral("dd.MM.yyyy HH:mm")), QDir::toNativeSeparators(Aside));
    if (!Failure.isEmpty())
        return TranslateText(QStringLiteral("Die Wiederherstellung konnte nicht abgeschlossen werden:")) +
               QLatin1Char(' ') + Failure;
    return {};
}

TRestoreOutcome FinishPendingRestore(const QString& appPath) {
    TRestoreOutcome outcome;
    const QDir app(appPath);
    const QString folder = app.filePath(QString::fromLatin1(kRestoreFolderName));
    const QString journalPath = app.filePath(QString::fromLatin1(kRestoreJournalName));
    // The copy of the data before, cut short by a kill, is no copy.
    RemoveSafetyCopyLeftOvers(DefaultSafetyCopyFolder(appPath));
    if (!QFileInfo::exists(journalPath)) {
        // Begun and never decided: the working data is as it was.
        QDir(folder).removeRecursively();
        return outcome;
    }
    // The journal and the staging folder stay, so the next start repeats the finish from the
    // beginning.
    const auto notFinished = [&outcome](const QString& reason) {
        outcome.Failure = reason;
        return outcome;
    };
    TJournal journal;
    QString reason;
    if (!readJournal(journalPath, journal, &reason))
        return notFinished(reason);
    // Every step may have been done by a start before that was killed.
    for (const QString& name : leftOfTheOld(journal.Files))
        if (!removeFile(app.filePath(name), &reason))
            return notFinished(reason);
    const QDir staged(folder);
    for (const QString& name : std::as_const(journal.Files)) {
        // A staged file that is gone was renamed into place by an earlier start that was then
        // killed.
        if (!QFileInfo::exists(staged.filePath(name)))
            continue;
        // POSIX rename replaces an existing working file of that name in one step.
        if (::rename(QFile::encodeName(staged.filePath(name)).constData(),
                     QFile::encodeName(app.filePath(name)).constData()) != 0)
            return notFinished(located(app.filePath(name), SystemErrorText(errno)));
    }
    // The first sync makes the renames and removals durable before the journal goes; the second
    // makes its removal durable. A kill in between only means the next start repeats steps that
    // now find nothing to do.
    if (!SyncFolder(appPath, &reason) || !removeFile(journalPath, &reason) || !SyncFolder(appPath, &reason))
        return notFinished(reason);
    QDir(folder).removeRecursively();
    outcome.Finished = true;
    outcome.Erstellt = journal.Erstellt;
    outcome.Aside = journal.Aside;
    return outcome;
}
