// The ways out of the first-run wizard: each that would drop a pilot typed
// and not stored asks once, the close button and Escape make nothing, and
// the window's pages are as after a fresh start afterwards.

#include "tests/ui/ErstEinrichtungFixture.h"

// Closed at every step, by every way: "zurück" past the first step acts on
// the choice (without a site the preselected one makes one, never a
// second), the close button and Escape make nothing. A pilot typed and not
// stored is dropped only after the one question, whichever way.
TEST_F(ErstEinrichtungTest, EveryWayOfClosingAsksOnceBeforeATypedPilotGoes) {
    ASSERT_NE(startWizard(), nullptr);
    bool first = true;
    int run = 0;
    for (int step : {0, 1, 2}) {
        for (int way : {0, 1, 2}) {  // "zurück" back past the start, the close button, Escape
            SCOPED_TRACE(QStringLiteral("step %1 way %2").arg(step).arg(way).toStdString());
            if (!first) {
                window->WizardHost().StartErstEinrichtung();
                wizard = window->WizardHost().ErstEinrichtung();
                ASSERT_NE(wizard, nullptr);
            }
            first = false;
            prompter().clear();
            const QStringList sitesBefore = siteNames();
            if (step >= 1) {
                QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
                ASSERT_NO_FATAL_FAILURE(typePilot(QStringLiteral("Meier%1").arg(++run), QStringLiteral("Anna")));
            }
            if (step >= 2)
                QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
            ASSERT_EQ(wizard->Step(), step);
            // Typed and not stored only on the pilot step.
            const bool asks = step == 1;
            if (asks)
                prompter().queueAnswer(true);
            if (way == 0)
                while (wizard && wizard->isVisible()) QTest::mouseClick(wizard->btPrior(), Qt::LeftButton);
            else if (way == 1)
                wizard->close();
            else
                QTest::keyClick(wizard, Qt::Key_Escape);
            expectClosed();
            EXPECT_EQ(prompter().questions().size(), asks ? 1 : 0);
            if (way == 0)
                EXPECT_EQ(siteNames(), QStringList{QString::fromUtf8("außerhalb Vereinsgelände")});
            else
                EXPECT_EQ(siteNames(), sitesBefore);
            EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
        }
    }
    // Stored on leaving the pilot step: one new pilot for each run that got past it.
    EXPECT_EQ(window->Vantrelo()->MasterData().ListPiloten().Count(), 3);
}

// The close button with a pilot typed: "Nein", the default, keeps the
// wizard and what was typed; the question comes once per try.
TEST_F(ErstEinrichtungTest, TheCloseButtonKeepsATypedPilotUnlessDropped) {
    ASSERT_NE(startWizard(), nullptr);
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(typePilot(QStringLiteral("Schmidt"), QStringLiteral("Jana")));
    prompter().clear();
    prompter().queueAnswer(false);
    wizard->close();
    EXPECT_EQ(prompter().questions(), QStringList{QString::fromUtf8("Änderungen verwerfen?")});
    ASSERT_FALSE(wizard.isNull());
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->Step(), 1);
    EXPECT_EQ(wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname"))->text(), QStringLiteral("Schmidt"));
    prompter().queueAnswer(true);
    wizard->close();
    expectClosed();
    EXPECT_EQ(prompter().questions().size(), 2);
    EXPECT_EQ(window->Vantrelo()->MasterData().ListPiloten().Count(), 0);
    EXPECT_TRUE(siteNames().isEmpty());
}

// Escape is the user leaving the wizard: a pilot typed and not stored is
// dropped only after Yes (No keeps the step as it was), and the preselected
// "außerhalb Vereinsgelände" is no choice the user made: no site comes of it.
TEST_F(ErstEinrichtungTest, EscapeAsksBeforeATypedPilotGoesAndMakesNoSite) {
    ASSERT_NE(startWizard(), nullptr);
    wizard->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard));
    pressEnter();
    ASSERT_EQ(wizard->Step(), 1);
    prompter().clear();
    auto* nachname = wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname"));
    auto* vorname = wizard->findChild<QLineEdit*>(QStringLiteral("edPilotVorname"));
    ASSERT_TRUE(nachname && vorname);
    QTest::keyClicks(nachname, QStringLiteral("Schmidt"));
    QTest::keyClicks(vorname, QStringLiteral("Anna"));

    prompter().queueAnswer(false);
    QTest::keyClick(vorname, Qt::Key_Escape);
    EXPECT_EQ(prompter().questions(), QStringList{QString::fromUtf8("Änderungen verwerfen?")});
    ASSERT_FALSE(wizard.isNull());
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->Step(), 1);
    EXPECT_EQ(nachname->text(), QStringLiteral("Schmidt"));
    EXPECT_EQ(vorname->text(), QStringLiteral("Anna"));

    prompter().queueAnswer(true);
    QTest::keyClick(vorname, Qt::Key_Escape);
    expectClosed();
    EXPECT_EQ(window->Vantrelo()->MasterData().ListPiloten().Count(), 0);
    EXPECT_TRUE(siteNames().isEmpty());
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));

    // With nothing typed it goes at once, and still makes no site.
    prompter().clear();
    window->WizardHost().StartErstEinrichtung();
    wizard = window->WizardHost().ErstEinrichtung();
    ASSERT_NE(wizard, nullptr);
    QTest::keyClick(wizard, Qt::Key_Escape);
    closed();
    EXPECT_TRUE(prompter().questions().isEmpty());
    EXPECT_TRUE(siteNames().isEmpty());
}

// The wizard lends nothing, so after it the pilot and settings pages go
// round by Tab as after a fresh start.
TEST_F(ErstEinrichtungTest, AfterTheWizardTabRunsOnThePagesAsAfterAFreshStart) {
    const auto tabOrder = [this](const char* name) {
        TPage* page = window->PageByName(QLatin1String(name));
        window->ShowPage(page);
        QApplication::processEvents();
        QStringList order;
        QWidget* first = page->nextInFocusChain();
        for (QWidget* w = first; w; w = w->nextInFocusChain()) {
            if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page))
                order << w->objectName();
            if (w->nextInFocusChain() == first || order.size() > 100)
                break;
        }
        return order;
    };
    prompter().queueAnswer(false);  // no wizard at this start
    window = makeWindow();
    window->show();
    const QStringList pilotFresh = tabOrder("tabPilot");
    const QStringList settingsFresh = tabOrder("tabAppEinstellungen");
    EXPECT_FALSE(pilotFresh.isEmpty());
    EXPECT_FALSE(settingsFresh.isEmpty());
    window.reset();

    ASSERT_NE(startWizard(), nullptr);
    wizard->cbLanguage()->setCurrentIndex(int(TAppLanguage::en));
    wizard->cbLanguage()->setCurrentIndex(int(TAppLanguage::de));
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(typePilot(QStringLiteral("Meier"), QStringLiteral("Anna")));
    QTest::mouseClick(wizard->btUnterschrift(), Qt::LeftButton);
    QTest::mouseClick(wizard->btUnterschriftZurueck(), Qt::LeftButton);
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    expectClosed();
    EXPECT_EQ(tabOrder("tabPilot"), pilotFresh);
    EXPECT_EQ(tabOrder("tabAppEinstellungen"), settingsFresh);
}
