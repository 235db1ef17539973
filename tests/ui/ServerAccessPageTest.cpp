// Server-access codes read into the window, and the server-access page
// with its code: what is stored, what is refused, and where its buttons stand.

#include "tests/ui/QrWindowFixture.h"

// Server-access codes: a guest code of today is stored as guest access, one
// of yesterday is refused; one of another key or with too few fields
// stores nothing; a code without a site binds the account to the page's site.
TEST_F(QrWindowTest, ServerAccessCodesStoreTheAccountOrNothing) {
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy"));
    const int accounts = accountCount();
    window->HandleScanResult(ftpCode(QStringLiteral("h;u;p;22;/;%1;F;;;;;;").arg(yesterday)));
    EXPECT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(prompter().messages().value(0).startsWith(QStringLiteral("FTP Gastcode ist bereits abgelaufen! (")));
    EXPECT_FALSE(window->QrReader().ftpQrDataOk());
    window->HandleScanResult(QStringLiteral("VKR_FtpQR#") + ScrambleText(QStringLiteral("h;u;p;22;/;0;F;;;;;;"), 3));
    window->HandleScanResult(ftpCode(QStringLiteral("h;u;p;22;/;0;F")));
    EXPECT_FALSE(window->QrReader().ftpQrDataOk());
    EXPECT_EQ(accountCount(), accounts);

    window->HandleScanResult(ftpCode(QStringLiteral("gast.de;g;pw;21;/;%1;T;;;;;;").arg(today)));
    EXPECT_TRUE(window->QrReader().ftpQrDataOk());
    EXPECT_TRUE(window->Vantrelo()->FtpAccounts().HatAktivenGastzugang());

    window->SetSelectedFtpOrt(talId);
    window->HandleScanResult(ftpCode(QStringLiteral("tal.de;t;pw;22;/;0;X;;;;;;")));
    TFTPRec rec;
    ASSERT_TRUE(window->Vantrelo()->FtpAccounts().GetFtpDaten(rec, talId, true));
    EXPECT_EQ(rec.HostName, QStringLiteral("tal.de"));
    EXPECT_FALSE(rec.UseFTPS);
}

// A guest code read while the server-access page shows a site's account,
// scanned or from its text file, with or without a site of its own: the
// page then shows the guest access as stored, under "Gast-Zugang".
TEST_F(QrWindowTest, AfterAGuestCodeThePageShowsTheStoredGuestAccess) {
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QString withoutSite = ftpCode(QStringLiteral("gast.de;g;pw;21;/gast;%1;T;;;;;;").arg(today));
    const QString withSite =
        ftpCode(QStringLiteral("gast.de;g;pw;21;/gast;%1;T;Wiese;Weg 1;12345;Dorf;48.1;9.2").arg(today));
    const QString textFile = path(QStringLiteral("gast.txt"));
    const struct {
        const char* how;
        QString code;
        bool fromFile;
    } cases[] = {{"scanned", withoutSite, false},
                 {"scanned with a site", withSite, false},
                 {"from a text file", withoutSite, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        window->Vantrelo()->FtpAccounts().DeleteFTPdatenByOrtId(-2);
        PageOf<TFTPZugangsdatenPage>(*window)->EditFtpZugangsdaten(talId, true);
        ASSERT_TRUE(ftpPage->edFtpServer()->text().isEmpty());
        if (c.fromFile) {
            QFile file(textFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.code.toUtf8());
            file.close();
            prompter().queueFileName(textFile);
            PageOf<TFtpQrCodePage>(*window)->ShowCode(QStringLiteral("x"), QString(), QString(), false);
            click("btFtpQrTextImport");
        } else {
            window->HandleScanResult(c.code);
        }
        ASSERT_TRUE(window->Vantrelo()->FtpAccounts().HatAktivenGastzugang());
        EXPECT_EQ(pageName(), QStringLiteral("tabFTPZugangsdaten"));
        EXPECT_EQ(ftpPage->cbFtpGelaende()->currentData().toInt(), -2);
        EXPECT_EQ(ftpPage->edFtpServer()->text(), QStringLiteral("gast.de"));
        EXPECT_EQ(ftpPage->edFtpBenutzer()->text(), QStringLiteral("g"));
        EXPECT_EQ(ftpPage->edFtpPasswort()->text(), QStringLiteral("pw"));
        EXPECT_EQ(ftpPage->edFtpPort()->text(), QStringLiteral("21"));
        EXPECT_EQ(ftpPage->edFtpVerzeichnis()->text(), QStringLiteral("/gast"));
        EXPECT_TRUE(ftpPage->rbFTPSMode()->isChecked());
        EXPECT_TRUE(ftpPage->cbFtpGastZugang()->isChecked());
    }
}

TEST_F(QrWindowTest, ServerAccessPageEditsAccountsAndShowsTheirCode) {
    PageOf<TFTPZugangsdatenPage>(*window)->EditFtpZugangsdaten(bergId, false);
    ASSERT_EQ(pageName(), QStringLiteral("tabFTPZugangsdaten"));
    EXPECT_FALSE(ftpPage->cbFtpGelaende()->isEnabled());
    EXPECT_TRUE(ftpPage->edFtpServer()->text().isEmpty());
    EXPECT_TRUE(ftpPage->rbSFTPMode()->isChecked());
    EXPECT_TRUE(ftpPage->FtpQrText().isEmpty());

    fillFtpPage(QStringLiteral("berg.de"), QStringLiteral("geheim"));
    ftpPage->rbFTPSMode()->setChecked(true);
    EXPECT_EQ(ftpPage->edFtpPort()->text(), QStringLiteral("2222"));
    ftpPage->edFtpPort()->setText(QStringLiteral("22"));
    ftpPage->rbFTPSMode()->setChecked(false);
    ftpPage->rbSFTPMode()->setChecked(true);
    ftpPage->rbFTPSMode()->setChecked(true);
    EXPECT_EQ(ftpPage->edFtpPort()->text(), QStringLiteral("21"));
    click("btRefreshFTPCode");
    // The small code reads back to the page's data and its site.
    const TQrPayload shown =
        ParseQrText(decode(ftpPage->FtpQrCode().scaled(ftpPage->FtpQrCode().size() * 8)), QrScrambleKey());
    ASSERT_TRUE(shown.isOk);
    EXPECT_EQ(shown.Ftp.Password, QStringLiteral("geheim"));
    EXPECT_TRUE(shown.Ftp.UseFTPS);
    EXPECT_EQ(shown.Gelaende.OrtsName, QStringLiteral("Berg"));

    // The protocol chosen is the one stored and shown again, either way.
    for (const bool ftps : {true, false}) {
        SCOPED_TRACE(ftps ? "FTPS" : "SFTP");
        (ftps ? ftpPage->rbFTPSMode() : ftpPage->rbSFTPMode())->setChecked(true);
        click("btFtpZugangsdatenSpeichern");
        EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
        TFTPRec stored;
        ASSERT_TRUE(window->Vantrelo()->FtpAccounts().GetFtpDaten(stored, bergId, true));
        EXPECT_EQ(stored.UseFTPS, ftps);
        PageOf<TFTPZugangsdatenPage>(*window)->EditFtpZugangsdaten(bergId, true);
        EXPECT_EQ(ftpPage->edFtpServer()->text(), QStringLiteral("berg.de"));
        EXPECT_EQ(ftpPage->rbFTPSMode()->isChecked(), ftps);
        EXPECT_EQ(ftpPage->rbSFTPMode()->isChecked(), !ftps);
    }
    // A stored password is never shown in plain text.
    EXPECT_FALSE(ftpPage->btShowPw()->isVisibleTo(ftpPage));
    EXPECT_EQ(ftpPage->edFtpPasswort()->echoMode(), QLineEdit::Password);
    ftpPage->edFtpPasswort()->clear();
    EXPECT_TRUE(ftpPage->btShowPw()->isVisibleTo(ftpPage));

    // A guest switch on a site entry hides the save button.
    ftpPage->cbFtpGastZugang()->setChecked(true);
    EXPECT_FALSE(ftpPage->btFtpZugangsdatenSpeichern()->isVisibleTo(ftpPage));
    EXPECT_EQ(ftpPage->cbFtpGastZugang()->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));

    // Deleting asks first, No by default; Yes deletes and shows the now empty account.
    PageOf<TFTPZugangsdatenPage>(*window)->EditFtpZugangsdaten(bergId, true);
    click("btDeleteFTP");
    EXPECT_EQ(prompter().questions(), QStringList{QStringLiteral("FTP-Zugang löschen?")});
    EXPECT_TRUE(window->Vantrelo()->FtpAccounts().HatGelaendeFTPDaten(bergId));
    EXPECT_EQ(ftpPage->edFtpServer()->text(), QStringLiteral("berg.de"));
    prompter().queueAnswer(true);
    click("btDeleteFTP");
    EXPECT_EQ(prompter().questions().size(), 2);
    EXPECT_TRUE(ftpPage->edFtpServer()->text().isEmpty());
    EXPECT_FALSE(window->Vantrelo()->FtpAccounts().HatGelaendeFTPDaten(bergId));
}

// When "FTP-Zugang löschen" appears, every other button stays where it
// was, so a tap meant for one of them never lands on it; an FTPS account
// stored with the SFTP port shows the FTPS port.
TEST_F(QrWindowTest, ServerAccessPageKeepsItsButtonsInPlaceAndShowsTheProtocolsPort) {
    TFTPRec ftps;
    ftps.OrtId = talId;
    ftps.HostName = QStringLiteral("tal.de");
    ftps.UserName = QStringLiteral("club");
    ftps.Password = QStringLiteral("geheim");
    ftps.Port = QStringLiteral("22");
    ftps.UseFTPS = true;
    ASSERT_TRUE(window->Vantrelo()->FtpAccounts().SaveFtpDaten(ftps));

    const char* const others[] = {"btRefreshFTPCode", "btShowBigFtpQrCode", "btFtpZugangsdatenSpeichern"};
    const auto placesOfTheOthers = [&] {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QRect> places;
        for (const char* name : others) places << control(name)->geometry();
        return places;
    };
    PageOf<TFTPZugangsdatenPage>(*window)->EditFtpZugangsdaten(bergId, true);
    ASSERT_FALSE(ftpPage->btDeleteFTP()->isVisibleTo(ftpPage));
    const QList<QRect> before = placesOfTheOthers();
    PageOf<TFTPZugangsdatenPage>(*window)->EditFtpZugangsdaten(talId, true);
    ASSERT_TRUE(ftpPage->btDeleteFTP()->isVisibleTo(ftpPage));
    EXPECT_EQ(placesOfTheOthers(), before);
    for (const QRect& place : before) EXPECT_FALSE(ftpPage->btDeleteFTP()->geometry().intersects(place));

    EXPECT_TRUE(ftpPage->rbFTPSMode()->isChecked());
    EXPECT_EQ(ftpPage->edFtpPort()->text(), QStringLiteral("21"));
    // The code shown carries the port shown.
    const TQrPayload shown =
        ParseQrText(decode(ftpPage->FtpQrCode().scaled(ftpPage->FtpQrCode().size() * 8)), QrScrambleKey());
    ASSERT_TRUE(shown.isOk);
    EXPECT_EQ(shown.Ftp.Port, QStringLiteral("21"));
}

// With "Standard" and no account the big page has no code: exporting it
// is refused and the code exported before stays as it was, text and all.
TEST_F(QrWindowTest, ExportingAnEmptyCodeKeepsTheExportedOne) {
    PageOf<TFTPZugangsdatenPage>(*window)->EditFtpZugangsdaten(-1, true);
    fillFtpPage(QStringLiteral("std.de"), QStringLiteral("geheim"));
    click("btShowBigFtpQrCode");
    click("btFtpQrExport");
    const QString png = path(QStringLiteral("Export/VTD_FTP_Qr_Code.png"));
    const QString txt = path(QStringLiteral("Export/VTD_FTP_Qr_Code.txt"));
    const QByteArray pngBefore = readFile(png);
    const QByteArray txtBefore = readFile(txt);
    ASSERT_FALSE(pngBefore.isEmpty());
    ASSERT_FALSE(txtBefore.isEmpty());

    PageOf<TFTPZugangsdatenPage>(*window)->EditFtpZugangsdaten(-1, true);
    ASSERT_TRUE(ftpPage->edFtpServer()->text().isEmpty());
    click("btShowBigFtpQrCode");
    ASSERT_EQ(pageName(), QStringLiteral("tabFtpQrCode"));
    ASSERT_TRUE(bigPage->QrText().isEmpty());
    prompter().clear();
    click("btFtpQrExport");
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("FTP Daten unvollständig!")});
    EXPECT_EQ(pageName(), QStringLiteral("tabFtpQrCode"));
    EXPECT_EQ(readFile(png), pngBefore);
    EXPECT_EQ(readFile(txt), txtBefore);
}

// Incomplete data are not stored; a password with ";" is stored but gets
// no code, with the reason shown; a failing store is reported and the
// page keeps what was typed.
TEST_F(QrWindowTest, ServerAccessPageBadInput) {
    PageOf<TFTPZugangsdatenPage>(*window)->EditFtpZugangsdaten(-1, true);
    fillFtpPage(QStringLiteral("std.de"), QString());
    click("btFtpZugangsdatenSpeichern");
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("FTP Daten unvollständig!")});
    EXPECT_EQ(pageName(), QStringLiteral("tabFTPZugangsdaten"));
    EXPECT_FALSE(window->Vantrelo()->FtpAccounts().HatStandardFTPDaten());

    prompter().clear();
    ftpPage->edFtpPasswort()->setText(QStringLiteral("ge;heim"));
    click("btRefreshFTPCode");
    EXPECT_TRUE(ftpPage->FtpQrText().isEmpty());
    EXPECT_EQ(ftpPage->lbFtpQrHinweis()->text(), QrSemikolonMessage());
    click("btShowBigFtpQrCode");
    EXPECT_EQ(prompter().messages(), QStringList{QrSemikolonMessage()});
    EXPECT_EQ(pageName(), QStringLiteral("tabFTPZugangsdaten"));

    prompter().clear();
    TSqlQuery trigger(*window->Vantrelo()->DatabaseManager().EinstConnection(),
                      QStringLiteral("create trigger refuse before insert on tbEinstellungen begin select "
                                     "raise(abort, 'Datenträger voll'); end"));
    ASSERT_TRUE(trigger.exec());
    ftpPage->edFtpPasswort()->setText(QStringLiteral("geheim"));
    click("btFtpZugangsdatenSpeichern");
    EXPECT_EQ(prompter().messages().size(), 1);
    EXPECT_EQ(pageName(), QStringLiteral("tabFTPZugangsdaten"));
    EXPECT_EQ(ftpPage->edFtpServer()->text(), QStringLiteral("std.de"));
    EXPECT_FALSE(window->Vantrelo()->FtpAccounts().HatStandardFTPDaten());
}
