// A page (or dialog) that holds what a member typed, drew or chose and has
// not saved is left by no way out without the question "Änderungen
// verwerfen?", asked once with No as its default: No keeps the page and
// what it holds, Yes leaves it with nothing stored.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "core/MasterData.h"
#include "tests/ui/EntryWindowFixture.h"
#include "tests/ui/PageOf.h"
#include "ui/exchange/ExportPage.h"
#include "ui/exchange/FTPZugangsdatenPage.h"
#include "ui/masterdata/ModellPage.h"
#include "ui/masterdata/OrtPage.h"
#include "ui/masterdata/PilotPage.h"
#include "ui/settings/AppEinstellungenPage.h"
#include "ui/settings/BemerkungstextePage.h"
#include "ui/settings/LanguageDlg.h"
#include "ui/widgets/Unterschrift.h"
#include "ui/window/MenuList.h"

namespace {

// The exact question every case checks; each leave that drops input must ask this and nothing
// else.
const QString kQuestion = QString::fromUtf8("Änderungen verwerfen?");

// The ways out of a page.
enum class TWay { Escape, BackKey, BackButton, MenuBack, CloseButton };

// Gives each way out a readable name for SCOPED_TRACE; the final return is reached only for a
// value outside the enum.
const char* NameOf(TWay way) {
    switch (way) {
        case TWay::Escape:
            return "Escape";
        case TWay::BackKey:
            return "the back key";
        case TWay::BackButton:
            return "the back button";
        case TWay::MenuBack:
            return "the menu's zurück";
        case TWay::CloseButton:
            return "the window's close button";
    }
    return "";
}

class LeavingAPageTest : public EntryWindowTest {
protected:
    // With quit-on-last-window-closed off, the CloseButton way can hide the window without ending
    // the application; TearDown turns it back on.
    void SetUp() override {
        EntryWindowTest::SetUp();
        // The window closed by a case is shown again for the next one.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override {
        QApplication::setQuitOnLastWindowClosed(true);
        EntryWindowTest::TearDown();
    }

    // Escape and BackKey are key clicks sent to focus, the control the case returned, so the key
    // reaches the page through a child; BackButton and MenuBack click named controls; CloseButton
    // closes the whole window.
    void leave(TWay way, QWidget* focus) {
        switch (way) {
            case TWay::Escape:
            case TWay::BackKey:
                QTest::keyClick(focus, way == TWay::Escape ? Qt::Key_Escape : Qt::Key_Back);
                break;
            case TWay::BackButton:
                click(control<QToolButton>("btZurueck"));
                break;
            case TWay::MenuBack:
                clickMenu("lbMenuZurueck");
                break;
            case TWay::CloseButton:
                window->close();
                break;
        }
    }
    // A stroke across the pad of the signature page.
    static void sign(TUnterschrift* pad) {
        // Press, move and release at three different points, so the pad gets a stroke that has
        // length: from the left edge at mid-height, through the centre at a quarter height, to
        // near the right edge at three-quarter height.
        const int h = pad->height();
        QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(10, h / 2));
        QTest::mouseMove(pad, QPoint(pad->width() / 2, h / 4));
        QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() - 10, h * 3 / 4));
    }
    // Types into the named line edit and returns it, so a case can pass it back as the control for
    // key clicks.
    QLineEdit* typeInto(const char* name, const QString& text) {
        auto* edit = control<QLineEdit>(name);
        QTest::keyClicks(edit, text);
        return edit;
    }
};

}  // namespace

// Every page that holds input, by every way out of it. Each case leaves
// the page as it found it: what it holds shows again after No.
TEST_F(LeavingAPageTest, EveryWayOutOfEveryPageAsksOnceWithNoAsDefault) {
    // The window is made active so the key clicks of Escape and BackKey reach it.
    QApplication::setActiveWindow(window.get());
    // From the overview, btAnmelden leads to the check-in page, tabEintrag.
    const auto checkIn = [this] {
        window->ShowUebersicht();
        click("btAnmelden");
    };
    auto* exportPage = PageOf<TExportPage>(*window);
    // Each case gives a name for tracing, the page expected after typing, a lambda that fills that
    // page, and an optional check for after Yes; only the export case sets gone.
    const struct {
        const char* name;
        const char* page;
        // Makes the page hold input and gives a control of it.
        std::function<QWidget*()> type;
        // After Yes, what the page held is gone also for its next showing.
        std::function<bool()> gone = {};
    } cases[] = {
        {"a check-in's note", "tabEintrag",
         [&]() -> QWidget* {
             checkIn();
             auto* note = control<QPlainTextEdit>("memEintragNotiz");
             QTest::keyClicks(note, QStringLiteral("Wind"));
             return note;
         }},
        {"model details taken into a check-in", "tabEintrag",
         [&]() -> QWidget* {
             // Details are opened, a channel typed, and the model page left with btModellZurueck;
             // the check-in page must then hold those details, so its note is returned as focus
             // even though nothing was typed into it.
             checkIn();
             click("btEintragDetails");
             typeInto("edKanal", QStringLiteral("1"));
             click("btModellZurueck");
             return control("memEintragNotiz");
         }},
        {"a check-in's model details being changed", "tabModell",
         [&]() -> QWidget* {
             // Unlike the case above, the model page stays open, so the question comes from the
             // model page itself.
             checkIn();
             click("btEintragDetails");
             return typeInto("edKanal", QStringLiteral("1"));
         }},
        {"a new site's name", "tabOrt",
         [&]() -> QWidget* {
             // EditGelaende(true) starts a new site; the next case passes false to edit the
             // current one.
             PageOf<TOrtPage>(*window)->EditGelaende(true);
             return typeInto("edOrtsbezeichnung", QStringLiteral("Wiese"));
         }},
        {"a site's reference point", "tabOrt",
         [&]() -> QWidget* {
             PageOf<TOrtPage>(*window)->EditGelaende(false);
             return typeInto("edLatitude", QStringLiteral("48.1"));
         }},
        {"a new pilot", "tabPilot",
         [&]() -> QWidget* {
             PageOf<TPilotPage>(*window)->EditPilot(true);
             typeInto("edPilotVorname", QStringLiteral("Nina"));
             return typeInto("edPilotNachname", QStringLiteral("Neu"));
         }},
        {"a signature drawn, back on the pilot page", "tabPilot",
         [&]() -> QWidget* {
             // The signature is drawn and its page left back to the pilot page, where the drawing
             // must count as the pilot page's unsaved input.
             PageOf<TPilotPage>(*window)->EditPilot(false);
             click("btUnterschrift");
             sign(window->Unterschrift());
             click("btUnterschriftZurueck");
             return control("edPilotNachname");
         }},
        {"a signature drawn, not yet taken", "tabUnterschrift",
         [&]() -> QWidget* {
             // The signature page stays open; its own back button is returned as focus.
             PageOf<TPilotPage>(*window)->EditPilot(false);
             click("btUnterschrift");
             sign(window->Unterschrift());
             return control("btUnterschriftZurueck");
         }},
        {"a model's channel changed to 11", "tabModell",
         [&]() -> QWidget* {
             PageOf<TModellPage>(*window)->EditModell(false);
             // The field is cleared first, so it reads exactly 11 instead of the old value
             // followed by 11.
             auto* kanal = control<QLineEdit>("edKanal");
             kanal->clear();
             QTest::keyClicks(kanal, QStringLiteral("11"));
             return kanal;
         }},
        {"a new model's name", "tabModell",
         [&]() -> QWidget* {
             PageOf<TModellPage>(*window)->EditModell(true);
             return typeInto("edModellBezeichnung", QStringLiteral("Rex"));
         }},
        {"a remark text added", "tabBemerkungstexte",
         [&]() -> QWidget* {
             PageOf<TBemerkungstextePage>(*window)->btEditBemerkungstexteClick();
             // The input is queued before the click, because the add button asks for the text as
             // soon as it is clicked.
             prompter().queueInput(QStringLiteral("Gewitter"));
             click("ImageAddText");
             return control("lvBemerkungstexte");
         }},
        {"a server account's host", "tabFTPZugangsdaten",
         [&]() -> QWidget* {
             PageOf<TFTPZugangsdatenPage>(*window)->EditFtpZugangsdaten(bergId, true);
             return typeInto("edFtpServer", QStringLiteral("berg.de"));
         }},
        {"the big code of a server account typed", "tabFtpQrCode",
         [&]() -> QWidget* {
             // After typing, the big QR code page is opened, so the question must come from
             // tabFtpQrCode while the account's input is still pending.
             PageOf<TFTPZugangsdatenPage>(*window)->EditFtpZugangsdaten(bergId, true);
             typeInto("edFtpServer", QStringLiteral("berg.de"));
             click("btShowBigFtpQrCode");
             return control("btFtpQrExport");
         }},
        {"an export's mail address", "tabExport",
         [&]() -> QWidget* {
             // Settings are loaded before the page is shown; after Yes, gone requires an empty
             // mail field and no pending input.
             exportPage->LoadExportSettings();
             window->ShowExportPage();
             return typeInto("edEmailAn", QStringLiteral("club@example.org"));
         },
         [&] { return exportPage->edEmailAn()->text().isEmpty() && !exportPage->HoldsUnsavedInput(); }},
    };
    // 14 cases times 5 ways give 70 runs, each starting from the overview page the previous run
    // left.
    for (const auto& c : cases)
        for (const TWay way : {TWay::Escape, TWay::BackKey, TWay::BackButton, TWay::MenuBack, TWay::CloseButton}) {
            SCOPED_TRACE(std::string(c.name) + ", " + NameOf(way));
            // Taken before typing; after Yes the count must be the same, so a dropped page stored
            // nothing.
            const int lines = lineCount();
            QWidget* focus = c.type();
            ASSERT_EQ(pageName(), QLatin1String(c.page));
            ASSERT_TRUE(window->ActivePage()->HoldsUnsavedInput());
            // No answer is queued for this first leave; the checks expect the question once, no
            // question defaulting to Yes, and the window, page and input all kept.
            prompter().clear();
            leave(way, focus);
            EXPECT_EQ(prompter().questions(), QStringList{kQuestion});
            EXPECT_TRUE(prompter().questionsDefaultingToYes().isEmpty());
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(pageName(), QLatin1String(c.page));
            EXPECT_TRUE(window->ActivePage()->HoldsUnsavedInput());

            prompter().clear();
            // Second leave of the same page and way, now with Yes queued.
            prompter().queueAnswer(true);
            leave(way, focus);
            EXPECT_EQ(prompter().questions(), QStringList{kQuestion});
            // Yes on the close button hides the whole window, so it is shown, activated and set to
            // the overview again for the next run.
            if (way == TWay::CloseButton) {
                EXPECT_FALSE(window->isVisible());
                showWindow();
                QApplication::setActiveWindow(window.get());
                window->ShowUebersicht();
            } else if (c.gone) {
                EXPECT_TRUE(c.gone());
            }
            EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
            EXPECT_EQ(lineCount(), lines);
        }
    // After all 70 runs the stores hold two pilots and two sites, so none of the new pilots or
    // sites typed was saved.
    EXPECT_EQ(window->Vantrelo()->MasterData().ListPiloten().Count(), 2);
    EXPECT_EQ(window->Vantrelo()->MasterData().ListOrte().Count(), 2);

    // With nothing typed, every way out leaves at once.
    prompter().clear();
    // Each lambda opens a page without typing anything into it.
    const std::function<void()> untouched[] = {
        checkIn,
        [&] { PageOf<TOrtPage>(*window)->EditGelaende(false); },
        [&] { PageOf<TPilotPage>(*window)->EditPilot(true); },
        [&] { PageOf<TModellPage>(*window)->EditModell(false); },
        [&] { PageOf<TFTPZugangsdatenPage>(*window)->EditFtpZugangsdaten(-1, true); },
        [&] {
            exportPage->LoadExportSettings();
            window->ShowExportPage();
        },
    };
    // Escape is sent to the active page itself; each page must reach the overview at once, and the
    // check after the loop expects no question at all.
    for (const auto& open : untouched) {
        open();
        SCOPED_TRACE(pageName().toStdString());
        leave(TWay::Escape, window->ActivePage());
        EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    }
    EXPECT_TRUE(prompter().questions().isEmpty());
}

// The steps of a page to another record drop what it holds as a way out
// does: the master pages' add, prior and next (the pilot page's "weiter"),
// the server-access page's choice of another account and the menu's items.
TEST_F(LeavingAPageTest, StepsToAnotherRecordAskToo) {
    // Each case opens a page, replaces the named field's text with x, and clicks step, a control
    // that moves to another record.
    const struct {
        const char* name;
        const char* page;
        std::function<void()> type;
        const char* step;
        // Typed on the page: kept after No.
        const char* edit;
    } cases[] = {
        {"the pilot page's weiter", "tabPilot", [&] { PageOf<TPilotPage>(*window)->EditPilot(true); }, "btNextPilot",
         "edPilotNachname"},
        {"the pilot page's zurück", "tabPilot", [&] { PageOf<TPilotPage>(*window)->EditPilot(true); }, "btPriorPilot",
         "edPilotNachname"},
        {"a new pilot", "tabPilot", [&] { PageOf<TPilotPage>(*window)->EditPilot(false); }, "btAddPilot",
         "edPilotVorname"},
        {"the site page's weiter", "tabOrt", [&] { PageOf<TOrtPage>(*window)->EditGelaende(false); }, "btNextGelaende",
         "edOrtStrasse"},
        {"a new site", "tabOrt", [&] { PageOf<TOrtPage>(*window)->EditGelaende(false); }, "btAddGelaende", "edOrtPlz"},
        {"the model page's zurück", "tabModell", [&] { PageOf<TModellPage>(*window)->EditModell(false); },
         "btPriorModell", "edKanal"},
        {"a new model", "tabModell", [&] { PageOf<TModellPage>(*window)->EditModell(false); }, "btAddNewModell",
         "edModellRegistriernummer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.type();
        auto* edit = control<QLineEdit>(c.edit);
        // Cleared first so the field holds exactly x; the later EXPECT_NE then shows that the step
        // replaced the record.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("x"));
        prompter().clear();
        // No answer is queued, so this first click must ask and keep both the page and the x.
        click(c.step);
        EXPECT_EQ(prompter().questions(), QStringList{kQuestion});
        EXPECT_EQ(pageName(), QLatin1String(c.page));
        EXPECT_EQ(edit->text(), QStringLiteral("x"));
        // With Yes queued, the same step is clicked again and goes through: the field no longer
        // reads x and the page holds nothing unsaved.
        prompter().queueAnswer(true);
        click(c.step);
        EXPECT_NE(edit->text(), QStringLiteral("x"));
        EXPECT_FALSE(window->ActivePage()->HoldsUnsavedInput());
    }

    // Another account chosen on the server-access page: No keeps the one typed.
    auto* ftp = PageOf<TFTPZugangsdatenPage>(*window);
    ftp->EditFtpZugangsdaten(bergId, true);
    typeInto("edFtpServer", QStringLiteral("berg.de"));
    prompter().clear();
    // The index is set directly, so the question comes from how the page reacts to the change of
    // account.
    ftp->cbFtpGelaende()->setCurrentIndex(0);
    EXPECT_EQ(prompter().questions(), QStringList{kQuestion});
    // After No the combo is back on bergId rather than on index 0, and the typed host is kept.
    EXPECT_EQ(ftp->cbFtpGelaende()->currentData().toInt(), bergId);
    EXPECT_EQ(ftp->edFtpServer()->text(), QStringLiteral("berg.de"));
    prompter().queueAnswer(true);
    ftp->cbFtpGelaende()->setCurrentIndex(0);
    // After Yes, index 0 stays, with data -1, and the host field is emptied.
    EXPECT_EQ(ftp->cbFtpGelaende()->currentData().toInt(), -1);
    EXPECT_TRUE(ftp->edFtpServer()->text().isEmpty());

    // A menu item that leads to another page.
    typeInto("edFtpServer", QStringLiteral("standard.de"));
    prompter().clear();
    clickMenu("lbMenuPiloten");
    EXPECT_EQ(prompter().questions(), QStringList{kQuestion});
    EXPECT_EQ(pageName(), QStringLiteral("tabFTPZugangsdaten"));
    // After No the page stays and the menu is no longer shown.
    EXPECT_FALSE(window->MenuList()->isVisible());
    prompter().queueAnswer(true);
    clickMenu("lbMenuPiloten");
    EXPECT_EQ(pageName(), QStringLiteral("tabPilot"));
}

// The custom-language editor: a translation typed, or a file loaded into
// its fields, is not dropped by its back button, Escape or its close button
// without the question; once saved, it closes at once.
TEST_F(LeavingAPageTest, TheLanguageEditorAsksBeforeItDropsATranslation) {
    // Waits until the editor's list is complete before any typing; a failed wait is recorded but
    // the editor is still returned.
    const auto open = [this] {
        TLanguageDlg* editor = PageOf<TAppEinstellungenPage>(*window)->btLanguageEditClick();
        EXPECT_TRUE(waitFor([&] { return editor->IsListComplete(); }));
        return editor;
    };
    const struct {
        const char* way;
        std::function<void(TLanguageDlg*)> leave;
    } ways[] = {
        {"its back button", [](TLanguageDlg* d) { QTest::mouseClick(d->btZurueck(), Qt::LeftButton); }},
        {"Escape", [](TLanguageDlg* d) { QTest::keyClick(d->EditOf(3), Qt::Key_Escape); }},
        {"its close button", [](TLanguageDlg* d) { d->close(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // QPointer turns null once the dialog is deleted, which the checks after Yes rely on.
        QPointer<TLanguageDlg> editor = open();
        QTest::keyClicks(editor->EditOf(3), QStringLiteral("Hallo"));
        prompter().clear();
        w.leave(editor);
        EXPECT_EQ(prompter().questions(), QStringList{kQuestion});
        EXPECT_TRUE(prompter().questionsDefaultingToYes().isEmpty());
        ASSERT_TRUE(editor && editor->isVisible());
        // endsWith, because the typed text is added to whatever row 3 already held.
        EXPECT_TRUE(editor->EditOf(3)->text().endsWith(QStringLiteral("Hallo")));
        prompter().queueAnswer(true);
        w.leave(editor);
        // Deferred deletes are delivered first, so the null pointer after Yes shows the dialog was
        // deleted, not just hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(editor);
    }
    // Saved, the translation is what the file holds: nothing to drop.
    QPointer<TLanguageDlg> editor = open();
    QTest::keyClicks(editor->EditOf(3), QStringLiteral("Hallo"));
    // Once the save succeeds, closing must ask nothing and still delete the dialog.
    ASSERT_TRUE(editor->SaveLanguageFile());
    prompter().clear();
    editor->close();
    EXPECT_TRUE(prompter().questions().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
}
