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

bool WantsUserDataFolder(const QStringList& arguments) {
    return arguments.size() > 1 && arguments.at(1).compare(QLatin1String("--user-data"), Qt::CaseInsensitive) == 0;
}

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
    errno = 0;
    if (!QDir::setCurrent(folder))
        return failed(folder, errno ? errno : EACCES, error);
    return true;
}
