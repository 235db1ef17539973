/*
 * Runs each test in a fresh temporary current folder with a recording prompter installed, and
 * restores both in TearDown, plus small file and PNG helpers.
 */
#include "tests/common/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

void TempDirTest::SetUp() {
    ASSERT_TRUE(fDir.isValid());
    fOldDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(fDir.path()));
    fPrompter = std::make_shared<TRecordingPrompter>();
    fPrompterScope.emplace(fPrompter);
}

void TempDirTest::TearDown() {
    // The previous prompter comes back before the old folder does, the reverse of SetUp's order.
    fPrompterScope.reset();
    QDir::setCurrent(fOldDir);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Truncate drops any older, longer content.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}
