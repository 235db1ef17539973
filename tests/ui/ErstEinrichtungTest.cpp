// The first-run wizard in an empty working folder: language, the first
// pilot with a signature, and how to go on; the controls it borrows go back
// to the window whichever way it closes. It stays on a small screen and
// never leads into a dead end.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "core/FtpAccounts.h"
#include "core/MasterData.h"
#include "core/QrPayload.h"
#include "core/Settings.h"
#include "core/SqliteDb.h"
#include "core/VantreloDB_Lib.h"
#include "core/VantreloObjects.h"
#include "lang/SprachenLib.h"
#include "tests/ui/PageOf.h"
#include "tests/ui/WindowFixture.h"
#include "ui/exchange/BarcodeManager.h"
#include "ui/exchange/QRScannerPage.h"
#include "ui/masterdata/OrtPage.h"
#include "ui/masterdata/PilotPage.h"
#include "ui/widgets/Unterschrift.h"
#include "ui/window/WizardHost.h"
#include "ui/wizard/ErstEinrichtungDlg.h"

namespace {
// A camera that is there, or not, as the test says.
class TTestCamera : public TQrFrameSource {
public:
    explicit TTestCamera(bool available) : fAvailable(available) {}
    bool Available() const override { return fAvailable; }
    bool Start(QString*) override { return fActive = true; }
    void Stop() override { fActive = false; }
    bool IsActive() const override { return fActive; }

private:
    bool fAvailable;
    bool fActive = false;
};
}  // namespace

// An empty working folder: the window made by each test is a first start.
class ErstEinrichtungTest : public WindowFixture {
protected:
    void MakeClub(TClubBuilder&) override {}
    bool StartsAtSetUp() const override { return false; }
    // The window of a first start, its question answered with Yes.
    TErstEinrichtungDlg* startWizard() {
        prompter().queueAnswer(true);
        window = makeWindow();
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return window->WizardHost().ErstEinrichtung() != nullptr; }, 3000));
        wizard = window->WizardHost().ErstEinrichtung();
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
        EXPECT_FALSE(window->WizardHost().IsErstEinrichtungOpen());
    }
    void closed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(wizard.isNull());
        EXPECT_EQ(window->WizardHost().ErstEinrichtung(), nullptr);
    }
    void useCamera(bool available) {
        auto* scanner = static_cast<TQRScannerPage*>(window->PageByName(QStringLiteral("tabQRScanner")));
        scanner->SetFrameSource(std::make_unique<TTestCamera>(available));
    }
    // Enter where the user presses it: on the control with the focus.
    void pressEnter() {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && wizard->isAncestorOf(focus) ? focus : wizard.data(), Qt::Key_Return);
    }
    // Types the pilot's names into the wizard's lent pilot fields.
    void typePilot(const QString& nachname, const QString& vorname) {
        auto* nachnameEdit = wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname"));
        auto* vornameEdit = wizard->findChild<QLineEdit*>(QStringLiteral("edPilotVorname"));
        ASSERT_TRUE(nachnameEdit && vornameEdit);
        nachnameEdit->setText(nachname);
        vornameEdit->setText(vorname);
    }
    QStringList siteNames() const {
        QStringList names;
        for (int i = 0; i < window->Vantrelo()->MasterData().ListOrte().Count(); ++i)
            names << window->Vantrelo()->MasterData().ListOrte().Items(i)->OrtsName();
        return names;
    }

    QPointer<TErstEinrichtungDlg> wizard;
};

// The whole way of a new user: the names are required, the signature is
// drawn on the window's own pad, the pilot is stored on leaving the step,
// "fertig" only on the last step; outside a club site makes that site.
TEST_F(ErstEinrichtungTest, ANewUserSetsUpPilotSignatureAndSite) {
    ASSERT_NE(startWizard(), nullptr);
    EXPECT_TRUE(window->WizardHost().IsErstEinrichtungOpen());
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
    ASSERT_EQ(window->Vantrelo()->MasterData().ListPiloten().Count(), 1);
    const TPilot* pilot = window->Vantrelo()->MasterData().ListPiloten().Items(0);
    EXPECT_EQ(pilot->GetBezeichnung(), QStringLiteral("Meier, Anna"));
    EXPECT_TRUE(pilot->Unterschrift.has_value());
    EXPECT_EQ(prompter().messages().size(), 1);  // no save notice while the wizard is open

    EXPECT_EQ(wizard->btNext()->text(), QStringLiteral("fertig"));
    QTest::mouseClick(wizard->btPrior(), Qt::LeftButton);
    EXPECT_EQ(wizard->btNext()->text(), QStringLiteral("weiter"));
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);  // stores the same pilot again
    EXPECT_EQ(window->Vantrelo()->MasterData().ListPiloten().Count(), 1);
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    closed();
    expectControlsAtHome();
    ASSERT_EQ(siteNames(), QStringList{QString::fromUtf8("außerhalb Vereinsgelände")});
    ASSERT_NE(window->GetSelectedOrt(), nullptr);
    EXPECT_EQ(window->GetSelectedOrt()->OrtsName(), QString::fromUtf8("außerhalb Vereinsgelände"));
    ASSERT_NE(window->GetSelectedPilot(), nullptr);
    EXPECT_EQ(window->GetSelectedPilot()->GetBezeichnung(), QStringLiteral("Meier, Anna"));
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));

    // The pilot page works in the window as before.
    PageOf<TPilotPage>(*window)->EditPilot(false);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabPilot"));
    ASSERT_NE(inWindow<QLineEdit>("edPilotNachname"), nullptr);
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
                window->WizardHost().StartErstEinrichtung();
                wizard = window->WizardHost().ErstEinrichtung();
                ASSERT_NE(wizard, nullptr);
            }
            first = false;
            if (step >= 1) {
                QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
                ASSERT_NO_FATAL_FAILURE(typePilot(QStringLiteral("Meier"), QStringLiteral("Anna")));
            }
            if (step >= 2)
                QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
            ASSERT_EQ(wizard->Step(), step);
            if (way == 0)
                while (wizard && wizard->isVisible()) QTest::mouseClick(wizard->btPrior(), Qt::LeftButton);
            else if (way == 1)
                wizard->close();
            else {
                if (step == 1)
                    prompter().queueAnswer(true);  // drop the pilot typed
                QTest::keyClick(wizard, Qt::Key_Escape);
            }
            closed();
            expectControlsAtHome();
            EXPECT_EQ(siteNames(), QStringList{QString::fromUtf8("außerhalb Vereinsgelände")});
            EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));
        }
    }
    // Stored on leaving the pilot step, and the same pilot every time after.
    EXPECT_EQ(window->Vantrelo()->MasterData().ListPiloten().Count(), 1);
}

// The club's server access with a camera: no site, the scanner page.
TEST_F(ErstEinrichtungTest, TheScanChoiceShowsTheScannerAndMakesNoSite) {
    ASSERT_NE(startWizard(), nullptr);
    useCamera(true);
    wizard->rbVereinsFTP()->setChecked(true);
    wizard->close();
    closed();
    expectControlsAtHome();
    EXPECT_TRUE(siteNames().isEmpty());
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabQRScanner"));
}

// Without a camera the same choice reads the club's code from its text
// file, on the page that imports it, once the wizard has gone: cancelled,
// that page stays with its Import; a file chosen stores the club's site and
// account and shows them.
TEST_F(ErstEinrichtungTest, WithoutACameraTheScanChoiceReadsTheCodeFile) {
    const QString file = path(QStringLiteral("Verein_QR.txt"));
    writeFile(file, (QStringLiteral("VKR_FtpQR#") +
                     ScrambleText(QStringLiteral("verein.example.org;club;geheim;22;/;0;F;Vereinsplatz;Hangweg "
                                                 "3;12345;Musterstadt;48.500000;9.250000"),
                                  QrScrambleKey()))
                        .toUtf8());
    ASSERT_NE(startWizard(), nullptr);
    useCamera(false);
    for (bool chosen : {false, true}) {
        SCOPED_TRACE(chosen);
        prompter().clear();
        if (chosen) {
            window->WizardHost().StartErstEinrichtung();
            wizard = window->WizardHost().ErstEinrichtung();
            ASSERT_NE(wizard, nullptr);
            prompter().queueFileName(file);
        }
        wizard->rbVereinsFTP()->setChecked(true);
        QTest::mouseClick(wizard->btPrior(), Qt::LeftButton);
        closed();
        expectControlsAtHome();
        EXPECT_TRUE(prompter().events().empty());  // no file dialog over the wizard
        ASSERT_TRUE(QTest::qWaitFor([this] { return !prompter().events().empty(); }, 3000));
        EXPECT_EQ(prompter().events().front().kind, TRecordingPrompter::Event::OpenFile);
        if (!chosen) {
            EXPECT_EQ(currentPageName(*window), QStringLiteral("tabFtpQrCode"));
            auto* import = window->findChild<QPushButton*>(QStringLiteral("btFtpQrTextImport"));
            ASSERT_NE(import, nullptr);
            EXPECT_TRUE(import->isVisible());
            EXPECT_TRUE(siteNames().isEmpty());
        }
    }
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabFTPZugangsdaten"));
    ASSERT_EQ(siteNames(), QStringList{QStringLiteral("Vereinsplatz")});
    TFTPRec rec;
    ASSERT_TRUE(window->Vantrelo()->FtpAccounts().GetFtpDaten(
        rec, window->Vantrelo()->MasterData().ListOrte().Items(0)->ID(), true));
    EXPECT_EQ(rec.HostName, QStringLiteral("verein.example.org"));
}

// Enter leads on as "weiter" does, from the first step too, where it must
// not close the wizard past the pilot; on the last step it finishes.
TEST_F(ErstEinrichtungTest, EnterLeadsOn) {
    ASSERT_NE(startWizard(), nullptr);
    pressEnter();
    ASSERT_FALSE(wizard.isNull());
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->Step(), 1);
    EXPECT_TRUE(siteNames().isEmpty());
    auto* nachname = wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname"));
    auto* vorname = wizard->findChild<QLineEdit*>(QStringLiteral("edPilotVorname"));
    ASSERT_TRUE(nachname && vorname);
    nachname->setText(QStringLiteral("Meier"));
    vorname->setText(QStringLiteral("Anna"));
    vorname->setFocus();
    pressEnter();
    EXPECT_EQ(wizard->Step(), 2);
    EXPECT_EQ(window->Vantrelo()->MasterData().ListPiloten().Count(), 1);
    pressEnter();
    closed();
    EXPECT_EQ(siteNames(), QStringList{QString::fromUtf8("außerhalb Vereinsgelände")});
}

// A pilot the window does not store keeps the pilot step, with the reason
// told and nothing stored: a name another pilot has, then a database that
// refuses the write.
TEST_F(ErstEinrichtungTest, APilotNotStoredKeepsThePilotStep) {
    ASSERT_NE(startWizard(), nullptr);
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    ASSERT_EQ(wizard->Step(), 1);
    auto taken = std::make_unique<TPilot>();
    taken->Name = QStringLiteral("Meier");
    taken->VorName = QStringLiteral("Anna");
    ASSERT_TRUE(window->Vantrelo()->MasterData().SavePilot(std::move(taken)));
    const auto expectKept = [this](const QString& reason) {
        prompter().clear();
        QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
        ASSERT_FALSE(wizard.isNull());
        EXPECT_TRUE(wizard->isVisible());
        EXPECT_EQ(wizard->Step(), 1);
        EXPECT_EQ(wizard->TabControlAssi()->currentWidget(), wizard->tsPilot());
        ASSERT_EQ(prompter().messages().size(), 1);
        EXPECT_TRUE(prompter().messages().first().contains(reason)) << prompter().messages().first().toStdString();
        EXPECT_EQ(window->Vantrelo()->MasterData().ListPiloten().Count(), 1);
    };

    ASSERT_NO_FATAL_FAILURE(typePilot(QStringLiteral("Meier"), QStringLiteral("Anna")));
    ASSERT_NO_FATAL_FAILURE(expectKept(QStringLiteral("Pilot bereits vorhanden!")));

    TSqlQuery refuse(window->Vantrelo()->DatabaseManager().Connection(),
                     QStringLiteral("create trigger refuse_insert before insert on tbSteuerer begin select "
                                    "raise(abort, 'Datenträger voll'); end"));
    ASSERT_TRUE(refuse.exec()) << refuse.errorText().toStdString();
    ASSERT_NO_FATAL_FAILURE(typePilot(QStringLiteral("Schmidt"), QStringLiteral("Jana")));
    ASSERT_NO_FATAL_FAILURE(expectKept(QString::fromUtf8("Datenträger voll")));
    TSqlQuery stored(window->Vantrelo()->DatabaseManager().Connection(),
                     QStringLiteral("select count(*) from tbSteuerer"));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toInt(), 1);
}

// A language chosen on the start step: the wizard's own texts and the
// window follow, the pilot fields show the selected pilot again.
TEST_F(ErstEinrichtungTest, ALanguageChosenInTheWizardTranslatesBoth) {
    ASSERT_NE(startWizard(), nullptr);
    auto* combo = wizard->findChild<QComboBox*>(QStringLiteral("cbLanguage"));
    ASSERT_NE(combo, nullptr);
    auto* nachname = wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname"));
    ASSERT_NE(nachname, nullptr);
    nachname->setText(QStringLiteral("getippt"));
    combo->setCurrentIndex(int(TAppLanguage::en));
    const QStringList deu = TSprachValues::GetDeutscheVorlage();
    const QStringList en = TSprachValues::GetEnglisch();
    const auto english = [&](const char* german) { return en.value(deu.indexOf(QString::fromUtf8(german))); };
    EXPECT_EQ(wizard->btNext()->text(), english("weiter"));
    EXPECT_EQ(wizard->rbKeinGelaende()->text(), english("außerhalb Vereinsgelände"));
    EXPECT_EQ(wizard->lbUeberschrift()->text(), english("Vantrelo Einrichtungsassistent"));
    ASSERT_NE(inWindow<QLabel>("lbAppEinstellungen"), nullptr);
    EXPECT_EQ(inWindow<QLabel>("lbAppEinstellungen")->text(), english("App Einstellungen"));
    EXPECT_EQ(nachname->text(), QString());
    // The lent pilot fields are the window's own and speak its language.
    auto* label = wizard->findChild<QLabel*>(QStringLiteral("lbPilotNachname"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), english("Nachname:"));
    EXPECT_EQ(window->Vantrelo()->Settings().Integer(TIniKey::Sprache), int(TAppLanguage::en));
    wizard->close();
    closed();
    expectControlsAtHome();
    EXPECT_EQ(siteNames(), QStringList{english("außerhalb Vereinsgelände")});
}

// The language chosen by keys as a user does it: Down on the focused combo
// until English shows, then Enter. Each change keeps the focus on the
// combo, and Enter then leads on to the pilot, as before any change.
TEST_F(ErstEinrichtungTest, ALanguageChosenByKeysKeepsTheFocusAndEnterLeadsOn) {
    ASSERT_NE(startWizard(), nullptr);
    wizard->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard));
    auto* combo = wizard->findChild<QComboBox*>(QStringLiteral("cbLanguage"));
    ASSERT_NE(combo, nullptr);
    combo->setFocus(Qt::TabFocusReason);
    for (int presses = 0; combo->currentIndex() != int(TAppLanguage::en) && presses < combo->count(); ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_EQ(QApplication::focusWidget(), combo) << "after " << presses + 1 << " presses";
    }
    ASSERT_EQ(combo->currentIndex(), int(TAppLanguage::en));
    pressEnter();
    ASSERT_FALSE(wizard.isNull());
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->Step(), 1);
    EXPECT_TRUE(siteNames().isEmpty());
    EXPECT_EQ(window->Vantrelo()->MasterData().ListPiloten().Count(), 0);
    // What is typed next is the pilot's surname.
    EXPECT_EQ(QApplication::focusWidget(), wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname")));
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
    closed();
    expectControlsAtHome();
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

// With a site already selected, closing only shows the overview; a window
// that goes while its wizard is open takes its controls back first.
TEST_F(ErstEinrichtungTest, WithASiteNothingIsMadeAndTheWindowMayGoFirst) {
    {
        TVantrelo vantrelo;
        addSiteAndPilot(vantrelo);
    }
    window = makeWindow();
    window->show();
    window->WizardHost().StartErstEinrichtung();
    wizard = window->WizardHost().ErstEinrichtung();
    ASSERT_NE(wizard, nullptr);
    auto* nachname = wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname"));
    ASSERT_NE(nachname, nullptr);
    EXPECT_EQ(nachname->text(), QStringLiteral("Huber"));
    QTest::mouseClick(wizard->btPrior(), Qt::LeftButton);
    closed();
    expectControlsAtHome();
    EXPECT_EQ(siteNames(), QStringList{QStringLiteral("Berg")});

    window->WizardHost().StartErstEinrichtung();
    wizard = window->WizardHost().ErstEinrichtung();
    ASSERT_NE(wizard, nullptr);
    window.reset();
    EXPECT_TRUE(wizard.isNull());
}

// A screen of 1280 x 1024 at 200 % leaves 640 x 512. The wizard runs there
// in a process of its own, as the screen and the scale are set before the
// program starts.
TEST_F(ErstEinrichtungTest, StaysOnAScreenAt200Percent) {
    const QString config = path(QStringLiteral("screen.json"));
    writeFile(config, R"({"screens": [{"name": "Scaled", "x": 0, "y": 0, "width": 1280, "height": 1024,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.insert(QStringLiteral("VANTRELO_SCALED_SCREEN"), QStringLiteral("1"));
    // A lock of its own, whatever this process holds.
    QTemporaryDir locks;
    env.insert(QStringLiteral("VANTRELO_LOCK_DIR"), locks.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ErstEinrichtungScaledScreen.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
}

// The child of the test above. The wizard takes the screen's height, frame
// included; at every step its buttons are on the screen and no control is
// squeezed below what it needs: the step scrolls instead.
class ErstEinrichtungScaledScreen : public ErstEinrichtungTest {};

TEST_F(ErstEinrichtungScaledScreen, EveryStepFits) {
    if (!qEnvironmentVariableIsSet("VANTRELO_SCALED_SCREEN"))
        GTEST_SKIP() << "runs only as the child of StaysOnAScreenAt200Percent";
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(640, 512));
    ASSERT_NE(startWizard(), nullptr);
    const auto fits = [&](const char* step) {
        SCOPED_TRACE(step);
        QCoreApplication::processEvents();
        const QRect outer = wizard->frameGeometry();
        EXPECT_TRUE(available.contains(outer)) << outer.y() << "+" << outer.height();
        EXPECT_EQ(outer.height(), available.height());
        for (QPushButton* button :
             {wizard->btPrior(), wizard->btNext(), wizard->btUnterschrift(), wizard->btUnterschriftZurueck()}) {
            if (!button->isVisible())
                continue;
            const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_TRUE(available.contains(shown)) << button->objectName().toStdString();
        }
        for (QWidget* w : wizard->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) ||
                !w->isVisibleTo(wizard))
                continue;
            const QSize need = w->minimumSizeHint();
            EXPECT_FALSE(w->width() < need.width() || w->height() < need.height())
                << w->objectName().toStdString() << " " << w->height() << " < " << need.height();
        }
    };
    fits("start");
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    fits("pilot");
    QTest::mouseClick(wizard->btUnterschrift(), Qt::LeftButton);
    fits("signature");
    ASSERT_NO_FATAL_FAILURE(typePilot(QStringLiteral("Meier"), QStringLiteral("Anna")));
    QTest::mouseClick(wizard->btUnterschriftZurueck(), Qt::LeftButton);
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    fits("conclusion");
}
