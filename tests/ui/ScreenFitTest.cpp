// Windows fitted to their screen under a real window manager, which frames
// and places a window only after it is shown: openbox on an X server of its
// own (Xvfb), the windows at 200 % in a child process of this test program,
// as the screen and the scale are set before a program starts; their frames
// read from the X server.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

#include "tests/common/ChildEnvironment.h"
#include "ui/widgets/ScreenFit.h"

namespace {

constexpr const char* kChildSwitch = "VANTRELO_WINDOW_MANAGER_CHILD";

// Fit themselves when shown, as the main window and the wizard do, asking
// for more height than the screen has: the main window first, then the
// wizard, a dialog of its own that comes once the main window is framed.
class TFittedWindow : public QWidget {
protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        KeepOnScreen(this, QSize(400, 2000));
    }
};

class TFittedDialog : public QDialog {
public:
    TFittedDialog() : QDialog(nullptr) { resize(476, 556); }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        KeepOnScreen(this, QSize(476, 556));
    }
};

// The frame round window as the X server has it, in the screen's pixels:
// the window manager's window that holds it, a child of the root. Qt's
// frameGeometry() is what Qt makes of it, in its own scaled units.
QRect RealFrame(const QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return {};
    xcb_connection_t* connection = x11->connection();
    xcb_window_t frame = xcb_window_t(window.winId());
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr), &free);
        if (!tree)
            return {};
        if (tree->parent == tree->root)
            break;
        frame = tree->parent;
    }
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr), &free);
    if (!geometry)
        return {};
    const int border = geometry->border_width;
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
}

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
    QProcessEnvironment env = TestChildEnvironment();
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
// placed each window, its whole frame stands on the screen, as the X server
// has it, and takes the screen's height (1024 pixels, 512 at 200 %), to
// the pixel that Qt's rounding of the frame to its units may leave.
// ("xdotool getwindowgeometry" names the window's inside, moved by the
// frame's left and top once more: it says 163,40 for a wizard whose frame
// stands at 161,0.)
TEST(ScreenFitUnderWindowManager, TheFrameFitsOnceTheWindowIsFramed) {
    if (!qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP() << "runs only as the child of ScreenFitTest.TheWholeFrameStaysOnScreenUnderAWindowManager";
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    ASSERT_EQ(available.height(), 512);
    const qreal scale = screen->devicePixelRatio();
    const QRect pixels(available.topLeft() * scale, available.size() * scale);
    TFittedWindow window;
    TFittedDialog wizard;
    for (QWidget* w : {static_cast<QWidget*>(&window), static_cast<QWidget*>(&wizard)}) {
        SCOPED_TRACE(w == &window ? "the main window" : "the wizard");
        w->show();
        const auto framedAndFitted = [&] {
            const QRect frame = RealFrame(*w);
            return frame.height() > w->height() * scale && pixels.contains(frame) &&
                   frame.height() >= pixels.height() - 2;
        };
        const bool fitted = QTest::qWaitFor(framedAndFitted, 15000);
        const QRect frame = RealFrame(*w);
        EXPECT_TRUE(fitted) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                            << frame.height() << " on " << pixels.width() << "x" << pixels.height();
        // Qt's own account of the frame says the same, in its units.
        EXPECT_TRUE(available.contains(w->frameGeometry()));
    }
}

}  // namespace
