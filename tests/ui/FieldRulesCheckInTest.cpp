// The field's questions before a check-in, at every way to check in: a
// channel another open line at the site holds, and a site that flies only
// with a flight director.

#include "tests/ui/CheckInFixture.h"

// Bernd flies the club's other 35 MHz model on channel 7 at Berg: every way
// Anna checks in the Piper (35 MHz, 7) there asks, with Nein as the
// default. Nein stores nothing, Ja stores the line.
TEST_F(CheckInTest, AChannelInUseAsksAtEveryCheckInAndNeinStoresNothing) {
    const QString question = QStringLiteral("Kanal 35MHz / 7 ist belegt: Huber, Bernd seit 09:05. Trotzdem anmelden?");
    const auto choose = [this] {
        page->AuswahlStrip()->mnuMultiModellauswahl()->trigger();
        QListWidget* list = window->AuswahlManager()->ListBox();
        const QList<QListWidgetItem*> piper = list->findItems(QStringLiteral("Piper"), Qt::MatchStartsWith);
        ASSERT_EQ(piper.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(piper.first()).center());
        QTest::mouseClick(window->AuswahlManager()->DoneButton(), Qt::LeftButton);
    };
    const struct {
        const char* how;
        std::function<void()> checkIn;
        // Where Nein leaves the member: the entry page keeps what was typed.
        const char* pageAfterNein;
    } cases[] = {
        {"the entry page",
         [&] {
             if (pageName() != QStringLiteral("tabEintrag"))
                 click("btAnmelden");
             click("btEintragSpeichern");
         },
         "tabEintrag"},
        {"a scanned model code", [&] { window->HandleScanResult(QStringLiteral("Modell#M0;E0;G1;F1;K7;BPiper")); },
         "tabUebersicht"},
        {"the timer",
         [&] {
             page->CheckIn()->tabControlEingabeMode()->setCurrentWidget(page->CheckIn()->tabModeTimer());
             click("btTimeStart");
         },
         "tabUebersicht"},
        {"the multi-model choice", choose, "tabUebersicht"},
    };
    page->CheckIn()->SetTimerModeVisible(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(window->Vantrelo()->DatabaseManager().Connection().exec(QStringLiteral("delete from tbVantrelo")));
        TClubBuilder(*window->Vantrelo())
            .Line({.pilot = QStringLiteral("Huber, Bernd"),
                   .site = QStringLiteral("Berg, Musterstadt"),
                   .start = TodayAt(9, 5),
                   .model = QStringLiteral("Ka 8"),
                   .pilotId = berndId,
                   .siteId = bergId,
                   .frequency = {f_35MHz},
                   .channel = QStringLiteral("7")});
        prompter().clear();
        prompter().queueAnswer(false);
        c.checkIn();
        EXPECT_EQ(prompter().questions(), QStringList{question});
        EXPECT_EQ(prompter().warnings(), QStringList{question});
        EXPECT_TRUE(prompter().questionsDefaultingToYes().isEmpty());
        EXPECT_EQ(lineCount(), 1);
        EXPECT_EQ(pageName(), QLatin1String(c.pageAfterNein));
        EXPECT_FALSE(window->IsTimerRunning());

        prompter().clear();
        prompter().queueAnswer(true);
        c.checkIn();
        EXPECT_EQ(prompter().questions(), QStringList{question});
        ASSERT_EQ(lineCount(), 2);
        EXPECT_EQ(column(lastId(), "SteuererID").toInt(), annaId);
        EXPECT_EQ(column(lastId(), "Kanal").toString(), QStringLiteral("7"));
        EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
        if (window->IsTimerRunning())
            click("btTimeStop");
        page->CheckIn()->tabControlEingabeMode()->setCurrentWidget(page->CheckIn()->tabModeModell());
    }

    // Two models at once: the second asks of the channel the first now holds.
    ASSERT_TRUE(window->Vantrelo()->DatabaseManager().Connection().exec(QStringLiteral("delete from tbVantrelo")));
    const int twin =
        TClubBuilder(*window->Vantrelo())
            .Model({.designation = QStringLiteral("Twin"), .frequency = f_35MHz, .channel = QStringLiteral("7")});
    prompter().clear();
    prompter().queueAnswer(false);
    window->OverviewPage()->CheckIn()->CreateMultiModellEintraege({piperId, twin});
    EXPECT_EQ(prompter().questions(),
              QStringList{QStringLiteral("Kanal 35MHz / 7 ist belegt: Meier, Anna seit %1. Trotzdem anmelden?")
                              .arg(FormatDateTimeAs(stored(lastId(), "Start"), QStringLiteral("HH:mm")))});
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(column(lastId(), "ModellID").toInt(), piperId);
}

// A site that flies only with a flight director asks a model check-in
// while no duty is open there; the duty's own check-in never asks.
TEST_F(CheckInTest, ASiteThatFliesOnlyWithAFlightDirectorAsksUntilOneIsCheckedIn) {
    TOrt* berg = window->Vantrelo()->MasterData().ListOrte().GetById(bergId);
    berg->nurMitFlugleiter = true;
    ASSERT_TRUE(window->Vantrelo()->MasterData().SaveOrt(*berg));
    const QString question = QStringLiteral("Kein Flugleiter angemeldet. Trotzdem anmelden?");
    prompter().queueAnswer(false);
    window->HandleScanResult(QStringLiteral("Modell#M0;E0;G1;F0;BPiper"));
    EXPECT_EQ(prompter().questions(), QStringList{question});
    EXPECT_EQ(lineCount(), 0);

    prompter().clear();
    page->CheckIn()->tabControlEingabeMode()->setCurrentWidget(page->CheckIn()->tabModeFlugleiter());
    click("imgFlugleiterStart");
    EXPECT_TRUE(prompter().questions().isEmpty());
    ASSERT_EQ(lineCount(), 1);
    window->HandleScanResult(QStringLiteral("Modell#M0;E0;G1;F0;BPiper"));
    EXPECT_TRUE(prompter().questions().isEmpty());
    EXPECT_EQ(lineCount(), 2);
}
