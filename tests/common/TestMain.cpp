#include <gtest/gtest.h>

#include <QApplication>

#include "core/Prompter.h"
#include "tests/common/TestLockFolder.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Before the first single-instance lock is taken.
    UseOwnTestLockFolder();
    QApplication app(argc, argv);
    // Tests never wait for a person.
    SetPrompter(std::make_shared<TRecordingPrompter>());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
