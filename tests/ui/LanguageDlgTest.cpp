// The custom-language editor: its list built after the first show, Save,
// Load and Export, and the bad files a user may hand it.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringEncoder>
#include <QTest>
#include <QToolButton>

#include "lang/SprachenLib.h"
#include "tests/common/TestSupport.h"
#include "ui/settings/LanguageDlg.h"
#include "ui/widgets/SperrLayout.h"

// The rows are built in steps after the dialog shows; the wait ends when
// they are, and gives up only on a build that never ends (a sanitized
// build on a busy machine takes seconds).
constexpr int kListBuilt = 120000;

class LanguageDlgTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        FreeSprachmanager();
        GetSprachmanager().SetAppPath(dir());
        messageScope.emplace([this](const QString& text) { languageMessages.append(text); });
    }
    void TearDown() override {
        delete dlg.data();
        FreeSprachmanager();
        messageScope.reset();
        TempDirTest::TearDown();
    }
    // The dialog shown and its list complete.
    TLanguageDlg* openComplete() {
        dlg = new TLanguageDlg();
        dlg->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return dlg && dlg->IsListComplete(); }, kListBuilt));
        return dlg;
    }
    QStringList fields() const {
        QStringList texts;
        for (int i = 0; i < TSprachValues::RowCount; ++i) texts << dlg->EditOf(i)->text();
        return texts;
    }
    static QStringList lines(int count, const QString& prefix, bool withSeparator = true) {
        QStringList result;
        const QStringList deu = TSprachValues::GetDeutscheVorlage();
        for (int i = 0; i < count; ++i)
            result << (withSeparator ? deu.value(i) + u'=' : QString()) + prefix + QString::number(i);
        return result;
    }
    static QByteArray utf8File(const QStringList& l) { return "\xEF\xBB\xBF" + (l.join("\r\n") + "\r\n").toUtf8(); }
    QStringList savedLines() const {
        const QByteArray bytes = readFile(path("Language_Custom.txt"));
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        QStringList l = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        EXPECT_EQ(l.takeLast(), QString());  // every line ends with CR LF
        return l;
    }

    QPointer<TLanguageDlg> dlg;
    QStringList languageMessages;
    std::optional<TScopedService<SetLanguageMessageHandler>> messageScope;
};

// The overlay stands and the buttons that need the list wait until every
// row is in; a second show builds nothing again. A file of 120 lines fills
// the first 120 fields; Save writes all 289 rows and closes the dialog.
TEST_F(LanguageDlgTest, TheListIsBuiltAfterShowingAndSaveWritesEveryRow) {
    writeFile(path("Language_Custom.txt"), utf8File(lines(120, QStringLiteral("t"))));
    dlg = new TLanguageDlg();
    dlg->show();
    EXPECT_EQ(dlg->EditOf(0), nullptr);
    EXPECT_FALSE(dlg->btSaveFile()->isEnabled());
    EXPECT_FALSE(dlg->btExportAuswahl()->isEnabled());
    EXPECT_FALSE(dlg->btLoadFile()->isEnabled());
    EXPECT_FALSE(dlg->SaveLanguageFile());
    auto* overlay = dlg->findChild<TSperrLayout*>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(dlg->btZurueck()->isEnabled());

    ASSERT_TRUE(QTest::qWaitFor([this] { return dlg->IsListComplete(); }, kListBuilt));
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(dlg->btSaveFile()->isEnabled());
    EXPECT_EQ(dlg->EditOf(119)->text(), QStringLiteral("t119"));
    EXPECT_EQ(dlg->EditOf(120)->text(), QString());
    QLineEdit* first = dlg->EditOf(0);
    dlg->hide();
    dlg->show();
    QTest::qWait(300);
    EXPECT_EQ(dlg->EditOf(0), first);

    dlg->EditOf(200)->setText(QStringLiteral("zweihundert"));
    QTest::mouseClick(dlg->btSaveFile(), Qt::LeftButton);
    const QStringList saved = savedLines();
    ASSERT_EQ(saved.size(), TSprachValues::RowCount);
    const QStringList deu = TSprachValues::GetDeutscheVorlage();
    EXPECT_EQ(saved.at(5), deu.at(5) + QStringLiteral("=t5"));
    EXPECT_EQ(saved.at(150), deu.at(150) + u'=');
    EXPECT_EQ(saved.at(200), deu.at(200) + QStringLiteral("=zweihundert"));
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Save language finished")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dlg.isNull());
}

// Closed before and while the list is built: the build stops with the
// dialog and writes nothing.
TEST_F(LanguageDlgTest, ClosingWhileTheListIsBuiltIsSafe) {
    for (int waitForRows : {0, 1}) {
        dlg = new TLanguageDlg();
        dlg->show();
        if (waitForRows)
            ASSERT_TRUE(QTest::qWaitFor([this] { return dlg->EditOf(0) != nullptr; }, kListBuilt));
        QTest::mouseClick(dlg->btZurueck(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dlg.isNull());
        QTest::qWait(400);
    }
    EXPECT_FALSE(QFile::exists(path("Language_Custom.txt")));
}

// Files handed to Load: by position, short ones empty the rest, lines
// without "=" give empty fields, the ANSI code page and UTF-16 read as
// their UTF-8 form; too many lines or an unreadable file change nothing.
TEST_F(LanguageDlgTest, LoadTakesTheTranslationsByPosition) {
    openComplete();
    const QStringList deu = TSprachValues::GetDeutscheVorlage();
    const QString umlaut = QString::fromUtf8("Grüße äöü");
    QStringList umlautLines = {deu.at(0) + u'=' + umlaut};
    QStringEncoder ansi("windows-1252");
    QStringEncoder utf16("UTF-16LE");

    writeFile(path("ten.txt"), utf8File(lines(10, QStringLiteral("x"))));
    writeFile(path("plain.txt"), utf8File(lines(20, QStringLiteral("x"), false)));
    writeFile(path("ansi.txt"), ansi.encode(umlautLines.join("\r\n")));
    writeFile(path("utf16.txt"), "\xFF\xFE" + QByteArray(utf16.encode(umlautLines.join("\r\n"))));
    writeFile(path("long.txt"), utf8File(lines(290, QStringLiteral("x"))));

    for (int i = 0; i < TSprachValues::RowCount; ++i) dlg->EditOf(i)->setText(QStringLiteral("alt"));
    dlg->SetFilenameToLoad(path("ten.txt"));
    dlg->LoadLanguageFile();
    EXPECT_EQ(dlg->EditOf(9)->text(), QStringLiteral("x9"));
    EXPECT_EQ(dlg->EditOf(10)->text(), QString());
    EXPECT_EQ(dlg->EditOf(288)->text(), QString());

    dlg->SetFilenameToLoad(path("plain.txt"));
    dlg->LoadLanguageFile();
    EXPECT_EQ(fields(), QStringList(TSprachValues::RowCount, QString()));

    for (const char* name : {"ansi.txt", "utf16.txt"}) {
        dlg->EditOf(0)->clear();
        dlg->SetFilenameToLoad(path(QString::fromLatin1(name)));
        dlg->LoadLanguageFile();
        EXPECT_EQ(dlg->EditOf(0)->text(), umlaut) << name;
    }

    const QStringList before = fields();
    prompter().queueFileName(path("long.txt"));
    QTest::mouseClick(dlg->btLoadFile(), Qt::LeftButton);
    EXPECT_EQ(languageMessages, QStringList{QStringLiteral("File not OK, contains more than 289 lines")});
    dlg->SetFilenameToLoad(path("missing.txt"));
    dlg->LoadLanguageFile();
    EXPECT_EQ(fields(), before);
    EXPECT_EQ(languageMessages.size(), 1);
    EXPECT_FALSE(QFile::exists(path("Language_Custom.txt")));  // loading writes nothing
}

// Export saves first, then copies into the chosen folder (replacing a copy
// there); cancelled, it copies nothing; a copy that fails says why.
TEST_F(LanguageDlgTest, ExportSavesAndCopiesTheFile) {
    openComplete();
    dlg->EditOf(3)->setText(QStringLiteral("drei"));
    QTest::mouseClick(dlg->btExportAuswahl(), Qt::LeftButton);  // no folder chosen
    EXPECT_EQ(savedLines().at(3), TSprachValues::GetDeutscheVorlage().at(3) + QStringLiteral("=drei"));
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Finished")});

    QDir().mkpath(path("usb"));
    writeFile(path("usb/Language_Custom.txt"), "alt");
    prompter().queueFileName(path("usb"));
    QTest::mouseClick(dlg->btExportAuswahl(), Qt::LeftButton);
    EXPECT_EQ(readFile(path("usb/Language_Custom.txt")), readFile(path("Language_Custom.txt")));

    prompter().clear();
    prompter().queueFileName(path("usb/Language_Custom.txt/nirgends"));
    QTest::mouseClick(dlg->btExportAuswahl(), Qt::LeftButton);
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_NE(prompter().messages().first(), QStringLiteral("Finished"));
    EXPECT_FALSE(dlg.isNull());
}

// The file cannot be written: the message, the dialog and what was typed stay.
TEST_F(LanguageDlgTest, ASaveThatFailsKeepsTheDialog) {
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("Language_Custom.txt")));
    openComplete();
    dlg->EditOf(0)->setText(QStringLiteral("null"));
    QTest::mouseClick(dlg->btSaveFile(), Qt::LeftButton);
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_NE(prompter().messages().first(), QStringLiteral("Save language finished"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(dlg.isNull());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->EditOf(0)->text(), QStringLiteral("null"));
}

// Two lines pasted into a field are saved as one, with a blank: the file
// keeps one line per row, the custom language takes it, and the editor
// opens again with every translation in its row.
TEST_F(LanguageDlgTest, APastedLineBreakKeepsEveryTranslationInItsRow) {
    openComplete();
    QStringList expected;
    for (int i = 0; i < TSprachValues::RowCount; ++i) {
        expected << QStringLiteral("t%1").arg(i);
        dlg->EditOf(i)->setText(expected.last());
    }
    QApplication::clipboard()->setText(QStringLiteral("eins\r\nzwei\ndrei"));
    QLineEdit* pasted = dlg->EditOf(100);
    pasted->clear();
    pasted->paste();
    ASSERT_TRUE(pasted->text().contains(u'\n')) << "the field took the line break";
    expected[100] = QStringLiteral("eins zwei drei");
    QTest::mouseClick(dlg->btSaveFile(), Qt::LeftButton);

    const QStringList saved = savedLines();
    ASSERT_EQ(saved.size(), TSprachValues::RowCount);
    const QStringList deu = TSprachValues::GetDeutscheVorlage();
    EXPECT_EQ(saved.at(100), deu.at(100) + QStringLiteral("=eins zwei drei"));
    EXPECT_EQ(saved.at(101), deu.at(101) + QStringLiteral("=t101"));
    EXPECT_EQ(GetSprachmanager().ExterneSprache(), expected);
    EXPECT_TRUE(languageMessages.isEmpty());

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openComplete();
    EXPECT_EQ(fields(), expected);
}

// A file with a line too few or too many (a line left out by hand, a line
// break in a translation): the editor shows every translation it holds in
// its row when the German texts lead through the rows (a missing row
// empty), else by position, never nothing; a Save then writes one line per
// row, each translation in its row.
TEST_F(LanguageDlgTest, AFileWithTooFewOrTooManyLinesOpensWithItsTranslations) {
    const QStringList deu = TSprachValues::GetDeutscheVorlage();
    QStringList aligned;
    for (int i = 0; i < TSprachValues::RowCount; ++i) aligned << QStringLiteral("t%1").arg(i);
    QStringList broken = lines(TSprachValues::RowCount, QStringLiteral("t"));
    broken[100] = deu.at(100) + QStringLiteral("=eins");
    broken.insert(101, QStringLiteral("zwei"));
    QStringList joined = aligned;
    joined[100] = QStringLiteral("eins zwei");
    QStringList missing = lines(TSprachValues::RowCount, QStringLiteral("t"));
    missing.removeAt(100);
    QStringList empty100 = aligned;
    empty100[100].clear();

    QStringList foreign;
    QStringList byPosition;
    for (int i = 0; i < TSprachValues::RowCount + 3; ++i) {
        foreign << QStringLiteral("Zeile %1=f%1").arg(i);
        if (i < TSprachValues::RowCount)
            byPosition << QStringLiteral("f%1").arg(i);
    }

    const QStringList tooMany{QStringLiteral("File not OK, contains more than 289 lines")};
    const struct {
        const char* name;
        QStringList file;
        QStringList fields;
        QStringList messages;
    } cases[] = {{"line break in row 100", broken, joined, tooMany},
                 {"other German texts", foreign, byPosition, tooMany},
                 {"row 100 left out", missing, empty100, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        languageMessages.clear();
        writeFile(path("Language_Custom.txt"), utf8File(c.file));
        openComplete();
        EXPECT_EQ(languageMessages, c.messages);
        EXPECT_EQ(fields(), c.fields);

        QTest::mouseClick(dlg->btSaveFile(), Qt::LeftButton);
        EXPECT_EQ(savedLines().size(), TSprachValues::RowCount);
        EXPECT_EQ(GetSprachmanager().ExterneSprache(), c.fields);
        EXPECT_EQ(languageMessages, c.messages) << "the saved file is accepted";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
