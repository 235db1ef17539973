#pragma once
// Shared test helpers: a temporary working folder (the program keeps its
// files in the current directory) and access to the recording prompter.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "core/Prompter.h"
#include "tests/common/ScopedService.h"

// Runs each test in a fresh empty current directory and restores the old one.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString path(const QString& name) const { return fDir.filePath(name); }
    QString dir() const { return fDir.path(); }
    TRecordingPrompter& prompter() { return *fPrompter; }

private:
    QTemporaryDir fDir;
    QString fOldDir;
    std::shared_ptr<TRecordingPrompter> fPrompter;
    std::optional<TScopedService<SetPrompter>> fPrompterScope;
};

// Writes bytes to a file, creating folders on the way.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// The picture as the PNG bytes a signature or code is stored as.
QByteArray PngBytes(const QImage& image);
