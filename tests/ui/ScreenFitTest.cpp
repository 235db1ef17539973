// A window fitted to its screen under a real window manager, which frames
// and places a window only after it is shown: openbox on an X server of its
// own (Xvfb), the window at 200 % in a child process of this test program,
// as the screen and the scale are set before a program starts.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "ui/widgets/ScreenFit.h"

namespace {

constexpr const char* kChildSwitch = "VANTRELO_WINDOW_MANAGER_CHILD";

// Fits itself when shown, as the wizard and the main window do, asking for
// more height than the screen has.
class TFittedWindow : public QWidget {
protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        KeepOnScreen(this, QSize(400, 2000));
    }
};

// Ends a process this test started, and waits for it.
void Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

TEST(ScreenFitTest, TheWholeFrameStaysOnScreenUnderAWindowManager) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty()) {
        if (qgetenv("CI") == "true")
            FAIL() << "Xvfb and openbox are needed (scripts/debian-packages.txt)";
        GTEST_SKIP() << "Xvfb or openbox is not installed";
    }
    // Xvfb takes a free display and writes its number once it takes clients.
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(30000)) number += server.readAllStandardOutput();
    ASSERT_TRUE(number.contains('\n')) << "Xvfb did not start";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), u':' + QString::fromLatin1(number.trimmed()));

    // openbox runs its start-up command once it manages the screen: the
    // window is shown after that, as a program is on a desktop.
    QTemporaryDir folder;
    const QString managing = folder.filePath(QStringLiteral("managing"));
    QProcess manager;
    manager.setProcessEnvironment(env);
    manager.start(openbox,
                  {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + managing});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(managing); }, 30000)) << "openbox did not start";

    QProcess child;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.insert(QString::fromLatin1(kChildSwitch), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ScreenFitUnderWindowManager.*")});
    const bool finished = child.waitForFinished(120000);
    const QString output = QString::fromUtf8(child.readAll());
    Stop(child);
    Stop(manager);
    Stop(server);
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
}

// The child of the test above: once the window manager has framed and
// placed the window, the whole frame stands on the screen and takes its
// height (1024 pixels at 200 % are 512).
TEST(ScreenFitUnderWindowManager, TheFrameFitsOnceTheWindowIsFramed) {
    if (!qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP() << "runs only as the child of ScreenFitTest.TheWholeFrameStaysOnScreenUnderAWindowManager";
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(available.height(), 512);
    TFittedWindow window;
    window.show();
    const auto framedAndFitted = [&] {
        const QRect outer = window.frameGeometry();
        return outer.height() > window.height() && available.contains(outer) && outer.height() == available.height();
    };
    EXPECT_TRUE(QTest::qWaitFor(framedAndFitted, 15000))
        << "frame " << window.frameGeometry().y() << "+" << window.frameGeometry().height() << ", window "
        << window.geometry().y() << "+" << window.height();
}

}  // namespace
