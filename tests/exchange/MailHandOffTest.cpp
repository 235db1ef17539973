/*
 * Tests the mail hand-off: the plain helpers that join address lists, name MAPI error codes and
 * build a mailto link, then TMailHandOff starting an xdg-email style launcher. The fixture writes
 * a shell script as launcher, which records its arguments NUL-separated into a file and exits with
 * a chosen code. The launcher runs without blocking the caller, so each test waits until
 * RunningLaunchers() is zero before it reads that file or the prompter's opened URLs. A failing,
 * missing or empty launcher leads to the mailto link through the prompter, and when that is
 * refused too, the notice callback given to the hand-off is called.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QUrlQuery>
#include <cstdlib>

#include "core/PrivateProcess.h"
#include "exchange/MailHandOff.h"
#include "tests/common/TestSupport.h"

namespace {

// The decoded values of one query item, split at the unencoded ";".
QStringList LinkList(const QUrl& url, const QString& key) {
    // FullyEncoded keeps a ';' that belongs inside a value as %3B, so splitting at the literal ';'
    // separates list entries only, and each entry is decoded after the split; a file name like
    // "semi;colon" therefore stays whole.
    const QString encoded = QUrlQuery(url).queryItemValue(key, QUrl::FullyEncoded);
    QStringList values;
    // SkipEmptyParts makes an absent or empty item give an empty list instead of one empty entry.
    for (const QString& part : encoded.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        values.append(QUrl::fromPercentEncoding(part.toLatin1()));
    return values;
}

// Decodes the whole value without splitting, for single-valued items such as Subject, Body and cc.
QString LinkText(const QUrl& url, const QString& key) {
    return QUrl::fromPercentEncoding(QUrlQuery(url).queryItemValue(key, QUrl::FullyEncoded).toLatin1());
}

}  // namespace

// One JoinMailList case: the input texts, whether each is wrapped in single quotes, and the
// expected result.
struct JoinCase {
    QStringList texts;
    bool quote;
    QString joined;
};

TEST(JoinMailListTest, JoinsWithSemicolonsWithoutLeadingSeparators) {
    const JoinCase cases[] = {
        {{}, false, ""},
        {{"a@x.de"}, false, "a@x.de"},
        {{"a@x.de", "b@y.de", "c@z.de"}, false, "a@x.de;b@y.de;c@z.de"},
        {{"", "", "a@x.de"}, false, "a@x.de"},
        {{"a", "", "b"}, false, "a;;b"},
        {{"it's", "b"}, true, "'it''s';'b'"},
        {{"a b&c=d"}, false, "a b&c=d"},
    };
    for (const JoinCase& c : cases)
        EXPECT_EQ(JoinMailList(c.texts, c.quote), c.joined) << c.texts.join(QLatin1Char('|')).toStdString();
}

TEST(MapiErrorTextTest, KnownCodesAndTheRest) {
    // Codes without a fixed text, negative ones included, get the number appended.
    EXPECT_EQ(MapiErrorText(1), "User cancelled request");
    EXPECT_EQ(MapiErrorText(18), "Text too large.");
    EXPECT_EQ(MapiErrorText(26), "Not supported");
    EXPECT_EQ(MapiErrorText(7), "Unknown Error Code: 7");
    EXPECT_EQ(MapiErrorText(-3), "Unknown Error Code: -3");
}

TEST(MailtoLinkTest, HoldsCopyPartsOnlyWhenGiven) {
    // The recipient goes into the path, not into a "to" query item.
    const QUrl plain = BuildMailtoLink({"verein@example.org"}, {}, {}, "Export Vantrelo", "Text", {"/tmp/a.vtd"});
    EXPECT_EQ(plain.scheme(), "mailto");
    EXPECT_EQ(plain.path(), "verein@example.org");
    // The cc and bcc items appear only for non-empty lists.
    EXPECT_FALSE(plain.toString().contains("&cc=")) << plain.toString().toStdString();
    EXPECT_FALSE(plain.toString().contains("&bcc="));

    const QUrl withCc =
        BuildMailtoLink({"verein@example.org"}, {"chef@example.org"}, {}, "Export Vantrelo", "Text", {});
    EXPECT_TRUE(withCc.toString().contains("&cc=chef@example.org")) << withCc.toString().toStdString();
    EXPECT_FALSE(withCc.toString().contains("&bcc="));
}

TEST(MailtoLinkTest, EveryPartSurvivesEncodingIntact) {
    // The subject holds every character with a meaning in a query (&, ?, %, =, +, #), quotes and a
    // non-ASCII letter; the body holds CRLF.
    const QString subject = QStringLiteral("Export & Co? 100% = \"grün\"+#");
    const QString body = QStringLiteral("Zeile 1\r\nZeile 2 & mehr");
    const QStringList files{"/tmp/mit blank/a.vtd", "/tmp/it's \"quoted\".pdf", "/tmp/semi;colon&amp.csv"};
    const QUrl url = BuildMailtoLink({"a@x.de; b@y.de"}, {}, {"geheim@z.de"}, subject, body, files);

    const QByteArray encoded = url.toEncoded();
    // The encoded link must hold no raw space or line break, so it passes on as a single string.
    EXPECT_FALSE(encoded.contains(' ')) << encoded.constData();
    EXPECT_FALSE(encoded.contains('\n'));
    EXPECT_EQ(LinkText(url, "Subject"), subject);
    EXPECT_EQ(LinkText(url, "Body"), body);
    EXPECT_EQ(LinkList(url, "attachment"), files);
    EXPECT_EQ(LinkList(url, "bcc"), QStringList{"geheim@z.de"});
    EXPECT_EQ(url.path(), "a@x.de;b@y.de");
}

TEST(MailHandOffDefaultsTest, LauncherCanBeChosenByEnvironment) {
    qunsetenv("VANTRELO_XDG_EMAIL");
    // Without the variable the launcher is looked up by its plain name on PATH.
    EXPECT_EQ(DefaultXdgEmailProgram(), "xdg-email");
    qputenv("VANTRELO_XDG_EMAIL", "/opt/fake-mail");
    EXPECT_EQ(DefaultXdgEmailProgram(), "/opt/fake-mail");
    // A hand-off built without a program takes the environment's choice too.
    EXPECT_EQ(TMailHandOff().xdgEmailProgram(), "/opt/fake-mail");
    // Unset again so later tests get the default.
    qunsetenv("VANTRELO_XDG_EMAIL");
}

class MailHandOffTest : public TempDirTest {
protected:
    void TearDown() override {
        // A launcher still running would report into the next test.
        EXPECT_TRUE(QTest::qWaitFor([] { return TMailHandOff::RunningLaunchers() == 0; }, 10000));
        TempDirTest::TearDown();
    }
    // A launcher that records its arguments (NUL-separated), runs extra and
    // ends with exitCode.
    QString fakeLauncher(int exitCode, const QString& extra = {}) {
        // The loop's output is redirected into the args file; the extra commands run after
        // recording, so "sleep 2" delays only the exit, not the record.
        const QString script = path("fake-xdg-email");
        writeFile(script, QStringLiteral("#!/bin/sh\n"
                                         "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1'\n"
                                         "%2\nexit %3\n")
                              .arg(path("args"), extra)
                              .arg(exitCode)
                              .toUtf8());
        // Without the owner's execute bit the hand-off could not start the script.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }
    QStringList recordedArguments() {
        // Each argument ends in NUL, so the split leaves one empty entry after the last, which is
        // removed; NUL rather than a newline because the body holds CRLF.
        QStringList args = QString::fromUtf8(readFile(path("args"))).split(QChar(u'\0'));
        if (!args.isEmpty() && args.last().isEmpty())
            args.removeLast();
        return args;
    }
    // Bcc is always empty here; attachments come from the fixture's files.
    bool send(TMailHandOff& handOff) { return handOff.SendEmailWithAttachment(to, cc, {}, files, body, subject); }
    // Waits until every launcher has ended and its end has been handled.
    static bool launchersEnded() {
        return QTest::qWaitFor([] { return TMailHandOff::RunningLaunchers() == 0; }, 10000);
    }

    QStringList to{"verein@example.org"};
    QStringList cc{"chef@example.org"};
    // The en dash and the CRLF in the body check that text passes unchanged in UTF-8.
    QString subject = QStringLiteral("Export Vantrelo – Mai");
    QString body = QStringLiteral("Exportierte Daten befinden sich im Anhang.\r\n");
    QStringList files;
};

TEST_F(MailHandOffTest, LauncherGetsEveryPartAsItsOwnArgument) {
    // A space, quotes, $HOME and backticks would be changed by a shell; recording them verbatim
    // shows the launcher gets each name as one argument.
    files = QStringList{path("Vantrelo 1.vtd"), path("it's a \"test\" $HOME `x`.pdf")};
    for (const QString& file : files) writeFile(file, "x");
    TMailHandOff handOff(fakeLauncher(0));

    EXPECT_TRUE(send(handOff));
    ASSERT_TRUE(launchersEnded());
    // Expected order: --utf8, recipients, subject, body, then one --attach per file.
    EXPECT_EQ(recordedArguments(), (QStringList{"--utf8", "--to", to[0], "--cc", cc[0], "--subject", subject, "--body",
                                                body, "--attach", files[0], "--attach", files[1]}));
    // A working launcher means no link is opened and nothing is shown.
    EXPECT_TRUE(prompter().openedUrls().isEmpty());
    EXPECT_TRUE(prompter().messages().isEmpty());
}

TEST_F(MailHandOffTest, EmptyPartsAreLeftOutOfTheLauncherCall) {
    EXPECT_EQ(TMailHandOff::XdgEmailArguments({"a@x.de;b@y.de", ""}, {""}, {}, {}, {}, "Export Vantrelo"),
              (QStringList{"--utf8", "--to", "a@x.de", "--to", "b@y.de", "--subject", "Export Vantrelo"}));
}

TEST_F(MailHandOffTest, FailingOrMissingLauncherFallsBackToTheLink) {
    files = QStringList{path("a b.vtd")};
    const QString missing = path("no-such-program");
    // A script exiting with 3, a path that does not exist, and an empty program name all end in
    // the link.
    for (const QString& program : {fakeLauncher(3), missing, QString()}) {
        prompter().clear();
        TMailHandOff handOff(program);
        // Send reports success even when the launcher fails, as the link is opened afterwards.
        EXPECT_TRUE(send(handOff)) << program.toStdString();
        ASSERT_TRUE(launchersEnded());
        const QStringList urls = prompter().openedUrls();
        ASSERT_EQ(urls.size(), 1) << program.toStdString();
        const QUrl url(urls[0]);
        EXPECT_EQ(url.scheme(), "mailto");
        EXPECT_EQ(LinkText(url, "Subject"), subject);
        EXPECT_EQ(LinkText(url, "cc"), cc[0]);
        EXPECT_EQ(LinkList(url, "attachment"), files);
        EXPECT_TRUE(prompter().messages().isEmpty());
    }
}

// Without the launcher the caller hears of the refused link at once; after
// a launcher that failed later, the notice goes to whoever installed the
// hand-off, to tell the user.
TEST_F(MailHandOffTest, WhenNeitherLauncherNorLinkWorksTheUserIsTold) {
    prompter().setOpenUrlResult(false);
    QStringList told;
    const auto tell = [&told](const QString& notice) { told << notice; };
    // Without a launcher the link is tried at once, so its refusal is the result of send and the
    // callback stays silent.
    TMailHandOff withoutLauncher{QString(), tell};
    EXPECT_FALSE(send(withoutLauncher));
    EXPECT_EQ(prompter().openedUrls().size(), 1);
    EXPECT_TRUE(told.isEmpty());

    for (const QString& program : {fakeLauncher(3), path("no-such-program")}) {
        prompter().clear();
        prompter().setOpenUrlResult(false);
        told.clear();
        TMailHandOff handOff(program, tell);
        // With a launcher, send returns true before the outcome is known; the refused link is
        // reported later through the callback only.
        EXPECT_TRUE(send(handOff));
        ASSERT_TRUE(launchersEnded());
        EXPECT_EQ(prompter().openedUrls().size(), 1);
        EXPECT_EQ(told, QStringList{"Mailweitergabe nicht möglich."});
        EXPECT_TRUE(prompter().messages().isEmpty()) << "the hand-off shows nothing itself";
    }
}

// Some mail programs keep their launcher waiting until the message is
// sent; the window goes on meanwhile, and a launcher that fails late still
// leads to the link.
TEST_F(MailHandOffTest, TheWindowNeverWaitsForTheLauncher) {
    struct Case {
        int exitCode;
        int openedUrls;
    };
    // Exit 0 opens no link; exit 3 opens one, but only once the launcher has ended.
    for (const Case& c : {Case{0, 0}, Case{3, 1}}) {
        prompter().clear();
        TMailHandOff handOff(fakeLauncher(c.exitCode, "sleep 2"));
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(send(handOff));
        // The script sleeps two seconds, so staying under one second shows send does not wait for
        // it.
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_EQ(TMailHandOff::RunningLaunchers(), 1);
        EXPECT_TRUE(prompter().openedUrls().isEmpty());
        ASSERT_TRUE(launchersEnded());
        EXPECT_EQ(prompter().openedUrls().size(), c.openedUrls) << c.exitCode;
    }
}

// The program's own files are private by its file creation mask; the mail
// program the launcher may start, and what it saves, keep the user's mask.
// In a child of its own, as the mask and the flags stay for good.
TEST_F(MailHandOffTest, TheMailProgramGetsTheUsersFileMask) {
    const auto launcherGetsTheUsersMask = [this] {
        ::umask(S_IWGRP | S_IWOTH);
        MakeProcessPrivate();
        TMailHandOff handOff(fakeLauncher(0, QStringLiteral("umask > '%1'").arg(path("mask"))));
        return send(handOff) && launchersEnded() && readFile(path("mask")).trimmed() == "0022";
    };
    // The threadsafe style re-runs the test binary for the child rather than forking the current
    // process with its threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The mask and the changes of MakeProcessPrivate would stay for later tests, so they happen in
    // a child; _Exit skips cleanup and carries the result as exit code.
    EXPECT_EXIT(std::_Exit(launcherGetsTheUsersMask() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}
