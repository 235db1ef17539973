#include "app/HelperPrograms.h"

#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
const char* programName(TRunNeeds needs) {
    return needs == TRunNeeds::Window ? "vantrelo-window" : "vantrelo-report";
}

// The command's own program file, wherever it was started from (a link in
// the path, the build folder): the kernel's name of it, not argv[0].
QString ownFolder() {
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}
}  // namespace

QString HelperProgramPath(TRunNeeds needs) {
    const QString folder = ownFolder();
    const QString name = QString::fromLatin1(programName(needs));
    for (const QString& candidate : {QStringLiteral(VANTRELO_HELPER_FOLDER) + QLatin1Char('/') + name, name}) {
        const QFileInfo file(folder + QLatin1Char('/') + candidate);
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return QString();
}

int RunHelperProgram(TRunNeeds needs, char** argv) {
    const QString path = HelperProgramPath(needs);
    if (path.isEmpty()) {
        std::fprintf(stderr, "vantrelo: %s: %s\n", programName(needs), std::strerror(ENOENT));
        return kExitRefused;
    }
    const QByteArray file = QFile::encodeName(path);
    ::execv(file.constData(), argv);
    std::fprintf(stderr, "vantrelo: %s: %s\n", file.constData(), std::strerror(errno));
    return kExitRefused;
}
