// The ZIP extraction: any bytes as an archive, unpacked into a fresh
// folder. Nothing may land outside it, and no link is made.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "FuzzSupport.h"
#include "ZipExtract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString zip = FuzzFile(QStringLiteral("f.zip"), data, size);
    const QString target = QDir(FuzzFolder()).filePath(QStringLiteral("tmpZip"));
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    QStringList protocol;
    QString error;
    // Small limits, so a bomb shows as a refusal within the run's time.
    TZipGrenzen grenzen;
    grenzen.MaxMember = 1 << 20;
    grenzen.MaxGesamt = 4 << 20;
    ExtractZip(zip, target, protocol, &error, grenzen);
    const QStringList top = QDir(FuzzFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (top != QStringList({QStringLiteral("f.zip"), QStringLiteral("tmpZip")}))
        FuzzFinding("something was written beside the target folder");
    QDirIterator it(target, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (QFileInfo(it.next()).isSymLink())
            FuzzFinding("a link was unpacked");
    QDir(target).removeRecursively();
    return 0;
}
