/*
 * Picks a free name for a new file by trying numbered candidates in turn, where a name counts as
 * taken when anything stands at that path, a dangling symbolic link included.
 */
#include "core/FileNaming.h"

#include <QFileInfo>

bool IsFileNameTaken(const QString& path) {
    const QFileInfo info(path);
    // exists() follows a link and answers false for one leading nowhere, so isSymLink() is what
    // catches that case.
    return info.exists() || info.isSymLink();
}

QString FirstFreeFileName(const std::function<QString(int number)>& candidate,
                          const std::function<bool(const QString&)>& taken) {
    QString result = candidate(0);
    for (int number = 1; taken(result); ++number) result = candidate(number);
    return result;
}

QString GetUniqueFileName(const QString& name, const QString& separator,
                          const std::function<bool(const QString&)>& taken) {
    const QString suffix = QFileInfo(name).suffix();
    const QString ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    // Only the last suffix is split off: "log.tar.gz" with "_" gives base "log.tar" and ext ".gz",
    // so the candidates run "log.tar.gz", "log.tar_1.gz", "log.tar_2.gz".
    const QString base = name.left(name.size() - ext.size());
    return FirstFreeFileName(
        [&](int number) { return number == 0 ? name : base + separator + QString::number(number) + ext; }, taken);
}
