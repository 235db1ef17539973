/*
 * Helpers the import uses to list waiting files, refuse links and special files by name, and name
 * backup copies. MoveFile adds the protocol line to RenameFile's bare rename, and that line gets
 * its fixed caption from AppendMoveFailure.
 */
#include "core/ImportMoves.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/FileImport.h"
#include "core/FileNaming.h"
#include "core/ImportStorage.h"
#include "lang/Translate.h"

QStringList FilesIn(const QString& folder, const QString& mask) {
    const QDir dir(folder);
    QStringList files;
    // QDir::System also lists special files and broken links, so they reach the import and get
    // refused; names sort case-insensitively.
    for (const QString& name : dir.entryList({mask}, QDir::Files | QDir::System, QDir::Name | QDir::IgnoreCase))
        files << dir.filePath(name);
    return files;
}

bool IsPlainFile(const QString& path) {
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile();
}

bool IsLinkOrSpecial(const QString& path) {
    const QFileInfo info(path);
    // A path that no longer exists is neither, so it is not refused here.
    return info.isSymLink() || (info.exists() && !info.isFile());
}

QString LinkRefused(const QString& path) {
    return TranslateText(QStringLiteral("%1 ist keine gewöhnliche Datei (Verknüpfung) und wurde nicht importiert."))
        .arg(QFileInfo(path).fileName());
}

QString StammBackupName(const QString& target) {
    // The older copy is deleted so the name is reused; numbering starts only when it cannot be.
    // For example, a locked "orte.vts" gives "orte.vts._", then "orte.vts1._".
    if (!QFileInfo::exists(target) || QFile::remove(target))
        return target;
    return FirstFreeFileName([&target](int number) {
        return target + (number == 0 ? QString() : QString::number(number)) + QStringLiteral("._");
    });
}

// A rename where possible, else copy and delete; a failure leaves the
// file where it was and writes the protocol line.
bool TFileImport::MoveFile(const QString& file, const QString& backupName, QString* error) {
    QString reason;
    if (RenameFile(file, backupName, &reason))
        return true;
    AppendMoveFailure(reason);
    return Fail(error, reason);
}

bool RenameFile(const QString& file, const QString& backupName, QString* reason) {
    QFile source(file);
    if (source.rename(backupName))
        return true;
    *reason = QFileInfo(file).fileName() + QStringLiteral(": ") + source.errorString();
    return false;
}

void TFileImport::AppendMoveFailure(const QString& reason) {
    const QString caption = TranslateText(QStringLiteral("Fehler beim Datei verschieben"));
    // The caption is both the protocol section and the line's prefix, e.g. "Fehler beim Datei
    // verschieben: a.vtd: <reason>".
    AppendFileLines(caption, {caption + QStringLiteral(": ") + reason});
}
