/*
 * Packs export files into a ZIP so that a finished archive only ever appears under its final name.
 * ZipFiles picks a free name and has writeArchive build the archive in a ".part" file beside it.
 * It renames that file to the final name only on success; on any failure the part file is removed
 * and the sources are kept. writeArchive checks every source first, writes an empty list as a bare
 * end record, and otherwise adds each file with deflate. libzip reads the source data only when
 * the archive is closed.
 */
#include "exchange/ZipArchive.h"

#include <zip.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/FileNaming.h"
#include "core/FileWriting.h"
#include "lang/Translate.h"

namespace {

QString zipErrorText(zip_t* archive) {
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// libzip leaves an archive without members unwritten; a valid empty ZIP is
// just the end-of-central-directory record.
bool writeEmptyArchive(const QString& path, const QString& shown, QString& error) {
    // 22 bytes is the fixed size of the end-of-central-directory record; after its four-byte
    // signature every count, offset and comment length stays zero, so it declares no members.
    QByteArray record(22, '\0');
    record[0] = 'P';
    record[1] = 'K';
    record[2] = 5;
    record[3] = 6;
    QFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        reason = file.errorString();
    else if (WriteAll(file, record.constData(), record.size(), &reason) && FlushFile(file, &reason))
        return true;
    // reason holds either the open error or what WriteAll/FlushFile reported, and it is prefixed
    // with the shown final name rather than the ".part" path.
    error = shown + QStringLiteral(": ") + reason;
    return false;
}

// The archive is written to path; a failure names it as shown, the name
// the user is to find it under.
bool writeArchive(const QString& path, const QString& shown, const QStringList& files, QString& error) {
    // Every source is checked before zip_open, so a missing file fails before any archive file
    // exists; libzip would otherwise notice it only at zip_close.
    for (const QString& name : files) {
        if (!QFileInfo(name).isFile()) {
            error = QDir::toNativeSeparators(name) + QStringLiteral(": ") +
                    TranslateText(QStringLiteral("Datei nicht gefunden"));
            return false;
        }
    }
    if (files.isEmpty())
        return writeEmptyArchive(path, shown, error);

    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        error = shown + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        return false;
    }
    for (const QString& name : files) {
        // Start 0 and length -1 take the whole file; libzip opens and reads it only during
        // zip_close.
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(name).constData(), 0, -1);
        const QByteArray entryName = QFileInfo(name).fileName().toUtf8();
        const zip_int64_t index =
            source ? zip_file_add(archive, entryName.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0) {
            error = QDir::toNativeSeparators(name) + QStringLiteral(": ") + zipErrorText(archive);
            // After a successful zip_file_add the archive owns the source, so the source is freed
            // here only when adding it failed.
            if (source && index < 0)
                zip_source_free(source);
            // zip_discard drops the archive without writing it; ZipFiles then removes any part
            // file.
            zip_discard(archive);
            return false;
        }
    }
    // The members are read and compressed only here.
    if (zip_close(archive) < 0) {
        error = shown + QStringLiteral(": ") + zipErrorText(archive);
        // A failed zip_close leaves the archive handle open, so it still has to be discarded to
        // free it.
        zip_discard(archive);
        return false;
    }
    return true;
}

}  // namespace

bool ZipFiles(QString& zipName, const QStringList& files, bool deleteSources, QString* error) {
    // zipName is updated in place, so the caller learns the name actually used.
    zipName = GetUniqueFileName(zipName, QStringLiteral("_"));
    const QString partName = zipName + QStringLiteral(".part");
    // Any leftover part file of that name is removed before writing.
    QFile::remove(partName);

    QString reason;
    bool written = writeArchive(partName, QDir::toNativeSeparators(zipName), files, reason);
    // The rename is tried only after a successful write; QFile::rename does not overwrite an
    // existing file.
    if (QFile part(partName); written && !part.rename(zipName)) {
        written = false;
        reason = QDir::toNativeSeparators(zipName) + QStringLiteral(": ") + part.errorString();
    }
    if (!written) {
        QFile::remove(partName);
        if (error)
            *error = reason;
        return false;
    }
    // Failed deletions are ignored, so the result stays true.
    if (deleteSources)
        for (const QString& name : files) QFile::remove(name);
    return true;
}
