/*
 * Gives fuzz targets a private temporary folder and a way to put each input there as a named file.
 * A write failure or broken promise ends the run through abort.
 */
#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

QString FuzzFolder() {
    // The static QTemporaryDir is created once and removed at process exit, so each input of the
    // run shares one folder.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vantrelo-fuzz-XXXXXX"));
    return folder.path();
}

QString FuzzFile(const QString& name, const uint8_t* data, size_t size) {
    const QString path = QDir(FuzzFolder()).filePath(name);
    QFile file(path);
    // Truncate lets each input replace the previous one under the same name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size) || !file.flush())
        FuzzFinding("cannot write the input file");
    return path;
}

void FuzzFinding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    // abort makes the fuzzer record the current input as a crash.
    std::abort();
}
