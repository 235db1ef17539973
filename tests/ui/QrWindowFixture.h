/*
 * Supplies test helpers for the QR exchange pages: a fake camera that always reports itself
 * available and passes on any image the test hands it through FrameReady, a maker of grey camera
 * pictures with a drawn code in the middle, and a shortcut to decode an image. QrWindowTest builds
 * on the entry-window fixture. Once the window is shown, it looks up the scanner, FTP access and
 * large-code pages by object name and fails the test if any of them is missing. fakeCamera uses
 * scannerPage, so it may only be called after WindowShown. It gives ownership of the fake to the
 * page and returns a raw pointer that stays valid as long as the page keeps that source.
 */
#pragma once
// The window with the QR code pages at hand, a camera that sends what the
// test gives it, and camera pictures made of a code.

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
#include "ui/exchange/BarcodeManager.h"
#include "ui/exchange/FTPZugangsdatenPage.h"
#include "ui/exchange/FtpQrCodePage.h"
#include "ui/exchange/QRScannerPage.h"
#include "ui/exchange/QrCodeDrawing.h"
#include "ui/exchange/QrDecoder.h"
#include "ui/exchange/QrImageView.h"
#include "ui/masterdata/OrtPage.h"
#include "ui/overview/TimerTab.h"
#include "ui/widgets/ImageView.h"
#include "ui/window/QrCodeReader.h"

// A camera that is there and sends what the test gives it.
class TFakeFrameSource : public TQrFrameSource {
public:
    bool Available() const override { return true; }
    // Start never fails and leaves the error text untouched. It counts each call in starts, so a
    // test can check how often the scanner opened the camera.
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
inline QImage cameraFrame(const QString& text, QSize size = QSize(640, 480)) {
    QImage frame(size, QImage::Format_ARGB32);
    frame.fill(QColor(128, 128, 128));
    // With empty text the picture stays plain grey, which gives a frame that holds no code.
    if (!text.isEmpty()) {
        const QImage code = DrawQrCodeScaled(200, text);
        QPainter painter(&frame);
        // Integer division centres the code; when the leftover is odd, the extra pixel goes to the
        // right and bottom.
        painter.drawImage((size.width() - code.width()) / 2, (size.height() - code.height()) / 2, code);
    }
    return frame;
}

inline QString decode(const QImage& image) {
    QString text;
    // The success flag of DecodeQrImage is dropped, so callers judge only by the returned text.
    DecodeQrImage(image, text);
    return text;
}

inline bool waitForDecode(const TBarcodeManager& scanner) {
    // Polls until the scanner reports no scan in progress. It returns false if that has not
    // happened within 5000 ms.
    return QTest::qWaitFor([&] { return !scanner.ScanInProgress(); }, 5000);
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
        // The scan button is worked out again here, so the tool bar reflects the newly set source.
        window->UpdateScanButton();
        return raw;
    }
    // The tool bar shows and hides its widgets in its next layout pass.
    bool scanButtonShown() const {
        QCoreApplication::processEvents();
        // isVisibleTo checks against the window rather than the screen, so the result does not
        // depend on whether the window itself is shown.
        return control("btScanQR")->isVisibleTo(window.get());
    }
    int accountCount() const {
        TSqlQuery q(*window->Vantrelo()->DatabaseManager().EinstConnection(),
                    QStringLiteral("select count(*) from tbEinstellungen"));
        // Returns -1 when the query yields no row, which keeps a failed read apart from a real
        // count of zero.
        return q.next() ? q.value(0).toInt() : -1;
    }
    QString ftpCode(const QString& plain) const {
        // Builds the text a scanned FTP code carries: the fixed prefix followed by plain,
        // scrambled with the QR key.
        return QStringLiteral("VKR_FtpQR#") + ScrambleText(plain, QrScrambleKey());
    }
    // User, port 2222 and directory are fixed, so tests vary only the host and the password.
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
