#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "tests/app/BatchRunFixture.h"

namespace {
// Every shared object the run's processes load, read from the dynamic
// loader's own account of it (LD_DEBUG=files): those the programs need at
// start and any loaded later (a Qt plugin), of the command and of the
// program it starts in its place.
QStringList loadedLibraries(const QString& loaderLog) {
    static const QRegularExpression file(QStringLiteral(R"(\bfile=(\S+) \[)"));
    QSet<QString> names;
    for (auto it = file.globalMatch(loaderLog); it.hasNext();)
        names.insert(QFileInfo(it.next().captured(1)).fileName());
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
}

QStringList matching(const QStringList& names, const QString& pattern) {
    return names.filter(QRegularExpression(pattern));
}

// What the window alone needs: the widgets, the charts, the camera's
// multimedia; and what Qt Gui brings with it: OpenGL and its dispatch, X11,
// the fonts.
const QString kWindowLibraries = QStringLiteral(R"(Qt6(Widgets|Charts|Multimedia|OpenGL))");
const QString kDrawingLibraries = QStringLiteral(R"(Qt6Gui|lib(OpenGL|GLX|EGL|GLdispatch|X11|xcb|fontconfig)\.)");
}  // namespace

class ProgramLibrariesTest : public BatchRunTest {};

// Each batch switch with the libraries its run may not load and a ceiling
// on how many it loads, so what a run costs cannot grow back unseen. The
// runs that draw nothing load no Qt Gui; those that draw load Qt Gui (and
// what it needs), never the window's libraries. The server import without
// an account fetches nothing, which loads the same as one that does.
// Measured: 49 shared objects for each run that draws nothing (26 of them
// libcurl's and libssh2's), 78 for a run that draws, the command's own
// included.
TEST_F(ProgramLibrariesTest, EachBatchRunLoadsOnlyTheLibrariesOfItsWork) {
    addMayEntries();
    const struct {
        QStringList args;
        bool draws;
        int ceiling;
    } cases[] = {
        {{"-csv", "01.05.2026", "31.05.2026"}, false, 52},
        {{"-vtd", "01.05.2026", "31.05.2026"}, false, 52},
        {{"-ftpimport"}, false, 52},
        {{"-sicherung"}, false, 52},
        {{"-pdf", "01.05.2026", "31.05.2026"}, true, 82},
        {{"-statistik", "01.05.2026", "31.05.2026"}, true, 82},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        const TRun result = runIn(dir(), c.args, 30000, extra);
        ASSERT_TRUE(result.finished);
        EXPECT_LE(result.exitCode, 1) << result.errors.right(2000).toStdString();
        const QStringList libraries = loadedLibraries(result.errors);
        // The loader told of what it loaded: a run without its account is no pass.
        ASSERT_TRUE(!matching(libraries, QStringLiteral("^libQt6Core")).isEmpty())
            << result.errors.left(2000).toStdString();
        EXPECT_EQ(matching(libraries, kWindowLibraries), QStringList());
        if (!c.draws)
            EXPECT_EQ(matching(libraries, kDrawingLibraries), QStringList());
        else
            EXPECT_FALSE(matching(libraries, QStringLiteral("^libQt6Gui")).isEmpty());
        EXPECT_LE(libraries.size(), c.ceiling) << libraries.join(QLatin1Char(' ')).toStdString();
    }
}

// The command started without a switch shows the window through the
// window's program, which loads the widgets (the window stands idle, then
// the start ends).
TEST_F(ProgramLibrariesTest, TheCommandShowsTheWindowThroughTheWindowsProgram) {
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    extra.insert(QStringLiteral("VANTRELO_QUIT_WHEN_IDLE"), QStringLiteral("1"));
    const TRun result = runIn(dir(), {}, 60000, extra);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.errors.right(2000).toStdString();
    EXPECT_FALSE(matching(loadedLibraries(result.errors), QStringLiteral("^libQt6Widgets")).isEmpty());
}
