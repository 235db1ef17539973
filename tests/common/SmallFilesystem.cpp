/*
 * Gives a test a tmpfs of a chosen size, mounted with Linux mount(2) on a temporary folder. Mount
 * must succeed first; FreezeFolderKeepingFiles and ShowAt refuse to run without it, and ShowAt
 * works only once. FillUp and FillUpLeaving use up the space so later writes fail at a chosen
 * point. The destructor lazily detaches the extra view first and then the main mount.
 */
#include "tests/common/SmallFilesystem.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

TSmallFilesystem::~TSmallFilesystem() {
    if (!fShownAt.isEmpty())
        ::umount2(fShownAt.toLocal8Bit().constData(), MNT_DETACH);
    if (fMounted)
        ::umount2(fDir.path().toLocal8Bit().constData(), MNT_DETACH);
}

bool TSmallFilesystem::Mount(qint64 sizeBytes, QString* why) {
    if (!fDir.isValid()) {
        *why = QStringLiteral("no temporary folder for the mount");
        return false;
    }
    // The size is in bytes, and mode=0777 lets any user create files in the mount's root.
    const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0777";
    if (::mount("tmpfs", fDir.path().toLocal8Bit().constData(), "tmpfs", 0, options.constData()) != 0) {
        *why = QStringLiteral("cannot mount a small tmpfs here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    fMounted = true;
    return true;
}

bool TSmallFilesystem::FreezeFolderKeepingFiles(QString* why) {
    if (!fMounted || !fWritableCopies.isValid()) {
        *why = QStringLiteral("nothing mounted");
        return false;
    }
    // Only files, hidden ones included, get copies; subfolders are left out.
    const QStringList files = QDir(fDir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : files) {
        // The copies are taken while the mount is still writable and live in a separate ordinary
        // temporary folder.
        if (!QFile::copy(FilePath(name), fWritableCopies.filePath(name))) {
            *why = QStringLiteral("cannot copy %1").arg(name);
            return false;
        }
    }
    const auto fail = [why](const QString& what) {
        *why = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    };
    // Once remounted read-only, the folder refuses new names; each bind that follows lays a
    // writable copy over its file, so writes to existing names reach the copies.
    if (::mount("tmpfs", fDir.path().toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return fail(QStringLiteral("cannot remount read-only"));
    for (const QString& name : files) {
        if (::mount(fWritableCopies.filePath(name).toLocal8Bit().constData(), FilePath(name).toLocal8Bit().constData(),
                    nullptr, MS_BIND, nullptr) != 0)
            return fail(QStringLiteral("cannot bind %1").arg(name));
    }
    return true;
}

bool TSmallFilesystem::ShowAt(const QString& folder, QString* why) {
    if (!fMounted || !fShownAt.isEmpty()) {
        *why = QStringLiteral("nothing mounted, or shown elsewhere already");
        return false;
    }
    // A bind mount shows the same tmpfs at folder, so space used there counts against the same
    // size.
    if (::mount(fDir.path().toLocal8Bit().constData(), folder.toLocal8Bit().constData(), nullptr, MS_BIND, nullptr) !=
        0) {
        *why = QStringLiteral("cannot bind onto %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    fShownAt = folder;
    return true;
}

void TSmallFilesystem::FillUpLeaving(qint64 bytes, const QString& name) {
    // The reserve holds the space back while the filler takes the rest; removing it afterwards
    // frees about that much again.
    const QString reserve = FilePath(QStringLiteral("reserve"));
    {
        QFile file(reserve);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(bytes, 'r')), bytes);
        ASSERT_TRUE(file.flush());
    }
    FillUp(name);
    ASSERT_TRUE(QFile::remove(reserve));
}

void TSmallFilesystem::FillUp(const QString& name) {
    QFile filler(FilePath(name));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    // Whole 4096-byte blocks are written until a write comes up short or a flush fails.
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // What a smaller block still fits.
    while (filler.write("x", 1) == 1 && filler.flush()) {
    }
}
