// QR codes end to end: drawn by the program and read back by the decoder,
// the scanner fed with pictures in place of a camera, what each code read
// does in the window, the server-access page, and codes made in one
// working folder and read in another.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/FtpAccounts.h"
#include "core/MasterData.h"
#include "core/QrPayload.h"
#include "core/VantreloDB_Lib.h"
#include "tests/ui/EntryWindowFixture.h"
#include "tests/ui/PageOf.h"
#include "ui/entry/EintragPage.h"
#include "ui/entry/TimerTab.h"
#include "ui/exchange/BarcodeManager.h"
#include "ui/exchange/FTPZugangsdatenPage.h"
#include "ui/exchange/FtpQrCodePage.h"
#include "ui/exchange/QRScannerPage.h"
#include "ui/exchange/QrCodeDrawing.h"
#include "ui/exchange/QrCodeReader.h"
#include "ui/exchange/QrDecoder.h"
#include "ui/exchange/QrImageView.h"
#include "ui/masterdata/OrtPage.h"
#include "ui/widgets/ImageView.h"

namespace {

// A camera that is there and sends what the test gives it.
class TFakeFrameSource : public TQrFrameSource {
public:
    bool Available() const override { return true; }
    bool Start(QString*) override {
        fActive = true;
        ++starts;
        return true;
    }
    void Stop() override { fActive = false; }
    bool IsActive() const override { return fActive; }
    void Send(const QImage& frame) { emit FrameReady(frame); }
    int starts = 0;

private:
    bool fActive = false;
};

// A camera picture: grey, with the code (if any) in the middle.
QImage cameraFrame(const QString& text, QSize size = QSize(640, 480)) {
    QImage frame(size, QImage::Format_ARGB32);
    frame.fill(QColor(128, 128, 128));
    if (!text.isEmpty()) {
        const QImage code = DrawQrCodeScaled(200, text);
        QPainter painter(&frame);
        painter.drawImage((size.width() - code.width()) / 2, (size.height() - code.height()) / 2, code);
    }
    return frame;
}

QString decode(const QImage& image) {
    QString text;
    DecodeQrImage(image, text);
    return text;
}

bool waitForDecode(const TBarcodeManager& scanner) {
    return QTest::qWaitFor([&] { return !scanner.ScanInProgress(); }, 5000);
}

}  // namespace

TEST(QrDrawingTest, CodesReadBackAndEmptyTextsStayWhite) {
    const QString text = QStringLiteral("VKR_FtpQR#") + ScrambleText(QStringLiteral("h;ü;p;22;/;0;F;;;;;;"), 13);
    QImage modules(500, 500, QImage::Format_ARGB32);
    DrawQrCode(text, modules);
    // One pixel per module, a quiet zone of four: n + 8 with n = 17 + 4 v.
    EXPECT_EQ(modules.width(), modules.height());
    EXPECT_EQ((modules.width() - 8 - 17) % 4, 0);
    for (int y = 0; y < modules.height(); ++y) {
        for (int x = 0; x < modules.width(); ++x) {
            const QRgb pixel = modules.pixel(x, y);
            ASSERT_TRUE(pixel == 0xFF000000 || pixel == 0xFFFFFFFF);
            if (x < 4 || y < 4 || x >= modules.width() - 4 || y >= modules.height() - 4) {
                ASSERT_EQ(pixel, 0xFFFFFFFF);
            }
        }
    }
    EXPECT_EQ(decode(modules.scaled(modules.size() * 8)), text);

    const QImage big = DrawQrCodeScaled(333, text);
    EXPECT_EQ(big.size(), QSize(333, 333));
    EXPECT_EQ(decode(big), text);
    // The strip the division leaves stays transparent.
    EXPECT_EQ(qAlpha(big.pixel(332, 332)), 0);

    QImage empty(500, 500, QImage::Format_ARGB32);
    DrawQrCode(QString(), empty);
    EXPECT_EQ(empty.size(), QSize(500, 500));
    EXPECT_EQ(empty.pixel(250, 250), 0xFFFFFFFF);
    EXPECT_EQ(DrawQrCodeScaled(100, QString()).pixel(50, 50), 0xFFFFFFFF);
    EXPECT_EQ(decode(cameraFrame(QString())), QString());
}

class QrWindowTest : public EntryWindowTest {
protected:
    void WindowShown() override {
        EntryWindowTest::WindowShown();
        scannerPage = qobject_cast<TQRScannerPage*>(window->PageByName(QStringLiteral("tabQRScanner")));
        ftpPage = qobject_cast<TFTPZugangsdatenPage*>(window->PageByName(QStringLiteral("tabFTPZugangsdaten")));
        bigPage = qobject_cast<TFtpQrCodePage*>(window->PageByName(QStringLiteral("tabFtpQrCode")));
        ASSERT_TRUE(scannerPage && ftpPage && bigPage);
    }
    // The window's scanner fed by the test.
    TFakeFrameSource* fakeCamera() {
        auto source = std::make_unique<TFakeFrameSource>();
        TFakeFrameSource* raw = source.get();
        scannerPage->SetFrameSource(std::move(source));
        window->UpdateScanButton();
        return raw;
    }
    // The tool bar shows and hides its widgets in its next layout pass.
    bool scanButtonShown() const {
        QCoreApplication::processEvents();
        return control("btScanQR")->isVisibleTo(window.get());
    }
    int accountCount() const {
        TSqlQuery q(*window->Vantrelo()->DatabaseManager().EinstConnection(),
                    QStringLiteral("select count(*) from tbEinstellungen"));
        return q.next() ? q.value(0).toInt() : -1;
    }
    QString ftpCode(const QString& plain) const {
        return QStringLiteral("VKR_FtpQR#") + ScrambleText(plain, QrScrambleKey());
    }
    void fillFtpPage(const QString& host, const QString& password) {
        ftpPage->edFtpServer()->setText(host);
        ftpPage->edFtpBenutzer()->setText(QStringLiteral("club"));
        ftpPage->edFtpPasswort()->setText(password);
        ftpPage->edFtpPort()->setText(QStringLiteral("2222"));
        ftpPage->edFtpVerzeichnis()->setText(QStringLiteral("/log"));
    }

    TQRScannerPage* scannerPage = nullptr;
    TFTPZugangsdatenPage* ftpPage = nullptr;
    TFtpQrCodePage* bigPage = nullptr;
};

// Without a camera there is no scan button; with one it shows on the
// overview, not on the scanner page and not while a timed entry runs.
TEST_F(QrWindowTest, ScanButtonShowsExactlyWhenACameraCanBeUsed) {
    EXPECT_FALSE(scanButtonShown());
    fakeCamera();
    EXPECT_TRUE(scanButtonShown());
    click("btScanQR");
    EXPECT_EQ(pageName(), QStringLiteral("tabQRScanner"));
    EXPECT_FALSE(scanButtonShown());
    EXPECT_TRUE(scannerPage->Scanner().IsScanning());
    // A window that loses the focus keeps scanning; one sent to the background does not.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(scannerPage->Scanner().IsScanning());
    emit qApp->applicationStateChanged(Qt::ApplicationSuspended);
    EXPECT_FALSE(scannerPage->Scanner().IsScanning());
    window->btZurueckClick();
    EXPECT_FALSE(scannerPage->Scanner().IsScanning());
    EXPECT_TRUE(scanButtonShown());
    click("btTimeStart");
    ASSERT_TRUE(window->IsTimerRunning());
    EXPECT_FALSE(scanButtonShown());
}

// Every second frame is decoded, one decode at a time, from a cut-out made
// at most every 500 ms; the status runs through the stars.
TEST_F(QrWindowTest, ScannerDecodesEverySecondFrameOfTheBracketArea) {
    TFakeFrameSource* camera = fakeCamera();
    click("btScanQR");
    TBarcodeManager& scanner = scannerPage->Scanner();
    EXPECT_EQ(scannerPage->lbScanInfo()->text(), QStringLiteral("Starte Scanner, bitte warten..."));
    EXPECT_EQ(camera->starts, 1);

    camera->Send(cameraFrame(QString()));
    EXPECT_EQ(scanner.FrameTake(), 1);
    EXPECT_FALSE(scanner.ScanInProgress());
    // The cut-out is the centre half of the picture in width and height.
    const QSize cut = scanner.ScanBitmap().size();
    EXPECT_NEAR(cut.width(), 320, 40);
    EXPECT_NEAR(cut.height(), 240, 40);
    const QImage before = scanner.ScanBitmap();
    // A frame 0 ms later leaves the cut-out as it was.
    camera->Send(cameraFrame(QStringLiteral("anderes")));
    EXPECT_EQ(scanner.ScanBitmap(), before);
    EXPECT_EQ(scanner.FrameTake(), 2);
    EXPECT_TRUE(scanner.ScanInProgress());
    // Shown while a decode runs, but not counted.
    camera->Send(cameraFrame(QString()));
    EXPECT_EQ(scanner.FrameTake(), 2);
    ASSERT_TRUE(waitForDecode(scanner));
    EXPECT_EQ(scannerPage->lbScanInfo()->text(), QStringLiteral("*"));
    camera->Send(cameraFrame(QString()));
    camera->Send(cameraFrame(QString()));
    EXPECT_EQ(scanner.FrameTake(), 4);
    ASSERT_TRUE(waitForDecode(scanner));
    EXPECT_EQ(scannerPage->lbScanInfo()->text(), QStringLiteral("**"));
    EXPECT_EQ(pageName(), QStringLiteral("tabQRScanner"));
}

// A model code held into the camera checks the model in and the window
// returns to the page the scan began on; the camera stops, the picture is black.
TEST_F(QrWindowTest, AScannedModelCodeChecksInAndStopsTheCamera) {
    TFakeFrameSource* camera = fakeCamera();
    const int before = lineCount();
    click("btScanQR");
    TBarcodeManager& scanner = scannerPage->Scanner();
    const QImage frame = cameraFrame(QStringLiteral("Modell#M1;E0;G1;F3;K5;BThermiksegler"));
    for (int i = 0; i < 2; ++i) camera->Send(frame);
    ASSERT_TRUE(waitForDecode(scanner));
    QTest::qWait(10);
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    EXPECT_FALSE(scanner.IsScanning());
    EXPECT_EQ(scannerPage->BarcodeImage()->Image().pixel(0, 0), qRgb(0, 0, 0));
    ASSERT_EQ(lineCount(), before + 1);
    const int id = lastId();
    EXPECT_EQ(column(id, "Modellbezeichnung").toString(), QStringLiteral("Thermiksegler"));
    EXPECT_EQ(column(id, "PilotenName").toString(), QStringLiteral("Meier, Anna"));
    EXPECT_EQ(column(id, "OrtID").toInt(), bergId);
    EXPECT_EQ(column(id, "Kanal").toString(), QStringLiteral("5"));
}

// Each scan reads only its own pictures: two scans back to back check in
// their own models, and a decode still running from a scan left for a new
// one stores nothing.
TEST_F(QrWindowTest, EachScanReadsOnlyItsOwnPictures) {
    TFakeFrameSource* camera = fakeCamera();
    TBarcodeManager& scanner = scannerPage->Scanner();
    const auto modelFrame = [](const char* name) {
        return cameraFrame(QStringLiteral("Modell#M1;E0;G1;F3;B") + QLatin1String(name));
    };
    const auto checkedIn = [this](const char* name) {
        return count(
            QStringLiteral("select count(*) from tbVantrelo where Modellbezeichnung = '%1'").arg(QLatin1String(name)));
    };
    for (const char* name : {"Erster", "Zweiter"}) {
        SCOPED_TRACE(name);
        click("btScanQR");
        ASSERT_EQ(pageName(), QStringLiteral("tabQRScanner"));
        EXPECT_TRUE(scanner.ScanBitmap().isNull());
        for (int i = 0; i < 2; ++i) camera->Send(modelFrame(name));
        ASSERT_TRUE(waitForDecode(scanner));
        EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    }
    EXPECT_EQ(checkedIn("Erster"), 1);
    EXPECT_EQ(checkedIn("Zweiter"), 1);

    click("btScanQR");
    for (int i = 0; i < 2; ++i) camera->Send(modelFrame("Dritter"));
    ASSERT_TRUE(scanner.ScanInProgress());
    // Left and entered again before that decode has reported.
    scanner.StopScan();
    scanner.StarteScan();
    EXPECT_FALSE(scanner.ScanInProgress());
    EXPECT_TRUE(scanner.ScanBitmap().isNull());
    for (int i = 0; i < 2; ++i) camera->Send(modelFrame("Vierter"));
    ASSERT_TRUE(waitForDecode(scanner));
    EXPECT_EQ(checkedIn("Dritter"), 0);
    EXPECT_EQ(checkedIn("Vierter"), 1);
}

// What the brackets frame on the screen is what is decoded, whether the
// picture leaves room above and below it (a landscape frame in a tall
// view) or beside it (a portrait frame in a wide one): a code just inside
// each edge is read, one just outside is not.
TEST_F(QrWindowTest, TheBracketsFrameWhatIsDecoded) {
    TFakeFrameSource* camera = fakeCamera();
    click("btScanQR");
    TBarcodeManager& scanner = scannerPage->Scanner();
    TQrImageView* view = scannerPage->BarcodeImage();
    const struct {
        const char* name;
        QSize window;
        QSize frame;
    } cases[] = {
        {"landscape frame in a tall view", QSize(480, 800), QSize(1280, 960)},
        {"portrait frame in a wide view", QSize(1000, 640), QSize(960, 1280)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->resize(c.window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == c.window; }, 5000));
        camera->Send(cameraFrame(QString(), c.frame));
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        // The brackets as shown, in the frame's pixels.
        const QRect picture = view->ImageRect();
        const QRect shown(scannerPage->BracketsLayout()->mapTo(view, QPoint(0, 0)),
                          scannerPage->BracketsLayout()->size());
        ASSERT_TRUE(picture.contains(shown));
        const double scale = double(c.frame.width()) / picture.width();
        const QRect brackets(
            QPoint(int((shown.left() - picture.left()) * scale), int((shown.top() - picture.top()) * scale)),
            shown.size() * scale);
        ASSERT_GT(brackets.height(), c.frame.height() / 3);

        const int side = 150;
        const int gap = 6;
        const QPoint centre = brackets.center() - QPoint(side / 2, side / 2);
        const struct {
            const char* where;
            QPoint topLeft;
            bool read;
        } places[] = {
            {"top", QPoint(centre.x(), brackets.top() + gap), true},
            {"bottom", QPoint(centre.x(), brackets.bottom() - gap - side), true},
            {"left", QPoint(brackets.left() + gap, centre.y()), true},
            {"right", QPoint(brackets.right() - gap - side, centre.y()), true},
            {"above", QPoint(centre.x(), brackets.top() - gap - side), false},
            {"beside", QPoint(brackets.right() + gap, centre.y()), false},
        };
        for (const auto& place : places) {
            SCOPED_TRACE(place.where);
            const QString text = QStringLiteral("Modell#M1;E0;G1;F3;B") + QLatin1String(place.where);
            QImage frame(c.frame, QImage::Format_ARGB32);
            frame.fill(QColor(128, 128, 128));
            QPainter(&frame).drawImage(place.topLeft, DrawQrCodeScaled(side, text));
            ASSERT_EQ(decode(frame), text);
            // A scan of its own: its first frame is cut out at once.
            scanner.StopScan();
            scanner.StarteScan();
            camera->Send(frame);
            EXPECT_EQ(decode(scanner.ScanBitmap()), place.read ? text : QString());
        }
    }
}

// A model code never replaces an entry typed on the entry page; a timer
// code starts a timed entry; a check-out code ends the pilot's entries.
TEST_F(QrWindowTest, ModelTimerAndCheckOutCodes) {
    ASSERT_TRUE(PageOf<TEintragPage>(*window)->NewEditEintrag(-1, false));
    ASSERT_EQ(pageName(), QStringLiteral("tabEintrag"));
    const TVantreloEintragPtr typed = PageOf<TEintragPage>(*window)->Eintrag();
    const int before = lineCount();
    window->HandleScanResult(QStringLiteral("Modell#M0,3;E1;G2;F0;P%1").arg(berndId));
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    EXPECT_EQ(PageOf<TEintragPage>(*window)->Eintrag(), typed);
    ASSERT_EQ(lineCount(), before + 1);
    const int modelId = lastId();
    EXPECT_EQ(column(modelId, "PilotenName").toString(), QStringLiteral("Huber, Bernd"));
    EXPECT_EQ(column(modelId, "Modellbezeichnung").toString(),
              ModellTypesToStr({fmt_Motorflugzeug, fmt_Multikopter}, false, false));
    EXPECT_FALSE(window->IsTimerRunning());

    // Refused texts store nothing and say nothing.
    for (const char* text : {"Modell#M9;E1;G2;F0", "Modell#M0;E1;G2", " Modell#M0;E1;G2;F0", "Fremd#x",
                             "Abmeldung#SMaier;P5", "Gelaende#A;B"})
        window->HandleScanResult(QString::fromLatin1(text));
    EXPECT_EQ(lineCount(), before + 1);
    EXPECT_TRUE(prompter().messages().isEmpty());

    // Read from their pictures, as the scanner hands them over.
    window->HandleScanResult(decode(DrawQrCodeScaled(300, QStringLiteral("Timer#M1;E0;G1;F0;SGast Pilot"))));
    ASSERT_TRUE(window->IsTimerRunning());
    const int timedId = lastId();
    EXPECT_EQ(window->tabModeTimer()->RunningEntry()->ID(), timedId);
    EXPECT_EQ(column(timedId, "PilotenName").toString(), QStringLiteral("Gast Pilot"));
    EXPECT_EQ(column(timedId, "SteuererID").toInt(), -1);

    prompter().queueAnswer(true);
    window->HandleScanResult(decode(DrawQrCodeScaled(300, QStringLiteral("Abmeldung#P%1").arg(berndId))));
    EXPECT_GT(stored(modelId, "Ende"), 0);
    EXPECT_EQ(prompter().questions().size(), 1);
}

TEST_F(QrWindowTest, SiteCodesAddASiteOrMoveTheStoredOnesReferencePoint) {
    window->HandleScanResult(QStringLiteral("Gelaende#Wiese;Weg 2;54321;Dorf;51,5;7,25;"));
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Neues Gelände wurde eingelesen!")});
    const TOrt* wiese = window->GetSelectedOrt();
    ASSERT_NE(wiese, nullptr);
    EXPECT_EQ(wiese->OrtsName(), QStringLiteral("Wiese"));
    EXPECT_DOUBLE_EQ(wiese->Latitude, 51.5);
    const int count = window->Vantrelo()->MasterData().ListOrte().Count();
    prompter().clear();
    window->HandleScanResult(QStringLiteral("Gelaende#wiese ;Weg 2;54321;Dorf;52.5;8.25;"));
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Gelände bereits vorhanden!")});
    EXPECT_EQ(window->Vantrelo()->MasterData().ListOrte().Count(), count);
    EXPECT_DOUBLE_EQ(wiese->Latitude, 52.5);
    EXPECT_DOUBLE_EQ(wiese->Longitude, 8.25);
}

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

// A site code and a server-access code made in one working folder, exported
// and read in another, from the text file and from the picture, store the
// same site and account there.
TEST_F(QrWindowTest, CodesMadeInOneFolderAreReadInAnother) {
    // The site page's "QR Anzeigen": the site is stored and its code shown large.
    PageOf<TOrtPage>(*window)->EditGelaende(false);
    control<QLineEdit>("edLatitude")->setText(QStringLiteral("48.5"));
    control<QLineEdit>("edLongitude")->setText(QStringLiteral("9.25"));
    control<QLineEdit>("edOrtStrasse")->setText(QStringLiteral("Hangweg 3"));
    click("btShowBigOrtQRCode");
    ASSERT_EQ(pageName(), QStringLiteral("tabFtpQrCode"));
    EXPECT_EQ(bigPage->lbBigQrCodeCaption()->text(), QStringLiteral("Gelände QR-Code"));
    EXPECT_EQ(bigPage->QrText(), QStringLiteral("Gelaende#Berg;Hangweg 3;;Musterstadt;48.5;9.25;"));
    EXPECT_EQ(decode(bigPage->ImageBigFtpCode()->Image()), bigPage->QrText());
    click("btFtpQrExport");
    EXPECT_EQ(pageName(), QStringLiteral("tabUebersicht"));
    const QString sitePng = path(QStringLiteral("Export/Gelaende_QRCode.png"));
    ASSERT_TRUE(QFileInfo::exists(sitePng));

    PageOf<TFTPZugangsdatenPage>(*window)->EditFtpZugangsdaten(talId, true);
    fillFtpPage(QStringLiteral("tal.example.org"), QStringLiteral("päss wört"));
    click("btFtpZugangsdatenSpeichern");
    PageOf<TFTPZugangsdatenPage>(*window)->EditFtpZugangsdaten(talId, true);
    click("btShowBigFtpQrCode");
    ASSERT_EQ(pageName(), QStringLiteral("tabFtpQrCode"));
    const QString ftpText = bigPage->QrText();
    EXPECT_TRUE(ftpText.startsWith(QLatin1String("VKR_FtpQR#")));
    click("btFtpQrExport");
    const QString ftpPng = path(QStringLiteral("Export/VTD_FTP_Qr_Code.png"));
    const QString ftpTxt = path(QStringLiteral("Export/VTD_FTP_Qr_Code.txt"));
    ASSERT_TRUE(QFileInfo::exists(ftpTxt));
    EXPECT_EQ(QFileInfo(ftpTxt).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    const QImage sitePicture(sitePng);
    const QImage ftpPicture(ftpPng);
    window.reset();

    // Another working folder: a logbook with only a pilot.
    const QString other = path(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_TRUE(QDir::setCurrent(other));
    {
        TVantrelo v;
        AddPilot(v, QStringLiteral("Gast"), QStringLiteral("Georg"));
    }
    window = makeWindow();
    ftpPage = qobject_cast<TFTPZugangsdatenPage*>(window->PageByName(QStringLiteral("tabFTPZugangsdaten")));
    prompter().queueFileName(ftpTxt);
    PageOf<TFtpQrCodePage>(*window)->ShowCode(QStringLiteral("x"), QString(), QString(), false);
    click("btFtpQrTextImport");
    EXPECT_EQ(pageName(), QStringLiteral("tabFTPZugangsdaten"));
    const TOrt* tal = nullptr;
    for (int i = 0; i < window->Vantrelo()->MasterData().ListOrte().Count(); ++i)
        if (window->Vantrelo()->MasterData().ListOrte()[i]->OrtsName() == QLatin1String("Tal"))
            tal = window->Vantrelo()->MasterData().ListOrte()[i];
    ASSERT_NE(tal, nullptr);
    TFTPRec rec;
    ASSERT_TRUE(window->Vantrelo()->FtpAccounts().GetFtpDaten(rec, tal->ID(), true));
    EXPECT_EQ(rec.HostName, QStringLiteral("tal.example.org"));
    EXPECT_EQ(rec.Password, QStringLiteral("päss wört"));
    EXPECT_EQ(ftpPage->edFtpServer()->text(), QStringLiteral("tal.example.org"));
    const int accounts = accountCount();

    // The same code read from the picture stores nothing twice.
    window->HandleScanResult(decode(ftpPicture));
    EXPECT_TRUE(window->QrReader().ftpQrDataOk());
    EXPECT_EQ(accountCount(), accounts);

    window->HandleScanResult(decode(sitePicture));
    const TOrt* berg = window->GetSelectedOrt();
    ASSERT_NE(berg, nullptr);
    EXPECT_EQ(berg->OrtsName(), QStringLiteral("Berg"));
    EXPECT_EQ(berg->Strasse, QStringLiteral("Hangweg 3"));
    EXPECT_DOUBLE_EQ(berg->Latitude, 48.5);
    EXPECT_DOUBLE_EQ(berg->Longitude, 9.25);

    // A file that is no server-access text is refused.
    const QString foreign = path(QStringLiteral("other/fremd.txt"));
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Modell#M0;E0;G0;F0");
    file.close();
    prompter().clear();
    prompter().queueFileName(foreign);
    PageOf<TFtpQrCodePage>(*window)->ShowCode(QStringLiteral("x"), QString(), QString(), false);
    click("btFtpQrTextImport");
    EXPECT_EQ(prompter().messages(), QStringList{QStringLiteral("Unbekannte Datei, Vorgang abgebrochen!")});
}
