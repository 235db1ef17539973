#pragma once
// The main window over a working folder of its own, as every window test
// needs it: the folder and the recording prompter (TempDirTest), the
// services the program entry installs, the suite's club in the logbook, and
// the window made and shown once per test and gone before the folder. The
// helpers drive it as a user does: controls by name, pages, the menu, real
// dialogs answered, and waits for a job's end.
//
//   class MyPageTest : public WindowFixture {
//   protected:
//       void MakeClub(TClubBuilder& club) override {
//           SmallClub(club);
//           club.Vantrelo().Settings().setValue(TIniKey::ShowTimerMode, true);
//       }
//   };
//   TEST_F(MyPageTest, Something) {
//       showPage("tabExport");
//       click("btEmailExport");
//       ASSERT_TRUE(waitForJob());
//   }

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "core/ExportServices.h"
#include "core/ImportServices.h"
#include "exchange/VantreloExporter.h"
#include "lang/SprachenLib.h"
#include "tests/common/ClubBuilder.h"
#include "tests/common/ScopedService.h"
#include "tests/common/TestSupport.h"
#include "ui/window/VantreloMain.h"

// What the program entry installs before the window is made, each through
// TScopedService so the services before come back: the widget translator
// and its messages, the exporter with upload and mail hand-off, the file
// readers and the program's own server client. The prompter stays the
// test's recording one; mail and opened files reach it as URLs.
class TProgramServices {
public:
    TProgramServices();
    TProgramServices(const TProgramServices&) = delete;
    TProgramServices& operator=(const TProgramServices&) = delete;

private:
    TScopedService<SetFormItemTranslator> fItems{nullptr};
    TScopedService<SetLanguageMessageHandler> fMessages{nullptr};
    TScopedService<SetExportServices> fExports{nullptr};
    TScopedService<SetMailHandOff> fMail{nullptr};
    TScopedService<SetImportServices> fImports{nullptr};
    TScopedService<SetExportServerClientFactory> fServerClient{{}};
};

class WindowFixture : public TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The suite's club, stored before the window is made. By default the
    // small club, so the first-run wizard is not offered; a suite of first
    // starts adds nothing, and the folder then stays empty.
    virtual void MakeClub(TClubBuilder& club) { SmallClub(club); }
    // Whether SetUp starts the program over the club: makes the window and
    // shows it. A suite about the start itself starts it in its tests.
    virtual bool StartsAtSetUp() const { return true; }
    // Called whenever the window has been shown by SetUp or restart.
    virtual void WindowShown() {}

    // The site Berg and the pilot Anna Huber.
    static void SmallClub(TClubBuilder& club);
    static void addSiteAndPilot(TVantrelo& vantrelo);
    // Stores a line of pilot "Huber, Anna" at Berg and gives its id.
    static int addEintrag(TVantrelo& vantrelo, TDateTime start, TDateTime ende);

    // A start of the program over the working folder (or baseDir): the
    // window, not yet shown.
    std::unique_ptr<TVantreloMainDlg> makeWindow(const QStringList& arguments = {}, const QString& baseDir = {});
    // Shows the window at the size of a phone held upright.
    void showWindow();
    // The program ended and started again over the same folder, shown, with
    // the language manager of a new program.
    void restart();
    TVantrelo& vantrelo() const { return *window->Vantrelo(); }

    // Controls by their names.
    template <class T = QWidget>
    T* control(const char* name) const {
        T* found = window->findChild<T*>(QLatin1String(name));
        // A control of a page not made yet: as the user would reach it.
        if (!found) {
            window->Pages()->MakeAllPages();
            found = window->findChild<T*>(QLatin1String(name));
        }
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // A tap on an enabled button.
    void click(const char* name);
    // A tap into the middle of the widget, whether it takes it or not.
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // Pages by their names.
    static QWidget* currentPage(const TVantreloMainDlg& w) { return w.Pages()->currentWidget(); }
    static QString currentPageName(const TVantreloMainDlg& w) { return currentPage(w)->objectName(); }
    QString pageName() const { return currentPageName(*window); }
    template <class T = QWidget>
    T* pageNamed(const char* name) const {
        return static_cast<T*>(window->PageByName(QLatin1String(name)));
    }
    QWidget* showPage(const char* name);

    // The menu button; with an item, that item of the menu it opens.
    void clickMenu();
    void clickMenu(const char* item);
    QPushButton* menuItem(const char* name) const;

    // Runs action with the program's own dialogs in place of the recording
    // prompter; answer gets the first dialog that opens and must close it.
    // False when action opened none.
    bool answerDialog(const std::function<void()>& action, const std::function<void(QWidget* dialog)>& answer);

    // Runs the event loop until the condition holds, as the program's own
    // loop runs: a worker's call to the main thread is taken at once (a
    // test's qWaitFor would sleep between its rounds).
    static bool waitFor(const std::function<bool()>& condition, int timeout = 30000);
    // Until no job runs: woken by the end of each job, so a job queued to
    // follow is waited for as well; the notices its workers queued are
    // shown by then.
    bool waitForJob(int timeout = 30000);
    bool overlayShown() const;

    std::unique_ptr<TVantreloMainDlg> window;

private:
    TProgramServices fServices;
};
