#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

void TempDirTest::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    m_oldDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    m_prompter = std::make_shared<TRecordingPrompter>();
    m_prompterScope.emplace(m_prompter);
}

void TempDirTest::TearDown() {
    m_prompterScope.reset();
    QDir::setCurrent(m_oldDir);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
