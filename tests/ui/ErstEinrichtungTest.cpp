// The first-run wizard in an empty working folder: language, the first
// pilot with a signature, and how to go on; the controls it borrows go back
// to the window whichever way it closes.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ErstEinrichtungDlg.h"
#include "MainWindowFixture.h"
#include "OrtPage.h"
#include "PilotPage.h"
#include "SprachenLib.h"
#include "Unterschrift.h"

class ErstEinrichtungTest : public MainWindowFixture {
protected:
    void TearDown() override {
        window.reset();
        FreeSprachmanager();
        MainWindowFixture::TearDown();
    }
    // The window of a first start, its question answered with Yes.
    TErstEinrichtungDlg* startWizard() {
        prompter().queueAnswer(true);
        window = makeWindow();
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return window->ErstEinrichtung() != nullptr; }, 3000));
        wizard = window->ErstEinrichtung();
        return wizard;
    }
    template <class T = QWidget>
    T* inWindow(const char* name) const {
        return window->findChild<T*>(QLatin1String(name));
    }
    QWidget* pilotPage() const { return window->PageByName(QStringLiteral("tabPilot")); }
    QWidget* signaturePage() const { return window->PageByName(QStringLiteral("tabUnterschrift")); }
    QWidget* settingsPage() const { return window->PageByName(QStringLiteral("tabAppEinstellungen")); }
    // The combo, the pilot's fields and the signature box are where they
    // belong, and the tool bars show.
    void expectControlsAtHome() {
        ASSERT_NE(inWindow("cbLanguage"), nullptr);
        EXPECT_TRUE(settingsPage()->isAncestorOf(inWindow("cbLanguage")));
        EXPECT_TRUE(pilotPage()->isAncestorOf(inWindow("VertScrollBoxPilot")));
        EXPECT_TRUE(pilotPage()->isAncestorOf(inWindow("RectanglePilot")));
        EXPECT_TRUE(signaturePage()->isAncestorOf(inWindow("LayoutUnterschrift")));
        EXPECT_TRUE(signaturePage()->isAncestorOf(inWindow("RectangleUnterschrift")));
        EXPECT_TRUE(inWindow("ToolBarPilot")->isVisibleTo(pilotPage()));
        EXPECT_TRUE(inWindow("ToolBarGelaende")->isVisibleTo(window->PageByName(QStringLiteral("tabOrt"))));
        EXPECT_FALSE(window->IsErstEinrichtungOpen());
    }
    void closed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(wizard.isNull());
        EXPECT_EQ(window->ErstEinrichtung(), nullptr);
    }
    QStringList siteNames() const {
        QStringList names;
        for (int i = 0; i < window->Vantrelo()->ListOrte().Count(); ++i)
            names << window->Vantrelo()->ListOrte().Items(i)->OrtsName();
        return names;
    }

    std::unique_ptr<TVantreloMainDlg> window;
    QPointer<TErstEinrichtungDlg> wizard;
};

// The whole way of a new user: the names are required, the signature is
// drawn on the window's own pad, the pilot is stored on leaving the step,
// "fertig" only on the last step; outside a club site makes that site.
TEST_F(ErstEinrichtungTest, ANewUserSetsUpPilotSignatureAndSite) {
    ASSERT_NE(startWizard(), nullptr);
    EXPECT_TRUE(window->IsErstEinrichtungOpen());
    EXPECT_TRUE(wizard->isAncestorOf(inWindow<QWidget>("cbLanguage")) ||
                wizard->findChild<QComboBox*>(QStringLiteral("cbLanguage")));
    EXPECT_TRUE(wizard->isAncestorOf(wizard->findChild<QWidget*>(QStringLiteral("VertScrollBoxPilot"))));
    EXPECT_FALSE(inWindow("ToolBarGelaende")->isVisibleTo(window->PageByName(QStringLiteral("tabOrt"))));
    EXPECT_TRUE(wizard->rbKeinGelaende()->isChecked());
    EXPECT_EQ(wizard->TabControlAssi()->currentWidget(), wizard->tsStart());
    EXPECT_FALSE(wizard->btUnterschrift()->isVisibleTo(wizard));

    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    EXPECT_EQ(wizard->TabControlAssi()->currentWidget(), wizard->tsPilot());
    EXPECT_TRUE(wizard->btUnterschrift()->isVisibleTo(wizard));
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Vor- und Nachname sind Pflichtangaben!")});
    EXPECT_EQ(wizard->Step(), 1);

    auto* nachname = wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname"));
    auto* vorname = wizard->findChild<QLineEdit*>(QStringLiteral("edPilotVorname"));
    ASSERT_TRUE(nachname && vorname);
    nachname->setText(QStringLiteral("Meier"));
    vorname->setText(QStringLiteral("Anna"));
    QTest::mouseClick(wizard->btUnterschrift(), Qt::LeftButton);
    EXPECT_EQ(wizard->TabControlAssi()->currentWidget(), wizard->tsUnterschrift());
    TUnterschrift* pad = window->Unterschrift();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(wizard->isAncestorOf(pad));
    EXPECT_FALSE(wizard->btNext()->isVisibleTo(wizard));  // only the pad's own "zurück" leads on
    QCoreApplication::processEvents();
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(10, pad->height() / 2));
    QTest::mouseMove(pad, QPoint(pad->width() - 10, pad->height() / 3));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() - 10, pad->height() / 3));
    QTest::mouseClick(wizard->btUnterschriftZurueck(), Qt::LeftButton);
    EXPECT_EQ(wizard->TabControlAssi()->currentWidget(), wizard->tsPilot());
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    ASSERT_EQ(window->Vantrelo()->ListPiloten().Count(), 1);
    const TPilot* pilot = window->Vantrelo()->ListPiloten().Items(0);
    EXPECT_EQ(pilot->GetBezeichnung(), QStringLiteral("Meier, Anna"));
    EXPECT_TRUE(pilot->Unterschrift.has_value());
    EXPECT_EQ(prompter().messages().size(), 1);  // no save notice while the wizard is open

    EXPECT_EQ(wizard->btNext()->text(), QStringLiteral("fertig"));
    QTest::mouseClick(wizard->btPrior(), Qt::LeftButton);
    EXPECT_EQ(wizard->btNext()->text(), QStringLiteral("weiter"));
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);  // stores the same pilot again
    EXPECT_EQ(window->Vantrelo()->ListPiloten().Count(), 1);
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    closed();
    expectControlsAtHome();
    EXPECT_EQ(siteNames(), QStringList{QString::fromUtf8("außerhalb Vereinsgelände")});
    EXPECT_EQ(window->GetSelectedOrt()->OrtsName(), QString::fromUtf8("außerhalb Vereinsgelände"));
    EXPECT_EQ(window->GetSelectedPilot()->GetBezeichnung(), QStringLiteral("Meier, Anna"));
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));

    // The pilot page works in the window as before.
    window->EditPilot(false);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabPilot"));
    EXPECT_EQ(inWindow<QLineEdit>("edPilotNachname")->text(), QStringLiteral("Meier"));
}

// Closed at every step, by every way: the controls go back; without a site
// the choice preselected makes one, never a second.
TEST_F(ErstEinrichtungTest, EveryWayOfClosingGivesTheControlsBack) {
    ASSERT_NE(startWizard(), nullptr);
    bool first = true;
    for (int step : {0, 1, 2}) {
        for (int way : {0, 1, 2}) {  // "zurück" back past the start, the close button, Escape
            SCOPED_TRACE(QStringLiteral("step %1 way %2").arg(step).arg(way).toStdString());
            if (!first) {
                window->StartErstEinrichtung();
                wizard = window->ErstEinrichtung();
                ASSERT_NE(wizard, nullptr);
            }
            first = false;
            if (step >= 1) {
                QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
                wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname"))->setText(QStringLiteral("Meier"));
                wizard->findChild<QLineEdit*>(QStringLiteral("edPilotVorname"))->setText(QStringLiteral("Anna"));
            }
            if (step >= 2)
                QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
            ASSERT_EQ(wizard->Step(), step);
            if (way == 0)
                while (wizard && wizard->isVisible()) QTest::mouseClick(wizard->btPrior(), Qt::LeftButton);
            else if (way == 1)
                wizard->close();
            else
                QTest::keyClick(wizard, Qt::Key_Escape);
            closed();
            expectControlsAtHome();
            EXPECT_EQ(siteNames(), QStringList{QString::fromUtf8("außerhalb Vereinsgelände")});
            EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
        }
    }
    // Stored on leaving the pilot step, and the same pilot every time after.
    EXPECT_EQ(window->Vantrelo()->ListPiloten().Count(), 1);
}

// The club's server access: no site, the scanner page.
TEST_F(ErstEinrichtungTest, TheScanChoiceShowsTheScannerAndMakesNoSite) {
    ASSERT_NE(startWizard(), nullptr);
    wizard->rbVereinsFTP()->setChecked(true);
    wizard->close();
    closed();
    expectControlsAtHome();
    EXPECT_TRUE(siteNames().isEmpty());
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabQRScanner"));
}

// A language chosen on the start step: the wizard's own texts and the
// window follow, the pilot fields show the selected pilot again.
TEST_F(ErstEinrichtungTest, ALanguageChosenInTheWizardTranslatesBoth) {
    ASSERT_NE(startWizard(), nullptr);
    auto* combo = wizard->findChild<QComboBox*>(QStringLiteral("cbLanguage"));
    ASSERT_NE(combo, nullptr);
    auto* nachname = wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname"));
    nachname->setText(QStringLiteral("getippt"));
    combo->setCurrentIndex(int(TAppLanguage::en));
    const QStringList deu = TSprachValues::GetDeutscheVorlage();
    const QStringList en = TSprachValues::GetEnglisch();
    const auto english = [&](const char* german) { return en.value(deu.indexOf(QString::fromUtf8(german))); };
    EXPECT_EQ(wizard->btNext()->text(), english("weiter"));
    EXPECT_EQ(wizard->rbKeinGelaende()->text(), english("außerhalb Vereinsgelände"));
    EXPECT_EQ(wizard->lbUeberschrift()->text(), english("Vantrelo Einrichtungsassistent"));
    EXPECT_EQ(inWindow<QLabel>("lbAppEinstellungen")->text(), english("App Einstellungen"));
    EXPECT_EQ(nachname->text(), QString());
    // The lent pilot fields are the window's own and speak its language.
    auto* label = wizard->findChild<QLabel*>(QStringLiteral("lbPilotNachname"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), english("Nachname:"));
    EXPECT_EQ(window->Vantrelo()->Sprache(), int(TAppLanguage::en));
    wizard->close();
    closed();
    expectControlsAtHome();
    EXPECT_EQ(siteNames(), QStringList{english("außerhalb Vereinsgelände")});
}

// With a site already selected, closing only shows the overview; a window
// that goes while its wizard is open takes its controls back first.
TEST_F(ErstEinrichtungTest, WithASiteNothingIsMadeAndTheWindowMayGoFirst) {
    {
        TVantrelo vantrelo;
        addSiteAndPilot(vantrelo);
    }
    window = makeWindow();
    window->show();
    window->StartErstEinrichtung();
    wizard = window->ErstEinrichtung();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname"))->text(), QStringLiteral("Huber"));
    QTest::mouseClick(wizard->btPrior(), Qt::LeftButton);
    closed();
    expectControlsAtHome();
    EXPECT_EQ(siteNames(), QStringList{QStringLiteral("Berg")});

    window->StartErstEinrichtung();
    wizard = window->ErstEinrichtung();
    ASSERT_NE(wizard, nullptr);
    window.reset();
    EXPECT_TRUE(wizard.isNull());
}
