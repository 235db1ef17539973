// "Jetzt am Platz": the board of the strip's site, equal to what the
// logbook holds at a fixed clock, in German and English, by keys and as a
// screen reader hears it; made anew on a save and while shown only.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/VantreloObjects.h"
#include "lang/SprachenLib.h"
#include "tests/ui/EntryWindowFixture.h"
#include "tests/ui/PageOf.h"
#include "ui/overview/AmPlatzPage.h"

// Four logbook lines on the two sites' boards. Bernd is on duty at Berg from 08:00. Anna is in the
// air at Berg from 09:05. Anna also has a flight at Berg that has ended. Bernd flies at Tal from
// 09:00, with no one on duty there.
class AmPlatzPageTest : public EntryWindowTest {
protected:
    void MakeClub(TClubBuilder& club) override {
        EntryWindowTest::MakeClub(club);
        const QString berg = QStringLiteral("Berg, Musterstadt");
        // The flight-director line makes Bernd the duty on Berg's board rather than a row among
        // the flights.
        club.Line({.pilot = QStringLiteral("Huber, Bernd"),
                   .site = berg,
                   .start = TodayAt(8),
                   .flightDirector = true,
                   .pilotId = berndId,
                   .siteId = bergId});
        // Frequency 35MHz and channel "7" give the row its "35MHz / 7" part and the channels list
        // its "35MHz: 7".
        club.Line({.pilot = QStringLiteral("Meier, Anna"),
                   .site = berg,
                   .start = TodayAt(9, 5),
                   .model = QStringLiteral("Piper"),
                   .pilotId = annaId,
                   .siteId = bergId,
                   .frequency = {f_35MHz},
                   .channel = QStringLiteral("7")});
        // Ended, and at another site: not on Berg's board.
        club.Line({.pilot = QStringLiteral("Meier, Anna"),
                   .site = berg,
                   .start = TodayAt(8),
                   .end = TodayAt(8, 30),
                   .siteId = bergId});
        // Same frequency as Anna at Berg but channel 9, so Tal's board proves it takes only its
        // own site's channel.
        club.Line({.pilot = QStringLiteral("Huber, Bernd"),
                   .site = QStringLiteral("Tal, Musterstadt"),
                   .start = TodayAt(9),
                   .siteId = talId,
                   .frequency = {f_35MHz},
                   .channel = QStringLiteral("9")});
    }
    // The page's clock is pinned to 10:00 today, so each duration is fixed: Anna from 09:05 shows
    // 55 Min., Bernd at Tal from 09:00 shows 60 Min.
    TAmPlatzPage* board() {
        auto* page = PageOf<TAmPlatzPage>(*window);
        page->SetClock([] { return TodayAt(10, 0); });
        return page;
    }
    // The list's display texts, top row first.
    static QStringList rows(QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        return texts;
    }
    // What a screen reader hears for each row of the list.
    static QStringList heard(QListWidget* list) {
        // Only children with the ListItem role count, and a list with no accessibility interface
        // yields an empty list.
        QStringList texts;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
        for (int i = 0; iface && i < iface->childCount(); ++i)
            if (QAccessibleInterface* row = iface->child(i); row && row->role() == QAccessible::ListItem)
                texts << row->text(QAccessible::Name);
        return texts;
    }
};

TEST_F(AmPlatzPageTest, TheBoardShowsWhatTheLogbookHoldsInTheWindowsLanguage) {
    TAmPlatzPage* page = board();
    click("btAmPlatz");
    ASSERT_EQ(pageName(), QStringLiteral("tabAmPlatz"));
    EXPECT_EQ(page->lbAmPlatzTitel()->text(), QStringLiteral("Jetzt am Platz: Berg, Musterstadt"));
    EXPECT_EQ(page->lbAmPlatzFlugleiter()->text(), QStringLiteral("Flugleiter: Huber, Bernd seit 08:00"));
    // A row reads pilot, model, frequency / channel, start time and minutes in the air up to the
    // pinned clock.
    const QStringList flights{QStringLiteral("Meier, Anna, Piper, 35MHz / 7, seit 09:05, 55 Min.")};
    EXPECT_EQ(rows(page->lvAmPlatzInDerLuft()), flights);
    EXPECT_EQ(heard(page->lvAmPlatzInDerLuft()), flights);
    EXPECT_EQ(rows(page->lvAmPlatzKanaele()), QStringList{QStringLiteral("35MHz: 7")});

    // The language is set straight on the window, without the settings page, and the board's texts
    // follow at once.
    window->ApplyLanguage(TAppLanguage::en);
    EXPECT_EQ(page->lbAmPlatzTitel()->text(), QStringLiteral("On the field now: Berg, Musterstadt"));
    EXPECT_EQ(page->lbAmPlatzFlugleiter()->text(), QStringLiteral("Flight director: Huber, Bernd since 08:00"));
    EXPECT_EQ(heard(page->lvAmPlatzInDerLuft()),
              QStringList{QStringLiteral("Meier, Anna, Piper, 35MHz / 7, since 09:05, 55 min")});
    // Back to German, so the Tal check below compares against German texts.
    window->ApplyLanguage(TAppLanguage::de);

    // Tal: nobody on duty, Bernd in the air.
    window->Selection().SetOrtId(talId);
    // Choosing Tal's site redraws the board without another click.
    EXPECT_EQ(page->lbAmPlatzFlugleiter()->text(), QStringLiteral("kein Flugleiter angemeldet"));
    EXPECT_EQ(rows(page->lvAmPlatzInDerLuft()),
              QStringList{QStringLiteral("Huber, Bernd, Ka 8, 35MHz / 9, seit 09:00, 60 Min.")});
}

// A line stored while the board is shown is on it at once; the minute's
// refresh runs only while it is shown.
TEST_F(AmPlatzPageTest, TheBoardFollowsSavesWhileShownAndByKeys) {
    // The window must be active for the key clicks below to reach the focus widget.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    TAmPlatzPage* page = board();
    clickMenu("lbMenuAmPlatz");
    ASSERT_EQ(pageName(), QStringLiteral("tabAmPlatz"));
    // The refresh timer runs while the board is shown, once every 60 seconds.
    EXPECT_TRUE(page->MinuteTimer()->isActive());
    EXPECT_EQ(page->MinuteTimer()->interval(), 60 * 1000);

    // A line is written into the window's own logbook: Bernd at Berg from 09:30. At the pinned
    // 10:00 that reads 30 Min.
    TClubBuilder(*window->Vantrelo())
        .Line({.pilot = QStringLiteral("Huber, Bernd"),
               .site = QStringLiteral("Berg, Musterstadt"),
               .start = TodayAt(9, 30),
               .model = QStringLiteral("Katana"),
               .pilotId = berndId,
               .siteId = bergId,
               .frequency = {f_40MHz},
               .channel = QStringLiteral("3")});
    // Here the save's refresh is what redraws the board. The new row follows Anna's, and the
    // channels list gains 40MHz: 3.
    window->RefreshListDataset();
    EXPECT_EQ(rows(page->lvAmPlatzInDerLuft()),
              (QStringList{QStringLiteral("Meier, Anna, Piper, 35MHz / 7, seit 09:05, 55 Min."),
                           QStringLiteral("Huber, Bernd, Katana, 40MHz / 3, seit 09:30, 30 Min.")}));
    EXPECT_EQ(rows(page->lvAmPlatzKanaele()), (QStringList{QStringLiteral("35MHz: 7"), QStringLiteral("40MHz: 3")}));

    // Escape leaves the board for the overview, and the timer stops with it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    EXPECT_FALSE(page->MinuteTimer()->isActive());

    // By keys: the overview's key, then the duty, the flights row by row
    // and the channels.
    auto* key = control<QToolButton>("btAmPlatz");
    // Focus arrives as if by Tab, so Space then presses the key.
    key->setFocus(Qt::TabFocusReason);
    QTest::keyClick(key, Qt::Key_Space);
    ASSERT_EQ(pageName(), QStringLiteral("tabAmPlatz"));
    EXPECT_TRUE(page->MinuteTimer()->isActive());
    // Opening by keys puts focus on the duty label first.
    ASSERT_EQ(QApplication::focusWidget(), page->lbAmPlatzFlugleiter());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), page->lvAmPlatzInDerLuft());
    // After two Down presses the second row (index 1) is current.
    QTest::keyClick(page->lvAmPlatzInDerLuft(), Qt::Key_Down);
    QTest::keyClick(page->lvAmPlatzInDerLuft(), Qt::Key_Down);
    EXPECT_EQ(page->lvAmPlatzInDerLuft()->currentRow(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page->lvAmPlatzKanaele());
}
