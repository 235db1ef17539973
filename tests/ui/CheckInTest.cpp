// Check-in, the entry page and check-out, driven through the window's
// controls as a pilot at the field uses them.

#include "tests/ui/CheckInFixture.h"

TEST_F(CheckInTest, CheckInOfAModelWritesItsLineWithTheRegistrationNumber) {
    TPilot* anna = window->Vantrelo()->MasterData().GetPilotById(annaId);
    anna->Unterschrift = QByteArray("PNG-Anna");
    const TDateTime before = Now();
    click("btAnmelden");
    ASSERT_EQ(pageName(), QStringLiteral("tabEintrag"));
    EXPECT_EQ(control<QPlainTextEdit>("memEintragNotiz")->toPlainText(), registrierNotiz());
    EXPECT_EQ(control<QDateEdit>("deEintragDatum")->date(), QDate::currentDate());
    EXPECT_TRUE(endEdit()->text().trimmed().isEmpty());
    EXPECT_FALSE(control<QPushButton>("btDeleteEintrag")->isVisible());
    EXPECT_TRUE(control<QPushButton>("btEintragDetails")->isVisible());
    EXPECT_EQ(control<QPlainTextEdit>("memEintragModellDetails2")->toPlainText(),
              QStringLiteral("Piper\nMotorflugzeug, Segler\nElektrisch\nbis 25kg\n35MHz / 7\nnein\nBerg, Musterstadt"));
    ASSERT_EQ(lineCount(), 0);

    click("btEintragSpeichern");
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    EXPECT_EQ(PageOf<TEintragPage>(*window)->Eintrag(), nullptr);
    ASSERT_EQ(lineCount(), 1);
    const int id = lastId();
    EXPECT_EQ(column(id, "PilotenName").toString(), QStringLiteral("Meier, Anna"));
    EXPECT_EQ(column(id, "SteuererID").toInt(), annaId);
    EXPECT_EQ(column(id, "OrtID").toInt(), bergId);
    EXPECT_EQ(column(id, "Aufstiegsort").toString(), QStringLiteral("Berg, Musterstadt"));
    EXPECT_EQ(column(id, "ModellID").toInt(), piperId);
    EXPECT_EQ(column(id, "Modellbezeichnung").toString(), QStringLiteral("Piper"));
    EXPECT_EQ(column(id, "ModellTypCodes").toString(), QStringLiteral("0, 1"));
    EXPECT_EQ(column(id, "MotorTypCodes").toString(), QStringLiteral("1"));
    EXPECT_EQ(column(id, "Gewichtsklassen").toString(), QStringLiteral("3"));
    EXPECT_EQ(column(id, "FrequenzCodes").toString(), QStringLiteral("1"));
    EXPECT_EQ(column(id, "Kanal").toString(), QStringLiteral("7"));
    EXPECT_EQ(column(id, "Notizen").toString(), registrierNotiz());
    EXPECT_EQ(column(id, "Unterschrift").toByteArray(), QByteArray("PNG-Anna"));
    EXPECT_FALSE(VariantToBool(column(id, "istFlugleiter")));
    EXPECT_EQ(stored(id, "Ende"), 0);
    const TDateTime start = stored(id, "Start");
    EXPECT_GE(start, before - 1.0 / 86400);
    EXPECT_LE(start, Now());
    // Listed, with an empty end.
    EXPECT_TRUE(selectLine(id));
    EXPECT_EQ(
        window->OverviewPage()->lvVantrelo()->GetListItemByIndex(page->lvVantrelo()->currentIndex().row())->endZeit,
        QStringLiteral("00:00"));
    EXPECT_TRUE(prompter().messages().isEmpty());
}

// The pilot's training proof is copied onto the line, whichever it is.
TEST_F(CheckInTest, ThePilotsTrainingProofReachesTheLine) {
    TPilot* bernd = window->Vantrelo()->MasterData().GetPilotById(berndId);
    bernd->hatSchulungsnachweis = true;
    ASSERT_TRUE(window->Vantrelo()->MasterData().SavePilot(*bernd));
    // Anna's Piper takes the 35 MHz channel Bernd's still holds: Ja.
    prompter().queueAnswer(true);
    for (const auto& [pilotId, nachweis] : {std::pair{berndId, true}, std::pair{annaId, false}}) {
        SCOPED_TRACE(pilotId);
        window->Selection().ReloadChoices(sa_Pilot, pilotId);
        window->ShowUebersicht();
        click("btAnmelden");
        ASSERT_EQ(pageName(), QStringLiteral("tabEintrag"));
        EXPECT_EQ(control<QPlainTextEdit>("memEintragModellDetails2")->toPlainText().split(QLatin1Char('\n')).value(5),
                  nachweis ? QStringLiteral("ja") : QStringLiteral("nein"));
        click("btEintragSpeichern");
        EXPECT_EQ(column(lastId(), "SteuererID").toInt(), pilotId);
        EXPECT_EQ(VariantToBool(column(lastId(), "hatSchulungsnachweis")), nachweis);
    }
}

// The temporary model has no number: its notes stay empty.
TEST_F(CheckInTest, TemporaryModelGivesNoNotes) {
    page->AuswahlStrip()->cbModell()->setCurrentIndex(0);
    ASSERT_TRUE(window->GetSelectedModell()->isTempModell());
    click("btAnmelden");
    EXPECT_TRUE(control<QPlainTextEdit>("memEintragNotiz")->toPlainText().isEmpty());
    EXPECT_EQ(PageOf<TEintragPage>(*window)->Eintrag()->ModellID, TFlugmodell::tempModellId);
}

// The warning, then the page for a new one: emptied, though it showed a
// stored record when it was last open.
TEST_F(CheckInTest, WithoutPilotSiteOrModelNothingIsStoredAndItsPageOpens) {
    const struct {
        const char* missing;
        QComboBox* combo;
        const char* message;
        const char* page;
        std::function<void()> showStored;
        const char* nameEdit;
        const char* deleteButton;
    } cases[] = {
        {"pilot", page->AuswahlStrip()->cbPilot(), "Sie müssen zuerst einen Piloten anlegen!", "tabPilot",
         [this] { PageOf<TPilotPage>(*window)->ShowSelectPilot(nullptr); }, "edPilotNachname", "btDeletePilot"},
        {"site", page->AuswahlStrip()->cbGelaende(), "Sie müssen zuerst ein Gelände anlegen!", "tabOrt",
         [this] { PageOf<TOrtPage>(*window)->ShowSelectGelaende(nullptr); }, "edOrtsbezeichnung", "btDeleteGelaende"},
        {"model", page->AuswahlStrip()->cbModell(), "Sie müssen zuerst ein Modell anlegen!", "tabModell",
         [this] { PageOf<TModellPage>(*window)->ShowSelectModell(nullptr); }, "edModellBezeichnung", "btDeleteModell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        window->FillAuswahlCombos();
        c.showStored();
        ASSERT_FALSE(control<QLineEdit>(c.nameEdit)->text().isEmpty());
        prompter().clear();
        c.combo->setCurrentIndex(-1);
        window->ShowUebersicht();
        click("btAnmelden");
        EXPECT_EQ(prompter().messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(prompter().warnings(), prompter().messages());
        EXPECT_EQ(pageName(), QLatin1String(c.page));
        EXPECT_EQ(lineCount(), 0);
        EXPECT_TRUE(control<QLineEdit>(c.nameEdit)->text().isEmpty());
        EXPECT_FALSE(control<QToolButton>(c.deleteButton)->isVisible());
    }
}

TEST_F(CheckInTest, FlightDirectorIsStoredAtOnceUnlessItsDialogIsOn) {
    page->CheckIn()->tabControlEingabeMode()->setCurrentWidget(page->CheckIn()->tabModeFlugleiter());
    writeFile(window->Vantrelo()->JsonFileName(), "{}");
    click("imgFlugleiterStart");
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_TRUE(VariantToBool(column(lastId(), "istFlugleiter")));
    EXPECT_EQ(column(lastId(), "Modellbezeichnung").toString(), QStringLiteral("Flugleiter"));
    EXPECT_EQ(column(lastId(), "ModellID").toInt(), -1);
    EXPECT_FALSE(QFile::exists(window->Vantrelo()->JsonFileName()));

    // Another pilot's duty: Anna's is still open.
    window->Selection().SetPilotId(berndId);
    window->Vantrelo()->Settings().setValue(TIniKey::ShowDlgByNewFlugleiter, true);
    click("imgFlugleiterStart");
    EXPECT_EQ(pageName(), QStringLiteral("tabEintrag"));
    EXPECT_FALSE(control<QPushButton>("btEintragDetails")->isVisible());
    EXPECT_EQ(control<QPlainTextEdit>("memEintragModellDetails2")->toPlainText(), QStringLiteral("Flugleiter"));
    EXPECT_EQ(lineCount(), 1);
    click("btEintragSpeichern");
    EXPECT_EQ(lineCount(), 2);
}

TEST_F(CheckInTest, AnImportedEntryOpensReadOnly) {
    auto imported = std::make_shared<TVantreloEintrag>(true);
    imported->Pilot = QStringLiteral("Gast");
    imported->Start = TodayAt(9);
    imported->Ende = TodayAt(10);
    ASSERT_TRUE(window->Vantrelo()->Entries().SaveEintrag(*imported, false));
    window->RefreshEintragListe(Today(), 0);
    openLine(imported->ID());
    EXPECT_EQ(control<QLabel>("lbVantreloEintrag")->text(), QStringLiteral("Vantrelo Eintrag importiert"));
    EXPECT_FALSE(control<QPushButton>("btEintragSpeichern")->isEnabled());
    EXPECT_FALSE(control("GridPanelLayoutEintrag")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("btDeleteEintrag")->isVisible());
    EXPECT_EQ(endEdit()->time(), QTime(10, 0));
}

// The end edit: empty for an open line and kept open when saved empty; an
// end is stored on the entry's day; an end before the start is refused.
TEST_F(CheckInTest, EndTimeEditKeepsOpenLinesOpenAndRefusesAnEndBeforeTheStart) {
    const int id = AddEntry(*window->Vantrelo(), {QStringLiteral("Meier, Anna"), QString(), TodayAt(10, 0, 30), 0});
    window->RefreshEintragListe(Today(), 0);
    openLine(id);
    EXPECT_TRUE(endEdit()->text().trimmed().isEmpty());
    click("btEintragSpeichern");
    EXPECT_EQ(stored(id, "Ende"), 0);

    openLine(id);
    endEdit()->setTime(QTime(9, 59));
    click("btEintragSpeichern");
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Das Ende darf nicht vor dem Start liegen!")});
    EXPECT_EQ(pageName(), QStringLiteral("tabEintrag"));
    EXPECT_EQ(stored(id, "Ende"), 0);
    EXPECT_EQ(window->Vantrelo()->Entries().GetEintrag(id)->Ende, 0);

    endEdit()->setTime(QTime(11, 15));
    control<QPlainTextEdit>("memEintragNotiz")->setPlainText(QStringLiteral("Landung weich"));
    click("btEintragSpeichern");
    EXPECT_EQ(stored(id, "Ende"), TodayAt(11, 15));
    EXPECT_EQ(stored(id, "Start"), TodayAt(10, 0, 30));
    EXPECT_EQ(column(id, "Notizen").toString(), QStringLiteral("Landung weich"));

    // Emptied again, the line is open again.
    openLine(id);
    EXPECT_EQ(endEdit()->time().toString(), QStringLiteral("11:15:00")) << endEdit()->text().toStdString();
    endEdit()->setTime(QTime(0, 0));
    click("btEintragSpeichern");
    EXPECT_EQ(stored(id, "Ende"), 0);
}

// Times are typed as a pilot types them: a tap into the edit and the
// digits. An open entry's empty end, tapped and left alone, keeps it open.
TEST_F(CheckInTest, TypedTimesReplaceTheShownOnesAndAnUntouchedEndStaysOpen) {
    const int id = AddEntry(*window->Vantrelo(), {QStringLiteral("Meier, Anna"), QString(), TodayAt(10, 0, 30), 0});
    window->RefreshEintragListe(Today(), 0);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto typeInto = [](QTimeEdit* edit, const char* digits) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(8, edit->height() / 2));
        QCoreApplication::processEvents();
        QTest::keyClicks(edit, QString::fromLatin1(digits));
    };
    openLine(id);
    QTest::mouseClick(endEdit(), Qt::LeftButton, {}, QPoint(8, endEdit()->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(endEdit()->time(), QTime(10, 0));
    click("btEintragSpeichern");
    EXPECT_EQ(stored(id, "Ende"), 0);

    openLine(id);
    typeInto(endEdit(), "1115");
    EXPECT_EQ(endEdit()->time(), QTime(11, 15));
    typeInto(control<QTimeEdit>("teEintragStart"), "0930");
    click("btEintragSpeichern");
    // At the full minute typed: the edit never showed the old seconds.
    EXPECT_EQ(stored(id, "Start"), TodayAt(9, 30));
    EXPECT_EQ(stored(id, "Ende"), TodayAt(11, 15));

    // A timed line: typed over, start and end lose their seconds; the end
    // left as shown keeps them.
    const int timed =
        AddEntry(*window->Vantrelo(), {QStringLiteral("Meier, Anna"), QString(), TodayAt(1, 11, 8), TodayAt(2, 11, 8)});
    window->RefreshEintragListe(Today(), 0);
    openLine(timed);
    typeInto(control<QTimeEdit>("teEintragStart"), "0045");
    click("btEintragSpeichern");
    EXPECT_EQ(stored(timed, "Start"), TodayAt(0, 45));
    EXPECT_EQ(stored(timed, "Ende"), TodayAt(2, 11, 8));
    openLine(timed);
    typeInto(endEdit(), "0130");
    click("btEintragSpeichern");
    EXPECT_EQ(stored(timed, "Start"), TodayAt(0, 45));
    EXPECT_EQ(stored(timed, "Ende"), TodayAt(1, 30));
}

// The end is passed through by Tab after a start was typed: the end took
// the start to be typed over and was left alone, so the line stays open,
// and the end shows empty again once left, also where the start was typed
// after it. An end typed, also one typed after the start was typed, is
// stored as shown.
TEST_F(CheckInTest, AnEndTabbedThroughStaysOpenAlsoAfterATypedStart) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const struct {
        const char* name;
        const char* start;       // typed into the start, or nothing
        const char* ende;        // typed into the end, or nothing
        const char* startAgain;  // typed into the start after Shift+Tab from the end
        QTime stored;            // the end stored; none for open
    } cases[] = {
        {"typed start, end tabbed through", "0930", nullptr, nullptr, QTime()},
        {"untouched start, end tabbed through", nullptr, nullptr, nullptr, QTime()},
        {"start typed again after the end took it", "0930", nullptr, "0900", QTime()},
        {"typed start and end", "0930", "1015", nullptr, QTime(10, 15)},
    };
    // Tab moves through the sections of a time first, then on.
    const auto tabOut = [](QWidget* edit) {
        for (int i = 0; i < 3 && QApplication::focusWidget() == edit; ++i) QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = AddEntry(*window->Vantrelo(), {QStringLiteral("Meier, Anna"), QString(), TodayAt(8, 0, 30), 0});
        window->RefreshEintragListe(Today(), 0);
        openLine(id);
        auto* start = control<QTimeEdit>("teEintragStart");
        start->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (c.start)
            QTest::keyClicks(start, QString::fromLatin1(c.start));
        tabOut(start);
        ASSERT_EQ(QApplication::focusWidget(), endEdit());
        if (c.ende)
            QTest::keyClicks(endEdit(), QString::fromLatin1(c.ende));
        if (c.startAgain) {
            start->setFocus(Qt::BacktabFocusReason);
            QCoreApplication::processEvents();
            QTest::keyClicks(start, QString::fromLatin1(c.startAgain));
            tabOut(start);
        }
        tabOut(endEdit());
        // What the page shows is what it stores: an end left alone shows empty.
        EXPECT_EQ(endEdit()->text().trimmed(),
                  c.stored.isValid() ? c.stored.toString(QStringLiteral("HH:mm")) : QString());
        click("btEintragSpeichern");
        ASSERT_EQ(pageName(), QStringLiteral("tabUebersicht"));
        EXPECT_EQ(stored(id, "Ende"), c.stored.isValid() ? TodayAt(c.stored.hour(), c.stored.minute()) : 0);
    }
}

// A save the database refuses keeps the page with what was typed, and the
// cached entry as it was stored.
TEST_F(CheckInTest, AFailedSaveKeepsThePageAndTheEntry) {
    const int id = AddEntry(*window->Vantrelo(), {QStringLiteral("Meier, Anna"), QString(), TodayAt(10), 0});
    window->RefreshEintragListe(Today(), 0);
    refuseWrites(QStringLiteral("tbVantrelo"));
    openLine(id);
    control<QPlainTextEdit>("memEintragNotiz")->setPlainText(QStringLiteral("neu"));
    click("btEintragSpeichern");
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(prompter().messages().at(0).startsWith(QStringLiteral("Fehler beim Speichern: ")));
    EXPECT_EQ(pageName(), QStringLiteral("tabEintrag"));
    EXPECT_EQ(control<QPlainTextEdit>("memEintragNotiz")->toPlainText(), QStringLiteral("neu"));
    EXPECT_TRUE(window->Vantrelo()->Entries().GetEintrag(id)->Notizen.isEmpty());

    // A new check-in that cannot be stored stays on the page, not in the cache.
    window->ShowUebersicht();
    click("btAnmelden");
    click("btEintragSpeichern");
    EXPECT_EQ(pageName(), QStringLiteral("tabEintrag"));
    EXPECT_EQ(PageOf<TEintragPage>(*window)->Eintrag()->ID(), -1);
    EXPECT_EQ(window->Vantrelo()->Entries().Eintraege().FindById(-1), nullptr);
    EXPECT_EQ(lineCount(), 1);
}

// "Eintrag löschen" deletes the entry shown, whatever the list has
// selected meanwhile; No (the default) keeps it.
TEST_F(CheckInTest, DeleteRemovesTheEntryShown) {
    const int shown = AddEntry(*window->Vantrelo(), {QStringLiteral("Meier, Anna"), QString(), TodayAt(10), 0});
    const int other = AddEntry(*window->Vantrelo(), {QStringLiteral("Huber, Bernd"), QString(), TodayAt(9), 0});
    window->RefreshEintragListe(Today(), 0);
    openLine(shown);
    selectLine(other);
    click("btDeleteEintrag");
    EXPECT_EQ(prompter().questions(), QStringList{QStringLiteral("Den gewählten Eintrag wirklich löschen?")});
    EXPECT_EQ(prompter().warnings(), prompter().questions());
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));

    openLine(shown);
    selectLine(other);
    prompter().queueAnswer(true);
    click("btDeleteEintrag");
    EXPECT_FALSE(column(shown, "ID").isValid());
    EXPECT_TRUE(column(other, "ID").isValid());
    EXPECT_FALSE(selectLine(shown));
}

// "Details >" shows the entry's model data on the model page; "zurück"
// writes them into the entry, and the temporary model remembers them.
TEST_F(CheckInTest, DetailsWriteBackAndTheTemporaryModelRemembersThem) {
    page->AuswahlStrip()->cbModell()->setCurrentIndex(0);
    click("btAnmelden");
    click("btEintragDetails");
    ASSERT_EQ(pageName(), QStringLiteral("tabModell"));
    EXPECT_FALSE(control<QPushButton>("btModellSpeichern")->isVisible());
    EXPECT_TRUE(control<QPushButton>("btModellZurueck")->isVisible());
    EXPECT_FALSE(control("pRegistriernummer")->isVisible());
    control<QLineEdit>("edModellBezeichnung")->setText(QStringLiteral("Ka 6 / S"));
    control<QLineEdit>("edKanal")->setText(QStringLiteral("12"));
    auto* typen = control<QListWidget>("lbModellTypen");
    QTest::mouseClick(typen->viewport(), Qt::LeftButton, {}, typen->visualItemRect(typen->item(1)).center());
    ASSERT_EQ(typen->item(1)->checkState(), Qt::Checked);
    click("btModellZurueck");
    EXPECT_EQ(pageName(), QStringLiteral("tabEintrag"));
    EXPECT_TRUE(
        control<QPlainTextEdit>("memEintragModellDetails2")->toPlainText().startsWith(QStringLiteral("Ka 6\n")));
    click("btEintragSpeichern");
    EXPECT_EQ(column(lastId(), "Modellbezeichnung").toString(), QStringLiteral("Ka 6"));
    EXPECT_EQ(column(lastId(), "Kanal").toString(), QStringLiteral("12"));
    const TFlugmodell* temp = window->Vantrelo()->MasterData().ListFlugmodelle().GetById(TFlugmodell::tempModellId);
    EXPECT_EQ(temp->ModellBezeichnung(), QStringLiteral("Ka 6"));
    EXPECT_EQ(temp->Kanal, QStringLiteral("12"));
    EXPECT_EQ(window->Vantrelo()->Settings().Text(TIniKey::LtEintragKanal), QStringLiteral("12"));

    // Editing a line of another model later leaves the temporary model alone.
    const int piperLine = AddEntry(*window->Vantrelo(), {QStringLiteral("Meier, Anna"), QString(), TodayAt(8), 0});
    window->RefreshEintragListe(Today(), 0);
    openLine(piperLine);
    click("btEintragSpeichern");
    EXPECT_EQ(temp->ModellBezeichnung(), QStringLiteral("Ka 6"));
}

TEST_F(CheckInTest, NotesDialogStoresTheTextAndCancelKeepsIt) {
    const int id = AddEntry(*window->Vantrelo(), {QStringLiteral("Meier, Anna"), QString(), TodayAt(10), 0});
    window->RefreshEintragListe(Today(), 0);
    ASSERT_TRUE(selectLine(id));
    prompter().queueInput(QStringLiteral("Zeile 1\nZeile 2"));
    page->lvVantrelo()->mnuNotizErfassen()->trigger();
    EXPECT_EQ(prompter().inputs(), QStringList{QStringLiteral("Notiz eingeben")});
    EXPECT_EQ(column(id, "Notizen").toString(), QStringLiteral("Zeile 1\r\nZeile 2"));
    page->lvVantrelo()->mnuNotizErfassen()->trigger();
    EXPECT_EQ(column(id, "Notizen").toString(), QStringLiteral("Zeile 1\r\nZeile 2"));
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
}

// A remark text picked goes in as the first line; picked again it goes.
TEST_F(CheckInTest, RemarkTextsToggleInTheNotes) {
    QStringList& texte = window->Vantrelo()->BemerkungsTexte();
    ASSERT_FALSE(texte.isEmpty());
    const QString text = texte.first();
    click("btAnmelden");
    auto pick = [&] {
        click("AuswahlSonderTexte");
        QListWidget* list = window->AuswahlManager()->ListBox();
        ASSERT_TRUE(list->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    };
    pick();
    EXPECT_EQ(control<QPlainTextEdit>("memEintragNotiz")->toPlainText(), text + QLatin1Char('\n') + registrierNotiz());
    pick();
    EXPECT_EQ(control<QPlainTextEdit>("memEintragNotiz")->toPlainText().trimmed(), registrierNotiz());
}

// A hurried double click, two clicks 60 ms apart: the first saves the new
// line and shows the overview, the second lands there on "Abmelden" and is
// dropped, as is a key pressed twice. A click after the double-click
// interval acts again; the check-out it asks for defaults to No.
