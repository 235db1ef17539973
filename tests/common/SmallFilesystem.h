#pragma once
// A tiny filesystem of its own for a test that needs a full disk: a tmpfs
// of a few kilobytes mounted on a temporary folder, unmounted again at the
// end. Mounting needs root; without it the test is skipped, not failed.

#include <QString>
#include <QTemporaryDir>

class TSmallFilesystem {
public:
    TSmallFilesystem() = default;
    ~TSmallFilesystem();
    TSmallFilesystem(const TSmallFilesystem&) = delete;
    TSmallFilesystem& operator=(const TSmallFilesystem&) = delete;

    // Mounts a tmpfs of sizeBytes (rounded up to whole pages by the
    // kernel); false with the reason in *why when it cannot be mounted.
    bool Mount(qint64 sizeBytes, QString* why);
    QString Path() const { return fDir.path(); }
    QString FilePath(const QString& name) const { return fDir.filePath(name); }
    // Fills what is left with one file, so the next write fails.
    void FillUp(const QString& name = QStringLiteral("filler"));
    // Fills all but about bytes (rounded up to whole pages): a file that
    // small still fits, a larger one is cut short on its way.
    void FillUpLeaving(qint64 bytes, const QString& name = QStringLiteral("filler"));
    // Makes the folder itself refuse new files while every file already in
    // it stays writable: what a folder of mode 555 holding files of mode
    // 666 is to anyone but root (and the tests run as root, whom permission
    // bits do not stop). The file system is remounted read-only and each
    // file is covered by a writable copy bound over it. False with the
    // reason in *why.
    bool FreezeFolderKeepingFiles(QString* why);
    // Shows the file system at folder as well (a bind mount, undone at the
    // end), so a folder of a working folder lies on a volume of its own.
    // False with the reason in *why.
    bool ShowAt(const QString& folder, QString* why);

private:
    QTemporaryDir fDir;
    QTemporaryDir fWritableCopies;
    bool fMounted = false;
    QString fShownAt;
};

// Inside a test: mounts fs with the size or skips the test with the reason.
#define MOUNT_SMALL_FILESYSTEM_OR_SKIP(fs, sizeBytes) \
    do {                                              \
        QString why_;                                 \
        if (!(fs).Mount((sizeBytes), &why_))          \
            GTEST_SKIP() << why_.toStdString();       \
    } while (false)
