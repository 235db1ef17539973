/*
 * Checks how notices and external opens reach the user through the recording prompter, which SetUp
 * empties before each test. Notices from a worker thread are queued to the main thread and shown
 * in order once its event loop runs, each waiting until the one before is closed. Empty notices
 * are dropped. OpenExternal hands a percent-encoded link or a file URL to the prompter and reports
 * failure only when asked. The file handler and the MIME table are checked on their own.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QUrl>
#include <functional>
#include <memory>

#include "exchange/ShowFileLib.h"
#include "tests/common/TestSupport.h"

namespace {
// Blocks until the work has ended, so whatever it queued for the main thread is still waiting when
// this returns, because the main thread's event loop has not run in between.
void runOnWorker(const std::function<void()>& work) {
    std::unique_ptr<QThread> worker(QThread::create(work));
    worker->start();
    worker->wait();
}

// Behaves like a modal box: while one is open, the event loop keeps running.
class ModalPrompter : public TRecordingPrompter {
public:
    // Running pending events between "open" and "closed" is what lets the log show a second notice
    // opening inside the first, if the code under test failed to hold it back.
    void message(const QString& text, TDialogKind = TDialogKind::Plain) override {
        log.append(QStringLiteral("open ") + text);
        QCoreApplication::processEvents();
        log.append(QStringLiteral("closed ") + text);
    }
    QStringList log;
};
}  // namespace

class ShowFileLibTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Draining queued events before clearing keeps a notice posted by an earlier test from
        // showing up in this one.
        QCoreApplication::processEvents();  // nothing left over from elsewhere
        prompter().clear();
    }
};

// The empty notice in the middle must leave no entry, and passing false to the third call must not
// keep it from being shown.
TEST_F(ShowFileLibTest, NoticesFromAWorkerAreShownOnTheMainThreadInOrder) {
    runOnWorker([] {
        ShowMessageToast(QStringLiteral("Erste Meldung"));
        ShowMessageToast(QString());
        ShowMessageToast(QStringLiteral("Zweite Meldung"), false);
    });
    // The worker has ended without waiting for anything to be shown.
    EXPECT_TRUE(prompter().messages().isEmpty());
    // Only now are the worker's queued notices delivered, in the order they were posted.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter().messages(), (QStringList{QStringLiteral("Erste Meldung"), QStringLiteral("Zweite Meldung")}));
}

TEST_F(ShowFileLibTest, QueuedNoticeOpensOnlyAfterThePreviousIsClosed) {
    auto modal = std::make_shared<ModalPrompter>();
    {
        // The modal prompter replaces the recording one only until the end of this block.
        const TScopedService<SetPrompter> scope(modal);
        runOnWorker([] {
            ShowMessageToast(QStringLiteral("eins"));
            ShowMessageToast(QStringLiteral("zwei"));
        });
        // This must run inside the block so the queued notices reach the modal prompter. Expected
        // log: "open eins", "closed eins", then "open zwei", "closed zwei".
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(modal->log, (QStringList{QStringLiteral("open eins"), QStringLiteral("closed eins"),
                                       QStringLiteral("open zwei"), QStringLiteral("closed zwei")}));
}

TEST_F(ShowFileLibTest, EmptyNoticeShowsNothing) {
    ShowMessageToast(QString());
    runOnWorker([] { ShowMessageToast(QString()); });
    QCoreApplication::processEvents();
    // An empty notice records nothing, whether it comes from the main thread or from a worker.
    EXPECT_TRUE(prompter().events().empty());

    ShowMessageToast(QStringLiteral("sofort"));  // main thread: at once
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("sofort")});
}

TEST_F(ShowFileLibTest, LinkQuotesAreWrittenAsPercent22) {
    // The quotes and the blank in the query must reach the prompter percent-encoded, as %22 and
    // %20.
    EXPECT_TRUE(OpenExternal(QStringLiteral("https://example.org/suche?q=\"Modell Flug\"")));
    ASSERT_EQ(prompter().openedUrls().size(), 1);
    const QUrl opened(prompter().openedUrls().first());
    EXPECT_EQ(opened.toString(QUrl::FullyEncoded), QStringLiteral("https://example.org/suche?q=%22Modell%20Flug%22"));
    // The blank reaches the program as a blank.
    EXPECT_EQ(opened.query(QUrl::FullyDecoded), QStringLiteral("q=\"Modell Flug\""));
}

TEST_F(ShowFileLibTest, LocalPathOpensAsFileUrlWithItsNameIntact) {
    writeFile(path(QStringLiteral("Bericht \"Juni\".pdf")), "%PDF");
    // The bare name is expected to come back as a file URL whose local path is the full path in
    // the temporary folder, with the quotes and blank kept.
    EXPECT_TRUE(OpenExternal(QStringLiteral("Bericht \"Juni\".pdf")));
    ASSERT_EQ(prompter().openedUrls().size(), 1);
    EXPECT_EQ(QUrl(prompter().openedUrls().first()).toLocalFile(), path(QStringLiteral("Bericht \"Juni\".pdf")));
}

TEST_F(ShowFileLibTest, FailureIsReportedOnlyWhenAsked) {
    prompter().setOpenUrlResult(false);
    EXPECT_FALSE(OpenExternal(QStringLiteral("https://example.org/"), false));
    EXPECT_TRUE(prompter().messages().isEmpty());
    // With the prompter refusing the open, a message beginning "Error: " appears only when the
    // second argument is true.
    EXPECT_FALSE(OpenExternal(QStringLiteral("https://example.org/"), true));
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(prompter().messages().first().startsWith(QStringLiteral("Error: ")));

    prompter().clear();
    prompter().setOpenUrlResult(true);
    // An empty target fails without reaching the prompter, yet still reports its one message.
    EXPECT_FALSE(OpenExternal(QString(), true));
    EXPECT_TRUE(prompter().openedUrls().isEmpty());
    EXPECT_EQ(prompter().messages().size(), 1);
}

TEST_F(ShowFileLibTest, ShowFileOpensAnExistingFileAndIgnoresAMissingOne) {
    TMyFileHandler handler;
    // A missing file is remembered as the name to show, but it opens nothing and shows no message.
    handler.ShowFile(path(QStringLiteral("fehlt.pdf")));
    EXPECT_EQ(handler.FilenameToShow(), path(QStringLiteral("fehlt.pdf")));
    EXPECT_TRUE(prompter().events().empty());

    writeFile(path(QStringLiteral("Export.pdf")), "%PDF");
    handler.ShowFile(path(QStringLiteral("Export.pdf")));
    ASSERT_EQ(prompter().openedUrls().size(), 1);
    EXPECT_EQ(QUrl(prompter().openedUrls().first()).toLocalFile(), path(QStringLiteral("Export.pdf")));
    EXPECT_TRUE(prompter().messages().isEmpty());
}

TEST(MimeTableTest, OfficeAndMailTypesAreMadeSureOf) {
    TMyMimeTable table;
    EXPECT_EQ(table.MimeTypeOf(QStringLiteral(".xls")), QStringLiteral("application/vnd.ms-excel"));
    EXPECT_EQ(table.MimeTypeOf(QStringLiteral(".xlsx")),
              QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
    EXPECT_EQ(table.MimeTypeOf(QStringLiteral(".docx")),
              QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"));
    EXPECT_EQ(table.MimeTypeOf(QStringLiteral(".eml")), QStringLiteral("application/eml"));
    EXPECT_EQ(table.MimeTypeOf(QStringLiteral(".pdf")), QStringLiteral("application/pdf"));
}

TEST(MimeTableTest, RemoveExtKeepsTheListsParallel) {
    TMyMimeTable table;
    const int count = table.Count();
    // The lookup is case-sensitive, so ".XLS" removes nothing and the count stays the same.
    table.RemoveExt(QStringLiteral(".XLS"));  // exact match only
    EXPECT_EQ(table.Count(), count);
    table.RemoveExt(QStringLiteral(".xls"));
    EXPECT_EQ(table.Count(), count - 1);
    EXPECT_TRUE(table.MimeTypeOf(QStringLiteral(".xls")).isEmpty());
    // The other entries still map to their own types after the removal, which shows the extension
    // and type lists stay aligned.
    EXPECT_EQ(table.MimeTypeOf(QStringLiteral(".pdf")), QStringLiteral("application/pdf"));
    EXPECT_EQ(table.MimeTypeOf(QStringLiteral(".eml")), QStringLiteral("application/eml"));
}
