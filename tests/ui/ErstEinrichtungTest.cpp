// The first-run wizard in an empty working folder: language, the first
// pilot with a signature, and how to go on. It has controls of its own and
// leaves the window's pages alone; a way out that would drop what was
// typed asks first. It stays on a small screen and never leads into a dead
// end.

#include "core/Settings.h"
#include "tests/common/ChildEnvironment.h"
#include "tests/ui/ErstEinrichtungFixture.h"

// The whole way of a new user: the names are required, the signature is
// drawn on the wizard's own pad, the pilot is stored on leaving the step,
// "fertig" only on the last step; outside a club site makes that site.
TEST_F(ErstEinrichtungTest, ANewUserSetsUpPilotSignatureAndSite) {
    ASSERT_NE(startWizard(), nullptr);
    EXPECT_TRUE(window->WizardHost().IsErstEinrichtungOpen());
    ASSERT_NO_FATAL_FAILURE(expectOwnControls());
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
    TUnterschrift* pad = wizard->Unterschrift();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(wizard->isAncestorOf(pad));
    EXPECT_EQ(window->Unterschrift(), nullptr);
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
    expectClosed();
    ASSERT_EQ(siteNames(), QStringList{QString::fromUtf8("außerhalb Vereinsgelände")});
    ASSERT_NE(window->GetSelectedOrt(), nullptr);
    EXPECT_EQ(window->GetSelectedOrt()->OrtsName(), QString::fromUtf8("außerhalb Vereinsgelände"));
    ASSERT_NE(window->GetSelectedPilot(), nullptr);
    EXPECT_EQ(window->GetSelectedPilot()->GetBezeichnung(), QStringLiteral("Meier, Anna"));
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabUebersicht"));

    // The pilot page shows the new pilot.
    PageOf<TPilotPage>(*window)->EditPilot(false);
    EXPECT_EQ(currentPageName(*window), QStringLiteral("tabPilot"));
    ASSERT_NE(inWindow<QLineEdit>("edPilotNachname"), nullptr);
    EXPECT_EQ(inWindow<QLineEdit>("edPilotNachname")->text(), QStringLiteral("Meier"));
}

// The club's server access with a camera: no site, the scanner page.
TEST_F(ErstEinrichtungTest, TheScanChoiceShowsTheScannerAndMakesNoSite) {
    ASSERT_NE(startWizard(), nullptr);
    useCamera(true);
    wizard->rbVereinsFTP()->setChecked(true);
    QTest::mouseClick(wizard->btPrior(), Qt::LeftButton);
    expectClosed();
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
        expectClosed();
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

// A language chosen on the start step: the wizard's texts, its copies of
// the window's controls and the window follow; what was typed stays.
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
    // The settings page, made now, speaks the language chosen too.
    PageOf<TAppEinstellungenPage>(*window);
    ASSERT_NE(inWindow<QLabel>("lbAppEinstellungen"), nullptr);
    EXPECT_EQ(inWindow<QLabel>("lbAppEinstellungen")->text(), english("App Einstellungen"));
    EXPECT_EQ(nachname->text(), QStringLiteral("getippt"));
    for (const auto& [name, german] : {std::pair{"lbPilotNachname", "Nachname:"}, std::pair{"lbLanguage", "Sprache:"},
                                       std::pair{"lbPilotVorname", "Vorname:"}}) {
        auto* label = wizard->findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), TranslateText(QString::fromUtf8(german))) << name;
        EXPECT_NE(label->text(), QString::fromUtf8(german)) << name;
    }
    EXPECT_EQ(window->Vantrelo()->Settings().Integer(TIniKey::Sprache), int(TAppLanguage::en));
    // The settings page shows the language chosen.
    EXPECT_EQ(PageOf<TAppEinstellungenPage>(*window)->cbLanguage()->currentIndex(), int(TAppLanguage::en));
    // Back to German and English again: each text from its German once more.
    combo->setCurrentIndex(int(TAppLanguage::de));
    combo->setCurrentIndex(int(TAppLanguage::en));
    EXPECT_EQ(wizard->findChild<QLabel*>(QStringLiteral("lbPilotNachname"))->text(),
              TranslateText(QStringLiteral("Nachname:")));
    prompter().queueAnswer(true);  // drop what was typed
    QTest::mouseClick(wizard->btPrior(), Qt::LeftButton);
    expectClosed();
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

// With a site already selected, closing only shows the overview. Started
// again (from the menu, with a pilot selected) the wizard begins with empty
// fields and makes a new pilot: the selected one is never renamed. A window
// that goes while its wizard is open takes it along.
TEST_F(ErstEinrichtungTest, WithAPilotTheWizardMakesANewOneAndNeverRenamesIt) {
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
    EXPECT_EQ(nachname->text(), QString());
    QTest::mouseClick(wizard->btPrior(), Qt::LeftButton);
    expectClosed();
    EXPECT_EQ(siteNames(), QStringList{QStringLiteral("Berg")});

    ASSERT_NE(window->GetSelectedPilot(), nullptr);
    const int huber = window->GetSelectedPilot()->SteuererID();
    window->WizardHost().StartErstEinrichtung();
    wizard = window->WizardHost().ErstEinrichtung();
    ASSERT_NE(wizard, nullptr);
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    EXPECT_EQ(wizard->findChild<QLineEdit*>(QStringLiteral("edPilotNachname"))->text(), QString());
    ASSERT_NO_FATAL_FAILURE(typePilot(QStringLiteral("Neu"), QStringLiteral("Nutzer")));
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    ASSERT_EQ(wizard->Step(), 2);
    // Back to the pilot and on again: the same new pilot, its name changed.
    QTest::mouseClick(wizard->btPrior(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(typePilot(QStringLiteral("Neu"), QStringLiteral("Nutzerin")));
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    QTest::mouseClick(wizard->btNext(), Qt::LeftButton);
    expectClosed();
    const TListOfPilot& piloten = window->Vantrelo()->MasterData().ListPiloten();
    ASSERT_EQ(piloten.Count(), 2);
    ASSERT_NE(window->Vantrelo()->MasterData().GetPilotById(huber), nullptr);
    EXPECT_EQ(window->Vantrelo()->MasterData().GetPilotById(huber)->GetBezeichnung(), QStringLiteral("Huber, Anna"));
    EXPECT_EQ(window->GetSelectedPilot()->GetBezeichnung(), QStringLiteral("Neu, Nutzerin"));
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
    QProcessEnvironment env = TestChildEnvironment();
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
