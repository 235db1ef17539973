#include "app/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

#include "core/FileWriting.h"

namespace {
bool failed(const QString& folder, int errnoValue, QString* error) {
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder), SystemErrorText(errnoValue));
    return false;
}
}  // namespace

QString UserDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool EnterDataFolder(const QString& folder, QString* error) {
    if (folder.isEmpty())
        return failed(folder, ENOENT, error);
    // The process's mask makes the new folders owner-only.
    errno = 0;
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return failed(folder, errno ? errno : ENOTDIR, error);
    // Whatever it was made with or copied into it: the folder guards every
    // file in it. Silently, and a folder that refuses (of another owner)
    // stays as it was.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                      QFile::WriteUser | QFile::ExeUser);
    errno = 0;
    if (!QDir::setCurrent(folder))
        return failed(folder, errno ? errno : EACCES, error);
    return true;
}
