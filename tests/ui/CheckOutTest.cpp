// A hurried check-in (a double click, the same line twice, several models
// at once) and the check-out, driven through the window's controls.

#include "tests/ui/CheckInFixture.h"

TEST_F(CheckInTest, ADoubleClickActsOnlyOnThePageItBeganOn) {
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const int t = timeAfterEveryClick(2 * interval);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    click("btAnmelden");
    ASSERT_EQ(pageName(), QStringLiteral("tabEintrag"));
    tapAt(control("btEintragSpeichern"), t);
    ASSERT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    tapAt(control("btPilotAbmelden"), t + 60);
    EXPECT_TRUE(prompter().questions().isEmpty());
    // Not even the focus goes there, where a Space would act.
    EXPECT_NE(QApplication::focusWidget(), control("btPilotAbmelden"));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(stored(lastId(), "Ende"), 0);

    tapAt(control("btPilotAbmelden"), t + 60 + interval);
    EXPECT_EQ(prompter().questions().size(), 1);
    EXPECT_TRUE(prompter().questionsDefaultingToYes().isEmpty());
    EXPECT_EQ(stored(lastId(), "Ende"), 0);

    // Space on "Speichern", and at once again where the overview has "Abmelden".
    prompter().clear();
    window->Selection().SetModellId(katanaId);
    click("btAnmelden");
    control("btEintragSpeichern")->setFocus(Qt::TabFocusReason);
    for (const bool first : {true, false}) {
        if (!first)
            control("btPilotAbmelden")->setFocus(Qt::TabFocusReason);
        qt_handleKeyEvent(window->windowHandle(), QEvent::KeyPress, Qt::Key_Space, {}, QStringLiteral(" "));
        qt_handleKeyEvent(window->windowHandle(), QEvent::KeyRelease, Qt::Key_Space, {}, QStringLiteral(" "));
        QCoreApplication::processEvents();
        ASSERT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    }
    EXPECT_EQ(lineCount(), 2);
    EXPECT_TRUE(prompter().questions().isEmpty());
}

// However a check-in is made twice (a double click, a second tap, the same
// code scanned twice, the model chosen again), it stores one open line and
// tells why the second stores none. A line ended meanwhile is no obstacle.
TEST_F(CheckInTest, NoCheckInStoresTheSameOpenLineTwice) {
    const auto choose = [this] {
        page->AuswahlStrip()->mnuMultiModellauswahl()->trigger();
        QListWidget* list = window->AuswahlManager()->ListBox();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(window->AuswahlManager()->DoneButton(), Qt::LeftButton);
    };
    const auto mode = [this](QWidget* tab) { page->CheckIn()->tabControlEingabeMode()->setCurrentWidget(tab); };
    // A check-out in the second of the check-in would leave the line open.
    const auto endEveryLine = [this] {
        TSqlQuery q(
            window->Vantrelo()->DatabaseManager().Connection(),
            QStringLiteral("update tbVantrelo set Ende = strftime('%Y-%m-%d %H:%M:%S.000', Start, '+10 minutes')"));
        ASSERT_TRUE(q.exec()) << q.errorText().toStdString();
    };
    const QString notice = QStringLiteral("Schon angemeldet: der Eintrag ist noch offen.");
    const struct {
        const char* how;
        bool duty;
        std::function<void()> checkIn;
    } cases[] = {
        {"double click on Flugleiter anmelden", true,
         [&] {
             mode(page->CheckIn()->tabModeFlugleiter());
             const int t = timeAfterEveryClick(100);
             tapAt(control("imgFlugleiterStart"), t);
             tapAt(control("imgFlugleiterStart"), t + 60);
         }},
        {"Anmelden and Speichern twice", false,
         [&] {
             for (int i = 0; i < 2; ++i) {
                 click("btAnmelden");
                 click("btEintragSpeichern");
             }
             // The second stays on its page as typed.
             EXPECT_EQ(pageName(), QStringLiteral("tabEintrag"));
             window->btZurueckClick();
         }},
        {"the same model code scanned twice", false,
         [&] {
             for (int i = 0; i < 2; ++i) window->HandleScanResult(QStringLiteral("Modell#M0;E0;G1;F0;BPiper"));
         }},
        {"the model chosen twice", false,
         [&] {
             choose();
             choose();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        prompter().clear();
        const int before = lineCount();
        c.checkIn();
        EXPECT_EQ(lineCount(), before + 1);
        EXPECT_EQ(prompter().messages(), QStringList{notice});
        EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
        // Ended, the line makes room for the next check-in.
        endEveryLine();
        mode(page->CheckIn()->tabModeModell());
    }
    prompter().clear();
    click("btAnmelden");
    click("btEintragSpeichern");
    EXPECT_TRUE(prompter().messages().isEmpty());
    EXPECT_EQ(lineCount(), 5);
}

// Several models at once: one stored line each, for the models that still
// exist; no entry page.
TEST_F(CheckInTest, MultiModelCheckInStoresALinePerExistingModel) {
    page->AuswahlStrip()->mnuMultiModellauswahl()->trigger();
    QListWidget* list = window->AuswahlManager()->ListBox();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 2);  // without the temporary model
    for (int i = 0; i < list->count(); ++i)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
    // The Katana goes before the choice is done.
    ASSERT_TRUE(window->Vantrelo()->MasterData().DeleteDataset(katanaId, sa_Modell));
    QTest::mouseClick(window->AuswahlManager()->DoneButton(), Qt::LeftButton);
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(column(lastId(), "ModellID").toInt(), piperId);
    EXPECT_EQ(column(lastId(), "Notizen").toString(), registrierNotiz());
    EXPECT_EQ(PageOf<TEintragPage>(*window)->Eintrag()->ID(), lastId());
    EXPECT_TRUE(selectLine(lastId()));
}

class CheckOutTest : public CheckInTest {
protected:
    void MakeClub(TClubBuilder& club) override {
        CheckInTest::MakeClub(club);
        auto add = [&](TDateTime start, TDateTime ende, bool flugleiter, int pilot) {
            return club.Line({.pilot = pilot == annaId ? QStringLiteral("Meier, Anna") : QStringLiteral("Huber, Bernd"),
                              .site = QStringLiteral("Berg, Musterstadt"),
                              .start = start,
                              .end = ende,
                              .flightDirector = flugleiter,
                              .model = QStringLiteral("Piper"),
                              .pilotId = pilot});
        };
        modellOffen1 = add(TodayAt(9), 0, false, annaId);
        modellOffen2 = add(TodayAt(10), TodayAt(10), false, annaId);  // end equals start: open
        modellZu = add(TodayAt(8), TodayAt(8, 30), false, annaId);
        flugleiterOffen = add(TodayAt(7), 0, true, annaId);
        bernd = add(TodayAt(9), 0, false, berndId);
        gestern = add(TodayAt(9) - 1, 0, false, annaId);
    }
    int modellOffen1 = -1, modellOffen2 = -1, modellZu = -1, flugleiterOffen = -1, bernd = -1, gestern = -1;
};

// Check-out ends exactly the listed open lines of the pilot in the mode,
// reports their number and leaves everything else as it was.
TEST_F(CheckOutTest, EndsTheListedOpenLinesOfThePilotAndMode) {
    const TDateTime zuEnde = stored(modellZu, "Ende");
    prompter().queueAnswer(true);
    click("btPilotAbmelden");
    EXPECT_EQ(prompter().questions(),
              QStringList{QStringLiteral("Sollen alle Modelleinträge des Piloten abgemeldet werden?\" Meier, Anna\"")});
    EXPECT_EQ(prompter().warnings(), prompter().questions());
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("2 Einträge wurden als beendet eingetragen.")});
    for (const int id : {modellOffen1, modellOffen2}) {
        const TDateTime ende = stored(id, "Ende");
        EXPECT_FALSE(IstOffenesEnde(stored(id, "Start"), ende)) << id;
        EXPECT_EQ(DateOf(ende), QDate::currentDate()) << id;
    }
    EXPECT_EQ(stored(modellZu, "Ende"), zuEnde);
    EXPECT_EQ(stored(flugleiterOffen, "Ende"), 0);
    EXPECT_EQ(stored(bernd, "Ende"), 0);
    EXPECT_EQ(stored(gestern, "Ende"), 0);

    prompter().clear();
    page->CheckIn()->tabControlEingabeMode()->setCurrentWidget(page->CheckIn()->tabModeFlugleiter());
    prompter().queueAnswer(true);
    click("imgFlugleiterEnde");
    EXPECT_EQ(prompter().questions(),
              QStringList{QStringLiteral("Soll die Flugleitertätigkeit des Piloten beendet werden?\" Meier, Anna\"")});
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("1 Einträge wurden als beendet eingetragen.")});
    EXPECT_NE(stored(flugleiterOffen, "Ende"), 0);

    // Nothing open any more: the count is 0.
    prompter().clear();
    prompter().queueAnswer(true);
    click("imgFlugleiterEnde");
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("0 Einträge wurden als beendet eingetragen.")});
}

// No is the default of both questions, so a hurried Enter or second tap
// ends nothing; No ends nothing. With yesterday in the period its open line
// is ended too, on its own day; with the open-entries filter the same lines
// are ended.
TEST_F(CheckOutTest, NoEndsNothingAndThePeriodDecidesWhichDaysCount) {
    click("btPilotAbmelden");
    page->CheckIn()->tabControlEingabeMode()->setCurrentWidget(page->CheckIn()->tabModeFlugleiter());
    click("imgFlugleiterEnde");
    EXPECT_EQ(prompter().questions().size(), 2);
    EXPECT_TRUE(prompter().questionsDefaultingToYes().isEmpty());
    EXPECT_TRUE(prompter().messages().isEmpty());
    EXPECT_EQ(stored(modellOffen1, "Ende"), 0);
    EXPECT_EQ(stored(flugleiterOffen, "Ende"), 0);

    window->RefreshEintragListe(Today() - 1, Today());
    prompter().queueAnswer(true);
    window->OverviewPage()->EintraegeAbmelden(annaId, false);
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("3 Einträge wurden als beendet eingetragen.")});
    EXPECT_EQ(DateOf(stored(gestern, "Ende")), QDate::currentDate().addDays(-1));
    // The question names the pilot by the id when no name is given.
    EXPECT_TRUE(prompter().questions().last().endsWith(QStringLiteral("\" Meier, Anna\"")));
}
