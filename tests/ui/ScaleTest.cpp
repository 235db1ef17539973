// At 200 % on a screen of 1280 x 1024 (640 x 512 left to lay out), in every
// language, every window of the program stays on the screen: the main
// window on each page and with its menu open, the first-run wizard, the
// custom-language editor, the message boxes, the text inputs and the file
// and folder choices. What does not fit scrolls;
// nothing is squeezed below what it needs or left off the screen.
//
// The screen and the scale are fixed before a program starts, so the checks
// run in a child process of this test program, one per language.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/Prompter.h"
#include "tests/common/ChildEnvironment.h"
#include "tests/ui/AllPagesAllLanguages.h"
#include "tests/ui/PageOf.h"
#include "ui/settings/AppEinstellungenPage.h"
#include "ui/settings/LanguageDlg.h"
#include "ui/window/MenuList.h"
#include "ui/wizard/ErstEinrichtungDlg.h"
#include "ui/wizard/WizardHost.h"

namespace {

constexpr const char* kChildSwitch = "VANTRELO_SCALED_SCREEN";

// The controls the program names itself (Qt's inner parts have no name or a "qt_" one).
// Qt's file dialog lays out its own controls, and its folder combo is as
// wide as the folders it has listed (the test's random working folder, the
// dialog's history): what it squeezes is Qt's, not ours; whether the
// dialog fits the screen is still checked.
bool IsOwnControl(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QFileDialog*>(p))
            return false;
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
}

// Inside a scroll area, a control may lie beyond the screen: it scrolls
// into view, provided the area itself scrolls.
const QAbstractScrollArea* ScrolledBy(const QWidget* w, const QWidget* top) {
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && area->viewport() == p)
            return area;
    return nullptr;
}

// What of the top-level window top does not fit the screen's available
// area: the window itself, a control squeezed below the size it needs, a
// control beyond the screen that no scroll area brings into view.
QStringList Misfits(QWidget* top) {
    QCoreApplication::processEvents();
    const QRect available = top->screen()->availableGeometry();
    QStringList misfits;
    const QRect outer = top->frameGeometry();
    if (!available.contains(outer))
        misfits << QStringLiteral("%1 at %2,%3 %4x%5")
                       .arg(top->objectName())
                       .arg(outer.x())
                       .arg(outer.y())
                       .arg(outer.width())
                       .arg(outer.height());
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!IsOwnControl(w) || !w->isVisibleTo(top) || w->isWindow())
            continue;
        // Squeezed by the layout, not made that small by its maker.
        const QSize need = w->minimumSizeHint().boundedTo(w->maximumSize());
        if (w->width() < need.width() || w->height() < need.height())
            misfits << QStringLiteral("%1 %2x%3 < %4x%5")
                           .arg(w->objectName())
                           .arg(w->width())
                           .arg(w->height())
                           .arg(need.width())
                           .arg(need.height());
        const QRect shown(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (available.contains(shown))
            continue;
        const QAbstractScrollArea* area = ScrolledBy(w, top);
        // Sideways nothing scrolls: the width must fit.
        const QRect inArea = area ? QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size()) : QRect();
        const bool scrolls = area && inArea.left() >= 0 && inArea.right() < area->viewport()->width() &&
                             (area->verticalScrollBar()->maximum() > 0 || area->viewport()->rect().contains(inArea));
        if (!scrolls)
            misfits << QStringLiteral("%1 off the screen at %2,%3 %4x%5")
                           .arg(w->objectName())
                           .arg(shown.x())
                           .arg(shown.y())
                           .arg(shown.width())
                           .arg(shown.height());
    }
    return misfits;
}

void ExpectFits(QWidget* top) {
    const QStringList misfits = Misfits(top);
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join(u'\n').toStdString();
}

class ScaledScreenTest : public AllPagesAllLanguagesTest {
protected:
    bool StartsAtSetUp() const override { return false; }
    void SetUp() override {
        if (!qEnvironmentVariableIsSet(kChildSwitch))
            GTEST_SKIP() << "runs only as the child of ScaleTest.EveryWindowFitsAScreenAt200Percent";
        AllPagesAllLanguagesTest::SetUp();
    }
};

// The window as the program opens it, on each page and with its menu
// open; then the dialogs it opens.
TEST_P(ScaledScreenTest, EveryWindowFits) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(640, 512));
    window = makeWindow();
    window->show();
    WindowShown();
    ForEachPage([&](QWidget*) { ExpectFits(window.get()); });

    window->btMenuClick();
    ASSERT_TRUE(window->MenuList()->isVisible());
    EXPECT_TRUE(window->rect().contains(window->MenuList()->geometry()));
    ExpectFits(window.get());
    window->MenuList()->hide();

    // The longest message the program has.
    QString longest;
    for (const QString& text : TSprachValues::GetDeutscheVorlage())
        if (TranslateText(text).size() > longest.size())
            longest = TranslateText(text);
    QString value = longest;
    const std::function<void()> dialogs[] = {
        [&] { Prompter()->message(longest); },
        [&] { Prompter()->question(longest, false); },
        // The note of a line and a remark text, as the overview and the
        // remark page ask for them, holding a long text.
        [&] { Prompter()->inputText(QStringLiteral("Notiz eingeben"), QStringLiteral("Text:"), value); },
        [&] { Prompter()->inputLine(TranslateText(QStringLiteral("neuer Text")), QString(), value); },
        // In a folder of a fixed name: the look-in combo lists the folder's
        // path, as wide as its name (the temporary folder's random name made
        // it a pixel too wide for its room in one run of six).
        [&] { Prompter()->openFileName(QStringLiteral("Vantrelo"), QDir::rootPath(), QStringLiteral("*.vtd")); },
        [&] { Prompter()->folderName(QStringLiteral("Vantrelo"), QDir::rootPath()); },
    };
    for (const auto& dialog : dialogs)
        EXPECT_TRUE(answerDialog(dialog, [](QWidget* box) {
            ExpectFits(box);
            box->close();
        }));

    TLanguageDlg* editor = PageOf<TAppEinstellungenPage>(*window)->btLanguageEditClick();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitFor([&] { return editor->isVisible(); }));
    ExpectFits(editor);
    editor->close();

    window->WizardHost().StartErstEinrichtung();
    TErstEinrichtungDlg* wizard = window->WizardHost().ErstEinrichtung();
    ASSERT_NE(wizard, nullptr);
    // A new pilot's name, so the wizard goes on past its pilot step; its
    // signature step comes from there.
    wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname"))->setText(QStringLiteral("Neu"));
    wizard->findChild<QLineEdit*>(QStringLiteral("edPilotVorname"))->setText(QStringLiteral("Nutzer"));
    ExpectFits(wizard);
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    ASSERT_EQ(wizard->TabControlAssi()->currentWidget(), wizard->tsPilot());
    ExpectFits(wizard);
    QTest::mouseClick(wizard->btUnterschrift(), Qt::LeftButton);
    ExpectFits(wizard);
    QTest::mouseClick(wizard->btUnterschriftZurueck(), Qt::LeftButton);
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    ASSERT_EQ(wizard->TabControlAssi()->currentWidget(), wizard->tsAbschluss());
    ExpectFits(wizard);
}
INSTANTIATE_ALL_LANGUAGES(ScaledScreenTest);

TEST(ScaleTest, EveryWindowFitsAScreenAt200Percent) {
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP() << "the child runs only the checks";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"screens": [{"name": "Scaled", "x": 0, "y": 0, "width": 1280, "height": 1024,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    QProcessEnvironment env = TestChildEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.insert(QLatin1String(kChildSwitch), QStringLiteral("1"));
    // A lock of its own, whatever this process holds.
    env.insert(QStringLiteral("VANTRELO_LOCK_DIR"), folder.path());
    // The file dialog lists the folders of its history, which Qt keeps in
    // the user's settings: other runs' temporary folders would widen it.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path());
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=*/ScaledScreenTest.*")});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] %1 tests").arg(std::size(kAllLanguages))))
        << output.toStdString();
}

}  // namespace
